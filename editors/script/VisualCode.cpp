#include "editors/script/VisualCode.h"

#include <string_view>

#include "script/PFunctionInfo.h"
#include "script/PInstruction.h"
#include "script/PInterpreter.h"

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

// A block's own rules: no keyword or function as an argument, the required
// arguments, and what its keyword allows.
bool PassesAlone(const PInterpreter& interpreter, const PVisualInstruction& block) {
    for (const PVisualParam& param : block.params) {
        const std::string_view text(param.text.GetText(), size_t(param.text.GetLength()));
        if (interpreter.FindKeyword(text) >= 0 || interpreter.FindFunction(text) >= 0) return false;
    }
    if (block.function && int(block.params.size()) < block.function->requiredCount) return false;
    switch (block.keyword) {
    case kKeywordBreak:
    case kKeywordContinue:
    case kKeywordElse:
        return !block.function && block.params.empty();
    case kKeywordReturn:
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
        for (int open : stack)
            if (IsLoop(open)) return true;
        return false;
    case kKeywordElse:
    case kKeywordElseIf:
    case kKeywordElseIfNot:
        if (stack.empty() || !TakesBranch(stack.back())) return false;
        stack.push_back(keyword);
        return true;
    case kKeywordEnd:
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
    return keyword >= 0 && keyword != kKeywordBranchEnd;
}

bool ClosesVisualBlock(int keyword) {
    return IsBranch(keyword) || keyword == kKeywordEnd;
}

bool OpensVisualBlock(int keyword) {
    return IsBranch(keyword) || IsOpener(keyword);
}

std::unique_ptr<PVisualInstruction> MakeVisualBlock(const PInterpreter& interpreter,
                                                    const PInstruction& instruction) {
    auto block = std::make_unique<PVisualInstruction>();
    block->keyword = instruction.keyword;
    const int function = instruction.functionName.IsEmpty()
                             ? -1
                             : interpreter.FindFunction(instruction.functionName.GetText());
    block->function = function >= 0 ? &interpreter.GetFunction(function) : nullptr;
    block->comment = instruction.isText;
    block->commentText = instruction.textLine;
    block->trailingComment = instruction.trailingComment;
    if (!instruction.returnValue.IsEmpty())
        block->params.push_back({instruction.returnValue, false});
    for (int i = 0; i < instruction.arguments.GetCount(); i++) {
        const SString& argument = instruction.arguments.GetAt(i);
        if (std::string_view(argument.GetText()) == "*")
            block->params.push_back({});
        else
            block->params.push_back({argument, false});
    }
    block->Prune();
    return block;
}

void ParseVisualBlocks(const PInterpreter& interpreter, const SString& text, VisualBlocks& blocks) {
    PInstructionList instructions;
    int errorLine = -1;
    interpreter.Parse(instructions, text, errorLine, /*keepComments=*/true);
    for (const auto& instruction : instructions)
        blocks.push_back(MakeVisualBlock(interpreter, *instruction));
}

SString WriteVisualBlocks(const PInterpreter& interpreter, const VisualBlocks& blocks,
                          bool selectedOnly) {
    SString out;
    int depth = 0;
    bool first = true;
    for (const auto& block : blocks) {
        if (selectedOnly && !block->selected) continue;
        if (!first) out += "\r\n";
        first = false;
        if (ClosesVisualBlock(block->keyword) && depth > 0) depth--;
        for (int i = 0; i < depth; i++)
            out += "\t";
        const bool hasArguments = !block->params.empty();
        if (IsVisualKeyword(block->keyword)) {
            out += interpreter.GetKeywords().GetAt(block->keyword);
            if (block->function || hasArguments) out += " ";
        }
        if (block->function) {
            out += block->function->name;
            if (hasArguments) out += " ";
        }
        for (size_t i = 0; i < block->params.size(); i++) {
            if (i > 0) out += " ";
            out += block->params[i].unset ? SString("*") : block->params[i].text;
        }
        if (!block->trailingComment.IsEmpty()) {
            out += " // ";
            out += block->trailingComment;
        }
        if (block->comment) {
            out += "// ";
            out += block->commentText;
        }
        if (OpensVisualBlock(block->keyword)) depth++;
    }
    return out;
}

VISUAL_CHECK CheckVisualBlocks(const PInterpreter& interpreter, const VisualBlocks& blocks) {
    VISUAL_CHECK check;
    for (const auto& block : blocks) {
        if (block->comment || PassesAlone(interpreter, *block)) continue;
        check.firstInvalid = block.get();
        return check;
    }
    std::vector<int> stack;
    for (const auto& block : blocks) {
        if (block->comment || Nest(stack, block->keyword)) continue;
        check.firstInvalid = block.get();
        return check;
    }
    check.openBlock = !stack.empty();
    return check;
}
