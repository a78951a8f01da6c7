#include <gtest/gtest.h>

#include <string>

#include "core/formats/SJsonObj.h"
#include "dialog/BoxTexts.h"
#include "dialog/DisplayText.h"

namespace {

const std::string kDashes(kDashLineLength, kEmDash);
const std::string kDash = std::string(1, kEmDash) + " ";

} // namespace

TEST(DisplayTextTest, TheRulesOfTheShownText) {
    struct CASE {
        const char* name;
        std::string text;
        bool choice;
        bool icon;
        bool valid;
        std::string shown;
    } cases[] = {
        {"one line as it is", "Hello there.", false, false, true, "Hello there."},
        {"an empty text", "", false, false, true, ""},
        {"trimmed at both ends", " \t\r\nHi.\r\n", false, false, true, "Hi."},
        {"a lone carriage return is no break", "a\rb", false, false, true, "a\rb"},
        {"a choice with an icon shows nothing", "Take it.", true, true, true, ""},
        {"a sentence with an icon keeps its text", "Look.", false, true, true, "Look."},
        {"choice lines apart", "Yes\r\n\r\nNo", true, false, true, "Yes\n" + kDashes + "\nNo"},
        {"choice lines in a row", "Yes\nNo", true, false, false, kMultilineChoiceError},
        {"choice with two empty lines", "Yes\n\n\nNo", true, false, false, kMissingTextError},
        {"sentence of three lines", "a\nb\nc", false, false, true,
         kDash + "a\n" + kDash + "b\n" + kDash + "c"},
        {"sentence of two paragraphs of one line", "a\n\nb", false, false, true,
         "a\n" + kDashes + "\nb"},
        {"sentence paragraph of two lines, then one", "a\nb\n\nc", false, false, true,
         kDash + "a\n" + kDash + "b\n" + kDashes + "\nc"},
        {"sentence with two empty lines", "a\n\r\n\nb", false, false, false, kMissingTextError},
        {"a trailing break is trimmed", "a\n\nb\n", false, false, true, "a\n" + kDashes + "\nb"},
        {"a line of blanks is a text line", "a\n \nb", true, false, false, kMultilineChoiceError},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SString shown("old");
        EXPECT_EQ(GetDisplayText(c.text, c.choice, c.icon, shown), c.valid);
        EXPECT_EQ(std::string(shown.GetText()), c.shown);
    }
}

TEST(BoxTextsTest, ReadsTheLanguageAndTheProposals) {
    SJsonObj box;
    ASSERT_TRUE(box.Parse(R"({"id":1,"aiText":{"en":"Hi!","fr":"Salut","fre":true}})", nullptr));
    BOX_TEXTS texts;
    GetBoxTexts(&box, SString("fr"), texts);
    EXPECT_STREQ(texts.text.GetText(), "");
    EXPECT_STREQ(texts.proposal.GetText(), "Salut");
    EXPECT_TRUE(texts.hasProposals);
    EXPECT_TRUE(texts.proposalNotEmpty);
    EXPECT_TRUE(texts.failed);
    // Reading made the empty "text" object.
    EXPECT_STREQ(box.ToString(0).GetText(),
                 R"({"id":1,"aiText":{"en":"Hi!","fr":"Salut","fre":true},"text":{}})");

    GetBoxTexts(&box, SString("de"), texts);
    EXPECT_FALSE(texts.proposalNotEmpty);
    EXPECT_FALSE(texts.failed);
    EXPECT_TRUE(texts.hasProposals);

    SJsonObj other;
    ASSERT_TRUE(other.Parse(R"({"text":{"en":"Yes"},"aiText":"none"})", nullptr));
    GetBoxTexts(&other, SString("en"), texts);
    EXPECT_STREQ(texts.text.GetText(), "Yes");
    EXPECT_FALSE(texts.hasProposals);
    // An empty key reads nothing and makes nothing.
    SJsonObj bare;
    GetBoxTexts(&bare, SString(), texts);
    EXPECT_EQ(bare.GetCount(), 0);
    GetBoxTexts(nullptr, SString("en"), texts);
    EXPECT_STREQ(texts.text.GetText(), "");
}
