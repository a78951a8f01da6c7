/*
 * Line, word and identifier work on SString's byte buffer: splitting at line breaks, wrapping to a
 * width, dropping breaks or blanks, and finding or renaming whole words outside quotes. SplitLines
 * and WrapText both walk a text through GetLines, which decides where a line ends and hands back
 * in next where the following one starts. ReplaceWord rests on FindWord, which filters the raw
 * hits of FindOutsideQuotes. Methods that may lengthen or reflow the text build the result in a
 * second string and move it in at the end. Lengths and widths count bytes, not characters.
 */
#include "core/text/SString.h"

#include <cstring>

#include "core/base/Characters.h"
#include "core/text/SStringArray.h"

namespace {

// The low two bits of the wrap flags pick one alignment, 0 being left, and the next bit adds
// paragraph indents: 6 means indented and right-aligned.
constexpr int kAlignmentMask = 3;
constexpr int kAlignRight = 2;
constexpr int kAlignCentre = 1;
constexpr int kAlignJustify = 3;
constexpr int kIndentParagraphs = 4;
constexpr int kTabWidth = 4;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

bool SameByte(char a, char b, bool caseSensitive) {
    return caseSensitive ? a == b : LowerAscii(a) == LowerAscii(b);
}

// True when c is a byte of the (possibly null) set.
bool Holds(const char* set, char c) {
    // The test of c matters because strchr also finds the terminating zero, so a zero byte would
    // otherwise count as a member of the set.
    return set && c && strchr(set, c);
}

int SkipBlanks(const char* text, int length, int i) {
    while (i < length && IsBlank(text[i]))
        i++;
    return i;
}

// The index just after the word that starts at or after i.
int WordEnd(const char* text, int length, int i) {
    i = SkipBlanks(text, length, i);
    while (i < length && !IsBlank(text[i]))
        i++;
    return i;
}

// Where a line of at most width bytes ends: after the last word that fits, or at
// width when even the first word is longer.
int FindCut(const char* piece, int length, int width) {
    // For "the quick fox", width 9 cuts at 9, exactly after "quick"; width 8 falls back to 3,
    // after "the"; width 2 cuts inside "the". With a width of at least 1 and a non-empty piece the
    // result is at least 1 and at most width, which keeps WrapText moving and its padding from
    // going negative.
    int fitted = 0;
    for (int end = 0; end < length;) {
        end = WordEnd(piece, length, end);
        if (end == width) return width;
        if (end > width) return fitted > 0 ? fitted : width;
        fitted = end;
    }
    return length;
}

// Widens a line by n spaces, each in the shortest run of spaces that follows a
// non-space byte (the rightmost of equals), so that a leading indent stays.
void Justify(SString& line, int n) {
    for (; n > 0; n--) {
        const char* text = line.GetBuffer();
        int best = -1, bestLength = 0;
        for (int i = 0; i < line.GetLength();) {
            if (text[i] != ' ') {
                i++;
                continue;
            }
            int run = i;
            while (i < line.GetLength() && text[i] == ' ')
                i++;
            // A run at index 0 is the indent and is passed over. The <= lets a later run of equal
            // length win, so "a b c" widened by 3 becomes "a b  c", "a  b  c" and then "a  b   c".
            if (run > 0 && (best < 0 || i - run <= bestLength)) {
                best = run;
                bestLength = i - run;
            }
        }
        if (best < 0) break;
        line.InsertChars(' ', best, 1);
    }
    // Spaces are left over only when the line has no inner run to widen, as with a single word;
    // they go to the right end so that the line still fills the width.
    line.InsertChars(' ', -1, n);
}

// Here n is the number of unused columns in the line. Left and centred lines get their right-hand
// padding only with padRight, while justified ones are always filled to the width.
void AppendAligned(SString& out, SString line, int n, int alignment, bool padRight,
                   bool lastOfLine) {
    switch (alignment) {
    case kAlignRight:
        out.InsertChars(' ', -1, n);
        out.Append(line);
        break;
    case kAlignCentre:
        // An odd column goes to the right: n = 5 puts 2 spaces before the line and 3 after it.
        out.InsertChars(' ', -1, n / 2);
        out.Append(line);
        if (padRight) out.InsertChars(' ', -1, n - n / 2);
        break;
    case kAlignJustify:
        if (lastOfLine)
            line.InsertChars(' ', -1, n);
        else
            Justify(line, n);
        out.Append(line);
        break;
    default:
        out.Append(line);
        if (padRight) out.InsertChars(' ', -1, n);
    }
}

// The wrap source: a TAB before each paragraph when asked, and every TAB as four
// spaces only after the line has been trimmed, so that indents survive trimming.
SString GetWrapSource(const SString& text, bool indentParagraphs) {
    SString source;
    if (indentParagraphs) source.Append("\t");
    for (int i = 0; i < text.GetLength(); i++) {
        char c = text.GetBuffer()[i];
        source.InsertChars(c, -1, 1);
        if (c == '\n' && indentParagraphs) source.Append("\t");
    }
    return source;
}

SString GetWrapLine(const SString& source, int start, int& next) {
    bool endedByBreak = false;
    SString line = source.GetLines(start, next, endedByBreak, 1);
    line.TrimLeft(-1, /*spacesOnly=*/true);
    line.TrimRight(-1, /*spacesOnly=*/true);
    // Each tab becomes one space with three more inserted at the same index. This must follow the
    // trims, which take spaces only and would otherwise eat the expanded indent.
    for (int tab = line.FindChar('\t'); tab >= 0; tab = line.FindChar('\t', tab)) {
        line.SetAt(tab, ' ');
        line.InsertChars(' ', tab, kTabWidth - 1);
    }
    return line;
}

int GetLongestLine(const char* text, int length) {
    int longest = 0, current = 0;
    for (int i = 0; i < length; i++) {
        if (text[i] == '\r' || text[i] == '\n')
            current = 0;
        else if (++current > longest)
            longest = current;
    }
    return longest;
}

// Whether a "//" outside quotes comes before index on its line.
bool IsInLineComment(const char* text, int index) {
    // Walks backwards from index, so index itself must lie outside quotes for the toggling to come
    // out right. In x = "a//b" + y the slashes are passed over on the way back from y, and the
    // answer is false.
    if (index < 2) return false;
    bool inQuotes = false;
    for (int i = index - 1; i >= 0; i--) {
        if (text[i] == '"')
            inQuotes = !inQuotes;
        else if (inQuotes)
            continue;
        else if (text[i] == '\n')
            return false;
        else if (text[i] == '/' && i > 0 && text[i - 1] == '/')
            return true;
    }
    return false;
}

// A prefixChar of 0 means that no prefix is allowed; otherwise it is optional and accepted only as
// the first character. Null and empty names fail.
bool IsValidName(const char* name, char prefixChar) {
    if (!name || !*name) return false;
    const char* c = name;
    if (prefixChar && *c == prefixChar) c++;
    for (; *c; c++)
        if (!IsIdentChar(*c)) return false;
    return true;
}

} // namespace

