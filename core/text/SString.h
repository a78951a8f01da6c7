#pragma once
#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/text/CharOrder.h"
#include "core/text/TextChunks.h"

// The system's 8-bit (Windows-1252) string: one owned, zero-terminated buffer
// whose capacity is the smallest power of two above the length, at least 8.
class SString {
public:
    // Construction.
    SString() = default;
    SString(const SString& other);
    SString(SString&& other) noexcept;
    SString(const char* text);
    SString(std::string text);
    explicit SString(char c);
    explicit SString(int value);
    SString(int value, int width);
    explicit SString(float value);
    virtual ~SString();

    // Assignment.
    SString& Assign(const SString& other, bool textOnly);
    SString& operator=(const SString& other) { return Assign(other, /*textOnly=*/true); }
    SString& operator=(SString&& other) noexcept;
    SString& operator=(const char* text);
    SString& AssignText(const SString& other);
    SString& SetN(const char* text, int n);
    SString& SetChar(char c);

    // Buffer and length.
    char* GetBuffer() { return m_text; }
    const char* GetBuffer() const { return m_text; }
    // The text, or "" when there is no buffer: for callers that need a C string.
    const char* GetText() const { return m_text ? m_text : ""; }
    int GetLength() const { return m_length; }
    int GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_length == 0; }
    char GetFirstChar() const { return m_text ? m_text[0] : 0; }
    void SetLength(int n) { Resize(n, /*keep=*/true); }
    void Resize(int n, bool keep);
    void FreeBuffer();
    SString& SetAt(int index, char c);

    // The owner's per-string data; 0 after construction.
    int GetTag(int index) const { return m_tag[index]; }
    void SetTag(int index, int value) { m_tag[index] = value; }

    // Tracked strings are freed at framework shutdown.
    bool IsTracked() const { return m_tracked; }
    void SetTracked(bool tracked);

    // Editing in place. An append that stays in the buffer's capacity class is
    // written in place without a call.
    SString& Append(const char* text) {
        int n = text ? int(std::strlen(text)) : 0;
        if (!StaysInClass(n)) return AppendResized(text, n);
        AppendInPlace(text, n);
        return *this;
    }
    SString& Append(const SString& other) {
        if (!StaysInClass(other.m_length) || &other == this)
            return AppendResized(other.m_text, other.m_length);
        AppendInPlace(other.m_text, other.m_length);
        return *this;
    }
    SString& Insert(const char* text, int index);
    SString& InsertChars(char c, int index, int n);
    int Delete(int start, int count);
    SString& ReplaceRange(const char* text, int start, int end);
    int ReplaceChar(char from, char to);
    int Replace(const char* find, const char* with, bool wholeWord);
    SString& operator+=(const char* text) { return Append(text); }
    SString& operator+=(const SString& other) { return Append(other); }

    // Sub-strings.
    SString Mid(int index, int len = -1) const;
    SString Left(int n) const;
    SString Right(int n) const;
    SString GetRange(int start, int end) const;
    SString UpToChar(char c) const;
    SString BeforeChar(char c) const;
    SString AfterChar(char c) const;
    SString Abbreviate() const;
    SString ValueOrZero() const;

    // Search; each answers an index or -1.
    int FindChar(char c, int start = 0) const;
    int Find(const char* text, int start = 0, int count = -1, bool wholeWord = false) const;
    int FindNoCase(const char* text, int start = 0, int count = -1, bool returnEnd = false,
                   bool wholeWord = false) const;
    // Searches backwards from start (-1: the last byte) for each character in turn
    // and answers the position of the first one that occurs.
    int ReverseFindChars(int start, std::initializer_list<char> chars) const;

    // Trimming and case.
    int TrimLeft(int n = -1, bool spacesOnly = false, bool lineBreaksToo = false);
    int TrimRight(int n = -1, bool spacesOnly = false, bool lineBreaksToo = false);
    SString& MakeLower();
    SString& MakeUpper();
    SString Lower() const;
    SString Upper() const;

    // Comparison in the system's text order.
    int Compare(const char* text, bool caseSensitive = true) const;
    // For a text whose length is known: many compares against one text.
    int Compare(std::string_view text, bool caseSensitive = true) const;
    int Compare(const SString& other, bool caseSensitive = true) const;
    bool Equals(const char* text) const;
    bool Differs(const char* text) const { return !Equals(text); }

    // Lines, words and identifiers. A line break is CR LF, CR or LF; a blank is a
    // space, TAB, CR or LF; an identifier byte is an ASCII letter, digit or '_'.
    // Reads count lines from start; the break that ends the last one is left out.
    SString GetLines(int start, int& next, bool& endedByBreak, int count = 1) const;
    // Appends each line, after prefix when given; a break that ends the text adds
    // one last empty line. Answers the number appended.
    int SplitLines(class SStringArray* array, bool skipEmpty, const char* prefix = nullptr) const;
    SString GetWord(int start, int& next) const;
    int CountWords() const;
    // Flags: bits 0 and 1 align (0 left, 2 right, 1 centre, 3 justify), bit 2
    // indents paragraphs. A width below 1 takes the longest line.
    SString& WrapText(int flags, int width, bool padRight);
    SString& RemoveLineBreaks();
    int SpaceBeforeCapitals();
    bool IsIdentifier() const;
    // Searches skip text inside double quotes; FindWord also skips line comments.
    int FindOutsideQuotes(const char* text, int start, bool caseSensitive) const;
    int FindWord(const char* name, int start, char stopChar, bool caseSensitive) const;
    // Answers the number replaced, or -1 when a name is not an identifier.
    int ReplaceWord(const char* name, const char* newName, char prefixChar, bool caseSensitive);
    // Removes the blanks outside quotes that do not separate two identifiers.
    SString& RemoveBlanks(const char* keepNextTo, bool onlyRuns);

    // Formatting and number text.
    SString& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    SString& FormatV(const char* format, va_list args);
    static SString FromIntGrouped(int value);
    SString& FromHex(uint64_t value, int width);
    static SString FromBool(bool value);
    // Writes the text of SString(float) into out, which must hold
    // FloatTextSize bytes; answers its length. No zero byte is written.
    static constexpr int FloatTextSize = 64;
    static int FormatFloat(float value, char* out);
    uint64_t HexValue() const;

    // Character sets and encodings.
    SString& ToUtf8();
    SString GetUtf8() const;
    SString& FromUtf8();
    SString& FromWide(const char16_t* text);
    SString& RemoveAccents();
    SString& EscapeJson();
    bool Quote();
    bool UnquoteWith(char quote);

    // The capacity class of a length: the smallest power of two above it, at least 8.
    static constexpr int CapacityFor(int length) {
        return length < 8 ? 8 : int(std::bit_ceil(unsigned(length) + 1));
    }

    // Scrambling of a private value with the address of the machine's first
    // network adapter, so that it reads back only there. Without an adapter
    // address the text becomes empty; an empty text stays empty.
    SString& ScrambleWithMachineKey();
    SString& UnscrambleWithMachineKey();

