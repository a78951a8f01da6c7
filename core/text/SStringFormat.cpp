// Formatting of SString and of wide text, and the number texts of the system.
#include "core/text/SString.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

#include "core/text/STextState.h"
#include "core/text/SUniString.h"
#include "platform/CLocale.h"
#include "platform/CodePage.h"

namespace {

// The longest text a string may hold.
constexpr size_t kMaxLength = (size_t(1) << 30) - 1;

// Formatted text of either width, kept on the stack while it is short.
template <typename Char> class FormatBuffer {
public:
    FormatBuffer() = default;
    FormatBuffer(const FormatBuffer&) = delete;
    FormatBuffer& operator=(const FormatBuffer&) = delete;

    Char* GetData() { return m_data; }
    size_t GetSize() const { return m_size; }
    void Truncate(size_t size) { m_size = size; }

    // Room for n more units at the end; null when the text would grow too long.
    Char* Extend(size_t n) {
        if (n > kMaxLength - m_size) return nullptr;
        if (m_size + n > m_capacity) {
            size_t capacity = std::max(m_capacity * 2, m_size + n);
            auto heap = std::make_unique_for_overwrite<Char[]>(capacity);
            std::copy_n(m_data, m_size, heap.get());
            m_heap = std::move(heap);
            m_data = m_heap.get();
            m_capacity = capacity;
        }
        Char* end = m_data + m_size;
        m_size += n;
        return end;
    }

    bool Append(const Char* text, size_t n) {
        Char* out = Extend(n);
        if (out) std::copy_n(text, n, out);
        return out;
    }

    bool Fill(Char c, size_t n) {
        Char* out = Extend(n);
        if (out) std::fill_n(out, n, c);
        return out;
    }

    // Windows-1252 bytes, widened one to one in a wide buffer.
    bool AppendBytes(const char* text, size_t n) {
        if constexpr (std::is_same_v<Char, char>) {
            return Append(text, n);
        } else {
            Char* out = Extend(n);
            if (out)
                for (size_t i = 0; i < n; i++)
                    out[i] = Cp1252ToUnicode(uint8_t(text[i]));
            return out;
        }
    }

    // UTF-16 units, narrowed to Windows-1252 in an 8-bit buffer.
    bool AppendUnits(const char16_t* text, size_t n) {
        if constexpr (std::is_same_v<Char, char16_t>) {
            return Append(text, n);
        } else {
            size_t start = m_size;
            Char* out = Extend(n);
            if (out) Truncate(start + size_t(Utf16ToCp1252(text, int(n), out)));
            return out;
        }
    }

private:
    Char m_inline[256];
    std::unique_ptr<Char[]> m_heap;
    Char* m_data = m_inline;
    size_t m_size = 0;
    size_t m_capacity = std::size(m_inline);
};

// A va_list that helpers can read from in turn.
struct ArgumentList {
    explicit ArgumentList(va_list args) { va_copy(list, args); }
    ~ArgumentList() { va_end(list); }
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;

