/*
 * Checks the conversions between Windows-1252, UTF-8 and UTF-16 against the system's iconv, in
 * round trips and with tables of odd input. The functions tested write into a buffer of the caller
 * and answer the length written, so the small helpers make room for the longest result, convert,
 * and cut the string to that length. The two ways into 1252 treat a character it lacks
 * differently: from UTF-8 it is dropped, from UTF-16 it becomes a question mark.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Units = std::u16string;

std::string AllBytes() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

// The system's own conversion, as an independent reference; empty when it refuses.
std::string Iconv(const char* from, const std::string& input) {
    iconv_t converter = iconv_open("UTF-8", from);
    // More room than either source used here needs: a 1252 byte gives at most 3 bytes, and so does
    // a UTF-16 unit of 2 bytes.
    std::string output(input.size() * 4, '\0');
    char* in = const_cast<char*>(input.data());
    char* out = output.data();
    size_t inLeft = input.size();
    size_t outLeft = output.size();
    size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    // iconv answers -1 when it meets input it cannot convert; otherwise outLeft is the unused end
    // of the buffer, cut off below.
    if (result == static_cast<size_t>(-1)) return {};
    output.resize(output.size() - outLeft);
    return output;
}

std::string Utf8FromCp1252(const std::string& text) {
    // Three bytes for one is the worst case: the euro, byte 0x80, becomes E2 82 AC.
    std::string out(text.size() * 3, '\0');
    out.resize(Cp1252ToUtf8(text.data(), static_cast<int>(text.size()), out.data()));
    return out;
}

std::string Cp1252FromUtf8(const std::string& text) {
    std::string out(text.size(), '\0');
    out.resize(Utf8ToCp1252(text.data(), static_cast<int>(text.size()), out.data()));
    return out;
}

Units Utf16FromUtf8(const std::string& text) {
    // There are never more units than bytes: four bytes give at most a surrogate pair, and a
    // malformed byte gives one U+FFFD.
    Units out(text.size(), u'\0');
    out.resize(Utf8ToUtf16(text.data(), static_cast<int>(text.size()), out.data()));
    return out;
}

std::string Utf8FromUtf16(const Units& text) {
    // Three bytes a unit are enough: a surrogate pair takes 4 bytes for 2 units, and a lone half
    // becomes the 3 bytes of U+FFFD.
    std::string out(text.size() * 3, '\0');
    out.resize(Utf16ToUtf8(text.data(), static_cast<int>(text.size()), out.data()));
    return out;
}

std::string Cp1252FromUtf16(const Units& text) {
    std::string out(text.size(), '\0');
    out.resize(Utf16ToCp1252(text.data(), static_cast<int>(text.size()), out.data()));
    return out;
}

// The five bytes 1252 gives no character; the conversions carry them through as the control
// character of the same number.
bool IsUndefinedIn1252(int byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

TEST(CodePage, EveryByteMatchesTheSystemTable) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        std::string one(1, static_cast<char>(byte));
        // The undefined bytes are not left to iconv: 0x81 is expected as C2 81, the UTF-8 form of
        // U+0081.
        std::string expected = IsUndefinedIn1252(byte) ? "\xC2" + one : Iconv("WINDOWS-1252", one);
        EXPECT_EQ(Utf8FromCp1252(one), expected);
        EXPECT_EQ(Utf8FromUtf16(Units(1, Cp1252ToUnicode(byte))), expected);
        EXPECT_EQ(Cp1252Utf8Length(one.data(), 1), static_cast<int>(expected.size()));
    }
}

TEST(CodePage, EveryByteRoundTrips) {
    std::string bytes = AllBytes();
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(byte)), byte);
    EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252(bytes)), bytes);
    Units units;
    for (char byte : bytes)
        units += Cp1252ToUnicode(static_cast<unsigned char>(byte));
    EXPECT_EQ(Cp1252FromUtf16(units), bytes);
    EXPECT_EQ(Utf16FromUtf8(Utf8FromCp1252(bytes)), units);
}

TEST(CodePage, CharactersTheCodePageLacks) {
    // These are characters, not bytes: U+0080 has no place in 1252 although byte 0x80 does,
    // because that byte is the euro, U+20AC.
    for (char32_t character : {0x80u, 0x9Fu, 0x100u, 0x2015u, 0xFFFDu, 0x1F600u, 0x110000u}) {
        SCOPED_TRACE(static_cast<unsigned>(character));
        EXPECT_EQ(UnicodeToCp1252(character), -1);
    }
    EXPECT_EQ(UnicodeToCp1252(0x2013), 0x96);
    EXPECT_EQ(UnicodeToCp1252(0x0178), 0x9F);
    EXPECT_EQ(UnicodeToCp1252(0x20AC), 0x80);
}

TEST(CodePage, EveryScalarValueRoundTripsThroughUtf8) {
    Units units;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // Surrogates are halves of a pair and not characters, so they have no UTF-8 form to come
        // back from.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give D83D here, and its low
            // ten bits, 0x200, give DE00 below.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    std::string utf8 = Utf8FromUtf16(units);
    // Takes the units' bytes as they lie in memory, which are UTF-16LE on a little-endian machine.
    std::string littleEndian(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    EXPECT_EQ(utf8, Iconv("UTF-16LE", littleEndian));
    EXPECT_EQ(Utf16FromUtf8(utf8), units);
}

// One UTF-8 input and what it gives in both targets. The strings know their length, so a case may
// hold a zero byte.
struct Utf8Case {
    const char* name;
    std::string utf8;
    Units utf16;
    std::string cp1252;
};

void ExpectDecoded(std::initializer_list<Utf8Case> cases) {
    for (const Utf8Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Utf16FromUtf8(test.utf8), test.utf16);
        EXPECT_EQ(Cp1252FromUtf8(test.utf8), test.cp1252);
    }
}

// Each malformed sequence becomes one U+FFFD (or nothing in 1252) and the byte
// that broke it is read again (0x41 and 0x42 are A and B).
TEST(CodePage, MalformedUtf8LosesOnlyItsOwnBytes) {
    // In the overlong triple, E0 cannot be followed by 80, so E0 is one error and 80 and AF, read
    // again on their own, are two more. Letters after a hex escape are written as escapes too,
    // since A and B would be read as further hex digits.
    ExpectDecoded({
        {"truncated pair", "\xC2\x41", u"\uFFFDA", "A"},
        {"truncated triple", "\xE2\x41\x42", u"\uFFFDAB", "AB"},
        {"triple missing its last byte", "\xE2\x82\x41", u"\uFFFDA", "A"},
        {"truncated at the end", "A\xE2\x82", u"A\uFFFD", "A"},
        {"lone continuation", "\x80\x41", u"\uFFFDA", "A"},
        {"invalid leads", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD", ""},
        {"overlong pair", "\xC0\x81", u"\uFFFD\uFFFD", ""},
        {"overlong triple", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", ""},
        {"overlong quadruple", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", ""},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", ""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", ""},
        {"valid pair, then a lone lead", "\xC3\xA9\xC3", u"\u00E9\uFFFD", "\xE9"},
    });
}

TEST(CodePage, WellFormedUtf8) {
    // U+0080 is dropped while U+0081 comes through: byte 0x80 already means the euro, but byte
    // 0x81 means nothing else.
    ExpectDecoded({
        {"accented letter", "\xC3\xA5", u"\u00E5", "\xE5"},
        {"en dash", "\xE2\x80\x93", u"\u2013", "\x96"},
        {"euro", "\xE2\x82\xAC", u"\u20AC", "\x80"},
        {"C1 control outside 1252", "\xC2\x80", u"\u0080", ""},
        {"undefined byte", "\xC2\x81", u"\u0081", "\x81"},
        {"outside 1252", "\xC4\x80", u"\u0100", ""},
        {"above U+FFFF", "\xF0\x9F\x98\x80", u"\U0001F600", ""},
        {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", ""},
        {"byte order mark", "\xEF\xBB\xBF", u"\uFEFF", ""},
        {"zero byte", std::string("a\0b", 3), Units(u"a\0b", 3), std::string("a\0b", 3)},
    });
}

TEST(CodePage, LoneSurrogates) {
    struct Case {
        Units utf16;
        std::string utf8;
        std::string cp1252;
    };
    // In the last case the halves stand in the wrong order, so they form no pair and each gives
    // its own mark.
    const Case cases[] = {
        {Units(1, 0xD800), "\xEF\xBF\xBD", "?"},
        {Units(1, 0xDC00), "\xEF\xBF\xBD", "?"},
        {Units{0xD800, u'A'}, "\xEF\xBF\xBD\x41", "?A"},
        {Units{0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD", "??"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.utf8));
        EXPECT_EQ(Utf8FromUtf16(test.utf16), test.utf8);
        EXPECT_EQ(Cp1252FromUtf16(test.utf16), test.cp1252);
    }
}

TEST(CodePage, Utf16ToCp1252GivesOneDefaultCharacterPerMissingCharacter) {
    // U+1F600 takes two UTF-16 units yet gives a single question mark, like U+0100.
    EXPECT_EQ(Cp1252FromUtf16(u"\u00E9\u20AC\u0100\U0001F600x"), "\xE9\x80??x");
}

TEST(CodePage, ConvertsInPlace) {
    // Multi-byte characters first, then ASCII: the case where writing more than
    // a character's own bytes would overwrite source not yet read.
    std::string source = "\xE9\x80\x81" + AllBytes() + "tail";
    std::string expected = Utf8FromCp1252(source);
    int n = static_cast<int>(source.size());
    int length = Cp1252Utf8Length(source.data(), n);
    ASSERT_EQ(length, static_cast<int>(expected.size()));

    std::vector<char> buffer(length);
    // The source is put at the end of the buffer and the output starts at its beginning. The gap
    // between them, length - n bytes, is the whole growth, so the output catches up with the
    // source just at the end; E9 80 81 alone uses up 4 bytes of it, growing from 3 to 7.
    std::copy(source.begin(), source.end(), buffer.end() - n);
    EXPECT_EQ(Cp1252ToUtf8(buffer.data() + length - n, n, buffer.data()), length);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), expected);

    // The way back never writes more than it has read, so here both can start at the same address.
    EXPECT_EQ(Utf8ToCp1252(buffer.data(), length, buffer.data()), n);
    EXPECT_EQ(std::string(buffer.data(), n), source);
}

} // namespace