private:
    // Whether the length n bytes longer has the capacity class of the buffer's
    // size: below it and, with its three low bits set (as every length of class 8
    // has them), at least half of it. Cheaper than working the class out.
    bool StaysInClass(int n) const {
        const unsigned length = unsigned(m_length) + unsigned(n);
        return length < unsigned(m_capacity) && (length | 7u) >= unsigned(m_capacity) / 2;
    }
    // Only while the capacity stays that of the new length.
    // The fields are read before the bytes are written, which may alias them;
    // the length is read unsigned, as a plain load that the processor can
    // forward from the last append's store at no cost.
    void AppendInPlace(const char* text, int n) {
        char* buffer = m_text;
        unsigned length = unsigned(m_length);
        // One char, the commonest append, is a store rather than a call.
        if (n == 1)
            buffer[length] = *text;
        else if (n > 0)
            std::memcpy(buffer + length, text, size_t(n));
        buffer[length + unsigned(n)] = 0;
        m_length = int(length + unsigned(n));
    }
    SString& AppendResized(const char* text, int n);
    // Texts shorter than this compare in 16-byte chunks inline: for them the
    // call to the wider loop costs more than it saves.
    static constexpr int kInlineCompare = 128;
    // Compare's cases other than its common one.
    int CompareOther(const SString& other, bool caseSensitive) const;
    void CopyIn(const char* text, int n);
    void Adopt(char* buffer, int length, int capacity);
    int TrimCount(bool fromLeft, bool spacesOnly, bool lineBreaksToo) const;

    bool m_tracked = false;
    char* m_text = nullptr;
    int m_length = 0;
    int m_capacity = 0;
    int m_tag[2] = {0, 0};
};

// Inline: most compares are short and case-sensitive, and a call costs about
// as much as the compare. Whole 16-byte chunks are read (every capacity class
// from 16 on holds them); a difference past the shorter text, among the bytes
// read beyond it, does not count.
inline int SString::Compare(const SString& other, bool caseSensitive) const {
#if defined(__SSE2__)
    int n = m_length < other.m_length ? m_length : other.m_length;
    if (caseSensitive && n > 0 && n < kInlineCompare &&
        ((m_capacity | other.m_capacity) & (kTextChunk - 1)) == 0) {
        const auto* a = reinterpret_cast<const unsigned char*>(m_text);
        const auto* b = reinterpret_cast<const unsigned char*>(other.m_text);
        int at = MismatchChunks16(a, b, n);
        if (at >= n) return int(m_length > other.m_length) - int(m_length < other.m_length);
        // The case-sensitive order ranks every byte apart: the first difference decides.
        return CharOrder[a[at]] > CharOrder[b[at]] ? 1 : -1;
    }
#endif
    return CompareOther(other, caseSensitive);
}

SString operator+(const SString& left, const SString& right);
SString operator+(const char* left, const SString& right);
SString operator+(const SString& left, const char* right);

// Fills n bytes at p with zero.
void ZeroMemory(void* p, int n);

// Text to number; invalid text gives 0 (or false).
int ParseInt(const char* text);
double ParseDouble(const char* text);
bool ParseBool(const char* text);
int ParseHex(const char* text);
