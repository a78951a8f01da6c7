/*
 * Stores, edits, searches and compares 8-bit text held in one owned heap buffer. Text comes in
 * through SetN or CopyIn, and edits that change the length mostly end in Resize, which picks the
 * buffer size from the length and writes the closing zero; a pointer taken from GetBuffer may go
 * stale there. Sub-string queries build a new string and leave this one alone. Compares find the
 * first differing byte and rank it through the CharOrder tables. The chunked compares read past
 * the shorter text, so they depend on the buffer sizes that Resize sets.
 */
#include "core/text/SString.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "core/base/CpuFeatures.h"
#include "core/base/HeapBuffer.h"
#include "core/text/CharOrder.h"
#include "core/text/STextState.h"

namespace {

// ASCII only: an accented letter counts as a word boundary in the whole-word searches.
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Folds ASCII alone, so FindNoCase keeps 0xC9 and 0xE9 apart although MakeLower maps one to the
// other.
char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// spacesOnly wins: with it set, lineBreaksToo has no effect.
bool IsBlank(char c, bool spacesOnly, bool lineBreaksToo) {
    if (c == ' ') return true;
    if (spacesOnly) return false;
    return c == '\t' || (lineBreaksToo && (c == '\r' || c == '\n'));
}

int Length(const char* text) {
    return text ? int(strlen(text)) : 0;
}

// Index of the first byte at which a and b differ, or n. Inlined: a compare
// spends most of its time here.
[[gnu::always_inline]] inline int Mismatch(const unsigned char* a, const unsigned char* b, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        // The mask has a 1 for each equal byte, so the XOR leaves a 1 for each differing one. If
        // byte 5 alone differs, the mask 0xFFDF becomes 0x0020, and its 5 trailing zeros are the
        // index.
        unsigned differ = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) ^ 0xFFFFu;
        if (differ) return i + std::countr_zero(differ);
    }
#endif
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        memcpy(&x, a + i, 8);
        memcpy(&y, b + i, 8);
        // On a little-endian machine the first byte in memory is the lowest in the word. A first
        // difference in byte 3 puts the lowest set bit of the XOR at 24 to 31, and dividing by 8
        // gives 3.
        if (x != y) return i + std::countr_zero(x ^ y) / 8;
    }
    while (i < n && a[i] == b[i])
        i++;
    return i;
}

// Texts compare by the ranks of their bytes; equal bytes have equal ranks, so
// only the bytes that differ are ranked. A shorter text sorts before its
// extensions. Results come without a branch: which side ranks higher is
// anybody's guess.
int CompareFrom(const unsigned char* a, int leftLength, const unsigned char* b, int rightLength,
                int i, const unsigned char* order) {
    int n = leftLength < rightLength ? leftLength : rightLength;
    // Mismatch counts from the byte after i, hence the added 1. If the bytes at 4 rank alike and
    // the next two are equal, it answers 2 and i goes to 4 + 1 + 2 = 7.
    for (; i < n; i += 1 + Mismatch(a + i + 1, b + i + 1, n - i - 1)) {
        int x = order[a[i]], y = order[b[i]];
        if (x != y) return int(x > y) - int(x < y);
    }
    return int(leftLength > rightLength) - int(leftLength < rightLength);
}

// The result once the first difference, at, is found; at >= n when the
// shorter text has none.
[[gnu::always_inline]] inline int CompareAt(const unsigned char* a, int leftLength,
                                            const unsigned char* b, int rightLength, int n, int at,
                                            const unsigned char* order) {
    // A chunk may show a difference among bytes beyond the shorter text; those are not text, so
    // the lengths decide.
    if (at >= n) return int(leftLength > rightLength) - int(leftLength < rightLength);
    int x = order[a[at]], y = order[b[at]];
    if (x != y) return int(x > y) - int(x < y);
    return CompareFrom(a, leftLength, b, rightLength, at + 1, order);
}

#if defined(__SSE2__)
// Whole chunks from the start, read until one differs or n is reached; the
// buffers must hold whole chunks past n.
[[gnu::always_inline]] inline int CompareChunks16(const unsigned char* a, int leftLength,
                                                  const unsigned char* b, int rightLength, int n,
                                                  const unsigned char* order) {
    return CompareAt(a, leftLength, b, rightLength, n, MismatchChunks16(a, b, n), order);
}

