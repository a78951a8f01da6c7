#pragma once
#include "core/text/SString.h"

// The system's UTF-16 string, for interfaces that take wide text. The capacity
// in characters is the smallest power of two above the length, at least 8.
class SUniString {
public:
    // Construction.
    SUniString() = default;
    SUniString(const SUniString& other);
    SUniString(SUniString&& other) noexcept;
    // Windows-1252 text, one character per byte; text must not be null.
    explicit SUniString(const char* text);
    static SUniString FromInt(int value);
    virtual ~SUniString();

    // Assignment and conversion.
    SUniString& operator=(const SUniString& other) { return Assign(other); }
    SUniString& operator=(SUniString&& other) noexcept;
    SUniString& Assign(const SUniString& other);
    // Copies a zero-terminated text; null gives the empty text.
    void Set(const char16_t* text);
    SUniString& SetUtf8(const char* text);
    SString ToUtf8() const;
    // The value with six decimals cut to the last non-zero one, keeping one
    // after the point; empty when that text would pass 24 characters.
    SUniString& SetFloat(float value);

    // Buffer and length.
    char16_t* GetBuffer() { return m_buffer; }
    const char16_t* GetBuffer() const { return m_buffer; }
    int GetLength() const { return m_length; }
    int GetCapacity() const { return m_capacity; }
    // Characters past the kept ones are undefined until written.
    void SetLength(int n, bool keep);

    // Parts and editing.
    SUniString Left(int n) const;
    SUniString Mid(int index) const;
    // Replaces count characters at start (count < 0: to the end) by text.
    SUniString& Replace(const char16_t* text, int start, int count);
    SUniString Concat(const char16_t* text) const;

private:
    void CopyIn(const char16_t* text, int n);
    void CopyInCp1252(const char* text, int n);

    char16_t* m_buffer = nullptr;
    int m_length = 0;
    int m_capacity = 0;
};

// swprintf_s: formats into a buffer of size characters and answers the number
// written, or -1 (with an empty buffer when there is one) on any error or
// when the text does not fit. As on Windows, %s and %c take wide text, %S,
// %hs and %hc 8-bit text.
int FormatWide(char16_t* buffer, int size, const char16_t* format, ...);