    va_list list;
};

enum class SizePrefix {
    None,
    Char,
    Short,
    Long,
    LongLong,
    LongDouble,
    IntMax,
    Size,
    PtrDiff,
    Int32,
    Int64,
    Wide
};

enum Flag { kLeft = 1, kPlus = 2, kSpace = 4, kAlternate = 8, kZero = 16 };

// One conversion of a format, with '*' width and precision already read.
struct Conversion {
    int flags = 0;
    int width = 0;
    int precision = -1; // none
    SizePrefix size = SizePrefix::None;
    char type = 0;
};

enum class Outcome { Written, Failed, Unknown };

template <typename Char> const Char* ReadCount(const Char* p, int& value) {
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value > (INT_MAX - 9) / 10 ? INT_MAX : value * 10 + (*p - '0');
    return p;
}

struct SizePrefixName {
    const char* text;
    SizePrefix size;
};

// Longer prefixes come before their first letter alone.
constexpr SizePrefixName kSizePrefixes[] = {
    {"I64", SizePrefix::Int64}, {"I32", SizePrefix::Int32},  {"I", SizePrefix::PtrDiff},
    {"hh", SizePrefix::Char},   {"h", SizePrefix::Short},    {"ll", SizePrefix::LongLong},
    {"l", SizePrefix::Long},    {"q", SizePrefix::LongLong}, {"L", SizePrefix::LongDouble},
    {"j", SizePrefix::IntMax},  {"z", SizePrefix::Size},     {"t", SizePrefix::PtrDiff},
    {"w", SizePrefix::Wide},
};

template <typename Char> const Char* ReadSizePrefix(const Char* p, SizePrefix& size) {
    for (const SizePrefixName& prefix : kSizePrefixes) {
        size_t n = 0;
        while (prefix.text[n] && p[n] == Char(prefix.text[n]))
            n++;
        if (!prefix.text[n]) {
            size = prefix.size;
            return p + n;
        }
    }
    return p;
}

// Reads a conversion after its '%' up to its type character, which it answers
// (0 at the end of the format, 127 for a character outside ASCII).
template <typename Char>
const Char* ReadConversion(const Char* p, ArgumentList& args, Conversion& c) {
    for (;; ++p) {
        if (*p == '-')
            c.flags |= kLeft;
        else if (*p == '+')
            c.flags |= kPlus;
        else if (*p == ' ')
            c.flags |= kSpace;
        else if (*p == '#')
            c.flags |= kAlternate;
        else if (*p == '0')
            c.flags |= kZero;
        else
            break;
    }
    if (*p == '*') {
        int width = va_arg(args.list, int);
        if (width < 0) {
            c.flags |= kLeft;
            width = width == INT_MIN ? INT_MAX : -width;
        }
        c.width = width;
        ++p;
    } else {
        p = ReadCount(p, c.width);
    }
    if (*p == '.') {
        ++p;
        c.precision = 0;
        if (*p == '*') {
            c.precision = std::max(va_arg(args.list, int), -1);
            ++p;
        } else {
            p = ReadCount(p, c.precision);
        }
    }
    p = ReadSizePrefix(p, c.size);
    auto unit = std::make_unsigned_t<Char>(*p);
    c.type = unit < 0x80 ? char(unit) : '\x7f';
    return p;
}

long long FetchSigned(ArgumentList& args, SizePrefix size) {
    switch (size) {
    case SizePrefix::Char:
        return static_cast<signed char>(va_arg(args.list, int));
    case SizePrefix::Short:
        return static_cast<short>(va_arg(args.list, int));
    case SizePrefix::Long:
        return va_arg(args.list, long);
    case SizePrefix::LongLong:
    case SizePrefix::LongDouble:
        return va_arg(args.list, long long);
    case SizePrefix::IntMax:
        return va_arg(args.list, intmax_t);
    case SizePrefix::Size:
        return va_arg(args.list, std::make_signed_t<size_t>);
    case SizePrefix::PtrDiff:
        return va_arg(args.list, ptrdiff_t);
    case SizePrefix::Int64:
        return va_arg(args.list, int64_t);
    default:
        return va_arg(args.list, int);
    }
}

unsigned long long FetchUnsigned(ArgumentList& args, SizePrefix size) {
    switch (size) {
    case SizePrefix::Char:
        return static_cast<unsigned char>(va_arg(args.list, unsigned));
    case SizePrefix::Short:
        return static_cast<unsigned short>(va_arg(args.list, unsigned));
    case SizePrefix::Long:
        return va_arg(args.list, unsigned long);
    case SizePrefix::LongLong:
    case SizePrefix::LongDouble:
        return va_arg(args.list, unsigned long long);
    case SizePrefix::IntMax:
        return va_arg(args.list, uintmax_t);
    case SizePrefix::Size:
        return va_arg(args.list, size_t);
    case SizePrefix::PtrDiff:
        return va_arg(args.list, std::make_unsigned_t<ptrdiff_t>);
    case SizePrefix::Int64:
        return va_arg(args.list, uint64_t);
    default:
        return va_arg(args.list, unsigned);
    }
}

// The conversion as a printf format that takes its width and precision as
// arguments: "%-*.*lld".
void WriteConversionPattern(const Conversion& c, const char* prefix, char* pattern) {
    *pattern++ = '%';
    for (int i = 0; i < 5; i++)
        if (c.flags & (1 << i)) *pattern++ = "-+ #0"[i];
    pattern = std::copy_n("*.*", 3, pattern);
    while (*prefix)
        *pattern++ = *prefix++;
    *pattern++ = c.type;
    *pattern = 0;
}

// Appends what print writes as snprintf does, into a second, larger buffer
// when the first is too small.
template <typename Char, typename Print> bool AppendPrinted(FormatBuffer<Char>& out, Print print) {
    char small[128];
    int n = print(small, sizeof small);
    if (n < 0) return false;
    if (size_t(n) < sizeof small) return out.AppendBytes(small, size_t(n));
    auto large = std::make_unique_for_overwrite<char[]>(size_t(n) + 1);
    print(large.get(), size_t(n) + 1);
    return out.AppendBytes(large.get(), size_t(n));
}

template <typename Char, typename Value>
bool AppendInteger(FormatBuffer<Char>& out, const Conversion& c, Value value) {
    if (c.flags == 0 && c.width == 0 && c.precision < 0) {
        // The common bare conversion, without a trip through printf.
        char digits[24];
        int base = c.type == 'o' ? 8 : c.type == 'x' || c.type == 'X' ? 16 : 10;
        char* end = std::to_chars(digits, std::end(digits), value, base).ptr;
        if (c.type == 'X')
            std::transform(digits, end, digits, [](char d) { return d >= 'a' ? char(d - 32) : d; });
        return out.AppendBytes(digits, size_t(end - digits));
    }
    char pattern[16];
    WriteConversionPattern(c, "ll", pattern);
    return AppendPrinted(out, [&](char* buffer, size_t size) {
        return snprintf(buffer, size, pattern, c.width, c.precision, value);
    });
}

template <typename Char, typename Value>
bool AppendFloat(FormatBuffer<Char>& out, const Conversion& c, Value value) {
    char pattern[16];
    WriteConversionPattern(c, std::is_same_v<Value, long double> ? "L" : "", pattern);
    return AppendPrinted(out, [&](char* buffer, size_t size) {
        return FormatInCLocale(buffer, size, pattern, c.width, c.precision, value);
    });
}

// Runs append, then pads what it wrote with spaces to the conversion's width.
template <typename Char, typename Append>
bool AppendPadded(FormatBuffer<Char>& out, const Conversion& c, Append append) {
    size_t start = out.GetSize();
    if (!append()) return false;
    size_t written = out.GetSize() - start;
    if (written >= size_t(c.width)) return true;
    size_t pad = size_t(c.width) - written;
    if (c.flags & kLeft) return out.Fill(' ', pad);
    if (!out.Extend(pad)) return false;
    Char* text = out.GetData() + start;
    std::copy_backward(text, text + written, text + written + pad);
    std::fill_n(text, pad, Char(' '));
    return true;
}

// Whether a c or s conversion takes wide characters: 'l' and 'w' say wide,
// 'h' narrow; otherwise the small letter takes the format's own width.
bool TakesWide(const Conversion& c, bool wideFormat) {
    if (c.size == SizePrefix::Long || c.size == SizePrefix::Wide) return true;
    if (c.size == SizePrefix::Short) return false;
    return (c.type == 'S' || c.type == 'C') != wideFormat;
}

template <typename Char>
bool AppendCharacter(FormatBuffer<Char>& out, const Conversion& c, ArgumentList& args,
                     bool wideFormat) {
    int value = va_arg(args.list, int);
    return AppendPadded(out, c, [&] {
        if (TakesWide(c, wideFormat)) {
            char16_t unit = char16_t(value);
            return out.AppendUnits(&unit, 1);
        }
        char byte = char(value);
        return out.AppendBytes(&byte, 1);
    });
}

template <typename Char>
bool AppendString(FormatBuffer<Char>& out, const Conversion& c, ArgumentList& args,
                  bool wideFormat) {
    size_t limit = c.precision < 0 ? SIZE_MAX : size_t(c.precision);
    if (TakesWide(c, wideFormat)) {
        const char16_t* text = va_arg(args.list, const char16_t*);
        if (!text) text = u"(null)";
        size_t n = 0;
        while (n < limit && text[n])
            n++;
        return AppendPadded(out, c, [&] { return out.AppendUnits(text, n); });
    }
    const char* text = va_arg(args.list, const char*);
    if (!text) text = "(null)";
    size_t n = strnlen(text, limit);
    return AppendPadded(out, c, [&] { return out.AppendBytes(text, n); });
}

bool IsIntegerSize(SizePrefix size) {
    return size != SizePrefix::Wide;
}

bool IsFloatSize(SizePrefix size) {
    return size == SizePrefix::None || size == SizePrefix::Long || size == SizePrefix::LongDouble;
}

bool IsTextSize(SizePrefix size) {
    return size == SizePrefix::None || size == SizePrefix::Short || size == SizePrefix::Long ||
           size == SizePrefix::Wide;
}

// Fetches the argument of one conversion and appends its text. A conversion
// this formatter does not know takes no argument.
template <typename Char>
Outcome AppendConversion(FormatBuffer<Char>& out, const Conversion& c, ArgumentList& args,
                         bool wideFormat) {
    bool written;
    switch (c.type) {
    case 'd':
    case 'i':
        if (!IsIntegerSize(c.size)) return Outcome::Unknown;
        written = AppendInteger(out, c, FetchSigned(args, c.size));
        break;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        if (!IsIntegerSize(c.size)) return Outcome::Unknown;
        written = AppendInteger(out, c, FetchUnsigned(args, c.size));
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (!IsFloatSize(c.size)) return Outcome::Unknown;
        written = c.size == SizePrefix::LongDouble
                      ? AppendFloat(out, c, va_arg(args.list, long double))
                      : AppendFloat(out, c, va_arg(args.list, double));
        break;
    case 'c':
    case 'C':
        if (!IsTextSize(c.size)) return Outcome::Unknown;
        written = AppendCharacter(out, c, args, wideFormat);
        break;
    case 's':
    case 'S':
        if (!IsTextSize(c.size)) return Outcome::Unknown;
        written = AppendString(out, c, args, wideFormat);
        break;
    case 'p': {
        const void* pointer = va_arg(args.list, const void*);
        char pattern[16];
        WriteConversionPattern(c, "", pattern);
        written = AppendPrinted(out, [&](char* buffer, size_t size) {
            return snprintf(buffer, size, pattern, c.width, c.precision, pointer);
        });
        break;
    }
    case 'n':
        // Writing the count through a pointer argument is refused, as the
        // Windows run-time does by default.
        static_cast<void>(va_arg(args.list, void*));
        return Outcome::Written;
    default:
        return Outcome::Unknown;
    }
    return written ? Outcome::Written : Outcome::Failed;
}

// Formats as printf does, with the "I64" size prefix, into out. A format
// element that is not a conversion is copied as it stands. Answers false when
// the text cannot be made.
template <typename Char>
bool FormatInto(FormatBuffer<Char>& out, const Char* format, ArgumentList& args, bool wideFormat) {
    const Char* p = format;
    while (*p) {
        const Char* start = p;
        if (*p != '%') {
            while (*p && *p != '%')
                ++p;
            if (!out.Append(start, size_t(p - start))) return false;
            continue;
        }
        if (p[1] == '%') {
            if (!out.Append(p, 1)) return false;
            p += 2;
            continue;
        }
        Conversion c;
        p = ReadConversion(p + 1, args, c);
        if (!*p) return out.Append(start, size_t(p - start));
        ++p;
        Outcome outcome = AppendConversion(out, c, args, wideFormat);
        if (outcome == Outcome::Failed) return false;
        if (outcome == Outcome::Unknown && !out.Append(start, size_t(p - start))) return false;
    }
    return true;
}

// Writes digits right-aligned in length bytes, with '0' bytes in front.
void WriteZeroPadded(char* out, int length, const char* digits, int n) {
    memset(out, '0', size_t(length - n));
    memcpy(out + length - n, digits, size_t(n));
}

// The value of a text made only of hexadecimal digits, at most 16 of them;
// anything else gives 0.
uint64_t ReadHexDigits(const char* text, size_t n) {
    if (n > 16) return 0;
    uint64_t value = 0;
    for (size_t i = 0; i < n; i++) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return 0;
        value = value * 16 + uint64_t(digit);
    }
    return value;
}