// Compiled for AVX2 whatever the rest of the build targets, so call it only when HasAvx2 is true.
// n must be above 0, because the loop reads a chunk before it tests, and both buffers must be
// whole multiples of 32 bytes.
__attribute__((target("avx2"))) int CompareChunks32(const unsigned char* a, int leftLength,
                                                    const unsigned char* b, int rightLength, int n,
                                                    const unsigned char* order) {
    int i = 0;
    unsigned differ;
    do {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        differ = ~unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, y)));
    } while (!differ && (i += 32) < n);
    // Without a difference the loop ends with i at or past n, which CompareAt takes as "equal up
    // to the shorter length".
    return CompareAt(a, leftLength, b, rightLength, n, differ ? i + std::countr_zero(differ) : i,
                     order);
}

// Set during static initialization. A compare that runs earlier sees false and takes the 16-byte
// path, with the same result.
const bool HasAvx2 = CpuHasAvx2();
#endif

// The first difference decides, except where the case-insensitive order ranks
// two bytes alike; those go on in CompareFrom, which keeps this path short.
[[gnu::always_inline]] inline int CompareRanks(const char* left, int leftLength, const char* right,
                                               int rightLength, bool caseSensitive) {
    const unsigned char* order = (caseSensitive ? CharOrder : CharOrderNoCase).data();
    const auto* a = reinterpret_cast<const unsigned char*>(left);
    const auto* b = reinterpret_cast<const unsigned char*>(right);
    int n = leftLength < rightLength ? leftLength : rightLength;
    // Mismatch reads nothing at or past n, so either side may be a plain C string or a view with
    // no spare bytes behind it.
    int i = Mismatch(a, b, n);
    if (i >= n) return int(leftLength > rightLength) - int(leftLength < rightLength);
    int x = order[a[i]], y = order[b[i]];
    if (x != y) return int(x > y) - int(x < y);
    return CompareFrom(a, leftLength, b, rightLength, i + 1, order);
}

} // namespace

// The tags start at 0 and the copy is untracked, whatever the source has.
SString::SString(const SString& other) {
    Assign(other, /*textOnly=*/true);
}

// Takes over the buffer and leaves the source empty but usable. Tags and tracking are not moved.
SString::SString(SString&& other) noexcept
    : m_text(other.m_text), m_length(other.m_length), m_capacity(other.m_capacity) {
    other.m_text = nullptr;
    other.m_length = 0;
    other.m_capacity = 0;
}

SString::SString(const char* text) {
    SetN(text, -1);
}

// The length comes from the std::string, so zero bytes inside the text are kept, unlike with the
// const char* constructor.
SString::SString(std::string text) {
    CopyIn(text.data(), int(text.size()));
}

SString::SString(char c) {
    SetChar(c);
}

// A tracked string must be taken off TextState's record, which was given this object's address.
SString::~SString() {
    m_tag[0] = m_tag[1] = 0;
    FreeBuffer();
    if (m_tracked) SetTracked(false);
}

// Takes n bytes; the source may lie inside this string's own buffer.
void SString::CopyIn(const char* text, int n) {
    // Resize may replace the buffer, and it writes a zero at index n; either could destroy a
    // source inside the buffer. The bytes are therefore copied aside first.
    if (text && m_text && text >= m_text && text < m_text + m_capacity) {
        std::string aside(text, size_t(n));
        Resize(n, /*keep=*/false);
        memcpy(m_text, aside.data(), size_t(n));
        return;
    }
    Resize(n, /*keep=*/false);
    if (n > 0) memcpy(m_text, text, size_t(n));
}

// Takes ownership of the buffer, which must come from the malloc family since it is released with
// free. Length, capacity and closing zero are taken as given, and the buffer must not be the
// current one, which is freed first.
void SString::Adopt(char* buffer, int length, int capacity) {
    std::free(m_text);
    m_text = buffer;
    m_length = length;
    m_capacity = capacity;
}

// With textOnly false the two tags are copied as well, even when the text is empty. The tracked
// flag is not copied in either case, as it belongs to the object and not to its text.
SString& SString::Assign(const SString& other, bool textOnly) {
    if (&other != this) CopyIn(other.m_text, other.m_length);
    if (!textOnly) {
        m_tag[0] = other.m_tag[0];
        m_tag[1] = other.m_tag[1];
    }
    return *this;
}

