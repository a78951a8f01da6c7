#include "platform/UnicodeNormalizer.h"

#include <gtest/gtest.h>

namespace {
std::u16string Nfc(const std::u16string& text) {
    return platform::NormalizeToNfc(text.data(), int(text.size()));
}
} // namespace

TEST(UnicodeNormalizer, ComposesCharacters) {
    EXPECT_EQ(Nfc(u"e\u0301"), u"\u00E9");
    EXPECT_EQ(Nfc(u"Cafe\u0301 A\u030A"), u"Caf\u00E9 \u00C5");
    // Vietnamese: a with circumflex and dot below, in either order of marks.
    EXPECT_EQ(Nfc(u"a\u0323\u0302"), u"\u1EAD");
    EXPECT_EQ(Nfc(u"a\u0302\u0323"), u"\u1EAD");
}

TEST(UnicodeNormalizer, KeepsComposedAndPlainText) {
    EXPECT_EQ(Nfc(u"plain text"), u"plain text");
    EXPECT_EQ(Nfc(u"\u0416\u0443\u043A"), u"\u0416\u0443\u043A");
    EXPECT_EQ(Nfc(u"\U0001F600"), u"\U0001F600");
}

TEST(UnicodeNormalizer, GrowsWhenCompositionLengthens) {
    // U+0958 has no composed form in NFC: it decomposes into two units.
    EXPECT_EQ(Nfc(u"\u0958"), u"\u0915\u093C");
}

TEST(UnicodeNormalizer, EmptyOrMissingTextGivesNothing) {
    EXPECT_EQ(platform::NormalizeToNfc(nullptr, 3), u"");
    EXPECT_EQ(platform::NormalizeToNfc(u"abc", 0), u"");
}
