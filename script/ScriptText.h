#pragma once
#include <string_view>
#include <vector>

#include "core/text/SString.h"

// The text rules of script lines, shared by the parser and the line readers.

// A space or a tab.
inline bool IsScriptBlank(char c) {
    return c == ' ' || c == '\t';
}
// The bytes as a string, zero bytes included.
SString MakeText(std::string_view text);
// The position of the first "//" outside double quotes, or npos.
size_t FindScriptComment(std::string_view line);
// The text without spaces and tabs at either end.
std::string_view TrimBlanks(std::string_view text);
// Runs of blanks outside double quotes shrink to one space, except that right
// after a quote a run keeps two; tabs that stay become spaces.
SString NormaliseBlanks(std::string_view line);
// Splits a normalised line at spaces outside double quotes, the quotes staying in
// their token; false on an unbalanced quote.
bool SplitScriptTokens(std::string_view line, std::vector<std::string_view>& tokens);