// This string's own tags and tracked flag stay; only the buffer changes hands.
SString& SString::operator=(SString&& other) noexcept {
    if (&other == this) return *this;
    std::free(m_text);
    m_text = other.m_text;
    m_length = other.m_length;
    m_capacity = other.m_capacity;
    other.m_text = nullptr;
    other.m_length = 0;
    other.m_capacity = 0;
    return *this;
}

SString& SString::operator=(const char* text) {
    return SetN(text, -1);
}

// Goes through the C string, so the copy ends at the first zero byte, where operator= copies the
// full length.
SString& SString::AssignText(const SString& other) {
    return SetN(other.GetText(), -1);
}

// A null text gives an empty string whatever n is, and a negative n measures the text. Otherwise n
// bytes must be readable at text; they may include zeros.
SString& SString::SetN(const char* text, int n) {
    if (!text)
        n = 0;
    else if (n < 0)
        n = Length(text);
    CopyIn(text, n);
    return *this;
}

SString& SString::SetChar(char c) {
    return SetN(&c, c ? 1 : 0);
}

// Sets the length and the closing zero; bytes added by growing are for the caller to fill. The
// capacity is above n, leaving room for the zero: n = 7 gives 8, n = 8 gives 16. Shrinking into a
// lower class changes the buffer too, so a resize in either direction can move the text.
void SString::Resize(int n, bool keep) {
    if (n < 0) n = 0;
    int capacity = CapacityFor(n);
    if (!m_text || capacity != m_capacity) {
        // The old closing zero is not counted, since a new one is written below.
        size_t kept = keep && m_text ? size_t(m_length < n ? m_length : n) : 0;
        m_text = static_cast<char*>(ResizeHeapBuffer(m_text, kept, size_t(capacity)));
        m_capacity = capacity;
    }
    m_length = n;
    m_text[n] = 0;
}

void SString::FreeBuffer() {
    std::free(m_text);
    m_text = nullptr;
    m_length = 0;
    m_capacity = 0;
}

// Writing a zero cuts the text there but leaves the capacity alone. A text of 20 bytes cut to 3
// still has 32, and the next append sees that this is too large for the new length and goes
// through Resize. An index outside the text is ignored.
SString& SString::SetAt(int index, char c) {
    if (m_text && index >= 0 && index < m_length) {
        m_text[index] = c;
        if (c == 0) m_length = index;
    }
    return *this;
}

// Without a TextState only the flag changes.
void SString::SetTracked(bool tracked) {
    m_tracked = tracked;
    if (!TextState) return;
    if (tracked)
        TextState->Track(this);
    else
        TextState->Untrack(this);
}

SString& SString::AppendResized(const char* text, int n) {
    // Also covers a null text, which comes with n = 0; the string may then remain without a
    // buffer.
    if (n == 0) return *this;
    // The text may lie in this string's own buffer, which the resize can move.
    bool own = m_text && text >= m_text && text < m_text + m_capacity;
    ptrdiff_t offset = own ? text - m_text : 0;
    int oldLength = m_length;
    Resize(oldLength + n, /*keep=*/true);
    memcpy(m_text + oldLength, own ? m_text + offset : text, size_t(n));
    return *this;
}

// An index past the end does nothing; a negative one appends.
SString& SString::Insert(const char* text, int index) {
    if (index > m_length) return *this;
    if (index < 0) index = m_length;
    int n = Length(text);
    if (n == 0) return *this;
    // Opening the gap would shift or overwrite a text inside this buffer, so a temporary copy is
    // inserted instead; it lives until the inner call returns.
    if (m_text && text >= m_text && text < m_text + m_capacity)
        return Insert(SString(text).m_text, index);
    int oldLength = m_length;
    Resize(oldLength + n, /*keep=*/true);
    // The tail overlaps its new place, hence memmove. Inserting "cd" at 2 in "abef" moves "ef"
    // from 2 to 4.
    memmove(m_text + index + n, m_text + index, size_t(oldLength - index));
    memcpy(m_text + index, text, size_t(n));
    return *this;
}

SString& SString::InsertChars(char c, int index, int n) {
    if (n <= 0 || index > m_length) return *this;
    if (index < 0) index = m_length;
    int oldLength = m_length;
    Resize(oldLength + n, /*keep=*/true);
    memmove(m_text + index + n, m_text + index, size_t(oldLength - index));
    memset(m_text + index, c, size_t(n));
    return *this;
}

