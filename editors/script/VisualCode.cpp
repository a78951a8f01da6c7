/*
 * Converts between script text and the blocks of the block view, and checks the blocks.
 * ParseVisualBlocks has the interpreter parse the text and makes a block of each instruction it
 * hands over; WriteVisualBlocks goes the other way, working out the indentation from the keywords.
 * CheckVisualBlocks tests each block by itself with PassesAlone, then runs the keywords through
 * Nest, which keeps a stack of open ones. Blocks point at the interpreter's function records
 * without owning them, so those must outlive the blocks.
 */
#include "editors/script/VisualCode.h"

#include <string>
#include <string_view>
#include <vector>

#include "script/PFunctionInfo.h"
#include "script/PInstruction.h"
#include "script/PInterpreter.h"
#include "script/ScriptText.h"

namespace {

bool IsBranch(int keyword) {
    return keyword == kKeywordElse || keyword == kKeywordElseIf || keyword == kKeywordElseIfNot;
}

bool IsLoop(int keyword) {
    return keyword == kKeywordWhile || keyword == kKeywordWhileNot;
}

bool IsOpener(int keyword) {
    return keyword == kKeywordIf || keyword == kKeywordIfNot || IsLoop(keyword);
}

bool TakesBranch(int keyword) {
    return keyword == kKeywordIf || keyword == kKeywordIfNot || keyword == kKeywordElseIf ||
           keyword == kKeywordElseIfNot;
}

std::string_view ViewOf(const SString& text) {
    return {text.GetText(), size_t(text.GetLength())};
}

// Whether the block's arguments have the forms and the count its function takes;
// a returned value may have any form.
bool HasValidArguments(const PInterpreter& interpreter, const PVisualInstruction& block) {
    const PFunctionInfo* function = block.function;
    if (!function) return true;
    // Unset arguments count towards the total, but the form test below skips them. Only a
    // repeatable function may take more arguments than it has parameters.
    const int count = int(block.params.size());
    if (count < function->requiredCount) return false;
    if (count > function->GetParamCount() && !function->IsRepeatable()) return false;
    const bool boxRefs = interpreter.IsScenarioStateTest(function->name.GetText());
    for (const PVisualParam& param : block.params)
        if (!param.unset && !IsScriptArgument(param.text, boxRefs)) return false;
    return true;
}

// A block's own rules: no keyword or function as an argument, the arguments its
// function takes, and what its keyword allows.
bool PassesAlone(const PInterpreter& interpreter, const PVisualInstruction& block) {
    // This applies whatever the block's keyword is, and also when it has no function.
    for (const PVisualParam& param : block.params) {
        const std::string_view text = param.text;
        if (interpreter.FindKeyword(text) >= 0 || interpreter.FindFunction(text) >= 0) return false;
    }
    if (!HasValidArguments(interpreter, block)) return false;
    switch (block.keyword) {
    case kKeywordBreak:
    case kKeywordContinue:
    case kKeywordElse:
    case kKeywordEnd:
        return !block.function && block.params.empty();
    case kKeywordReturn:
        // Without a function, a return takes at most one argument, the value itself. With one,
        // HasValidArguments has already judged the count.
        return block.function || block.params.size() <= 1;
    case kKeywordIf:
    case kKeywordIfNot:
    case kKeywordElseIf:
    case kKeywordElseIfNot:
    case kKeywordWhile:
    case kKeywordWhileNot:
        return block.function != nullptr;
    default:
        return true;
    }
}

// Applies a block to the stack of open keywords; false when it breaks the nesting.
bool Nest(std::vector<int>& stack, int keyword) {
    switch (keyword) {
    case kKeywordBreak:
    case kKeywordContinue:
        // The whole stack is searched, not just its top, so a break inside an if inside a while is
        // accepted.
        for (int open : stack)
            if (IsLoop(open)) return true;
        return false;
    case kKeywordElse:
    case kKeywordElseIf:
    case kKeywordElseIfNot:
        // A plain else does not take a further branch, so a second else fails here, as does an
        // else directly under a while.
        if (stack.empty() || !TakesBranch(stack.back())) return false;
        stack.push_back(keyword);
        return true;
    case kKeywordEnd:
        // Branches were pushed on top of their if rather than replacing it. For if, else if, else,
        // the end pops both branches here and then the if below, leaving the stack as it was
        // before the if.
        while (!stack.empty() && IsBranch(stack.back()))
            stack.pop_back();
        if (stack.empty() || !IsOpener(stack.back())) return false;
        stack.pop_back();
        return true;
    default:
        if (IsOpener(keyword)) stack.push_back(keyword);
        return true;
    }
}

} // namespace

bool IsVisualKeyword(int keyword) {
    // Block keyword -1 means none. Callers rely on this test before using the code as an index
    // into the keyword list.
    return keyword >= 0 && keyword != kKeywordBranchEnd;
}

bool ClosesVisualBlock(int keyword) {
    return IsBranch(keyword) || keyword == kKeywordEnd;
}

bool OpensVisualBlock(int keyword) {
    return IsBranch(keyword) || IsOpener(keyword);
}

