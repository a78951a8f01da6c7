/*
 * Keeps a JSON leaf in 16 bytes by sharing one word among its integer, float and text. Two tags
 * steer it: m_type says what the value is now, m_held which field the word stores. Setters change
 * the type, call Hold to make room and then write; getters go by m_held, so a field can outlive a
 * change of type. Each value owns its text block, which comes from SJsonPool.
 */
#include "core/formats/SJsonValue.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/formats/SJsonPool.h"

static_assert(SJsonValue::FormatBufferSize >= SString::FloatTextSize);
static_assert(sizeof(SJsonValue) == 16, "a value takes the base's tail and one word");

// An empty text takes no block, and null stands for it throughout. A text of 11 bytes needs 4 + 11
// + 1 = 16 bytes, exactly one pool step; one of 12 needs 17 and takes two.
SJsonValue::TEXT* SJsonValue::MakeTextOf(int length) {
    if (length <= 0) return nullptr;
    auto* made = static_cast<TEXT*>(SJsonPool::Take(TextSize(length)));
    made->length = int32_t(length);
    BytesOf(made)[length] = 0;
    return made;
}

SJsonValue::TEXT* SJsonValue::MakeText(std::string_view text) {
    TEXT* made = MakeTextOf(int(text.size()));
    if (made) memcpy(BytesOf(made), text.data(), text.size());
    return made;
}

// The pool must be given the size it was asked for, which is worked out again from the length, so
// a block's length must not change once it is made.
void SJsonValue::FreeText(TEXT* text) {
    if (text) SJsonPool::Give(text, TextSize(text->length));
}

SJsonValue::SJsonValue(const char* text) : SJsonValue(std::string_view(text ? text : "")) {}

SJsonValue::SJsonValue(const SString& text)
    : SJsonValue(std::string_view(text.GetText(), size_t(text.GetLength()))) {}

// A new value holds its one field in its word, as the setters would leave it.
SJsonValue::SJsonValue(std::string_view text)
    : SJsonItem(KindValue), m_type(TypeString), m_held(HeldText) {
    m_text = MakeText(text);
}

SJsonValue::SJsonValue(int64_t value) : SJsonItem(KindValue), m_type(TypeInt), m_held(HeldInt) {
    m_int = value;
}

SJsonValue::SJsonValue(float value) : SJsonItem(KindValue), m_type(TypeFloat), m_held(HeldFloat) {
    m_float = value;
}

SJsonValue::SJsonValue(bool value) : SJsonItem(KindValue) {
    SetBool(value);
}

SJsonValue::~SJsonValue() {
    if (m_held == HeldText) FreeText(m_text);
    // The record does not free its text by itself, so the text goes first.
    if (m_held == HeldAll) {
        FreeText(m_all->text);
        delete m_all;
    }
}

void SJsonValue::Hold(HELD field) {
    if (m_held == field || m_held == HeldAll) return;
    bool empty = m_held == HeldNone || (m_held == HeldInt && m_int == 0) ||
                 (m_held == HeldFloat && m_float == 0 && !std::signbit(m_float)) ||
                 (m_held == HeldText && !m_text);
    if (empty) {
        m_held = field;
        // Clears the whole word, so that a text slot starts as null; SetString frees whatever it
        // finds there.
        m_int = 0;
        return;
    }
    auto* all = new ALL;
    if (m_held == HeldInt) all->intValue = m_int;
    if (m_held == HeldFloat) all->floatValue = m_float;
    if (m_held == HeldText) all->text = m_text;
    // The pointer shares the word with the old field, so it is stored only after that field has
    // been copied out.
    m_all = all;
    m_held = HeldAll;
}

SString SJsonValue::PeekString() const {
    std::string_view text = PeekText();
    SString result;
    result.SetN(text.data(), int(text.size()));
    return result;
}