// Returns count lines from start without the break that ends the last one, though breaks between
// them stay in. A negative start or a count below 1 leaves next and endedByBreak untouched.
SString SString::GetLines(int start, int& next, bool& endedByBreak, int count) const {
    if (start < 0 || count < 1) return SString("");
    int lines = 0;
    for (int i = start; i < m_length; i++) {
        if (m_text[i] != '\r' && m_text[i] != '\n') continue;
        // A "\r\n" pair is one break: in "a\r\nb" the break at 1 ends at 3, so next is 3. Taking
        // the bytes singly would report an empty line between a and b.
        int breakEnd = i + (m_text[i] == '\r' && i + 1 < m_length && m_text[i + 1] == '\n' ? 2 : 1);
        if (++lines == count) {
            next = breakEnd;
            endedByBreak = true;
            return Mid(start, i - start);
        }
        // The loop's own increment then lands on the first byte after the break.
        i = breakEnd - 1;
    }
    next = m_length;
    endedByBreak = false;
    return Mid(start);
}

int SString::SplitLines(SStringArray* array, bool skipEmpty, const char* prefix) const {
    if (!array) return 0;
    int added = 0;
    for (int start = 0, next = 0; start < m_length; start = next) {
        bool endedByBreak = false;
        SString line = GetLines(start, next, endedByBreak, 1);
        if (skipEmpty && line.IsEmpty()) continue;
        array->Add(SString(prefix) + line);
        added++;
        // A break at the very end is followed by one more, empty line, which the loop would miss
        // because start then equals the length: "a\n" gives "a" and an empty line, each with the
        // prefix.
        if (endedByBreak && next == m_length) {
            array->Add(prefix);
            added++;
        }
    }
    return added;
}