// A negative count, or one past the end, removes everything from start on. Answers the number of
// bytes removed.
int SString::Delete(int start, int count) {
    if (start < 0) start = 0;
    if (start >= m_length) return 0;
    if (count < 0 || count > m_length - start) count = m_length - start;
    if (count == 0) return 0;
    // The tail must move before the resize, which keeps just the first bytes up to the new length.
    memmove(m_text + start, m_text + start + count, size_t(m_length - start - count));
    Resize(m_length - count, /*keep=*/true);
    return count;
}

// Replaces the bytes from start up to but not including end; a negative end means the end of the
// text, and end equal to start inserts.
SString& SString::ReplaceRange(const char* text, int start, int end) {
    if (start < 0)
        start = 0;
    else if (start >= m_length)
        return *this;
    if (end < 0 || end > m_length) end = m_length;
    if (end < start) return *this;
    int n = Length(text);
    if (n > 0 && m_text && text >= m_text && text < m_text + m_capacity)
        return ReplaceRange(SString(text).m_text, start, end);
    int removed = end - start;
    int oldLength = m_length;
    int newLength = oldLength - removed + n;
    // Growing needs room before the tail moves, while shrinking must move the tail before the
    // resize cuts it off. Putting "XYZW" over 1 to 3 of "abcdef" grows the length from 6 to 8,
    // moves "def" from 3 to 5 and gives "aXYZWdef".
    if (n > removed) Resize(newLength, /*keep=*/true);
    if (m_text) memmove(m_text + start + n, m_text + end, size_t(oldLength - end));
    if (n <= removed) Resize(newLength, /*keep=*/true);
    if (n > 0) memcpy(m_text + start, text, size_t(n));
    return *this;
}

// Replacing with zero cuts the text at the first match, yet the count covers the whole text: ','
// to zero in "a,b,c" leaves "a" and answers 2.
int SString::ReplaceChar(char from, char to) {
    int count = 0;
    int cut = -1;
    for (int i = 0; i < m_length; i++) {
        if (m_text[i] != from) continue;
        count++;
        if (to)
            m_text[i] = to;
        else if (cut < 0)
            cut = i;
    }
    if (cut >= 0) SetAt(cut, 0);
    return count;
}

int SString::Replace(const char* find, const char* with, bool wholeWord) {
    int findLength = Length(find);
    if (findLength == 0 || m_length == 0) return 0;
    int withLength = Length(with);
    int count = 0;
    // The search goes on after the inserted text, so replacing "a" with "aa" ends instead of
    // matching its own output.
    for (int at = Find(find, 0, -1, wholeWord); at >= 0;
         at = Find(find, at + withLength, -1, wholeWord)) {
        ReplaceRange(with ? with : "", at, at + findLength);
        count++;
    }
    return count;
}

// A negative len means the rest of the text, and a range beyond the end is cut. An empty result
// still owns a buffer, so its GetBuffer is not null.
SString SString::Mid(int index, int len) const {
    if (index < 0) index = 0;
    SString result;
    if (index >= m_length || len == 0)
        len = 0;
    else if (len < 0 || len > m_length - index)
        len = m_length - index;
    result.SetN(len ? m_text + index : "", len);
    return result;
}

// A count below 0 must be caught here, because Mid would read it as "the rest".
SString SString::Left(int n) const {
    return n <= 0 ? Mid(0, 0) : Mid(0, n);
}

SString SString::Right(int n) const {
    if (n <= 0) return Mid(0, 0);
    if (n > m_length) n = m_length;
    return Mid(m_length - n, n);
}

// end is exclusive and a negative end means the end of the text: 2 to 5 of "abcdefg" is "cde".
SString SString::GetRange(int start, int end) const {
    if (start < 0) start = 0;
    if (end < 0) end = m_length;
    if (start >= m_length || end <= start) return Mid(0, 0);
    return Mid(start, end - start);
}

// Without the character this answers the whole text, whereas BeforeChar and AfterChar answer an
// empty one.
SString SString::UpToChar(char c) const {
    int index = FindChar(c);
    return index < 0 ? SString(*this) : Left(index);
}

SString SString::BeforeChar(char c) const {
    int index = FindChar(c);
    return index < 0 ? Mid(0, 0) : Left(index);
}

SString SString::AfterChar(char c) const {
    int index = FindChar(c);
    return index < 0 ? Mid(0, 0) : Mid(index + 1);
}