// White space as the C library's number readers skip it.
const char* SkipSpace(const char* p) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    return p;
}

// The end of the bytes that may belong to a number, so that reading one never
// walks the rest of a long text.
const char* NumberEnd(const char* p) {
    while ((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') ||
           *p == '.' || *p == '+' || *p == '-' || *p == '_' || *p == '(' || *p == ')')
        ++p;
    return p;
}

constexpr uint64_t kMillion = 1000000;
constexpr int kFloatFractionBits = 23;
constexpr uint32_t kFloatExponentMask = 0xFF;
constexpr int kFloatExponentBias = 127 + kFloatFractionBits;
// The largest left shift of a mantissa times a million that stays in 64 bits.
constexpr int kLargestShift = 20;

// The six-decimal text of a float whose millionfold fits 64 bits, with the
// trailing zeros cut, made from the exact binary value in integers and
// rounded to nearest with ties to even, as to_chars rounds; 0, writing
// nothing, for any other float. Floats are written by the million, and this
// takes a fraction of the general conversion's time.
int FormatSixDecimals(float value, char* out) {
    auto bits = std::bit_cast<uint32_t>(value);
    uint32_t exponent = (bits >> kFloatFractionBits) & kFloatExponentMask;
    if (exponent == kFloatExponentMask) return 0; // infinity or NaN
    // |value| = mantissa * 2^shift, exactly; a subnormal has no leading one.
    uint64_t mantissa = bits & ((uint32_t(1) << kFloatFractionBits) - 1);
    int shift = 1 - kFloatExponentBias;
    if (exponent != 0) {
        mantissa |= uint64_t(1) << kFloatFractionBits;
        shift = int(exponent) - kFloatExponentBias;
    }
    if (shift > kLargestShift) return 0;
    uint64_t product = mantissa * kMillion;
    uint64_t scaled = 0;
    if (shift >= 0) {
        scaled = product << shift;
    } else if (-shift < 64) {
        int down = -shift;
        scaled = product >> down;
        uint64_t rest = product & ((uint64_t(1) << down) - 1);
        uint64_t half = uint64_t(1) << (down - 1);
        if (rest > half || (rest == half && (scaled & 1))) scaled++;
    }
    char* p = out;
    if (bits >> 31) *p++ = '-';
    p = std::to_chars(p, p + SString::FloatTextSize - 8, scaled / kMillion).ptr;
    *p++ = '.';
    char decimals[6];
    uint64_t rest = scaled % kMillion;
    for (int i = 5; i >= 0; i--, rest /= 10)
        decimals[i] = char('0' + rest % 10);
    int kept = 6;
    while (kept > 1 && decimals[kept - 1] == '0')
        kept--;
    memcpy(p, decimals, size_t(kept));
    return int(p + kept - out);
}

} // namespace

