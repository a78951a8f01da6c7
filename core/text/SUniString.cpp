/*
 * Implements a string that owns a zero-terminated UTF-16 buffer. SetLength is the one place that
 * allocates for new text; CopyIn, CopyInCp1252, Replace and Concat size the buffer through it and
 * then write the characters. A default-constructed or moved-from string has a null buffer and
 * length 0, while one that has been through SetLength has a buffer even when empty. Code that
 * reads m_buffer must therefore cope with null at length 0.
 */
#include "core/text/SUniString.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/CodePage.h"

namespace {

// The smallest power of two above n, at least 8.
int CapacityFor(int n) {
    int capacity = 8;
    // Staying strictly above n leaves room for the terminator: 7 gives 8, but 8 gives 16. n must
    // stay below 2^30, or the doubling overflows int.
    while (capacity <= n)
        capacity *= 2;
    return capacity;
}

int Length(const char16_t* text) {
    return int(std::char_traits<char16_t>::length(text));
}

// Room for a conversion, on the stack while it is short.
template <typename T> class ScratchBuffer {
public:
    explicit ScratchBuffer(size_t n) {
        if (n > std::size(m_inline)) {
            m_heap = std::make_unique_for_overwrite<T[]>(n);
            m_data = m_heap.get();
        }
    }
    // m_data may point into the object itself, so a copy would point at the other object's array.
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    T* Get() { return m_data; }

private:
    T m_inline[256];
    std::unique_ptr<T[]> m_heap;
    T* m_data = m_inline;
};

} // namespace

SUniString::SUniString(const SUniString& other) {
    Assign(other);
}

SUniString::SUniString(SUniString&& other) noexcept
    : m_buffer(std::exchange(other.m_buffer, nullptr)), m_length(std::exchange(other.m_length, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

SUniString::SUniString(const char* text) {
    CopyInCp1252(text, int(strlen(text)));
}

SUniString SUniString::FromInt(int value) {
    char digits[16];
    // to_chars writes no terminator, so the length is passed on. The longest int, -2147483648,
    // takes 11 of the 16 characters.
    int n = int(std::to_chars(digits, std::end(digits), value).ptr - digits);
    SUniString result;
    result.CopyInCp1252(digits, n);
    return result;
}

SUniString::~SUniString() {
    delete[] m_buffer;
}

SUniString& SUniString::operator=(SUniString&& other) noexcept {
    // Without this test a self-move would keep a pointer to the buffer it had just deleted.
    if (&other == this) return *this;
    delete[] m_buffer;
    m_buffer = std::exchange(other.m_buffer, nullptr);
    m_length = std::exchange(other.m_length, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    return *this;
}

SUniString& SUniString::Assign(const SUniString& other) {
    if (&other != this) CopyIn(other.m_buffer, other.m_length);
    return *this;
}

void SUniString::Set(const char16_t* text) {
    CopyIn(text, text ? Length(text) : 0);
}

SUniString& SUniString::SetUtf8(const char* text) {
    int n = int(strlen(text));
    // One unit per byte is enough for UTF-8: one to three bytes give one unit, and four bytes give
    // two.
    ScratchBuffer<char16_t> units{size_t(n)};
    CopyIn(units.Get(), Utf8ToUtf16(text, n, units.Get()));
    return *this;
}

SString SUniString::ToUtf8() const {
    SString result;
    if (m_length == 0) return result;
    // A UTF-16 unit needs at most three bytes; a surrogate pair needs four for its two units.
    ScratchBuffer<char> bytes(3 * size_t(m_length));
    result.SetN(bytes.Get(), Utf16ToUtf8(m_buffer, m_length, bytes.Get()));
    return result;
}

// The position of the point plus 7 is the length of the uncut text: 1.5 is written "1.500000",
// with the point at 1, which makes 8. The limit thus allows 17 characters before the point, sign
// included.
SUniString& SUniString::SetFloat(float value) {
    SString text(value);
    // "%f" writes six decimals; its text must fit in 24 characters.
    if (text.FindChar('.') + 7 > 24)
        SetLength(0, /*keep=*/false);
    else
        CopyInCp1252(text.GetBuffer(), text.GetLength());
    return *this;
}

// The buffer is replaced whenever the capacity differs, so shortening reallocates too: going from
// 20 to 5 characters moves from 32 to 8. Pointers taken from GetBuffer do not survive that.
void SUniString::SetLength(int n, bool keep) {
    if (n < 0) n = 0;
    int capacity = CapacityFor(n);
    if (!m_buffer || capacity != m_capacity) {
        auto* buffer = new char16_t[size_t(capacity)];
        if (keep && m_buffer) std::copy_n(m_buffer, std::min(m_length, n), buffer);
        delete[] m_buffer;
        m_buffer = buffer;
        m_capacity = capacity;
    }
    m_length = n;
    m_buffer[n] = 0;
}

SUniString SUniString::Left(int n) const {
    SUniString result;
    result.CopyIn(m_buffer, std::clamp(n, 0, m_length));
    return result;
}

SUniString SUniString::Mid(int index) const {
    index = std::max(index, 0);
    SUniString result;
    if (index < m_length)
        result.CopyIn(m_buffer + index, m_length - index);
    else
        result.CopyIn(nullptr, 0);
    return result;
}

SUniString& SUniString::Replace(const char16_t* text, int start, int count) {
    if (start < 0) start = 0;
    if (start > m_length) return *this;
    if (count < 0 || count > m_length - start) count = m_length - start;
    int n = Length(text);
    // Text from this string's own buffer is copied aside first, since resizing may free it and the
    // move may overwrite it. The copy lies outside the buffer, so the call recurses only once.
    if (m_buffer && text >= m_buffer && text < m_buffer + m_capacity)
        return Replace(std::u16string(text, size_t(n)).c_str(), start, count);
    int oldLength = m_length;
    int newLength = oldLength - count + n;
    // Growing comes before the tail is moved, to make room, and shrinking after it, so the tail is
    // not cut off. Replacing 2 of 10 characters at 3 by 5 grows to 13, then moves the 5 tail
    // characters from 5 to 8.
    if (n > count) SetLength(newLength, /*keep=*/true);
    if (m_buffer)
        std::char_traits<char16_t>::move(m_buffer + start + n, m_buffer + start + count,
                                         size_t(oldLength - start - count));
    if (n <= count) SetLength(newLength, /*keep=*/true);
    std::copy_n(text, n, m_buffer + start);
    return *this;
}

SUniString SUniString::Concat(const char16_t* text) const {
    int n = Length(text);
    SUniString result;
    result.SetLength(m_length + n, /*keep=*/false);
    std::copy_n(m_buffer, m_length, result.m_buffer);
    std::copy_n(text, n, result.m_buffer + m_length);
    return result;
}

// Takes n characters; the source may lie inside this string's own buffer.
void SUniString::CopyIn(const char16_t* text, int n) {
    if (text && m_buffer && text >= m_buffer && text < m_buffer + m_capacity) {
        std::u16string aside(text, size_t(n));
        CopyIn(aside.data(), n);
        return;
    }
    SetLength(n, /*keep=*/false);
    // A null text must come with n = 0; nothing is copied and the string is an allocated empty
    // text.
    std::copy_n(text, n, m_buffer);
}

void SUniString::CopyInCp1252(const char* text, int n) {
    SetLength(n, /*keep=*/false);
    for (int i = 0; i < n; i++)
        m_buffer[i] = Cp1252ToUnicode(uint8_t(text[i]));
}
