#pragma once
#include <cstdint>

#include "core/formats/SJsonItem.h"

// A JSON leaf: a string, a 64-bit integer, a 32-bit float, a boolean or null.
// Only the field of the current type means anything; changing the type leaves
// the others as they were.
class SJsonValue : public SJsonItem {
public:
    static constexpr uint8_t TypeString = 0;
    static constexpr uint8_t TypeInt = 1;
    static constexpr uint8_t TypeFloat = 2;
    static constexpr uint8_t TypeBool = 3;
    static constexpr uint8_t TypeNull = 4;

    // Construction; a null text gives the empty string.
    SJsonValue() : SJsonItem(KindValue) {}
    explicit SJsonValue(const char* text);
    explicit SJsonValue(SString text);
    explicit SJsonValue(int64_t value);
    explicit SJsonValue(int value) : SJsonValue(int64_t(value)) {}
    explicit SJsonValue(float value);
    explicit SJsonValue(bool value);

    // Type and fields.
    uint8_t GetType() const { return m_type; }
    // The text of a string value, without a copy.
    const SString& PeekString() const { return m_text; }
    int64_t GetInt64() const { return m_int; }
    float GetFloat() const { return m_float; }
    bool GetBool() const { return m_bool; }
    // The text when the type is string, else empty.
    SString GetString() const;

    // Changing the type in place.
    void SetString(const char* text);
    void SetString(const SString& text);
    void SetInt(int64_t value);
    void SetFloat(float value);
    void SetBool(bool value);

    // Copies and tests.
    std::unique_ptr<SJsonItem> Clone() const override;
    // A string as it is; other types as the writers spell them: 12, -3, 1.0, true, null.
    SString GetText() const override;
    bool IsNull() const override { return m_type == TypeNull; }
    bool IsTrue() const override { return m_type == TypeBool && m_bool; }
    bool IsFalse() const override { return m_type == TypeBool && !m_bool; }
    bool IsEmpty(bool deep) const override;

    // Writes the text of a value that is not a string into out, which must hold
    // FormatBufferSize bytes; answers its length.
    static constexpr int FormatBufferSize = 64;
    int FormatNumber(char* out) const;

private:
    friend class SJsonBinary;
    friend class SJsonParser;

    // Only the readers make null values.
    void SetNull() { m_type = TypeNull; }

    uint8_t m_type = TypeString;
    bool m_bool = false;
    float m_float = 0;
    int64_t m_int = 0;
    SString m_text;
};
