#include "core/io/TildeText.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "core/text/STextState.h"
#include "platform/UnicodeNormalizer.h"

namespace {

constexpr char Tilde = '~';
constexpr char16_t Space = u' ';
constexpr char16_t NoBreakSpace = 0xA0;
constexpr int kEscapeDigits = 4;

struct LEGACY_PAIR {
    unsigned char code;
    char16_t unit;
};

// The font-specific 8-bit code of older projects.
constexpr LEGACY_PAIR LegacyPairs[] = {
    {0x21, 0x0021}, {0x22, 0x0447}, {0x23, 0x042D}, {0x24, 0x044E}, {0x25, 0x042A}, {0x26, 0x0427},
    {0x27, 0x0027}, {0x28, 0x0028}, {0x29, 0x0029}, {0x2A, 0x002A}, {0x2B, 0x002B}, {0x2C, 0x002C},
    {0x2D, 0x002D}, {0x2E, 0x002E}, {0x2F, 0x044D}, {0x30, 0x0030}, {0x31, 0x0031}, {0x32, 0x0032},
    {0x33, 0x0033}, {0x34, 0x0034}, {0x35, 0x0035}, {0x36, 0x0036}, {0x37, 0x0037}, {0x38, 0x0038},
    {0x39, 0x0039}, {0x3A, 0x003A}, {0x3B, 0x003B}, {0x3D, 0x003D}, {0x3F, 0x003F}, {0x40, 0x0419},
    {0x41, 0x0410}, {0x42, 0x0411}, {0x43, 0x0426}, {0x44, 0x0414}, {0x45, 0x0415}, {0x46, 0x0424},
    {0x47, 0x0413}, {0x48, 0x0425}, {0x49, 0x0418}, {0x4A, 0x0416}, {0x4B, 0x041A}, {0x4C, 0x041B},
    {0x4D, 0x041C}, {0x4E, 0x041D}, {0x4F, 0x041E}, {0x50, 0x041F}, {0x51, 0x042F}, {0x52, 0x0420},
    {0x53, 0x0421}, {0x54, 0x0422}, {0x55, 0x0423}, {0x56, 0x0412}, {0x57, 0x0428}, {0x58, 0x0429},
    {0x59, 0x042B}, {0x5A, 0x0417}, {0x5C, 0x0439}, {0x5E, 0x042E}, {0x5F, 0x044A}, {0x60, 0x044C},
    {0x61, 0x0430}, {0x62, 0x0431}, {0x63, 0x0446}, {0x64, 0x0434}, {0x65, 0x0435}, {0x66, 0x0444},
    {0x67, 0x0433}, {0x68, 0x0445}, {0x69, 0x0438}, {0x6A, 0x0436}, {0x6B, 0x043A}, {0x6C, 0x043B},
    {0x6D, 0x043C}, {0x6E, 0x043D}, {0x6F, 0x043E}, {0x70, 0x043F}, {0x71, 0x044F}, {0x72, 0x0440},
    {0x73, 0x0441}, {0x74, 0x0442}, {0x75, 0x0443}, {0x76, 0x0432}, {0x77, 0x0448}, {0x78, 0x0449},
    {0x79, 0x044B}, {0x7A, 0x0437}, {0x7E, 0x042C}, {0x80, 0x20AC}, {0x8C, 0x002E}, {0x95, 0x2022},
    {0x9C, 0x0056}, {0xA1, 0x002E}, {0xA2, 0x00A2}, {0xA3, 0x00A3}, {0xA5, 0x00A5}, {0xA9, 0x00A9},
    {0xAB, 0x00AB}, {0xAF, 0x0022}, {0xB2, 0x0130}, {0xB3, 0x015E}, {0xB9, 0x011E}, {0xBB, 0x00BB},
    {0xBC, 0x011F}, {0xBD, 0x0131}, {0xBE, 0x015F}, {0xBF, 0x002E}, {0xC0, 0x0057}, {0xC1, 0x0058},
    {0xC2, 0x0059}, {0xC3, 0x002F}, {0xC4, 0x005A}, {0xC6, 0x0416}, {0xC7, 0x005F}, {0xC8, 0x0418},
    {0xC9, 0x0025}, {0xCA, 0x0023}, {0xCB, 0x041B}, {0xCC, 0x0040}, {0xCD, 0x0026}, {0xCE, 0x0024},
    {0xCF, 0x002E}, {0xD1, 0x002E}, {0xD2, 0x002E}, {0xD3, 0x002E}, {0xD4, 0x0424}, {0xD5, 0x002E},
    {0xD6, 0x002E}, {0xD8, 0x002E}, {0xD9, 0x002E}, {0xDA, 0x002E}, {0xDB, 0x002E}, {0xDC, 0x002E},
    {0xDF, 0x002E}, {0xE0, 0x0041}, {0xE1, 0x0042}, {0xE2, 0x0043}, {0xE3, 0x0045}, {0xE4, 0x0044},
    {0xE6, 0x0436}, {0xE7, 0x0046}, {0xE8, 0x0438}, {0xE9, 0x0047}, {0xEA, 0x0048}, {0xEB, 0x043B},
    {0xEC, 0x0049}, {0xED, 0x004A}, {0xEE, 0x004B}, {0xEF, 0x004C}, {0xF1, 0x004D}, {0xF2, 0x004E},
    {0xF3, 0x004F}, {0xF4, 0x0444}, {0xF5, 0x0051}, {0xF6, 0x0050}, {0xF8, 0x002E}, {0xF9, 0x0052},
    {0xFA, 0x0053}, {0xFB, 0x0054}, {0xFC, 0x0055},
};

// The legacy unit of each byte; 0 for a byte the code lacks.
constexpr std::array<char16_t, 256> LegacyUnits = [] {
    std::array<char16_t, 256> units{};
    for (const LEGACY_PAIR& pair : LegacyPairs)
        units[pair.code] = pair.unit;
    return units;
}();

bool IsSupported(char16_t unit) {
    return TextState->allCharacters.FindSorted(unit) >= 0;
}

// Line breaks and the brackets of markup pass through every conversion.
bool IsKeptAsItIs(char16_t unit) {
    switch (unit) {
    case u'\n':
    case u'\r':
    case u'[':
    case u']':
    case u'{':
    case u'|':
    case u'}':
        return true;
    default:
        return false;
    }
}

void AppendEscape(std::string& out, char16_t unit) {
    static constexpr char Digits[] = "0123456789abcdef";
    out += Tilde;
    for (int shift = 12; shift >= 0; shift -= 4)
        out += Digits[(unit >> shift) & 0xF];
}

// Bytes 0x80-0x9F that stand for Windows-1252 punctuation; 0 for the others.
const char16_t* PunctuationOf(unsigned char byte) {
    switch (byte) {
    case 0x80:
        return u"\u20AC";
    case 0x85:
        return u"...";
    case 0x8C:
        return u"\u0152";
    case 0x92:
        return u"'";
    case 0x93:
    case 0x94:
        return u"\"";
    case 0x95:
        return u"\u2022";
    case 0x97:
        return u"\u2014";
    case 0x9C:
        return u"\u0153";
    default:
        return nullptr;
    }
}

// Whether the 8-bit form has a byte for the unit (units above 255 are escaped).
bool IsDropped(char16_t unit) {
    return unit <= 0xFF && unit != u'\t' && unit != Space && unit != NoBreakSpace && unit != u'`' &&
           !IsKeptAsItIs(unit) && !IsSupported(unit);
}

// In normalisation form C, without the units the 8-bit form drops. Dropping
// can bring a letter and a combining mark together, which composition joins:
// so the two take turns until nothing is dropped, and the text read back from a
// save saves as the same text. supported is cleared when something was dropped.
std::u16string ComposeKeptText(const char16_t* text, bool& supported) {
    std::u16string kept = text;
    for (;;) {
        std::u16string composed = platform::NormalizeToNfc(kept.c_str(), int(kept.size()));
        if (composed.empty()) composed = kept;
        size_t before = composed.size();
        std::erase_if(composed, IsDropped);
        if (composed.size() == before) return composed;
        supported = false;
        kept = std::move(composed);
    }
}

// The ASCII bytes that both conversions keep as they are: neither dropped,
// replaced nor escaped.
std::array<bool, 0x80> MakeUnchangedBytes() {
    std::array<bool, 0x80> unchanged{};
    for (size_t byte = 1; byte < unchanged.size(); byte++) {
        const char16_t unit = char16_t(byte);
        unchanged[byte] =
            unit == Space || IsKeptAsItIs(unit) ||
            (unit != u'\t' && unit != u'`' && unit != char16_t(Tilde) && IsSupported(unit));
    }
    return unchanged;
}

SUniString ToUniString(const std::u16string& units) {
    SUniString text;
    text.Set(units.c_str());
    return text;
}

} // namespace

