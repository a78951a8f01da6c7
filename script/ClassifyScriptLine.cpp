/*
 * Finds the keyword at the start of a script line and works out the indent of the line after it.
 * Leading tabs are counted first, other blanks are skipped, and the rest is tried against a
 * keyword table.
 */
#include "script/ClassifyScriptLine.h"

#include <cstring>
#include <string_view>

#include "script/PInstruction.h"
#include "script/ScriptText.h"

namespace {

// The two flags are independent: "return" takes a condition without indenting, and "else" indents
// without taking one.
struct LINE_KEYWORD {
    const char* text;
    int code;
    bool takesCondition; // may be followed by '"' and opens an indent
    bool indents;
};

// In the order they are tried.
constexpr LINE_KEYWORD kLineKeywords[] = {
    {"if", kKeywordIf, true, true},          {"if_not", kKeywordIfNot, true, true},
    {"while", kKeywordWhile, true, true},    {"while_not", kKeywordWhileNot, true, true},
    {"end", kKeywordEnd, false, false},      {"else", kKeywordElse, false, true},
    {"else_if", kKeywordElseIf, true, true}, {"else_if_not", kKeywordElseIfNot, true, true},
    {"break", kKeywordBreak, false, false},  {"continue", kKeywordContinue, false, false},
    {"return", kKeywordReturn, true, false},
};

bool Begins(std::string_view word, const LINE_KEYWORD& keyword) {
    std::string_view name(keyword.text);
    if (!word.starts_with(name)) return false;
    if (word.size() == name.size()) return true;
    char next = word[name.size()];
    // The character after the name must end the word, so "if" does not match "if_not" and the
    // table's order cannot confuse the two.
    return IsScriptBlank(next) || (keyword.takesCondition && next == '"');
}

} // namespace

int ClassifyScriptLine(const char* text, int& leadingTabs, int& indent, int length) {
    if (!text) text = "";
    std::string_view line(text, length < 0 ? std::strlen(text) : size_t(length));
    size_t i = 0;
    while (i < line.size() && line[i] == '\t')
        i++;
    leadingTabs = int(i);
    indent = leadingTabs;
    // Blanks after the leading tabs are passed over but add nothing to the indent.
    while (i < line.size() && IsScriptBlank(line[i]))
        i++;
    std::string_view word = line.substr(i);
    // The shortest keyword has two characters.
    if (word.size() < 2 || word.starts_with("//")) return -1;
    for (const LINE_KEYWORD& keyword : kLineKeywords) {
        if (!Begins(word, keyword)) continue;
        if (keyword.indents) indent = leadingTabs + 1;
        return keyword.code;
    }
    return -1;
}