SString::SString(int value) {
    char digits[16];
    char* end = std::to_chars(digits, std::end(digits), value).ptr;
    SetN(digits, int(end - digits));
}

SString::SString(int value, int width) {
    char digits[16];
    int n = int(std::to_chars(digits, std::end(digits), value).ptr - digits);
    int length = std::max(n, width);
    Resize(length, /*keep=*/false);
    WriteZeroPadded(m_text, length, digits, n);
}

SString::SString(float value) {
    char text[FloatTextSize];
    SetN(text, FormatFloat(value, text));
}

int SString::FormatFloat(float value, char* out) {
    if (int length = FormatSixDecimals(value, out)) return length;
    char* end =
        std::to_chars(out, out + FloatTextSize, double(value), std::chars_format::fixed, 6).ptr;
    // Cut the trailing zeros of the six decimals, keeping one after the point.
    char* last = end;
    while (last > out && last[-1] == '0')
        --last;
    if (last > out && last[-1] == '.') ++last;
    return int(last - out);
}

SString& SString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    return *this;
}

SString& SString::FormatV(const char* format, va_list args) {
    // Formatted aside first: the arguments may point into this string's text.
    FormatBuffer<char> text;
    ArgumentList list(args);
    if (!format || !FormatInto(text, format, list, /*wideFormat=*/false)) text.Truncate(0);
    return SetN(text.GetData(), int(text.GetSize()));
}