bool IsUnchangedByTildeConversions(std::string_view text) {
    static const std::array<bool, 0x80> unchanged = MakeUnchangedBytes();
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= unchanged.size() || !unchanged[byte]) return false;
    }
    return true;
}

int HexDigitValue(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

SString UnicodeToTildeText(const char16_t* text, bool* allSupported) {
    bool supported = true;
    std::u16string composed = ComposeKeptText(text ? text : u"", supported);
    std::string out;
    out.reserve(composed.size());
    for (char16_t unit : composed) {
        if (unit > 0xFF) {
            AppendEscape(out, unit);
            if (!IsSupported(unit)) supported = false;
        } else if (unit == u'\t' || unit == Space || unit == NoBreakSpace) {
            out += ' ';
        } else if (unit == u'`') {
            out += '\'';
        } else {
            out += char(unit);
        }
    }
    if (allSupported) *allSupported = supported;
    return SString(std::move(out));
}

SUniString TildeTextToUnicode(const char* text, bool* allSupported) {
    bool supported = true;
    size_t length = text ? strlen(text) : 0;
    std::u16string out;
    out.reserve(length);
    for (size_t i = 0; i < length; i++) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t' || byte == ' ' || byte == NoBreakSpace) {
            out += Space;
        } else if (IsKeptAsItIs(byte)) {
            out += char16_t(byte);
        } else if (byte == '`') {
            out += u'\'';
        } else if (byte == Tilde) {
            if (length - i - 1 < size_t(kEscapeDigits)) break; // a cut escape ends the text
            char16_t unit = 0;
            for (int d = 1; d <= kEscapeDigits; d++)
                unit = char16_t(unit * 16 + HexDigitValue(text[i + size_t(d)]));
            i += kEscapeDigits;
            if (!IsSupported(unit)) supported = false;
            // A zero unit would end the text early wherever it is read as a C string.
            if (unit != 0) out += unit;
        } else if (const char16_t* punctuation = PunctuationOf(byte)) {
            out += punctuation;
        } else if (IsSupported(byte)) {
            out += char16_t(byte);
        } else {
            supported = false;
        }
    }
    if (allSupported) *allSupported = supported;
    return ToUniString(out);
}

bool ConvertLegacyText(SString& out, const char* text, bool* allSupported) {
    std::u16string units;
    bool insideBrackets = false;
    for (const char* p = text ? text : ""; *p; p++) {
        unsigned char byte = static_cast<unsigned char>(*p);
        if (byte == '\n' || byte == '\r' || byte == ' ') {
            units += char16_t(byte);
        } else if (byte == '[' || byte == '{') {
            units += char16_t(byte);
            insideBrackets = true;
        } else if (byte == ']' || byte == '|' || byte == '}') {
            units += char16_t(byte);
            insideBrackets = false;
        } else if (insideBrackets) {
            units += char16_t(byte);
        } else if (char16_t unit = LegacyUnits[byte]) {
            units += unit;
        } else {
            return false;
        }
    }
    bool supported = true;
    out = UnicodeToTildeText(units.c_str(), &supported);
    if (!allSupported) return supported;
    *allSupported = supported;
    return true;
}
