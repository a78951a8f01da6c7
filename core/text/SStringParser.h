#pragma once
#include <array>
#include <cstdint>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"

// Splits its own text into tokens at any of a set of separator characters. A
// plain separator ends exactly one token; a run of blank separators (space, tab)
// counts as one.
class SStringParser : public SString {
public:
    // Bits of the split flags.
    static constexpr uint32_t Quotes = 1;  // separators between double quotes belong to the token
    static constexpr uint32_t Unquote = 4; // each token loses its outer quotes
    static constexpr uint32_t Trim = 8;    // each token loses its spaces at both ends

    explicit SStringParser(const char* text);
    explicit SStringParser(SString text);
    // The text may change between splits; the next split reads the new one.
    using SString::operator=;

    // Answers the number of tokens, or -1 when a quoted section stays open or the
    // double quote is a separator under Quotes (the parser is then reset). Tokens
    // are appended to destination when one is given, else they replace the
    // parser's own. An empty text answers 0 and changes nothing.
    int Split(SString separators, uint32_t flags = 0, SStringArray* destination = nullptr);
    int SetAndSplit(SString text, SString separators);
    // Reads the token at the scan position: 1 when one was read, 0 when the text
    // is used up, -1 when it ends inside a quoted section.
    int NextToken(SString& token);
    void Reset();

    // The parser's own tokens; out of range gives an empty text or 0.
    int GetCount() const { return m_tokens.GetCount(); }
    const SStringArray& GetTokens() const { return m_tokens; }
    SString GetToken(int index) const { return m_tokens.GetString(index); }
    int GetInt(int index) const;
    int64_t GetInt64(int index) const;

private:
    void SetSeparators(SString separators);
    bool IsSeparator(char c) const { return m_isSeparator[static_cast<unsigned char>(c)]; }
    // The position after the blank separator at index, the blanks that follow it
    // and one more separator right after them.
    int SkipBlanks(int index) const;

    SStringArray m_tokens;
    SString m_separators;
    char m_quote = '"';
    uint32_t m_flags = 0;
    int m_position = 0; // past the length once the text is used up
    std::array<bool, 256> m_isSeparator = {};
};