SString SString::FromIntGrouped(int value) {
    char digits[16];
    int n = int(std::to_chars(digits, std::end(digits), value).ptr - digits);
    char separator = TextState->GetCurrentLocale().thousandSeparator;
    SString result;
    if (!separator) {
        result.SetN(digits, n);
        return result;
    }
    char grouped[24];
    int length = 0;
    int sign = digits[0] == '-' ? 1 : 0;
    if (sign) grouped[length++] = '-';
    for (int i = sign; i < n; i++) {
        if (i > sign && (n - i) % 3 == 0) grouped[length++] = separator;
        grouped[length++] = digits[i];
    }
    result.SetN(grouped, length);
    return result;
}

SString& SString::FromHex(uint64_t value, int width) {
    char digits[16];
    int n = int(std::to_chars(digits, std::end(digits), value, 16).ptr - digits);
    int length = width <= 1 ? n : std::max(n, std::min(width, 16));
    Resize(length, /*keep=*/false);
    WriteZeroPadded(m_text, length, digits, n);
    return *this;
}

SString SString::FromBool(bool value) {
    return SString(value ? "True" : "False");
}

uint64_t SString::HexValue() const {
    const char* text = GetText();
    size_t n = size_t(m_length);
    size_t prefix = n > 1 && text[0] == '#'                               ? 1
                    : n >= 2 && text[0] == '0' && (text[1] | 0x20) == 'x' ? 2
                                                                          : 0;
    return ReadHexDigits(text + prefix, n - prefix);
}

