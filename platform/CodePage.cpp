/*
 * Converts text between Windows-1252, UTF-8 and UTF-16, one character at a time by way of its code
 * point. One table of 32 entries holds what is special about the code page; the sorted reverse
 * table and the ready UTF-8 forms are worked out from it at compile time, so the directions cannot
 * disagree. Nothing here changes after that, so calls need no order and no lock. The converters do
 * not check the room in dst.
 */
#include "platform/CodePage.h"

#include <algorithm>
#include <array>

namespace {

// Bytes 0x80-0x9F; every other byte is its own code point.
constexpr char16_t kBytes80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

// Stands in for malformed input where the output is UTF-8 or UTF-16; Windows-1252 has no such
// character, so the converters to it drop the input or write '?'.
constexpr char32_t kReplacement = 0xFFFD;

constexpr char16_t ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kBytes80To9F[byte - 0x80] : byte;
}

struct Mapping {
    char16_t character;
    unsigned char byte;
};

// The 27 characters of 0x80-0x9F above U+00FF, sorted by character.
constexpr auto kAboveLatin1 = [] {
    // 27 is the 32 entries less the five that map to themselves. The size has to follow the table:
    // one entry too many would index past the end and stop the build.
    std::array<Mapping, 27> table{};
    int count = 0;
    for (int byte = 0x80; byte < 0xA0; ++byte) {
        char16_t character = kBytes80To9F[byte - 0x80];
        if (character > 0xFF) table[count++] = {character, static_cast<unsigned char>(byte)};
    }
    // UnicodeToCp1252 searches this table by halves, which needs ascending characters; in byte
    // order they are not, as 0x80 gives U+20AC and 0x82 gives U+201A.
    std::sort(table.begin(), table.end(),
              [](Mapping a, Mapping b) { return a.character < b.character; });
    return table;
}();

// Writes the UTF-8 form of a code point and answers its length.
constexpr int EncodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    // U+20AC, for example, becomes E2 82 AC: the top 4 bits (2), then 6 bits (0x02), then 6 bits
    // (0x2C).
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Three bytes are enough, since no byte of the code page maps beyond U+FFFF.
struct Utf8Form {
    char bytes[3];
    unsigned char length;
};

constexpr auto kUtf8Forms = [] {
    std::array<Utf8Form, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte].length = static_cast<unsigned char>(
            EncodeUtf8(ToUnicode(static_cast<unsigned char>(byte)), table[byte].bytes));
    return table;
}();

// Reads one character at p and moves p past it; a lone surrogate is kMalformedCharacter.
char32_t DecodeUtf16(const char16_t*& p, const char16_t* end) {
    // Needs p < end. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    char32_t unit = *p++;
    if (unit < 0xD800 || unit > 0xDFFF) return unit;
    // A high surrogate without its low one leaves p on the unit that follows, so that unit is read
    // as a character of its own. The test against end has to come before *p is read.
    if (unit > 0xDBFF || p == end || *p < 0xDC00 || *p > 0xDFFF) return kMalformedCharacter;
    return 0x10000 + ((unit - 0xD800) << 10) + (*p++ - 0xDC00);
}

} // namespace

char32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end) {
    // The caller makes sure that p < end. At least this one byte is consumed even when malformed,
    // so loops over DecodeUtf8 always come to an end.
    unsigned lead = *p++;
    if (lead < 0x80) return lead;
    int more;
    char32_t c;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong below U+0800
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong below U+10000
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        // Continuation bytes without a lead, C0 and C1 (overlong for anything below U+0080) and F5
        // to FF end up here.
        return kMalformedCharacter;
    }
    for (; more > 0; --more) {
        // The byte that does not fit is not consumed: E2 41 answers malformed with p on 41, and
        // the 'A' survives.
        if (p == end || *p < low || *p > high) return kMalformedCharacter;
        c = (c << 6) | (*p++ & 0x3F);
        // Only the first byte after the lead has a narrower range; the later ones may be anything
        // from 80 to BF.
        low = 0x80;
        high = 0xBF;
    }
    return c;
}

char16_t Cp1252ToUnicode(unsigned char byte) {
    return ToUnicode(byte);
}