std::string_view SJsonValue::PeekText() const {
    const TEXT* text = m_held == HeldText ? m_text : m_held == HeldAll ? m_all->text : nullptr;
    return text ? std::string_view(BytesOf(text), size_t(text->length)) : std::string_view("", 0);
}

// Goes by the held field, not the type: after SetInt(5) and SetBool(true) this still answers 5.
int64_t SJsonValue::GetInt64() const {
    return m_held == HeldInt ? m_int : m_held == HeldAll ? m_all->intValue : 0;
}

float SJsonValue::GetFloat() const {
    return m_held == HeldFloat ? m_float : m_held == HeldAll ? m_all->floatValue : 0.0f;
}

SString SJsonValue::GetString() const {
    return m_type == TypeString ? PeekString() : SString();
}

void SJsonValue::SetString(const char* text) {
    SetString(std::string_view(text ? text : ""));
}

void SJsonValue::SetString(const SString& text) {
    SetString(std::string_view(text.GetText(), size_t(text.GetLength())));
}

void SJsonValue::SetString(std::string_view text) {
    m_type = TypeString;
    // Made first: the text may be this value's own.
    TEXT* made = MakeText(text);
    Hold(HeldText);
    TEXT*& slot = m_held == HeldAll ? m_all->text : m_text;
    FreeText(slot);
    slot = made;
}

void SJsonValue::SetInt(int64_t value) {
    m_type = TypeInt;
    Hold(HeldInt);
    (m_held == HeldAll ? m_all->intValue : m_int) = value;
}

void SJsonValue::SetFloat(float value) {
    m_type = TypeFloat;
    Hold(HeldFloat);
    (m_held == HeldAll ? m_all->floatValue : m_float) = value;
}

// The boolean has a bit of its own outside the word, so no room is made and the held field stays.
void SJsonValue::SetBool(bool value) {
    m_type = TypeBool;
    m_bits = value ? BoolBit : 0;
}

std::unique_ptr<SJsonItem> SJsonValue::Clone() const {
    auto copy = std::make_unique<SJsonValue>();
    copy->m_type = m_type;
    copy->m_bits = m_bits;
    copy->m_held = m_held;
    if (m_held == HeldText) {
        copy->m_text = MakeText(PeekText());
    } else if (m_held == HeldAll) {
        copy->m_all = new ALL(*m_all);
        // Copying the record copies its text pointer too; without a block of its own, both values
        // would free the same one.
        copy->m_all->text = MakeText(PeekText());
    } else {
        copy->m_int = m_int;
    }
    return copy;
}

SString SJsonValue::GetText() const {
    if (m_type == TypeString) return PeekString();
    char text[FormatBufferSize];
    SString result;
    result.SetN(text, FormatNumber(text));
    return result;
}

// A null value is not empty, so SkipEmpty does not leave it out. A leaf has nothing below it, so
// the deep flag is ignored.
bool SJsonValue::IsEmpty(bool) const {
    switch (m_type) {
    case TypeString:
        return PeekText().empty();
    case TypeInt:
        return GetInt64() == 0;
    case TypeFloat:
        return GetFloat() == 0; // both zeros; a NaN is not empty
    case TypeBool:
        return !GetBool();
    default:
        return false;
    }
}

// Writes no closing zero byte; callers must use the length. The longest integer,
// -9223372036854775808, takes 20 of the 64 bytes. A string value writes nothing and answers 0.
int SJsonValue::FormatNumber(char* out) const {
    auto copy = [out](const char* text) {
        int n = int(strlen(text));
        memcpy(out, text, size_t(n));
        return n;
    };
    switch (m_type) {
    case TypeInt:
        return int(std::to_chars(out, out + FormatBufferSize, GetInt64()).ptr - out);
    case TypeFloat:
        return SString::FormatFloat(GetFloat(), out);
    case TypeBool:
        return copy(GetBool() ? "true" : "false");
    case TypeNull:
        return copy("null");
    default:
        return 0;
    }
}