SString SString::GetWord(int start, int& next) const {
    if (start < 0) return SString("");
    if (start >= m_length) {
        next = start;
        return SString("");
    }
    // Blanks before the word are skipped, and next stops right after the word, so passing it back
    // as start reads the following word.
    int wordStart = SkipBlanks(m_text, m_length, start);
    next = WordEnd(m_text, m_length, wordStart);
    return Mid(wordStart, next - wordStart);
}

int SString::CountWords() const {
    int count = 0;
    for (int i = 0; i < m_length; count++)
        i = WordEnd(m_text, m_length, i);
    return count;
}

SString& SString::WrapText(int flags, int width, bool padRight) {
    // A width below 1 asks for the longest existing line. That is still 0 for a text that is empty
    // or holds only breaks, and such a text is left as it is.
    if (width < 1) width = GetLongestLine(m_text, m_length);
    if (width < 1) return *this;
    SString source = GetWrapSource(*this, flags & kIndentParagraphs);
    SString out;
    for (int start = 0, next = 0; start < source.GetLength(); start = next) {
        if (start > 0) out.Append("\r\n");
        SString line = GetWrapLine(source, start, next);
        if (line.IsEmpty() && padRight) out.InsertChars(' ', -1, width);
        for (int at = 0; at < line.GetLength();) {
            int cut = at + FindCut(line.GetBuffer() + at, line.GetLength() - at, width);
            int after = cut;
            // The spaces at the cut are dropped so that the next piece starts with a word. If
            // nothing else remains, this was the last piece, which Justify must not stretch.
            while (after < line.GetLength() && line.GetBuffer()[after] == ' ')
                after++;
            bool lastOfLine = after == line.GetLength();
            AppendAligned(out, line.Mid(at, cut - at), width - (cut - at), flags & kAlignmentMask,
                          padRight, lastOfLine);
            if (!lastOfLine) out.Append("\r\n");
            at = after;
        }
    }
    *this = std::move(out);
    return *this;
}

SString& SString::RemoveLineBreaks() {
    // Compacts in place: kept never passes i, so no byte is overwritten before it is read. Nothing
    // replaces a break, so "a\r\nb" becomes "ab".
    int kept = 0;
    for (int i = 0; i < m_length; i++)
        if (m_text[i] != '\r' && m_text[i] != '\n') m_text[kept++] = m_text[i];
    if (kept < m_length) SetLength(kept);
    return *this;
}

// The first pass counts so that the new buffer has the exact size; both passes must use the same
// test. The first byte gets no space: "MyFTPName" becomes "My F T P Name" and the result is 4.
int SString::SpaceBeforeCapitals() {
    int count = 0;
    for (int i = 1; i < m_length; i++)
        if (m_text[i] >= 'A' && m_text[i] <= 'Z') count++;
    if (count == 0) return 0;
    SString spaced;
    spaced.Resize(m_length + count, /*keep=*/false);
    char* out = spaced.m_text;
    for (int i = 0; i < m_length; i++) {
        if (i > 0 && m_text[i] >= 'A' && m_text[i] <= 'Z') *out++ = ' ';
        *out++ = m_text[i];
    }
    *this = std::move(spaced);
    return count;
}

