/*
 * Checks the text functions behind the packagers on short strings, without a project or a disk.
 * Web pages go through MakeWebPage, property lists through EditInfoPlist and Xcode projects
 * through EditXcodeProject, with the escaping functions and the id check tested on their own. The
 * tables pair an input with its exact result, and inputs that must stay untouched stand beside
 * those that change.
 */
#include "builder/packagers/PackageTexts.h"
#include "common/StringText.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The page's text before the script that every page ends with.
std::string PageBody(const std::string& page, const WEB_PAGE& values) {
    // Cuts at the start of the closing script, not at a bare script tag, since the pages under
    // test hold scripts of their own. Were the end absent, npos would keep the whole text.
    const std::string written = Text(MakeWebPage(SString(page), values));
    return written.substr(0, written.find("<script>function LetsGo"));
}

// Both sides differ from the 960 and 540 of the pages, so a replacement shows.
WEB_PAGE Values() {
    WEB_PAGE values;
    values.author = "Ann";
    values.title = "Quest";
    values.version = "1.2.3";
    values.width = 800;
    values.height = 600;
    return values;
}
} // namespace

TEST(PackageTexts, ScriptStringsCannotEndTheirStringLineOrElement) {
    struct CASE {
        const char* text;
        const char* escaped;
    };
    const CASE cases[] = {
        {"https://x.test/?a=1&b=2", "https://x.test/?a=1&b=2"},
        {"a\"b", "a\\\"b"},
        {"a\\b", "a\\\\b"},
        {"</script><script>alert(1)", "\\u003C/script>\\u003Cscript>alert(1)"},
        {"one\r\ntwo\nthree", "one\\r\\ntwo\\nthree"},
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c",
         "a\\u2028b\\u2029c"},
        {"zo\xC3\xAB \xE2\x80", "zo\xC3\xAB \xE2\x80"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text(EscapeScriptString(c.text)), c.escaped);
    }
    EXPECT_EQ(Text(EscapeMarkup("<a href=\"x\">Tom & Jerry's</a>")),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;");
}

TEST(PackageTexts, OnlyLettersDigitsDotsAndDashesMakeAnApplicationId) {
    struct CASE {
        const char* id;
        bool valid;
    };
    for (const CASE& c :
         {CASE{"com.tiny.game", true}, CASE{"Com.Tiny-2.X", true}, CASE{"", false},
          CASE{"com tiny", false}, CASE{"com.tiny;", false}, CASE{"com.\"tiny\"", false},
          CASE{"com_tiny", false}, CASE{"com.zo\xC3\xAB", false}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IsValidPackageId(c.id), c.valid);
    }
}

TEST(PackageTexts, SidesReplaceWholeNumbersOnly) {
    struct CASE {
        const char* page;
        const char* body;
    };
    // A digit on either side makes 960 part of a longer number and protects it, as in 1960 and
    // 9600; a letter does not, so v960 becomes v800.
    const CASE cases[] = {
        {"width=960 height=540", "width=800 height=600"},
        {"960px 540px", "800px 600px"},
        {"1960 9600 5401 0540", "1960 9600 5401 0540"},
        {"960960", "960960"},
        {"(960,540)", "(800,600)"},
        {"v960", "v800"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(PageBody(c.page, Values()), c.body);
    }
}

TEST(PackageTexts, GivenTextsAreNeverSearchedForPlaceholders) {
    WEB_PAGE values = Values();
    values.author = "Zel Engine Application";
    values.title = "Room 960 Unity Web Player | 123.123.123.123";
    values.version = "540";
    // The width equals the page's own height. Replacing 960 by 540 and then searching again for
    // 540 would give 600 twice; a single pass gives 540 and 600.
    values.width = 540;
    EXPECT_EQ(PageBody("Varnok|Zel Engine Application|123.123.123.123|960|540", values),
              "Zel Engine Application|Room 960 Unity Web Player | 123.123.123.123|540|540|600");
    EXPECT_EQ(PageBody("<script><script>x</script>", values),
              "<script>var zelInstance = 0;<script>var zelInstance = 0;x</script>");
}

TEST(PackageTexts, PropertyListGetsThePhotoEntryOnce) {
    const std::string entry = "  <key>NSPhotoLibraryUsageDescription</key>\r\n"
                              "    <string>Please allow the use of albums.</string>\r\n"
                              "  </dict>\r\n</plist>";
    struct CASE {
        const char* plist;
        std::string edited;
    };
    // The first closing pair takes the entry and the second stays, though the inserted text ends
    // in such a pair itself. The title arrives already escaped, is not escaped again, and the
    // address-like text inside it is not taken for the version.
    const CASE cases[] = {
        {"<dict>\r\n</dict>\r\n</plist>\r\n</dict>\r\n</plist>",
         "<dict>\r\n" + entry + "\r\n</dict>\r\n</plist>"},
        {"<dict>\n</dict>\n</plist>", "<dict>\n</dict>\n</plist>"},
        {"<string>Zel Engine Application 123.123.123.123</string>",
         "<string>T &amp; 123.123.123.123 1.0</string>"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.plist);
        EXPECT_EQ(Text(EditInfoPlist(c.plist, "T &amp; 123.123.123.123", "1.0")), c.edited);
    }
}

TEST(PackageTexts, XcodeProjectLosesEveryDataFolderArgument) {
    struct CASE {
        const char* project;
        const char* edited;
    };
    // An argument runs to the next escaped quote, so in the nested case the second opening quote
    // ends the first argument and x is left over. An argument that never closes stays, and the id
    // is also replaced where it starts a longer one.
    const CASE cases[] = {
        {"a \"--data-folder=\\\"D\\\"\" b \"--data-folder=\\\"E\\\" -x\" c", "a \"\" b \" -x\" c"},
        {"--data-folder=\\\"--data-folder=\\\"x\\\"\"", "x\\\"\""},
        {"\"--data-folder=\\\"open", "\"--data-folder=\\\"open"},
        {"id = com.varnok.zel; com.varnok.zel.tests", "id = a.b; a.b.tests"},
        {"ENABLE_BITCODE = YES; ENABLE_BITCODE = YES;",
         "ENABLE_BITCODE = NO; ENABLE_BITCODE = NO;"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.project);
        EXPECT_EQ(Text(EditXcodeProject(c.project, "a.b")), c.edited);
    }
}
