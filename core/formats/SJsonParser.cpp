#include "core/formats/SJsonParser.h"

#include "core/formats/SJsonPool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/formats/CopyBytes.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/text/JsonEscapes.h"

namespace {

enum CharClass : uint8_t {
    Blank = 1,      // space, TAB, LF, CR
    StringStop = 2, // ends a run of plain bytes in a string value
    KeyStop = 4,    // ends a run of plain bytes in a key
    NumberChar = 8, // collected into a number's text
    Separator = 16, // ends a number, string or literal: , ] }
};

constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> classes = {};
    for (char c : {' ', '\t', '\n', '\r'})
        classes[uint8_t(c)] |= Blank;
    for (char c : {'"', '\\', '\t', '\n', '\r'})
        classes[uint8_t(c)] |= StringStop;
    for (char c : {'"', '\\'})
        classes[uint8_t(c)] |= KeyStop;
    for (char c : {'+', '-', '.', 'E', 'e'})
        classes[uint8_t(c)] |= NumberChar;
    for (char c = '0'; c <= '9'; c++)
        classes[uint8_t(c)] |= NumberChar;
    for (char c : {',', ']', '}'})
        classes[uint8_t(c)] |= Separator;
    return classes;
}
constexpr std::array<uint8_t, 256> Classes = MakeClasses();

bool Is(char c, CharClass charClass) {
    return Classes[static_cast<unsigned char>(c)] & charClass;
}

#if defined(__SSE2__)
constexpr int kChunk = 16;

// The stop bytes of the class (StringStop or KeyStop) among sixteen at p, as
// a bit mask: exactly the class's bytes, so that the lowest bit is the answer.
template <CharClass Stop>
[[gnu::always_inline]] inline unsigned StopMask(__m128i bytes) {
    auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    __m128i hits = _mm_or_si128(is('"'), is('\\'));
    if constexpr (Stop == StringStop)
        hits = _mm_or_si128(hits, _mm_or_si128(_mm_or_si128(is('\t'), is('\n')), is('\r')));
    return unsigned(_mm_movemask_epi8(hits));
}
#endif

// The first byte from p on of the class (StringStop or KeyStop), or end.
// Texts are read sixteen bytes at a time while sixteen remain.
template <CharClass Stop>
const char* FindStop(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= kChunk; p += kChunk)
        if (unsigned mask = StopMask<Stop>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))))
            return p + std::countr_zero(mask);
#endif
    while (p < end && !Is(*p, Stop))
        p++;
    return p;
}

// The powers of ten a plain number divides by.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr int kPlainDigits = 15;
constexpr int kPlainDecimals = 8;

constexpr uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The number of eight digit values 0-9, one a byte, the first in the lowest.
[[gnu::always_inline]] inline uint64_t EightDigits(uint64_t bytes) {
    bytes = (bytes * (1 + (10 << 8))) >> 8;
    bytes = ((bytes & 0x00FF00FF00FF00FFull) * (1 + (100 << 16))) >> 16;
    return ((bytes & 0x0000FFFF0000FFFFull) * (1 + (10000ull << 32))) >> 32;
}

// Adds the digits at q to digits and moves q past them; answers how many.
// While eight bytes remain they are read as one word: where its digits end
// is found without a branch per digit, which numbers of any length would
// mispredict.
[[gnu::always_inline]] inline int ReadDigits(const char*& q, const char* end, uint64_t& digits) {
    constexpr int kWord = 8;
    constexpr uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0ull, kZeros = 0x3030303030303030ull,
                       kSixes = 0x0606060606060606ull;
    const char* first = q;
    while (end - q >= kWord) {
        uint64_t word;
        std::memcpy(&word, q, sizeof word);
        // A digit's byte is 3x, and stays 3x when six is added; a carry out of
        // a byte past the digits only reaches bytes after it.
        uint64_t apart = ((word & kHighHalves) ^ kZeros) | (((word + kSixes) & kHighHalves) ^ kZeros);
        int n = apart ? std::countr_zero(apart) / kWord : kWord;
        if (n > 0) {
            // The digits move to the word's top, leaving zeros before them.
            digits = digits * kTens[n] + EightDigits((word - kZeros) << (kWord * (kWord - n)));
            q += n;
        }
        if (n < kWord) return int(q - first);
    }
    for (unsigned digit; q < end && (digit = unsigned(*q - '0')) < 10; q++)
        digits = digits * 10 + digit;
    return int(q - first);
}

