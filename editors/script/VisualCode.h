#pragma once
#include <memory>
#include <vector>

#include "core/text/SString.h"
#include "editors/script/PVisualInstruction.h"
#include "script/Forward.h"

// The conversion between script text and blocks, and the blocks' check.

using VisualBlocks = std::vector<std::unique_ptr<PVisualInstruction>>;

// A block from a parsed line: "*" arguments unset, a returned value as the first
// argument, a line read only in part with every token it has; nothing dropped.
std::unique_ptr<PVisualInstruction> MakeVisualBlock(const PInterpreter& interpreter,
                                                    const PInstruction& instruction);
// Every line of the text as a block, comments and unparsed lines as comment blocks.
void ParseVisualBlocks(const PInterpreter& interpreter, const SString& text, VisualBlocks& blocks);
// The blocks (or the selected ones) as script text, a tab per open block, lines
// joined by CR LF.
SString WriteVisualBlocks(const PInterpreter& interpreter, const VisualBlocks& blocks,
                          bool selectedOnly);

// The first block that breaks a rule of its own or of the nesting, and whether a
// block is left open; nesting is checked only when every block passes alone.
struct VISUAL_CHECK {
    const PVisualInstruction* firstInvalid = nullptr;
    bool openBlock = false;
};
VISUAL_CHECK CheckVisualBlocks(const PInterpreter& interpreter, const VisualBlocks& blocks);

// Keyword classes of the blocks.
bool IsVisualKeyword(int keyword);
bool ClosesVisualBlock(int keyword); // else, else_if, else_if_not, end
bool OpensVisualBlock(int keyword);  // the branches, if, if_not, while, while_not
