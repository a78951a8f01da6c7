/*
 * Runs texts through XML_DOCUMENT's parser and examines the element tree left under its root. The
 * expectations describe a small reader rather than full XML: comments, CDATA and processing
 * instructions are skipped, unknown references stay as written, and reading stops where the root
 * closes. A failed parse returns false but keeps the elements read so far. Many tests parse again
 * and again into one document, which works because each parse starts over.
 */
#include "core/formats/XML_DOCUMENT.h"

#include <gtest/gtest.h>
#include <string>

#include "common/Mutations.h"
#include "core/io/SMem.h"

namespace {

class XmlDocumentTest : public testing::Test {
protected:
    // Writes by length, so zero bytes inside the text reach the parser. The rewind is needed
    // because parsing begins at the stream's position, which is at the end after writing. The
    // stream is gone on return, while the document stays for the checks.
    bool Parse(const std::string& text) {
        SMem stream;
        stream.Write(text.data(), int(text.size()));
        stream.Rewind();
        return m_document.Parse(&stream);
    }
    SXmlItem& Root() { return m_document.root; }

    // One document for each test; the loops reuse it, so anything left over from an earlier case
    // would show in a later one.
    XML_DOCUMENT m_document;
};

TEST_F(XmlDocumentTest, ElementsAttributesAndText) {
    ASSERT_TRUE(Parse("<a x=\"1\"><b>hi</b></a>"));
    EXPECT_STREQ(Root().GetName().GetText(), "a");
    ASSERT_EQ(Root().GetAttributeNames().GetCount(), 1);
    EXPECT_STREQ(Root().GetAttributeNames().GetAt(0).GetText(), "x");
    EXPECT_STREQ(Root().GetAttributeValues().GetAt(0).GetText(), "1");
    ASSERT_EQ(Root().GetChildCount(), 1);
    SXmlItem* b = Root().GetChild(0);
    EXPECT_STREQ(b->GetName().GetText(), "b");
    EXPECT_STREQ(b->GetText().GetText(), "hi");
    EXPECT_EQ(b->GetParent(), &Root());
    EXPECT_EQ(b->GetChildCount(), 0);
}

TEST_F(XmlDocumentTest, ReadsAFeed) {
    const char* feed = R"(<?xml version="1.0" encoding="UTF-8"?>
<feed xmlns:yt="http://www.youtube.com/xml/schemas/2015" xmlns="http://www.w3.org/2005/Atom">
 <title>Tutorials</title>
 <entry>
  <yt:videoId>abc123</yt:videoId>
  <title>First &amp; best</title>
  <media:group>
   <media:thumbnail url="https://i.example.test/vi/abc123/hq.jpg" width="480" height="360"/>
   <media:description>Line one
line two &lt;b&gt;</media:description>
  </media:group>
 </entry>
 <entry>
  <yt:videoId>def456</yt:videoId>
  <title>Caf&#233; &#x20AC;</title>
  <media:group>
   <media:thumbnail
       url="https://i.example.test/vi/def456/hq.jpg"
       width="480" height="360" />
  </media:group>
 </entry>
</feed>
)";
    ASSERT_TRUE(Parse(feed));
    EXPECT_STREQ(Root().GetName().GetText(), "feed");
    // Attributes keep the order of the text, so index 0 is the yt namespace, and namespace
    // declarations are ordinary attributes here.
    EXPECT_STREQ(Root().GetAttributeValues().GetAt(0).GetText(),
                 "http://www.youtube.com/xml/schemas/2015");
    struct {
        const char* id;
        const char* title;
        const char* thumbnail;
    } expected[] = {
        {"abc123", "First & best", "https://i.example.test/vi/abc123/hq.jpg"},
        {"def456", "Caf\xC3\xA9 \xE2\x82\xAC", "https://i.example.test/vi/def456/hq.jpg"},
    };
    // FindChild gives the first entry and GetNextSibling the following one, passing over the
    // feed's title. After the two expected entries the walk must end in null.
    SXmlItem* entry = Root().FindChild("entry");
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->FindChild("yt:videoId")->GetText().GetText(), e.id);
        EXPECT_STREQ(entry->FindChild("title")->GetText().GetText(), e.title);
        SXmlItem* group = entry->FindChild("media:group");
        ASSERT_NE(group, nullptr);
        EXPECT_STREQ(group->FindChild("media:thumbnail")->GetUrl().GetText(), e.thumbnail);
        entry = entry->GetNextSibling();
    }
    EXPECT_EQ(entry, nullptr);
    SXmlItem* description =
        Root().FindChild("entry")->FindChild("media:group")->FindChild("media:description");
    // The line break inside the text is kept, and the decoded "<b>" is plain text that doesn't
    // open an element.
    EXPECT_STREQ(description->GetText().GetText(), "Line one\nline two <b>");
}

