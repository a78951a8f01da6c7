#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "script/Forward.h"

// Keyword codes: positions in the interpreter's keyword list.
constexpr int kKeywordBreak = 0;
constexpr int kKeywordContinue = 1;
constexpr int kKeywordElse = 2;
constexpr int kKeywordElseIf = 3;
constexpr int kKeywordElseIfNot = 4;
constexpr int kKeywordEnd = 5;
constexpr int kKeywordIf = 6;
constexpr int kKeywordIfNot = 7;
constexpr int kKeywordReturn = 8;
constexpr int kKeywordWhile = 9;
constexpr int kKeywordWhileNot = 10;
constexpr int kKeywordBranchEnd = 11; // inserted by the linker, never typed

// One parsed script line with its jump targets. The fields from keyword to the
// arguments, and the targets, are what the game runtime reads.
class PInstruction {
public:
    explicit PInstruction(const PInterpreter* interpreter) : interpreter(interpreter) {}
    virtual ~PInstruction() = default;

    // Fills the keyword, function and arguments from one normalised line; false
    // when the line is not a valid instruction (what was read so far stays).
    bool ParseLine(const SString& text);

    const PInterpreter* interpreter;
    int line = -1;
    int keyword = -1;
    SString keywordText;
    SString returnValue;
    SString functionName;
    int functionIndex = -1;
    SStringArray arguments;
    bool isText = false;
    // The comment, the text of a line not read, or (keep-comments mode) of a
    // line read only in part.
    SString textLine;
    SString trailingComment;
    bool allowsBoxRefs = false;
    int jumpTo = -1;
    int elseTo = -1;

private:
    bool TakeKeyword(int code, const std::vector<std::string_view>& tokens, size_t& consumed);
    bool TakeFunction(int index, std::string_view token, size_t tokenCount, size_t& consumed);
    bool TakeArgument(std::string_view token);
};

// Whether the token has one of the argument forms ('#' box references only
// where allowed).
bool IsScriptArgument(std::string_view token, bool allowsBoxRefs);

// The records of one script, owned.
using PInstructionList = std::vector<std::unique_ptr<PInstruction>>;