namespace {

void AddArgument(PVisualInstruction& block, std::string_view token) {
    // The placeholder becomes an unset argument, which WriteVisualBlocks turns back into "*".
    if (token == "*")
        block.params.push_back({});
    else
        block.params.push_back({std::string(token), false});
}

// Every token of a line the parser read only in part, after its keyword and
// function, as arguments: the block then writes the line as it was.
void AddUnreadArguments(const PInstruction& instruction, PVisualInstruction& block) {
    std::vector<std::string_view> tokens;
    SplitScriptTokens(ViewOf(instruction.textLine), tokens);
    // Skips only what the block already holds. If a keyword is followed by a name FindFunction
    // does not know, read is 1 and the name is kept as the first argument instead of being lost.
    const size_t read = (instruction.keyword >= 0 ? 1 : 0) + (block.function ? 1 : 0);
    for (size_t i = read; i < tokens.size(); i++)
        AddArgument(block, tokens[i]);
}

} // namespace

std::unique_ptr<PVisualInstruction> MakeVisualBlock(const PInterpreter& interpreter,
                                                    const PInstruction& instruction) {
    auto block = std::make_unique<PVisualInstruction>();
    block->keyword = instruction.keyword;
    const int function = instruction.functionName.IsEmpty()
                             ? -1
                             : interpreter.FindFunction(instruction.functionName.GetText());
    block->function = function >= 0 ? &interpreter.GetFunction(function) : nullptr;
    block->comment = instruction.isText;
    block->trailingComment = instruction.trailingComment;
    if (instruction.isText) {
        block->commentText = instruction.textLine;
    } else if (!instruction.textLine.IsEmpty()) {
        AddUnreadArguments(instruction, *block);
    } else {
        block->params.reserve(size_t(instruction.arguments.GetCount()) +
                              (instruction.returnValue.IsEmpty() ? 0 : 1));
        // The returned value goes first, ahead of the arguments. It is stored as set text even if
        // it is "*", unlike an argument going through AddArgument.
        if (!instruction.returnValue.IsEmpty())
            block->params.push_back({std::string(ViewOf(instruction.returnValue)), false});
        for (int i = 0; i < instruction.arguments.GetCount(); i++)
            AddArgument(*block, ViewOf(instruction.arguments.GetAt(i)));
    }
    // Not pruned: a "*" the author wrote stays, so the text keeps its meaning.
    return block;
}

void ParseVisualBlocks(const PInterpreter& interpreter, const SString& text, VisualBlocks& blocks) {
    // A block a line at most: the list is made once, at its size.
    const std::string_view all = ViewOf(text);
    size_t lines = 1;
    // Counts "\r\n" once, at its '\n', and a lone '\r' as a line end of its own. "a\r\nb\rc" gives
    // 3 lines.
    for (size_t i = 0; i < all.size(); i++)
        lines += all[i] == '\n' || (all[i] == '\r' && (i + 1 == all.size() || all[i + 1] != '\n'));
    blocks.reserve(blocks.size() + lines);
    interpreter.ParseKept(text, [&](const PInstruction& instruction) {
        blocks.push_back(MakeVisualBlock(interpreter, instruction));
    });
}

SString WriteVisualBlocks(const PInterpreter& interpreter, const VisualBlocks& blocks,
                          bool selectedOnly) {
    std::string out;
    const auto append = [&out](const SString& text) { out += ViewOf(text); };
    int depth = 0;
    bool first = true;
    for (const auto& block : blocks) {
        // Skipped blocks do not change the depth either, so a selection taken from deep inside a
        // script starts at the left margin.
        if (selectedOnly && !block->selected) continue;
        if (!first) out += "\r\n";
        first = false;
        // Closing comes before the indent and opening after the line, so an else does both: after
        // an if at depth 0 it drops from 1 to 0, is written there, and raises the depth to 1
        // again. The depth test covers an end selected without its opener.
        if (ClosesVisualBlock(block->keyword) && depth > 0) depth--;
        out.append(size_t(depth), '\t');
        const bool hasArguments = !block->params.empty();
        if (IsVisualKeyword(block->keyword)) {
            append(interpreter.GetKeywords().GetAt(block->keyword));
            if (block->function || hasArguments) out += ' ';
        }
        if (block->function) {
            append(block->function->name);
            if (hasArguments) out += ' ';
        }
        for (size_t i = 0; i < block->params.size(); i++) {
            // Separators are written only between parts that exist, so a line has no trailing
            // space.
            if (i > 0) out += ' ';
            if (block->params[i].unset)
                out += '*';
            else
                out += block->params[i].text;
        }
        if (!block->trailingComment.IsEmpty()) {
            out += " // ";
            append(block->trailingComment);
        }
        if (block->comment) {
            out += "// ";
            append(block->commentText);
        }
        if (OpensVisualBlock(block->keyword)) depth++;
    }
    return SString(std::move(out));
}

VISUAL_CHECK CheckVisualBlocks(const PInterpreter& interpreter, const VisualBlocks& blocks) {
    VISUAL_CHECK check;
    // Comments are exempt from both passes. Since this pass runs over all blocks first, a bad
    // argument in a later block is reported ahead of a misplaced else in an earlier one.
    for (const auto& block : blocks) {
        if (block->comment || PassesAlone(interpreter, *block)) continue;
        check.firstInvalid = block.get();
        return check;
    }
    // Nesting depends on the blocks before, so this pass must go in order with one stack. The
    // first block that does not fit ends it, as the stack means nothing after that.
    std::vector<int> stack;
    for (const auto& block : blocks) {
        if (block->comment || Nest(stack, block->keyword)) continue;
        check.firstInvalid = block.get();
        return check;
    }
    // Reached only when no block failed: an if without its end is reported as an open block, with
    // no single block to blame.
    check.openBlock = !stack.empty();
    return check;
}