TEST_F(XmlDocumentTest, ReferencesAreDecoded) {
    // Numbers become UTF-8: 233 is E9 and gives C3 A9. Decoding takes one pass, so "&amp;lt;" ends
    // as "&lt;" and not as "<". The hexadecimal mark must be a small x.
    struct {
        const char* written;
        const char* text;
    } cases[] = {
        {"a &amp; b", "a & b"},
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"&amp;lt;", "&lt;"},
        {"&#65;&#x42;&#X43;", "AB&#X43;"},
        {"&#233;&#xe9;", "\xC3\xA9\xC3\xA9"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        // Unknown entities and impossible characters stay as written.
        {"&nbsp; & &; &#; &#x; &#0; &#xD800; &#x110000; &#123456789;",
         "&nbsp; & &; &#; &#x; &#0; &#xD800; &#x110000; &#123456789;"},
        {"&amp", "&amp"},
        {"&#0000000233;", "\xC3\xA9"},
        {"&#x0000000000E9;", "&#x0000000000E9;"}, // longer than any reference
        {"R&D", "R&D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // The same text serves as attribute value and as content, since both are decoded alike. A
        // case must not contain a bare double quote, which would end the attribute.
        ASSERT_TRUE(Parse(std::string("<a v=\"") + c.written + "\">" + c.written + "</a>"));
        EXPECT_STREQ(Root().GetText().GetText(), c.text);
        EXPECT_STREQ(Root().GetAttributeValues().GetAt(0).GetText(), c.text);
    }
}

TEST_F(XmlDocumentTest, MarkupIsSkipped) {
    struct {
        const char* document;
        const char* text;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>t</a>", "t"},
        {"<!-- a comment --><a>t</a>", "t"},
        {"<!DOCTYPE a><a>t</a>", "t"},
        {"<a><!-- x > \" y -->t</a>", "t"},
        {"<a>t<![CDATA[ <b> ]]></a>", "t"},
        {"<a>t<?pi a > b?></a>", "t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        ASSERT_TRUE(Parse(c.document));
        EXPECT_STREQ(Root().GetName().GetText(), "a");
        // What a CDATA section holds is dropped with it and doesn't become text.
        EXPECT_STREQ(Root().GetText().GetText(), c.text);
        EXPECT_EQ(Root().GetChildCount(), 0);
        EXPECT_STREQ(m_document.version.GetText(), "1.0");
        // The declaration isn't carried over: the first case names ISO-8859-1, and the field still
        // has its default.
        EXPECT_STREQ(m_document.encoding.GetText(), "UTF-8");
    }
}

TEST_F(XmlDocumentTest, WellFormedShapes) {
    struct {
        const char* document;
        // Direct children only: in the last case the "b" inside "c" is not counted, which leaves
        // 3.
        int children;
        int attributes;
    } cases[] = {
        {"<a/>", 0, 0},
        {"<a x=\"1\" />", 0, 1},
        {"\r\n\t <a>\n</a>", 0, 0},
        {"<a-b.c><d/></a-b.c>", 1, 0}, // the root's own name is not checked
        {"<a x =\"1\"/>", 0, 1},       // a blank before '=' does no harm
        {"<a\n  x=\"1\"\r\n  y=\"2\"\n/>", 0, 2},
        {"<a x=\"q > r\"/>", 0, 1},
        {"<a></a> text after <b> never read", 0, 0},
        {"<a/><b/>", 0, 0},
        {"<a><b/><b></b><c><b/></c></a>", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        // Whatever follows the closed root is never looked at, so a second root or an unclosed tag
        // there does no harm.
        EXPECT_TRUE(Parse(c.document));
        EXPECT_EQ(Root().GetChildCount(), c.children);
        EXPECT_EQ(Root().GetAttributeNames().GetCount(), c.attributes);
    }
}

TEST_F(XmlDocumentTest, TextOfAnElement) {
    // Blanks in front are dropped and those at the end kept. Text after a child replaces the text
    // before it, so "one<b/>two" gives "two". A lone ">" turns into a blank, which makes three in
    // a row in "x   y".
    struct {
        const char* document;
        const char* text;
    } cases[] = {
        {"<a>  hi there  </a>", "hi there  "},
        {"<a>one<b/>two</a>", "two"},
        {"<a>x > y</a>", "x   y"},
        {"<a>line\r\nnext</a>", "line\r\nnext"},
        {"<a x=\"say \"\"hi\"\"\"/>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_TRUE(Parse(c.document));
        EXPECT_STREQ(Root().GetText().GetText(), c.text);
    }
    // A doubled quote inside a value stands for one quote character and doesn't end the value.
    ASSERT_TRUE(Parse("<a x=\"say \"\"hi\"\"\"/>"));
    EXPECT_STREQ(Root().GetAttributeValues().GetAt(0).GetText(), "say \"hi\"");
}

TEST_F(XmlDocumentTest, MalformedDocumentsFail) {
    // Values need double quotes, attributes need a value, and a name may appear once in an
    // element. The last case repeats an attribute in a later child, after a sibling that was fine.
    const char* cases[] = {
        "<a><B>x</b></a>", // closing names compare with case
        "<a><b-c/></a>",   // children need valid names
        "<a><b.c/></a>",
        "<a x='1'/>",
        "<a x=1/>",
        "<a x=\"1\" x=\"2\"/>",
        "<a x= \"1\"/>", // the blank after '=' makes an empty piece
        "<a x/>",
        "<a x=\"1\" y/>",
        "<a x=\"1\"\"/>",
        "<a></b>",
        "<a></a x=\"1\">",
        "</a>",
        "<>",
        "<a><></a>",
        "<a></></a>",
        "text<a/>",
        "\xEF\xBB\xBF<a/>", // a byte-order mark is text before the root
        "<a><b x=\"1\"></b><b x=\"1\" x=\"1\"></b></a>",
    };
    for (const char* document : cases) {
        SCOPED_TRACE(document);
        EXPECT_FALSE(Parse(document));
    }
}

TEST_F(XmlDocumentTest, TruncatedDocumentsFailAndKeepWhatWasRead) {
    const char* cases[] = {
        "",      "   \n",          "<?xml version=\"1.0\"?>", "<a>", "<a><b>text", "<a><b x=\"1",
        "<a><b", "<a><!-- no end", "<a><![CDATA[ no end",
    };
    for (const char* document : cases) {
        SCOPED_TRACE(document);
        EXPECT_FALSE(Parse(document));
    }
    // Neither "c" nor the root is closed, yet both children and their text are in the tree. A
    // filled tree is therefore no sign of success; the result has to be checked.
    EXPECT_FALSE(Parse("<a><b>text</b><c>more"));
    ASSERT_EQ(Root().GetChildCount(), 2);
    EXPECT_STREQ(Root().GetChild(0)->GetText().GetText(), "text");
    EXPECT_STREQ(Root().GetChild(1)->GetText().GetText(), "more");
}

TEST_F(XmlDocumentTest, DeepNesting) {
    std::string open, close;
    for (int level = 0; level < 200; level++) {
        open += "<e>";
        close += "</e>";
    }
    EXPECT_TRUE(Parse(open + close));

    // None of these elements is closed, so false is due in any case. The point is that the parser
    // returns from 200000 open levels instead of running out of stack.
    std::string hostile;
    for (int level = 0; level < 200000; level++)
        hostile += "<e>";
    EXPECT_FALSE(Parse(hostile + "x"));
    // Four zero bytes for each level, as many as the closing tags would take.
    EXPECT_FALSE(Parse(hostile + std::string(200000 * 4, '\0')));
}

TEST_F(XmlDocumentTest, LongTextIsReadInOnePass) {
    // 4 << 20 is 4194304 ampersands, none of which begins a reference. Looking for a semicolon
    // through the rest of the text at each one would take trillions of steps.
    std::string ampersands(4 << 20, '&');
    ASSERT_TRUE(Parse("<a>" + ampersands + "</a>"));
    EXPECT_EQ(Root().GetText().GetLength(), int(ampersands.size()));
}

TEST_F(XmlDocumentTest, ParseStartsOverAndReadsFromThePosition) {
    // Leaves an attribute, children and text behind, which the next parse has to clear.
    ASSERT_TRUE(Parse("<a x=\"1\"><b/><c/>text</a>"));
    SMem stream;
    stream.Write("junk<z><y/></z>", 15);
    // Skips "junk", which would otherwise be text before the root and make the parse fail.
    stream.Seek(4);
    ASSERT_TRUE(m_document.Parse(&stream));
    EXPECT_STREQ(Root().GetName().GetText(), "z");
    EXPECT_EQ(Root().GetAttributeNames().GetCount(), 0);
    EXPECT_TRUE(Root().GetText().IsEmpty());
    ASSERT_EQ(Root().GetChildCount(), 1);
    EXPECT_STREQ(Root().GetChild(0)->GetName().GetText(), "y");
    EXPECT_FALSE(m_document.Parse(nullptr));
}

TEST_F(XmlDocumentTest, ResetNamesTheRoot) {
    // A name that can't be used falls back to "xml". The rule is stricter than for children, since
    // a prefix such as "a:b" is refused too.
    struct {
        const char* name;
        const char* root;
    } cases[] = {
        {"feed_2", "feed_2"}, {"", "xml"}, {nullptr, "xml"}, {"a-b", "xml"}, {"a:b", "xml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        // Dirties the tree and the version in every round, so that Reset has something to undo.
        Root().AddChild("child");
        m_document.version = "2.0";
        m_document.Reset(c.name);
        EXPECT_STREQ(Root().GetName().GetText(), c.root);
        EXPECT_EQ(Root().GetChildCount(), 0);
        EXPECT_STREQ(m_document.version.GetText(), "1.0");
        EXPECT_STREQ(m_document.encoding.GetText(), "UTF-8");
    }
}

TEST_F(XmlDocumentTest, RandomlyDamagedDocumentsAreReadSafely) {
    // The sample contains a declaration, a comment, references, a CDATA section and an empty
    // element, so the damage can strike each of these paths.
    Mutations damaged("<?xml version=\"1.0\"?><!-- feed --><rss v=\"2\"><item url=\"a&amp;b\">"
                      "t&#233;&#x1F600;<![CDATA[x]]></item><e/><f a=\"1\" b=\"2\">x</f></rss>");
    // The results are ignored, because damaged text may still parse. The test passes when all 3000
    // rounds return.
    for (int round = 0; round < 3000; round++)
        Parse(damaged.Next());
}

} // namespace
