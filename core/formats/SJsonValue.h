#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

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
    explicit SJsonValue(const SString& text);
    explicit SJsonValue(std::string_view text);
    explicit SJsonValue(int64_t value);
    explicit SJsonValue(int value) : SJsonValue(int64_t(value)) {}
    explicit SJsonValue(float value);
    explicit SJsonValue(bool value);
    SJsonValue(const SJsonValue&) = delete;
    SJsonValue& operator=(const SJsonValue&) = delete;
    ~SJsonValue();

    // Type and fields.
    uint8_t GetType() const { return m_type; }
    // The string field, whatever the type: a copy, and a view of the stored
    // bytes that stays valid until the value changes.
    SString PeekString() const;
    std::string_view PeekText() const;
    int64_t GetInt64() const;
    float GetFloat() const;
    bool GetBool() const { return m_bits & BoolBit; }
    // The text when the type is string, else empty.
    SString GetString() const;

    // Changing the type in place.
    void SetString(const char* text);
    void SetString(const SString& text);
    void SetString(std::string_view text);
    void SetInt(int64_t value);
    void SetFloat(float value);
    void SetBool(bool value);

    // Copies and tests.
    std::unique_ptr<SJsonItem> Clone() const;
    // A string as it is; other types as the writers spell them: 12, -3, 1.0, true, null.
    SString GetText() const;
    bool IsNull() const { return m_type == TypeNull; }
    bool IsTrue() const { return m_type == TypeBool && GetBool(); }
    bool IsFalse() const { return m_type == TypeBool && !GetBool(); }
    bool IsEmpty(bool deep) const;

    // Writes the text of a value that is not a string into out, which must hold
    // FormatBufferSize bytes; answers its length.
    static constexpr int FormatBufferSize = 64;
    int FormatNumber(char* out) const;

private:
    friend class SJsonItem;
    friend class SJsonBinary;
    friend class SJsonParser;
    friend class SJsonWriter;

    // A project holds values by the million, so a value is 16 bytes: beside its
    // type it keeps one field, the last one set, in a word of its own. Setting
    // another field while the kept one is not empty (0, 0.0 or "") moves all
    // three to a record of their own, which is rare.
    enum HELD : uint8_t { HeldNone, HeldInt, HeldFloat, HeldText, HeldAll };
    static constexpr uint8_t BoolBit = 1;

    // The head of a text's block: its length; the bytes and a zero byte follow.
    struct TEXT {
        int32_t length;
    };
    struct ALL {
        int64_t intValue = 0;
        float floatValue = 0;
        TEXT* text = nullptr;
    };

    static std::size_t TextSize(int length) { return sizeof(TEXT) + std::size_t(length) + 1; }
    static char* BytesOf(TEXT* text) { return reinterpret_cast<char*>(text + 1); }
    static const char* BytesOf(const TEXT* text) {
        return reinterpret_cast<const char*>(text + 1);
    }
    static TEXT* MakeText(std::string_view text);
    // A text block of the length whose bytes the caller writes; the zero byte
    // after them is written. Null for length 0.
    static TEXT* MakeTextOf(int length);
    // A string value that takes the block.
    explicit SJsonValue(TEXT* text) : SJsonItem(KindValue), m_type(TypeString), m_held(HeldText) {
        m_text = text;
    }
    static void FreeText(TEXT* text);
    // Room for the field: the word when it is free or holds that field or an
    // empty one; otherwise the record of all three.
    void Hold(HELD field);
    // Only the readers make null values.
    void SetNull() { m_type = TypeNull; }

    // After the base's slot and kind, in its tail.
    uint8_t m_type = TypeString;
    uint8_t m_bits = 0;
    HELD m_held = HeldNone;
    union {
        int64_t m_int = 0;
        float m_float;
        TEXT* m_text;
        ALL* m_all;
    };
};