// Texts up to 16 bytes come back whole; longer ones give 16 bytes and the dots, 19 in all.
SString SString::Abbreviate() const {
    if (m_length <= 16) return SString(*this);
    SString result = Left(16);
    result.Append("...");
    return result;
}

SString SString::ValueOrZero() const {
    return m_length == 0 ? SString("0") : SString(*this);
}

int SString::FindChar(char c, int start) const {
    if (start < 0) start = 0;
    if (start >= m_length) return -1;
    const void* found = memchr(m_text + start, c, size_t(m_length - start));
    return found ? int(static_cast<const char*>(found) - m_text) : -1;
}

// The match must lie wholly inside the count bytes from start, but the whole-word test also looks
// at the neighbours outside that range.
int SString::Find(const char* text, int start, int count, bool wholeWord) const {
    int m = Length(text);
    if (m == 0) return -1;
    if (start < 0) start = 0;
    if (start >= m_length) return -1;
    if (count < 0 || count > m_length - start) count = m_length - start;
    const char* first = m_text + start;
    const char* last = first + count;
    bool alnumFirst = IsAlnum(text[0]);
    bool alnumLast = IsAlnum(text[m - 1]);
    // memmem skips ahead by what the needle holds; a search for its first
    // letter would stop at every copy of it, often in a text of letters.
    for (auto* at = static_cast<const char*>(memmem(first, size_t(count), text, size_t(m))); at;
         at = static_cast<const char*>(memmem(at + 1, size_t(last - at - 1), text, size_t(m)))) {
        int i = int(at - m_text);
        if (!wholeWord) return i;
        // A side is tested only where the searched text itself ends in a letter or digit: "x)" is
        // refused in "ax)" but accepted in "x)a". At the end of the text the byte read is the
        // closing zero, which passes.
        bool endOk = !alnumLast || !IsAlnum(m_text[i + m]);
        bool startOk = i == 0 || !alnumFirst || !IsAlnum(m_text[i - 1]);
        if (endOk && startOk) return i;
    }
    return -1;
}

// Unlike Find, the whole-word test applies to both sides whatever the searched text begins or ends
// with. returnEnd answers the position just after the match.
int SString::FindNoCase(const char* text, int start, int count, bool returnEnd,
                        bool wholeWord) const {
    int m = Length(text);
    if (m == 0) return -1;
    if (start < 0) start = 0;
    if (start >= m_length) return -1;
    if (count < 0 || count > m_length - start) count = m_length - start;
    char first = FoldCase(text[0]);
    for (int i = start; i <= start + count - m; i++) {
        if (FoldCase(m_text[i]) != first) continue;
        int j = 1;
        while (j < m && FoldCase(m_text[i + j]) == FoldCase(text[j]))
            j++;
        if (j < m) continue;
        if (wholeWord && (IsAlnum(m_text[i + m]) || (i > 0 && IsAlnum(m_text[i - 1])))) continue;
        return returnEnd ? i + m : i;
    }
    return -1;
}

// The order of the characters outranks position: with '\' listed before '/', the text "a\b/c"
// answers 1, not 3.
int SString::ReverseFindChars(int start, std::initializer_list<char> chars) const {
    if (start == -1) start = m_length - 1;
    if (start < 0 || start >= m_length) return -1;
    for (char c : chars)
        for (int i = start; i >= 0; i--)
            if (m_text[i] == c) return i;
    return -1;
}

int SString::TrimCount(bool fromLeft, bool spacesOnly, bool lineBreaksToo) const {
    int count = 0;
    while (count < m_length &&
           IsBlank(m_text[fromLeft ? count : m_length - 1 - count], spacesOnly, lineBreaksToo))
        count++;
    return count;
}

// Has two modes: a positive n drops that many bytes of any kind and answers 0, while a negative n
// drops blanks and answers how many.
int SString::TrimLeft(int n, bool spacesOnly, bool lineBreaksToo) {
    if (n == 0) return 0;
    if (n > 0) {
        if (n >= m_length)
            SetN("", 0);
        else
            Delete(0, n);
        return 0;
    }
    int count = TrimCount(/*fromLeft=*/true, spacesOnly, lineBreaksToo);
    if (count > 0) *this = Mid(count);
    return count;
}

// Works as TrimLeft does, from the other end.
int SString::TrimRight(int n, bool spacesOnly, bool lineBreaksToo) {
    if (n == 0) return 0;
    if (n > 0) {
        if (n >= m_length)
            SetN("", 0);
        else
            SetLength(m_length - n);
        return 0;
    }
    int count = TrimCount(/*fromLeft=*/false, spacesOnly, lineBreaksToo);
    if (count > 0) *this = Left(m_length - count);
    return count;
}

