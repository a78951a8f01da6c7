/*
 * Turns one normalised script line into the fields of a PInstruction and decides whether the line
 * is valid. ParseLine splits the line into tokens and looks each one up as a keyword first, then
 * as a function, and treats the rest as arguments. TakeFunction has to run before TakeArgument, as
 * it sets the function index and the box-reference permission that arguments are checked against.
 * Fields are stored while the checks go on, so a rejected line can leave a partly filled record.
 */
#include "script/PInstruction.h"

#include <algorithm>

#include "core/base/Characters.h"
#include "script/PFunctionInfo.h"
#include "script/PInterpreter.h"
#include "script/ScriptText.h"

namespace {

// The empty check is needed because all_of is true for an empty range.
bool IsIdentifierText(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsIdentChar);
}

// A double-quoted string whose inner quotes are all doubled.
bool IsQuotedString(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    std::string_view inner = text.substr(1, text.size() - 2);
    for (size_t i = 0; i < inner.size(); i++) {
        if (inner[i] != '"') continue;
        // An inner quote needs a twin before the closing one: "a""b" passes, while """ has a
        // single inner quote and fails.
        if (i + 1 >= inner.size() || inner[i + 1] != '"') return false;
        i++;
    }
    return true;
}

// An optional leading '-', digits with at most one '.', ending in a digit.
bool IsNumber(std::string_view text) {
    // So -5, 1.5 and .5 pass, while a lone -, 5. and 1.2.3 fail.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || text.back() == '.') return false;
    int dots = 0;
    for (char c : text) {
        if (c == '.')
            dots++;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots <= 1;
}

bool IsDottedReference(std::string_view text) {
    // Splits at the first dot; a missing half is empty, which IsIdentifierText rejects.
    size_t dot = text.find('.');
    return dot != std::string_view::npos && IsIdentifierText(text.substr(0, dot)) &&
           IsIdentifierText(text.substr(dot + 1));
}

bool IsPrefixedIdentifier(std::string_view text, std::string_view prefixes) {
    return text.size() > 1 && prefixes.find(text.front()) != std::string_view::npos &&
           IsIdentifierText(text.substr(1));
}

bool IsAloneKeyword(int code) {
    return code == kKeywordElse || code == kKeywordBreak || code == kKeywordContinue ||
           code == kKeywordEnd;
}

} // namespace

bool IsScriptArgument(std::string_view token, bool allowsBoxRefs) {
    return token == "*" || IsIdentifierText(token) || IsQuotedString(token) || IsNumber(token) ||
           IsDottedReference(token) || IsPrefixedIdentifier(token, "$&@") ||
           (allowsBoxRefs && IsPrefixedIdentifier(token, "#"));
}

bool PInstruction::ParseLine(const SString& text) {
    std::vector<std::string_view> tokens;
    if (!SplitScriptTokens({text.GetText(), size_t(text.GetLength())}, tokens)) return false;
    size_t consumed = 0;
    for (size_t i = 0; i < tokens.size(); i++) {
        std::string_view token = tokens[i];
        int code = interpreter->FindKeyword(token);
        if (code >= 0) {
            if (i != 0) return false;
            if (!TakeKeyword(code, tokens, consumed)) return false;
            if (consumed == 0) return true; // a complete line of its own
            continue;
        }
        int index = interpreter->FindFunction(token);
        if (index >= 0) {
            // The function stands first or right after a keyword. A second function name on the
            // line is refused, even in an argument's place.
            bool placed = i == 0 || (i == 1 && keyword >= 0);
            if (!functionName.IsEmpty() || !placed) return false;
            if (!TakeFunction(index, token, tokens.size(), consumed)) return false;
            continue;
        }
        if (!TakeArgument(token)) return false;
    }
    // A condition keyword needs its function.
    return keyword < 0 || keyword == kKeywordReturn || !functionName.IsEmpty();
}

// Stores the keyword. consumed stays 0 when the line is complete with it; the
// line is then valid only when the keyword's form holds.
bool PInstruction::TakeKeyword(int code, const std::vector<std::string_view>& tokens,
                               size_t& consumed) {
    keywordText = MakeText(tokens[0]);
    // Stored before the form is checked: keep-comments parsing tells a partly read line from plain
    // text by this field.
    keyword = code;
    returnValue = "";
    if (IsAloneKeyword(code)) return tokens.size() == 1;
    if (code == kKeywordReturn) {
        if (tokens.size() == 1) return true;
        // "return x" is complete here, with x as its value, when x names no function. When it
        // does, the line goes on like a condition, with the function and its arguments.
        if (interpreter->FindFunction(tokens[1]) < 0) {
            // A keyword is never a value: it stands first or nowhere.
            if (tokens.size() != 2 || interpreter->FindKeyword(tokens[1]) >= 0) return false;
            returnValue = MakeText(tokens[1]);
            return true;
        }
    } else if (tokens.size() == 1) {
        return false;
    }
    consumed = 1;
    return true;
}

bool PInstruction::TakeFunction(int index, std::string_view token, size_t tokenCount,
                                size_t& consumed) {
    const PFunctionInfo& function = interpreter->GetFunction(index);
    functionName = MakeText(token);
    functionIndex = index;
    allowsBoxRefs = interpreter->IsScenarioStateTest(functionName.GetText());
    consumed++;
    // For "if Foo a b" consumed is 2 of 4 tokens, which leaves 2 arguments. That number must lie
    // between requiredCount and the parameter count; a repeatable function has no upper bound.
    int remaining = int(tokenCount - consumed);
    if (remaining < function.requiredCount) return false;
    return remaining <= function.GetParamCount() || function.IsRepeatable();
}

bool PInstruction::TakeArgument(std::string_view token) {
    // Without a function the token has nothing to belong to, as x in "if x" when x names no
    // function.
    if (functionIndex < 0 || interpreter->GetFunction(functionIndex).GetParamCount() == 0)
        return false;
    if (!IsScriptArgument(token, allowsBoxRefs)) return false;
    arguments.Add(MakeText(token));
    return true;
}
