#include "core/formats/SJsonParser.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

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

// The byte an escape letter stands for, or 0 when it is not an escape. The
// slash is one in string values only.
char Unescape(char letter, bool allowSlash) {
    switch (letter) {
    case '"':
    case '\\':
        return letter;
    case '/':
        return allowSlash ? '/' : 0;
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return 0;
    }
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

} // namespace

const char* SJsonParser::Fail(const char* p) {
    m_failure = p;
    return nullptr;
}

bool SJsonParser::Parse(SJsonItem& target, const char** stop) {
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
            end = ParseJsonArray(m_begin + 1, *array, nullptr, 1);
        else
            Fail(m_begin);
    } else {
        Fail(m_begin);
    }
    if (stop) *stop = end ? end + 1 : m_failure;
    return end != nullptr;
}

const char* SJsonParser::ParseJsonObject(const char* p, SJsonObj& obj, int depth) {
    enum { NoKey, KeyRead, ValueRead } state = NoKey;
    std::string_view key;
    for (;;) {
        if (p == m_end) return Fail(p);
        char c = *p;
        if (Is(c, Blank)) {
            p++;
            continue;
        }
        switch (c) {
        case '"':
            if (state != NoKey) return Fail(p);
            p = ReadKey(p + 1, key);
            state = KeyRead;
            break;
        case ':':
            if (state != KeyRead) return Fail(p);
            p = ParseJsonArray(p + 1, obj, &key, depth);
            state = ValueRead;
            break;
        case ',':
            if (state != ValueRead) return Fail(p);
            p++;
            state = NoKey;
            break;
        case '}':
        case ']':
            return state == KeyRead ? Fail(p) : p;
        default:
            return Fail(p);
        }
        if (!p) return nullptr;
    }
}

const char* SJsonParser::ReadKey(const char* p, std::string_view& key) {
    const char* q = p;
    while (q < m_end && !Is(*q, KeyStop))
        q++;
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
        while (q < m_end && !Is(*q, KeyStop))
            q++;
        m_keyBuffer.append(run, q);
    }
    key = m_keyBuffer;
    return q + 1;
}

const char* SJsonParser::ParseJsonArray(const char* p, SJsonItem& container, Key key, int depth) {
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
            p = ParseJsonString(p + 1, container, key);
        else if (c == '-' || (c >= '0' && c <= '9'))
            p = ParseJsonNumber(p, container, key);
        else if (c == 't' || c == 'f' || c == 'n')
            p = ParseJsonLiteral(p, container, key);
        else if (c == '[' || c == '{')
            p = ParseContainer(p, container, key, c == '{', depth);
        else
            return Fail(p);
        if (!p) return nullptr;
        valueRead = true;
    }
}

// A nested object or array: made with the enclosing container's hook, added,
// then filled; answers the position past its closing bracket.
const char* SJsonParser::ParseContainer(const char* p, SJsonItem& container, Key key, bool isObj,
                                        int depth) {
    if (depth >= MaxDepth || IsDuplicate(container, key)) return Fail(p);
    const JSON_HOOK& hook = container.IsObj() ? static_cast<SJsonObj&>(container).GetHook()
                                              : static_cast<SJsonArray&>(container).GetHook();
    const char* end;
    if (isObj) {
        SJsonObj* nested = SJsonObj::New(hook).release();
        Insert(container, key, nested);
        end = ParseJsonObject(p + 1, *nested, depth + 1);
    } else {
        SJsonArray* nested = SJsonArray::New(hook).release();
        Insert(container, key, nested);
        end = ParseJsonArray(p + 1, *nested, nullptr, depth + 1);
    }
    return end ? end + 1 : nullptr;
}

const char* SJsonParser::ParseJsonString(const char* p, SJsonItem& container, Key key) {
    const char* q = p;
    while (q < m_end && !Is(*q, StringStop))
        q++;
    if (q == m_end || (*q != '"' && *q != '\\')) return Fail(q);
    SString text;
    if (*q == '"') {
        text.SetN(p, int(q - p));
    } else {
        m_textBuffer.assign(p, q);
        for (;;) {
            if (q == m_end) return Fail(q);
            if (*q == '"') break;
            if (*q == '\\') {
                char c = q + 1 < m_end ? Unescape(q[1], /*allowSlash=*/true) : 0;
                if (!c) return Fail(q);
                m_textBuffer += c;
                q += 2;
                continue;
            }
            if (Is(*q, StringStop)) return Fail(q); // a raw TAB, LF or CR
            const char* run = q;
            while (q < m_end && !Is(*q, StringStop))
                q++;
            m_textBuffer.append(run, q);
        }
        text.SetN(m_textBuffer.data(), int(m_textBuffer.size()));
    }
    const char* end = SkipToSeparator(q + 1, /*refuseQuotes=*/true);
    if (!end) return nullptr;
    return AddItem(container, key, std::make_unique<SJsonValue>(std::move(text))) ? end : Fail(end);
}

const char* SJsonParser::SkipToSeparator(const char* p, bool refuseQuotes) {
    for (; p < m_end; p++) {
        char c = *p;
        if (Is(c, Separator)) return p;
        if (refuseQuotes && (c == '"' || c == '\\')) return Fail(p);
    }
    return Fail(p);
}

const char* SJsonParser::ParseJsonNumber(const char* p, SJsonItem& container, Key key) {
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
    auto value = hasPoint ? std::make_unique<SJsonValue>(ToFloat(text))
                          : std::make_unique<SJsonValue>(ToInteger(text));
    return AddItem(container, key, std::move(value)) ? q : Fail(q);
}

const char* SJsonParser::ParseJsonLiteral(const char* p, SJsonItem& container, Key key) {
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
    return AddItem(container, key, std::move(value)) ? end : Fail(end);
}

bool SJsonParser::IsDuplicate(const SJsonItem& container, Key key) const {
    return key && static_cast<const SJsonObj&>(container).FindKey(*key) >= 0;
}

bool SJsonParser::AddItem(SJsonItem& container, Key key, std::unique_ptr<SJsonItem> item) {
    if (IsDuplicate(container, key)) return false;
    Insert(container, key, item.release());
    return true;
}

void SJsonParser::Insert(SJsonItem& container, Key key, SJsonItem* item) {
    if (key)
        static_cast<SJsonObj&>(container).AppendMember(*key, item);
    else
        static_cast<SJsonArray&>(container).m_items.Add(item);
}