// Besides ASCII this maps the accented capitals 0xC0 to 0xDD, whose small forms lie 0x20 higher,
// as 0xC9 to 0xE9. 0xD7 is the multiplication sign and must stay; 0xC6, 0xD0 and 0xD8 are left as
// they are here, as are their small forms in MakeUpper.
SString& SString::MakeLower() {
    for (int i = 0; i < m_length; i++) {
        unsigned char c = static_cast<unsigned char>(m_text[i]);
        if ((c >= 'A' && c <= 'Z') ||
            (c >= 0xC0 && c <= 0xDD && c != 0xC6 && c != 0xD0 && c != 0xD7 && c != 0xD8))
            m_text[i] = char(c + 0x20);
    }
    return *this;
}

// The range stops at 0xFD: 0xFF less 0x20 would be 0xDF, a different letter. 0xF7 is the division
// sign.
SString& SString::MakeUpper() {
    for (int i = 0; i < m_length; i++) {
        unsigned char c = static_cast<unsigned char>(m_text[i]);
        if ((c >= 'a' && c <= 'z') ||
            (c >= 0xE0 && c <= 0xFD && c != 0xE6 && c != 0xF0 && c != 0xF7 && c != 0xF8))
            m_text[i] = char(c - 0x20);
    }
    return *this;
}

SString SString::Lower() const {
    SString result(*this);
    result.MakeLower();
    return result;
}

SString SString::Upper() const {
    SString result(*this);
    result.MakeUpper();
    return result;
}

int SString::Compare(const char* text, bool caseSensitive) const {
    return CompareRanks(GetText(), m_length, text ? text : "", Length(text), caseSensitive);
}

// The view needs no closing zero, and zero bytes inside it take part in the compare.
int SString::Compare(std::string_view text, bool caseSensitive) const {
    return CompareRanks(GetText(), m_length, text.data(), int(text.size()), caseSensitive);
}

int SString::CompareOther(const SString& other, bool caseSensitive) const {
#if defined(__SSE2__)
    // Whole chunks, as in Compare; 32 at a time for long texts where both buffers
    // hold whole 32-byte chunks.
    int n = m_length < other.m_length ? m_length : other.m_length;
    // The OR has its low bits clear only if both capacities do: 8 and 32 give 40, and 40 & 15 is
    // 8, so that pair takes the path that reads no further than the text.
    int capacities = m_capacity | other.m_capacity;
    if (n > 0 && (capacities & 15) == 0) {
        const auto* a = reinterpret_cast<const unsigned char*>(m_text);
        const auto* b = reinterpret_cast<const unsigned char*>(other.m_text);
        const unsigned char* order = (caseSensitive ? CharOrder : CharOrderNoCase).data();
        if (n >= kInlineCompare && (capacities & 31) == 0 && HasAvx2)
            return CompareChunks32(a, m_length, b, other.m_length, n, order);
        return CompareChunks16(a, m_length, b, other.m_length, n, order);
    }
#endif
    return CompareRanks(GetText(), m_length, other.GetText(), other.m_length, caseSensitive);
}

bool SString::Equals(const char* text) const {
    if (!text) text = "";
    // This string may hold a zero byte where the text ends: stop there.
    for (int i = 0; i < m_length; i++)
        if (m_text[i] != text[i] || text[i] == 0) return false;
    // All bytes of this string matched; the text must end here too, or "abc" would equal "abcd".
    return text[m_length] == 0;
}

// Joins by length, so zero bytes in either side are kept. GetText gives memcpy a valid pointer for
// a side that has no buffer.
SString operator+(const SString& left, const SString& right) {
    SString result;
    result.Resize(left.GetLength() + right.GetLength(), /*keep=*/false);
    memcpy(result.GetBuffer(), left.GetText(), size_t(left.GetLength()));
    memcpy(result.GetBuffer() + left.GetLength(), right.GetText(), size_t(right.GetLength()));
    return result;
}

SString operator+(const char* left, const SString& right) {
    return SString(left) + right;
}

SString operator+(const SString& left, const char* right) {
    return left + SString(right);
}

// n must not be negative: converted to size_t it would become a huge count.
void ZeroMemory(void* p, int n) {
    memset(p, 0, size_t(n));
}
