// The SString members that convert between Windows-1252 and other encodings,
// escape JSON string bodies, quote fields and strip accents.
#include "core/text/SString.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/text/JsonEscapes.h"
#include "platform/CodePage.h"

namespace {

// The number of leading bytes below 0x80, eight at a time.
int AsciiPrefix(const char* text, int n) {
    // A block holding a high byte is left to the byte loop below, which also takes the last n % 8
    // bytes. With n = 13 and the first high byte at 10, one block passes and the byte loop stops
    // at 10.
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        memcpy(&word, text + i, sizeof word);
        if (word & 0x8080808080808080ull) break;
    }
    while (i < n && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// Built at compile time and indexed by Windows-1252 byte. Bytes outside the ranges below, such as
// 0xC6 and 0xD8, map to themselves, and one byte gives one byte, so a text keeps its length.
constexpr auto kUnaccented = [] {
    std::array<char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<char>(byte);
    auto map = [&table](int first, int last, char letter) {
        for (int byte = first; byte <= last; ++byte)
            table[byte] = letter;
    };
    map(0xC0, 0xC5, 'A');
    map(0xC7, 0xC7, 'C');
    map(0xC8, 0xCB, 'E');
    map(0xCC, 0xCF, 'I');
    map(0xD1, 0xD1, 'N');
    map(0xD2, 0xD6, 'O');
    map(0xD9, 0xDC, 'U');
    map(0xDD, 0xDD, 'Y');
    map(0xE0, 0xE5, 'a');
    map(0xE7, 0xE7, 'c');
    map(0xE8, 0xEB, 'e');
    map(0xEC, 0xEF, 'i');
    map(0xF1, 0xF1, 'n');
    map(0xF2, 0xF6, 'o');
    map(0xF9, 0xFC, 'u');
    map(0xFD, 0xFD, 'y');
    map(0xFF, 0xFF, 'y');
    return table;
}();

// True when the text starts and ends with q and every q between them is doubled,
// the pair not reaching the closing q.
bool IsQuotedWith(const char* text, int n, char q) {
    // A lone q cannot serve as both the opening and the closing one.
    if (n < 2 || text[0] != q || text[n - 1] != q) return false;
    for (int i = 1; i < n - 1; ++i) {
        if (text[i] != q) continue;
        if (i + 1 >= n - 1 || text[i + 1] != q) return false;
        ++i;
    }
    return true;
}

} // namespace

SString& SString::ToUtf8() {
    // ASCII bytes are the same in both encodings, so only the tail after them needs converting.
    int prefix = AsciiPrefix(m_text, m_length);
    if (prefix == m_length) return *this;
    int tail = m_length - prefix;
    int newLength = prefix + Cp1252Utf8Length(m_text + prefix, tail);
    // Growing may move the buffer, so pointers into m_text are taken after this. Three ASCII bytes
    // and 0xE9 go from length 4 to 5, and the last byte moves from 3 to 4 before it converts.
    SetLength(newLength);
    // The tail moves to the end of its new room and converts forward into place.
    char* source = m_text + newLength - tail;
    memmove(source, m_text + prefix, static_cast<size_t>(tail));
    Cp1252ToUtf8(source, tail, m_text + prefix);
    return *this;
}

SString SString::GetUtf8() const {
    SString result;
    result.Resize(Cp1252Utf8Length(GetText(), m_length), /*keep=*/false);
    Cp1252ToUtf8(GetText(), m_length, result.m_text);
    return result;
}

SString& SString::FromUtf8() {
    int prefix = AsciiPrefix(m_text, m_length);
    if (prefix == m_length) return *this;
    char* tail = m_text + prefix;
    // Converts in place: a character's single Windows-1252 byte never needs more room than its
    // UTF-8 form.
    SetLength(prefix + Utf8ToCp1252(tail, m_length - prefix, tail));
    return *this;
}

SString& SString::FromWide(const char16_t* text) {
    int n = text ? static_cast<int>(std::char_traits<char16_t>::length(text)) : 0;
    Resize(n, /*keep=*/false);
    SetLength(Utf16ToCp1252(text, n, m_text));
    return *this;
}

SString& SString::RemoveAccents() {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (int i = 0; i < m_length; ++i)
        m_text[i] = kUnaccented[static_cast<unsigned char>(m_text[i])];
    return *this;
}

SString& SString::EscapeJson() {
    if (m_length == 0) return *this;
    int newLength = m_length;
    for (int i = 0; i < m_length; ++i)
        if (kJsonEscapes[static_cast<unsigned char>(m_text[i])]) ++newLength;
    // Built in a separate buffer, because the escaped text can outgrow the old one; if the
    // allocation fails, the string is unchanged.
    auto* buffer = static_cast<char*>(std::malloc(size_t(unsigned(newLength)) + 1));
    if (!buffer) throw std::bad_alloc();
    char* out = buffer;
    for (int i = 0; i < m_length; ++i) {
        char escape = kJsonEscapes[static_cast<unsigned char>(m_text[i])];
        if (escape) {
            *out++ = '\\';
            *out++ = escape;
        } else {
            *out++ = m_text[i];
        }
    }
    *out = 0;
    Adopt(buffer, newLength, newLength + 1);
    return *this;
}

bool SString::Quote() {
    // Text already quoted stays as it is, so a second call changes nothing.
    if (IsQuotedWith(GetText(), m_length, '"')) return false;
    int n = m_length;
    int quotes = 0;
    for (int i = 0; i < n; ++i)
        if (m_text[i] == '"') ++quotes;
    SetLength(n + quotes + 2);
    // Backwards, so that every byte is read before anything is written over it.
    char* out = m_text + n + quotes + 2;
    *--out = '"';
    // For a"b, n is 3 and the new length 6, giving "a""b". An empty text skips this loop and
    // becomes two quotes.
    for (int i = n - 1; i >= 0; --i) {
        char c = m_text[i];
        *--out = c;
        if (c == '"') *--out = '"';
    }
    *--out = '"';
    return true;
}

bool SString::UnquoteWith(char quote) {
    if (!IsQuotedWith(GetText(), m_length, quote)) return false;
    // Writing starts one byte behind reading and never catches up, so no second buffer is needed.
    char* out = m_text;
    for (int i = 1; i < m_length - 1; ++i) {
        *out++ = m_text[i];
        // Skips the second quote of a pair; IsQuotedWith has proved that it is there.
        if (m_text[i] == quote) ++i;
    }
    SetLength(static_cast<int>(out - m_text));
    return true;
}
