#include "app/ClipboardText.h"

#include <gtest/gtest.h>

#include <string>

#include "common/StandInClipboard.h"
#include "core/text/STextState.h"

namespace {

// The conversions read the supported characters of the text tables.
class ClipboardTextTest : public StandInClipboard {
protected:
    void SetUp() override {
        StandInClipboard::SetUp();
        m_text.Init();
    }
    void TearDown() override {
        m_text.Shutdown();
        StandInClipboard::TearDown();
    }

    STextState m_text;
};

} // namespace

TEST_F(ClipboardTextTest, TildeTextAndBackGiveTheSameText) {
    Offer("UTF8_STRING", "\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9");
    ASSERT_TRUE(ConvertClipboardToTildeText());
    // A converted character becomes a tilde and its code point in hex: the bytes E6 97 A5 are
    // U+65E5, hence ~65e5. The space and é stay as they were.
    EXPECT_EQ(Content(), "~65e5~672c \xC3\xA9");
    ASSERT_TRUE(ConvertClipboardToUnicode());
    EXPECT_EQ(Content(), "\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9");
}

TEST_F(ClipboardTextTest, TextThatIsNotUtf8OrTooLongStays) {
    const std::string cases[] = {
        "caf\xE9",      // Windows-1252, not UTF-8
        "\xC0\xAF",     // an overlong slash
        "\xED\xA0\x80", // a surrogate
        "\xE6\x97",     // cut short
        std::string(kMaxClipboardText + 1, 'a'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.size());
        Offer("UTF8_STRING", text);
        // A refused conversion leaves the content alone, so the second call still meets the
        // offered text.
        EXPECT_FALSE(ConvertClipboardToTildeText());
        EXPECT_FALSE(ConvertClipboardToUnicode());
        EXPECT_EQ(Content(), text);
        EXPECT_EQ(Target(), "UTF8_STRING");
    }
}
