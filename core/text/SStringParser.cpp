/*
 * Cuts the parser's own inherited text into tokens in one left-to-right scan. Split clears the old
 * state, turns the separators into a lookup table and calls NextToken until it answers 0 or -1,
 * adjusting each token as the flags ask before storing it. The scan position carries over between
 * calls.
 */
#include "core/text/SStringParser.h"

#include <cstdlib>
#include <utility>

namespace {

bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

SStringParser::SStringParser(const char* text) : SString(text) {}

SStringParser::SStringParser(SString text) : SString(std::move(text)) {}

void SStringParser::SetSeparators(SString separators) {
    m_separators = std::move(separators);
    m_isSeparator.fill(false);
    const char* bytes = m_separators.GetText();
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    for (int i = 0; i < m_separators.GetLength(); i++)
        m_isSeparator[static_cast<unsigned char>(bytes[i])] = true;
}

void SStringParser::Reset() {
    m_tokens.DeleteAll();
    SetSeparators(SString(""));
    m_quote = '"';
    m_flags = 0;
    m_position = 0;
}

int SStringParser::Split(SString separators, uint32_t flags, SStringArray* destination) {
    if (IsEmpty()) return 0;
    Reset();
    SetSeparators(std::move(separators));
    // Must follow Reset, which clears the flags; NextToken reads them from the member.
    m_flags = flags;
    if ((flags & Quotes) && IsSeparator(m_quote)) {
        Reset();
        return -1;
    }
    SStringArray& tokens = destination ? *destination : m_tokens;
    int count = 0;
    SString token;
    int result;
    while ((result = NextToken(token)) == 1) {
        // Trimming comes before unquoting, so that quotes with spaces around them are at the ends
        // of the token when UnquoteWith sees it.
        if (flags & Trim) {
            token.TrimRight(-1, /*spacesOnly=*/true);
            token.TrimLeft(-1, /*spacesOnly=*/true);
        }
        if (flags & Unquote) token.UnquoteWith(m_quote);
        tokens.Add(std::move(token));
        count++;
    }
    if (result < 0) {
        // Drops the parser's own tokens; those already added to a destination stay there.
        Reset();
        return -1;
    }
    return count;
}

int SStringParser::SetAndSplit(SString text, SString separators) {
    SString::operator=(std::move(text));
    return Split(std::move(separators));
}

// A token is the bytes from the scan position up to the separator that ends it,
// quote characters included.
int SStringParser::NextToken(SString& token) {
    const char* text = GetText();
    int length = GetLength();
    // A position equal to the length still owes one empty token. "a," split at the comma gives "a"
    // and moves to 2, then gives an empty token and moves to 3, then answers 0.
    if (m_position > length) {
        token.SetN("", 0);
        return 0;
    }
    bool quotes = m_flags & Quotes;
    bool inQuote = false;
    int start = m_position;
    for (int i = start; i < length; i++) {
        char c = text[i];
        if (quotes && c == m_quote) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote || !IsSeparator(c)) continue;
        token.SetN(text + start, i - start);
        m_position = IsSpaceOrTab(c) ? SkipBlanks(i) : i + 1;
        return 1;
    }
    token.SetN(text + start, length - start);
    if (inQuote) {
        m_position = length;
        return -1;
    }
    // Also the empty last token of a text that ends with a plain separator.
    m_position = length + 1;
    return 1;
}

int SStringParser::SkipBlanks(int index) const {
    const char* text = GetText();
    int length = GetLength();
    char blank = text[index];
    // Spaces and tabs mix in one run only when both are separators; otherwise just the blank that
    // started the run is skipped, and the other kind stays in the next token.
    bool anyBlank = IsSeparator(' ') && IsSeparator('\t');
    int i = index + 1;
    while (i < length && (anyBlank ? IsSpaceOrTab(text[i]) : text[i] == blank))
        i++;
    // Trailing blanks make no empty token.
    if (i >= length) return length + 1;
    // A separator right after the blanks belongs to the same gap: with space and comma as
    // separators, "a ,b" gives "a" and "b", with no empty token between.
    return IsSeparator(text[i]) ? i + 1 : i;
}

int SStringParser::GetInt(int index) const {
    if (index < 0 || index >= GetCount()) return 0;
    return ParseInt(m_tokens.GetAt(index).GetText());
}

int64_t SStringParser::GetInt64(int index) const {
    if (index < 0 || index >= GetCount()) return 0;
    // Reads leading decimal digits, so "12ab" gives 12 and a token without a number gives 0.
    // Values beyond the range are clamped to its limits.
    return std::strtoll(m_tokens.GetAt(index).GetText(), nullptr, 10);
}