// A number as the writer writes it: an optional minus sign, 1 to 15 digits of
// which up to 8 follow a full stop after at least one, then blanks or none and
// a separator. Such a float comes out as the general reading gives it: the
// quotient of the digits by a power of ten up to 1e8, rounded to double and
// then to float, is the float nearest the decimal text. Answers the value
// made and where it stopped (the separator), or null for any other form.
SJsonValue* ReadPlainNumber(const char* p, const char* end, const char*& stop) {
    bool negative = *p == '-';
    const char* q = p + (negative ? 1 : 0);
    uint64_t digits = 0;
    // Whole digits, then decimals after a full stop.
    int count = ReadDigits(q, end, digits), decimals = -1;
    if (count > 0 && q < end && *q == '.') {
        q++;
        decimals = ReadDigits(q, end, digits);
        count += decimals;
    }
    while (q < end && Is(*q, Blank))
        q++;
    if (q == end || !Is(*q, Separator) || count == 0 || count > kPlainDigits || decimals == 0 ||
        decimals > kPlainDecimals)
        return nullptr;
    stop = q;
    if (decimals < 0) return new SJsonValue(negative ? -int64_t(digits) : int64_t(digits));
    float real = float(double(digits) / kPowersOfTen[decimals]);
    return new SJsonValue(negative ? -real : real);
}

// The byte each escape letter stands for, 0 for a letter that is no escape:
// the writer's escapes turned round, and the slash, which it never escapes.
constexpr std::array<char, 256> kUnescapes = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; c++)
        if (char letter = kJsonEscapes[size_t(c)]) table[uint8_t(letter)] = char(c);
    table['/'] = '/';
    return table;
}();

// The byte an escape letter stands for, or 0 when it is not an escape. The
// slash is one in string values only. A table rather than a switch: the
// letters come in no order a branch could learn.
char Unescape(char letter, bool allowSlash) {
    char c = kUnescapes[uint8_t(letter)];
    return c == '/' && !allowSlash ? 0 : c;
}