bool SString::IsIdentifier() const {
    // An empty string is no identifier. The first character gets the same test as the others.
    if (m_length == 0) return false;
    for (int i = 0; i < m_length; i++)
        if (!IsIdentChar(m_text[i])) return false;
    return true;
}

// Quote tracking begins at start, so start must lie outside a quoted section. The quote test comes
// before the comparison, so a search text that begins with a double quote finds nothing.
int SString::FindOutsideQuotes(const char* text, int start, bool caseSensitive) const {
    int m = text ? int(strlen(text)) : 0;
    if (start < 0 || start >= m_length || m == 0) return -1;
    bool inQuotes = false;
    for (int i = start; i < m_length; i++) {
        if (m_text[i] == '"') {
            inQuotes = !inQuotes;
            continue;
        }
        if (inQuotes || !SameByte(m_text[i], text[0], caseSensitive)) continue;
        // Too few bytes remain here, so no later match can fit either; this also keeps i + j
        // inside the text.
        if (m_length - i < m) return -1;
        int j = 1;
        while (j < m && SameByte(m_text[i + j], text[j], caseSensitive))
            j++;
        if (j == m) return i;
    }
    return -1;
}

int SString::FindWord(const char* name, int start, char stopChar, bool caseSensitive) const {
    if (!name || !*name) return -1;
    int m = int(strlen(name));
    for (int at = FindOutsideQuotes(name, start, caseSensitive); at >= 0;
         at = FindOutsideQuotes(name, at + 1, caseSensitive)) {
        if (IsInLineComment(m_text, at)) continue;
        // A hit inside a longer identifier does not count on either side: searching "foobar foo"
        // for foo rejects 0 and answers 7. A hit followed by stopChar is rejected too, unless
        // stopChar is 0.
        if (at > 0 && IsIdentChar(m_text[at - 1])) continue;
        char after = at + m < m_length ? m_text[at + m] : 0;
        if (!IsIdentChar(after) && (stopChar == 0 || after != stopChar)) return at;
    }
    return -1;
}

int SString::ReplaceWord(const char* name, const char* newName, char prefixChar,
                         bool caseSensitive) {
    if (!IsValidName(name, prefixChar) || !IsValidName(newName, prefixChar)) return -1;
    int nameLength = int(strlen(name));
    int newLength = int(strlen(newName));
    int count = 0;
    for (int at = FindWord(name, 0, prefixChar, caseSensitive); at >= 0;
         at = FindWord(name, at + newLength, prefixChar, caseSensitive)) {
        ReplaceRange(newName, at, at + nameLength);
        count++;
    }
    return count;
}

SString& SString::RemoveBlanks(const char* keepNextTo, bool onlyRuns) {
    TrimLeft();
    TrimRight();
    SString kept;
    kept.Resize(m_length, /*keep=*/false);
    int n = 0;
    bool inQuotes = false;
    for (int i = 0; i < m_length; i++) {
        char c = m_text[i];
        if (c == '"') inQuotes = !inQuotes;
        if (c == '"' || inQuotes || !IsSpaceOrTab(c)) {
            kept.m_text[n++] = c;
            continue;
        }
        // A deleted blank leaves p in place, so the next byte is judged against it.
        char p = n > 0 ? kept.m_text[n - 1] : 0;
        char q = m_text[i + 1];
        // With onlyRuns off and no kept characters, "a  b" becomes "a b": the first blank is
        // dropped because another blank follows, the second stays because it parts two identifier
        // characters. "a + b" becomes "a+b". A tab that stays is written as a space.
        bool separates = IsIdentChar(p) && IsIdentChar(q);
        bool nextToKept = (Holds(keepNextTo, p) || Holds(keepNextTo, q)) && !IsSpaceOrTab(p);
        bool runOnly = onlyRuns && !IsSpaceOrTab(q);
        if (separates || nextToKept || runOnly) kept.m_text[n++] = ' ';
    }
    kept.SetLength(n);
    *this = std::move(kept);
    return *this;
}