int UnicodeToCp1252(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<int>(character);
    // In U+0080 to U+009F only the five undefined bytes map to themselves: U+0081 answers 0x81,
    // but U+0080 answers -1, because byte 0x80 is U+20AC.
    if (character <= 0xFF)
        return kBytes80To9F[character - 0x80] == character ? static_cast<int>(character) : -1;
    // kMalformedCharacter is greater than every entry, so the search ends at end() and the answer
    // is -1.
    auto found = std::lower_bound(kAboveLatin1.begin(), kAboveLatin1.end(), character,
                                  [](Mapping m, char32_t c) { return m.character < c; });
    return found != kAboveLatin1.end() && found->character == character ? found->byte : -1;
}

int Cp1252Utf8Length(const char* src, int n) {
    int length = 0;
    for (int i = 0; i < n; ++i)
        length += kUtf8Forms[static_cast<unsigned char>(src[i])].length;
    return length;
}

int Cp1252ToUtf8(const char* src, int n, char* dst) {
    char* out = dst;
    for (int i = 0; i < n; ++i) {
        // The byte is copied before anything is written, because in place the output may reach it.
        // With 80 41 moved to dst + 2, the first form fills dst to dst + 2, and 41 at dst + 3 is
        // still intact.
        auto byte = static_cast<unsigned char>(src[i]);
        if (byte < 0x80) {
            *out++ = static_cast<char>(byte);
            continue;
        }
        // Exactly the form's bytes: more would overwrite an in-place source.
        const Utf8Form& form = kUtf8Forms[byte];
        for (int k = 0; k < form.length; ++k)
            *out++ = form.bytes[k];
    }
    return static_cast<int>(out - dst);
}

int Utf8ToCp1252(const char* src, int n, char* dst) {
    auto p = reinterpret_cast<const unsigned char*>(src);
    const unsigned char* end = p + n;
    char* out = dst;
    // Each round consumes at least one byte and writes at most one, so out never passes p; this is
    // what allows dst == src.
    while (p < end) {
        if (*p < 0x80) {
            *out++ = static_cast<char>(*p++);
            continue;
        }
        int byte = UnicodeToCp1252(DecodeUtf8(p, end)); // kMalformedCharacter maps to -1
        if (byte >= 0) *out++ = static_cast<char>(byte);
    }
    return static_cast<int>(out - dst);
}

int Utf8ToUtf16(const char* src, int n, char16_t* dst) {
    auto p = reinterpret_cast<const unsigned char*>(src);
    const unsigned char* end = p + n;
    char16_t* out = dst;
    while (p < end) {
        char32_t c = DecodeUtf8(p, end);
        if (c == kMalformedCharacter) c = kReplacement;
        if (c < 0x10000) {
            *out++ = static_cast<char16_t>(c);
        } else {
            // U+1F600 leaves 0xF600: its upper 10 bits, 0x3D, give D83D and its lower 10 bits,
            // 0x200, give DE00. Four bytes become two units, so n units are enough.
            c -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return static_cast<int>(out - dst);
}

int Utf16ToUtf8(const char16_t* src, int n, char* dst) {
    const char16_t* p = src;
    const char16_t* end = src + n;
    char* out = dst;
    while (p < end) {
        char32_t c = DecodeUtf16(p, end);
        // A single unit gives at most 3 bytes, U+FFFD included, and a surrogate pair gives 4 for
        // its two units, which keeps within 3 * n.
        out += EncodeUtf8(c == kMalformedCharacter ? kReplacement : c, out);
    }
    return static_cast<int>(out - dst);
}

int Utf16ToCp1252(const char16_t* src, int n, char* dst) {
    const char16_t* p = src;
    const char16_t* end = src + n;
    char* out = dst;
    while (p < end) {
        // A surrogate pair is read as one character and so gives one '?', not two.
        int byte = UnicodeToCp1252(DecodeUtf16(p, end));
        *out++ = byte >= 0 ? static_cast<char>(byte) : '?';
    }
    return static_cast<int>(out - dst);
}

std::string Cp1252ToUtf8Text(std::string_view text) {
    // Makes room for the worst case, three bytes for each byte, then cuts the string to what was
    // written.
    std::string utf8(text.size() * 3, '\0');
    utf8.resize(size_t(Cp1252ToUtf8(text.data(), int(text.size()), utf8.data())));
    return utf8;
}