// A minus sign first or not at all, at most one full stop, digits otherwise,
// and neither sign nor stop last.
bool IsValidNumber(std::string_view text, bool& hasPoint) {
    hasPoint = false;
    if (text.empty() || text.back() == '-' || text.back() == '.') return false;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '-' && i == 0) continue;
        if (c == '.' && !hasPoint) {
            hasPoint = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Base 10 as strtoll reads it: beyond the range, the largest or smallest value.
int64_t ToInteger(std::string_view text) {
    bool negative = text[0] == '-';
    uint64_t limit = negative ? uint64_t(1) << 63 : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (size_t i = negative ? 1 : 0; i < text.size(); i++) {
        uint64_t digit = uint64_t(text[i] - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    return negative ? int64_t(0 - magnitude) : int64_t(magnitude);
}

// Rounded once to single precision, as strtof does: beyond the range an
// infinity of its sign, below it a zero of its sign.
float ToFloat(std::string_view text) {
    float value = 0;
    auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec == std::errc()) return value;
    bool negative = text[0] == '-';
    bool large = false;
    for (char c : text.substr(negative ? 1 : 0)) {
        if (c == '.') break;
        if (c != '0') large = true;
    }
    float magnitude = large ? std::numeric_limits<float>::infinity() : 0.0f;
    return negative ? -magnitude : magnitude;
}

// The key's bit among a level's keyBits: its length and first byte, mixed.
[[gnu::always_inline]] inline uint64_t KeyBit(std::string_view key) {
    constexpr uint32_t kMix = 0x9E3779B1u;
    constexpr unsigned kBitShift = 26; // the top six bits of the mixed word
    uint32_t first = key.empty() ? 0 : uint8_t(key[0]);
    return uint64_t(1) << (((first << 8 | uint32_t(key.size())) * kMix) >> kBitShift);
}

} // namespace

const char* SJsonParser::Fail(const char* p) {
    m_failure = p;
    return nullptr;
}

inline bool SJsonParser::IsDuplicate(const LEVEL& level, Key key) const {
    if (!key) return false;
    if (level.direct) return level.obj->FindKey(*key) >= 0;
    if (!(level.keyBits & KeyBit(*key))) return false;
    size_t length = key->size();
    for (size_t i = level.mark; i < m_waiting.size(); i++) {
        const SJsonObj::MEMBER& member = m_waiting[i];
        if (size_t(member.keyLength) == length &&
            (length == 0 ||
             (member.key[0] == (*key)[0] && memcmp(member.key, key->data(), length) == 0)))
            return true;
    }
    return false;
}

inline bool SJsonParser::AddItem(LEVEL& level, Key key, SJsonItem* item) {
    if (IsDuplicate(level, key)) {
        delete item;
        return false;
    }
    Insert(level, key, item);
    return true;
}

inline void SJsonParser::Insert(LEVEL& level, Key key, SJsonItem* item) {
    if (!key) {
        m_waiting.push_back(SJsonObj::MEMBER{item, nullptr, 0});
        return;
    }
    level.keyBits |= KeyBit(*key);
    // Set while the new item is at hand, so that the commit need not reach it
    // again; it is the position the item takes however it goes in.
    item->m_slot = level.obj->m_count + int(m_waiting.size() - level.mark);
    if (level.direct || m_waiting.size() - level.mark >= SJsonObj::IndexThreshold ||
        key->data() == m_keyBuffer.data()) {
        InsertRare(level, *key, item);
        return;
    }
    m_waiting.push_back(SJsonObj::MEMBER{item, key->data(), int(key->size())});
}

bool SJsonParser::Parse(SJsonItem& target, const char** stop) {
    SJsonPool::CarveScope carving;
    const char* end = nullptr;
    if (SJsonObj* obj = SJsonItem::AsObj(&target)) {
        obj->Clear();
        if (m_begin < m_end && *m_begin == '{')
            end = ParseJsonObject(m_begin + 1, *obj, 1);
        else
            Fail(m_begin);
    } else if (SJsonArray* array = SJsonItem::AsArray(&target)) {
        array->Clear();
        if (m_begin < m_end && *m_begin == '[')
            end = ParseArrayBody(m_begin + 1, *array, 1);
        else
            Fail(m_begin);
    } else {
        Fail(m_begin);
    }
    if (stop) *stop = end ? end + 1 : m_failure;
    return end != nullptr;
}

const char* SJsonParser::ParseJsonObject(const char* p, SJsonObj& obj, int depth) {
    LEVEL level{obj, &obj, m_waiting.size(), /*direct=*/false};
    enum { NoKey, KeyRead, ValueRead } state = NoKey;
    std::string_view key;
    while (p) {
        if (p == m_end) {
            p = Fail(p);
            break;
        }
        char c = *p;
        if (Is(c, Blank)) {
            p++;
        } else if (c == '"' && state == NoKey) {
            p = ReadKey(p + 1, key);
            state = KeyRead;
        } else if (c == ':' && state == KeyRead) {
            p = ParseJsonArray(p + 1, level, &key, depth);
            state = ValueRead;
        } else if (c == ',' && state == ValueRead) {
            p++;
            state = NoKey;
        } else if ((c == '}' || c == ']') && state != KeyRead) {
            break;
        } else {
            p = Fail(p);
        }
    }
    Commit(level);
    return p;
}

const char* SJsonParser::ParseArrayBody(const char* p, SJsonArray& array, int depth) {
    LEVEL level{array, nullptr, m_waiting.size(), /*direct=*/false};
    p = ParseJsonArray(p, level, nullptr, depth);
    Commit(level);
    return p;
}

void SJsonParser::Commit(LEVEL& level) {
    size_t count = m_waiting.size() - level.mark;
    if (count > 0) {
        const SJsonObj::MEMBER* members = &m_waiting[level.mark];
        if (level.obj) {
            level.obj->AppendMembers(members, int(count));
        } else {
            auto& array = static_cast<SJsonArray&>(level.container);
            array.Reserve(int(count));
            for (size_t i = 0; i < count; i++)
                array.m_items[array.m_count++] = members[i].item;
        }
        m_waiting.resize(level.mark);
    }
}

const char* SJsonParser::ReadKey(const char* p, std::string_view& key) {
    const char* q = FindStop<KeyStop>(p, m_end);
    if (q == m_end) return Fail(q);
    if (*q == '"') {
        key = std::string_view(p, size_t(q - p));
        return q + 1;
    }
    m_keyBuffer.assign(p, q);
    for (;;) {
        if (q == m_end) return Fail(q);
        if (*q == '"') break;
        if (*q == '\\') {
            char c = q + 1 < m_end ? Unescape(q[1], /*allowSlash=*/false) : 0;
            if (!c) return Fail(q);
            m_keyBuffer += c;
            q += 2;
            continue;
        }
        const char* run = q;
        q = FindStop<KeyStop>(q, m_end);
        m_keyBuffer.append(run, q);
    }
    key = m_keyBuffer;
    return q + 1;
}

const char* SJsonParser::ParseJsonArray(const char* p, LEVEL& level, Key key, int depth) {
    bool valueRead = false;
    for (;;) {
        if (p == m_end) return Fail(p);
        char c = *p;
        if (Is(c, Blank)) {
            p++;
            continue;
        }
        if (c == ',') {
            if (!valueRead) return Fail(p);
            if (key) return p;
            p++;
            valueRead = false;
            continue;
        }
        if (c == '}' || c == ']') return p;
        if (valueRead) return Fail(p);
        if (c == '"')
            p = ParseJsonString(p + 1, level, key);
        else if (c == '-' || (c >= '0' && c <= '9'))
            p = ParseJsonNumber(p, level, key);
        else if (c == 't' || c == 'f' || c == 'n')
            p = ParseJsonLiteral(p, level, key);
        else if (c == '[' || c == '{')
            p = ParseContainer(p, level, key, c == '{', depth);
        else
            return Fail(p);
        if (!p) return nullptr;
        valueRead = true;
    }
}

// A nested object or array: made with the enclosing container's hook, added,
// then filled; answers the position past its closing bracket.
const char* SJsonParser::ParseContainer(const char* p, LEVEL& level, Key key, bool isObj,
                                        int depth) {
    if (depth >= MaxDepth || IsDuplicate(level, key)) return Fail(p);
    const JSON_HOOK& hook =
        level.obj ? level.obj->GetHook() : static_cast<SJsonArray&>(level.container).GetHook();
    const char* end;
    if (isObj) {
        SJsonObj* nested = SJsonObj::New(hook).release();
        Insert(level, key, nested);
        end = ParseJsonObject(p + 1, *nested, depth + 1);
    } else {
        SJsonArray* nested = SJsonArray::New(hook).release();
        Insert(level, key, nested);
        end = ParseArrayBody(p + 1, *nested, depth + 1);
    }
    return end ? end + 1 : nullptr;
}

const char* SJsonParser::ParseJsonString(const char* p, LEVEL& level, Key key) {
    const char* q = FindStop<StringStop>(p, m_end);
    if (q == m_end || (*q != '"' && *q != '\\')) return Fail(q);
    const char* bytes = p;
    size_t length = size_t(q - p);
    if (*q == '\\') {
        q = DecodeString(p, q, length);
        if (!q) return nullptr;
        bytes = m_decoded.data();
    }
    const char* end = SkipToSeparator(q + 1, /*refuseQuotes=*/true);
    if (!end) return nullptr;
    SJsonValue::TEXT* text = SJsonValue::MakeTextOf(int(length));
    if (text) CopyBytes(SJsonValue::BytesOf(text), bytes, length);
    return AddItem(level, key, new SJsonValue(text)) ? end : Fail(end);
}

// One pass: each run of plain bytes is stored a chunk at a time, before its
// stop is known, into a buffer kept a chunk ahead of what it holds.
const char* SJsonParser::DecodeString(const char* p, const char* q, size_t& length) {
    size_t used = size_t(q - p);
    auto reserve = [&](size_t more) {
        if (used + more > m_decoded.size()) m_decoded.resize(std::max(2 * m_decoded.size(), used + more));
    };
    reserve(kDecodeAhead);
    std::memcpy(m_decoded.data(), p, used);
    for (;;) {
        // q is at a stop byte.
        if (*q == '"') break;
        char c = *q == '\\' && q + 1 < m_end ? Unescape(q[1], /*allowSlash=*/true) : 0;
        if (!c) return Fail(q); // a raw TAB, LF or CR, or no escape
        m_decoded[used++] = c;
        q += 2;
#if defined(__SSE2__)
        for (;; q += kChunk, used += kChunk) {
            if (m_end - q < kChunk) break;
            reserve(kChunk);
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(m_decoded.data() + used), chunk);
            if (unsigned mask = StopMask<StringStop>(chunk)) {
                int run = std::countr_zero(mask);
                q += run;
                used += size_t(run);
                break;
            }
        }
#endif
        for (; q < m_end && !Is(*q, StringStop); q++) {
            reserve(1);
            m_decoded[used++] = *q;
        }
        if (q == m_end) return Fail(q);
    }
    length = used;
    return q;
}