int ParseInt(const char* text) {
    if (!text) return 0;
    const char* p = SkipSpace(text);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Saturates one past INT_MAX, which is INT_MIN once negated.
    constexpr long long kLimit = 1LL << 31;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min(value * 10 + (*p - '0'), kLimit);
    if (negative) value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double ParseDouble(const char* text) {
    if (!text) return 0;
    const char* p = SkipSpace(text);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p == '-') return 0;
    // Hexadecimal numbers and values out of range are rare: the C library
    // reads those.
    if (p[0] == '0' && (p[1] | 0x20) == 'x') return ParseDoubleInCLocale(text, nullptr);
    double value = 0;
    std::errc error = std::from_chars(p, NumberEnd(p), value).ec;
    if (error == std::errc::result_out_of_range) return ParseDoubleInCLocale(text, nullptr);
    if (error != std::errc()) return 0;
    return negative ? -value : value;
}

bool ParseBool(const char* text) {
    if (!text) return false;
    if (text[0] == '1' && text[1] == 0) return true;
    const char* expected = "true";
    for (; *expected; ++text, ++expected)
        if ((*text | 0x20) != *expected) return false;
    return *text == 0;
}

int ParseHex(const char* text) {
    return text ? int(uint32_t(ReadHexDigits(text, strlen(text)))) : 0;
}

int FormatWide(char16_t* buffer, int size, const char16_t* format, ...) {
    if (!buffer || size <= 0 || !format) return -1;
    FormatBuffer<char16_t> text;
    va_list args;
    va_start(args, format);
    ArgumentList list(args);
    va_end(args);
    bool formatted = FormatInto(text, format, list, /*wideFormat=*/true);
    if (!formatted || text.GetSize() >= size_t(size)) {
        buffer[0] = 0;
        return -1;
    }
    std::copy_n(text.GetData(), text.GetSize(), buffer);
    buffer[text.GetSize()] = 0;
    return int(text.GetSize());
}
