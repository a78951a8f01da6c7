#include "core/formats/SJsonValue.h"

#include <charconv>
#include <cstring>

static_assert(SJsonValue::FormatBufferSize >= SString::FloatTextSize);

SJsonValue::SJsonValue(const char* text) : SJsonItem(KindValue) {
    m_text.SetN(text, -1);
}

SJsonValue::SJsonValue(SString text) : SJsonItem(KindValue), m_text(std::move(text)) {}

SJsonValue::SJsonValue(int64_t value) : SJsonItem(KindValue), m_type(TypeInt), m_int(value) {}

SJsonValue::SJsonValue(float value) : SJsonItem(KindValue), m_type(TypeFloat), m_float(value) {}

SJsonValue::SJsonValue(bool value) : SJsonItem(KindValue), m_type(TypeBool), m_bool(value) {}

SString SJsonValue::GetString() const {
    return m_type == TypeString ? m_text : SString();
}

void SJsonValue::SetString(const char* text) {
    m_type = TypeString;
    m_text.SetN(text, -1);
}

void SJsonValue::SetString(const SString& text) {
    m_type = TypeString;
    m_text = text;
}

void SJsonValue::SetInt(int64_t value) {
    m_type = TypeInt;
    m_int = value;
}

void SJsonValue::SetFloat(float value) {
    m_type = TypeFloat;
    m_float = value;
}

void SJsonValue::SetBool(bool value) {
    m_type = TypeBool;
    m_bool = value;
}

std::unique_ptr<SJsonItem> SJsonValue::Clone() const {
    auto copy = std::make_unique<SJsonValue>();
    copy->m_type = m_type;
    copy->m_text = m_text;
    copy->m_int = m_int;
    copy->m_float = m_float;
    copy->m_bool = m_bool;
    return copy;
}

SString SJsonValue::GetText() const {
    if (m_type == TypeString) return m_text;
    char text[FormatBufferSize];
    SString result;
    result.SetN(text, FormatNumber(text));
    return result;
}

bool SJsonValue::IsEmpty(bool) const {
    switch (m_type) {
    case TypeString:
        return m_text.IsEmpty();
    case TypeInt:
        return m_int == 0;
    case TypeFloat:
        return m_float == 0; // both zeros; a NaN is not empty
    case TypeBool:
        return !m_bool;
    default:
        return false;
    }
}

int SJsonValue::FormatNumber(char* out) const {
    auto copy = [out](const char* text) {
        int n = int(strlen(text));
        memcpy(out, text, size_t(n));
        return n;
    };
    switch (m_type) {
    case TypeInt:
        return int(std::to_chars(out, out + FormatBufferSize, m_int).ptr - out);
    case TypeFloat:
        return SString::FormatFloat(m_float, out);
    case TypeBool:
        return copy(m_bool ? "true" : "false");
    case TypeNull:
        return copy("null");
    default:
        return 0;
    }
}