const char* SJsonParser::SkipToSeparator(const char* p, bool refuseQuotes) {
    for (; p < m_end; p++) {
        char c = *p;
        if (Is(c, Separator)) return p;
        if (refuseQuotes && (c == '"' || c == '\\')) return Fail(p);
    }
    return Fail(p);
}

const char* SJsonParser::ParseJsonNumber(const char* p, LEVEL& level, Key key) {
    const char* stop = nullptr;
    if (SJsonValue* plain = ReadPlainNumber(p, m_end, stop))
        return AddItem(level, key, plain) ? stop : Fail(stop);
    const char* q = p;
    bool blanks = false;
    for (;; q++) {
        if (q == m_end) return Fail(q);
        char c = *q;
        if (Is(c, NumberChar)) continue;
        if (Is(c, Separator)) break;
        if (!Is(c, Blank)) return Fail(q);
        blanks = true;
    }
    std::string_view text(p, size_t(q - p));
    if (blanks) {
        m_textBuffer.clear();
        for (char c : text)
            if (!Is(c, Blank)) m_textBuffer += c;
        text = m_textBuffer;
    }
    bool hasPoint;
    if (!IsValidNumber(text, hasPoint)) return Fail(p);
    auto* value = hasPoint ? new SJsonValue(ToFloat(text)) : new SJsonValue(ToInteger(text));
    return AddItem(level, key, value) ? q : Fail(q);
}

const char* SJsonParser::ParseJsonLiteral(const char* p, LEVEL& level, Key key) {
    std::string_view rest(p, size_t(m_end - p));
    auto value = std::make_unique<SJsonValue>();
    int length = 4;
    if (rest.starts_with("true")) {
        value->SetBool(true);
    } else if (rest.starts_with("false")) {
        value->SetBool(false);
        length = 5;
    } else if (rest.starts_with("null")) {
        value->SetNull();
    } else {
        return Fail(p);
    }
    const char* end = SkipToSeparator(p + length, /*refuseQuotes=*/false);
    if (!end) return nullptr;
    return AddItem(level, key, value.release()) ? end : Fail(end);
}

void SJsonParser::InsertRare(LEVEL& level, std::string_view key, SJsonItem* item) {
    if (!level.direct && m_waiting.size() - level.mark >= SJsonObj::IndexThreshold) {
        Commit(level);
        level.direct = true;
    }
    if (level.direct) {
        level.obj->AppendMember(key, item);
        return;
    }
    // A decoded key moves out of the buffer that the next one reuses.
    const char* text = m_keptKeys.emplace_back(key).data();
    m_waiting.push_back(SJsonObj::MEMBER{item, text, int(key.size())});
}
