#include <gtest/gtest.h>

#include "TextsFixture.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "texts/PDialogsHtml.h"

namespace {

class DialogsHtmlTest : public TextsFixture {
protected:
    std::string Export(const char* language) {
        SMem mem;
        PDialogsHtml exporter(project, Language(language));
        EXPECT_TRUE(exporter.ExportDialogsHtml(&mem));
        return Bytes(mem);
    }
    // The row of one sentence of the English page, and the speaker's words.
    std::string Row(const std::string& sentence, int& words) {
        SJsonObj box;
        EXPECT_TRUE(box.Parse(sentence.c_str(), nullptr));
        SMem mem;
        SStringArray tally;
        PDialogsHtml exporter(project, Language("English"));
        EXPECT_TRUE(exporter.WriteHtmlSentences(&mem, &box, tally));
        words = tally.GetCount() > 0 ? tally.GetAt(0).GetTag(0) : -1;
        return Bytes(mem);
    }
};

TEST_F(DialogsHtmlTest, WritesEachLanguageAsTheGoldenPage) {
    for (const char* language : {"English", "French"}) {
        SCOPED_TRACE(language);
        ExpectGolden(std::string("DIALOGS_") + Language(language).keyUpper.GetText() + ".htm",
                     Export(language));
    }
}

TEST_F(DialogsHtmlTest, AProjectWithoutScenesAndDialogsGivesTheHeadAndTheTotal) {
    MakeFolder("Empty");
    MakeFile("Empty/Empty.varnok",
             R"({"general": {"version": "15"}, "project": {"game": {"name": "E",
        "author": "A", "languages": {"english": "1"}}}, "effects": [{"uid": "E_NONE", "sid": 1}]})");
    ASSERT_TRUE(project.OpenProject(Path("Empty\\Empty.varnok").c_str(), false));
    const std::string page = Export("English");
    EXPECT_EQ(page.substr(page.find("<center>")),
              "<center><font style=\"font-size: 20pt\"><strong>E - English</strong></font><br>"
              "<font style=\"font-size: 16pt\"><strong>A</strong></font></center><br><br><br>\r\n"
              "<br>\r\n<br>THE GAME HAS 0 WORDS.<br>\r\n</body></html>\r\n");
}

TEST_F(DialogsHtmlTest, LeavesTheDocumentAsItWas) {
    const std::string before = DocumentMd5();
    Export("English");
    EXPECT_EQ(DocumentMd5(), before);
}

TEST_F(DialogsHtmlTest, NoMarkupOfATextReachesThePage) {
    const std::string page = Export("English");
    // The conversion of a text for the page drops its angle brackets.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("scriptalert(1)/script"), std::string::npos);
    EXPECT_NE(page.find("Ann &amp; Bo"), std::string::npos);
}

TEST_F(DialogsHtmlTest, SentenceRowsShowLinesVoiceFilesAndWords) {
    struct CASE {
        const char* sentence;
        const char* row;
        int words;
    };
    const std::string start = "<tr><td valign=\"top\">";
    const CASE cases[] = {
        {R"({"id":12,"speaker":"P_HERO","text":{"en":"One two\r\n\r\nthree"}})",
         "P_HERO</td><td valign=\"top\">\xE2\x80\x94&nbsp;One two <font "
         "color=\"gray\">[EN_12.ogg]</font>"
         "<br>\xE2\x80\x94&nbsp;three <font color=\"gray\">[EN_12_1.ogg]</font></td></tr>\r\n",
         3},
        {R"({"id":3,"speaker":"P_HERO","text":{"en":"one\ntwo"}})",
         "P_HERO</td><td valign=\"top\">\xE2\x80\x94&nbsp;one two <font "
         "color=\"gray\">[EN_3.ogg]</font></td></tr>\r\n",
         2},
        {R"({"id":3,"speaker":"P_HERO","text":{"en":"one\n\n\ntwo"}})",
         "P_HERO</td><td valign=\"top\">\xE2\x80\x94&nbsp;one <font "
         "color=\"gray\">[EN_3.ogg]</font>"
         "<br>\xE2\x80\x94&nbsp; two <font color=\"gray\">[EN_3_1.ogg]</font></td></tr>\r\n",
         2},
        {R"({"id":4,"speaker":"P_HERO","doNotSay":true,"text":{"en":"a b \r\n\r\nc"}})",
         "P_HERO</td><td valign=\"top\">\xE2\x80\x94&nbsp;<font color=\"gray\"><em>a b </em></font>"
         "<br>\xE2\x80\x94&nbsp;<font color=\"gray\"><em>c</em></font></td></tr>\r\n",
         4},
        {R"({"id":5,"choice":true,"speaker":"P_HERO","text":{"en":"Go [O_LAMP] [P_HERO] [O_NONE]"}})",
         "CHOICE</td><td valign=\"top\">\xE2\x80\x94&nbsp;Go Lamp [P_HERO] [O_NONE] <font "
         "color=\"gray\">[EN_5.ogg]</font></td></tr>\r\n",
         4},
        {R"({"id":6,"speaker":"P_HERO","text":{"fr":"Seulement"}})", "", 0},
        {R"({"speaker":"P_HERO","text":{"en":"No id"}})", "", 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.sentence);
        int words = 0;
        const std::string row = Row(c.sentence, words);
        EXPECT_EQ(row, *c.row ? start + c.row : std::string());
        EXPECT_EQ(words, c.words);
    }
}

} // namespace
