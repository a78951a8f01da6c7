/*
 * Turns script text into instruction records and links their jumps, so that blocks can be run by
 * following indices. ParseText reads line by line through ParseOneLine; then, except in
 * keep-comments mode, LinkBlocks adds the branch ends and LinkBlock walks the list, calling itself
 * for each nested block. The shared position only moves forward, blocks holds the open blocks from
 * the outside in, and pending holds instructions that wait for their block's end. Targets are
 * absolute list indices, so inserting or removing records after linking would break them.
 */
#include "script/PInterpreter.h"

#include <algorithm>

#include "script/ScriptText.h"

namespace {

bool IsElseIf(int keyword) {
    return keyword == kKeywordElseIf || keyword == kKeywordElseIfNot;
}

bool IsOpener(int keyword) {
    return keyword == kKeywordIf || keyword == kKeywordIfNot || keyword == kKeywordWhile ||
           keyword == kKeywordWhileNot;
}

bool IsLoop(int keyword) {
    return keyword == kKeywordWhile || keyword == kKeywordWhileNot;
}

bool IsCondition(int keyword) {
    return keyword == kKeywordIf || keyword == kKeywordIfNot;
}

// The next line of the text from start, without its line break (CR, LF or CR LF);
// start moves past the break.
std::string_view ReadLine(std::string_view text, size_t& start) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        end++;
    std::string_view line = text.substr(start, end - start);
    // CR LF counts as one break, or line numbers would run ahead: for "a", CR LF, "b", start goes
    // from 0 to 3.
    if (end < text.size() && text[end] == '\r') {
        end++;
        if (end < text.size() && text[end] == '\n') end++;
    } else if (end < text.size()) {
        end++;
    }
    start = end;
    return line;
}

// Places a branch end before every else_if and else_if_not from position on that
// lacks one, in one pass, so that linking never shifts the list.
void InsertBranchEnds(PInstructionList& instructions, int position, const PInterpreter* owner) {
    const size_t from = size_t(std::max(position, 0));
    // A branch end already in place is recognised, so linking a list again adds no second one.
    auto needsOne = [&](size_t i, int before) {
        return i >= from && IsElseIf(instructions[i]->keyword) && before != kKeywordBranchEnd;
    };
    size_t missing = 0;
    for (size_t i = from; i < instructions.size(); i++)
        missing += needsOne(i, i == 0 ? -1 : instructions[i - 1]->keyword) ? 1 : 0;
    if (missing == 0) return;
    PInstructionList linked;
    linked.reserve(instructions.size() + missing);
    // The preceding keyword is carried along because instructions[i - 1] has already been moved
    // out when it is needed.
    int before = -1;
    for (size_t i = 0; i < instructions.size(); i++) {
        if (needsOne(i, before)) {
            auto branchEnd = std::make_unique<PInstruction>(owner);
            branchEnd->keyword = kKeywordBranchEnd;
            linked.push_back(std::move(branchEnd));
        }
        before = instructions[i]->keyword;
        linked.push_back(std::move(instructions[i]));
    }
    instructions = std::move(linked);
}

} // namespace

bool PInterpreter::Parse(PInstructionList& instructions, const SString& text, int& errorLine,
                         bool keepComments) const {
    return ParseText(instructions, text, errorLine,
                     keepComments ? ParseMode::KeepComments : ParseMode::Strict);
}

bool PInterpreter::ParseForGame(PInstructionList& instructions, const SString& text,
                                int& errorLine) const {
    return ParseText(instructions, text, errorLine, ParseMode::Game);
}

bool PInterpreter::ParseText(PInstructionList& instructions, const SString& text, int& errorLine,
                             ParseMode mode) const {
    errorLine = -1;
    // Records already in the list stay as they are; linking starts at the first new one.
    const size_t first = instructions.size();
    std::string_view all(text.GetText(), size_t(text.GetLength()));
    size_t start = 0;
    for (int line = 0; start < all.size(); line++) {
        std::string_view content = ReadLine(all, start);
        if (!ParseOneLine(instructions, content, line, mode)) {
            errorLine = line;
            return false;
        }
    }
    // Without linking, jumpTo and elseTo stay -1 and misplaced keywords go unreported.
    if (mode == ParseMode::KeepComments) return true;
    std::vector<BLOCK_ENTRY> blocks;
    std::vector<PENDING_JUMP> pending;
    int position = int(first);
    int errorIndex = -1;
    if (LinkBlocks(instructions, position, blocks, pending, errorIndex) && blocks.empty() &&
        pending.empty())
        return true;
    // The linker reached the end inside a block: no one line is at fault.
    const bool leftOpen = position >= int(instructions.size());
    // A misplaced keyword leaves position inside the list, which tells it from a missing end.
    // Strict mode blames the last instruction's line for a missing end.
    if (errorIndex >= 0 && !(mode == ParseMode::Game && leftOpen))
        errorLine = instructions[size_t(errorIndex)]->line;
    return false;
}

void PInterpreter::ParseKept(const SString& text,
                             const std::function<void(const PInstruction&)>& take) const {
    std::string_view all(text.GetText(), size_t(text.GetLength()));
    PInstructionList record;
    size_t start = 0;
    for (int line = 0; start < all.size(); line++) {
        // The result can be ignored, as this mode never returns false; a blank line gives no
        // record.
        ParseOneLine(record, ReadLine(all, start), line, ParseMode::KeepComments);
        if (record.empty()) continue;
        // The record is destroyed right after the call, so take must copy whatever it wants to
        // keep.
        take(*record.front());
        record.clear();
    }
}

// Reads one line into a record; false only for an invalid line in strict mode.
bool PInterpreter::ParseOneLine(PInstructionList& instructions, std::string_view content, int line,
                                ParseMode mode) const {
    const bool keepComments = mode == ParseMode::KeepComments;
    auto record = std::make_unique<PInstruction>(this);
    record->line = line;
    if (mode != ParseMode::Strict) {
        content = TrimBlanks(content);
        if (content.starts_with("//")) {
            record->isText = true;
            record->textLine = MakeText(TrimBlanks(content.substr(2)));
            instructions.push_back(std::move(record));
            return true;
        }
    }
    size_t comment = FindScriptComment(content);
    if (comment != std::string_view::npos) {
        if (keepComments)
            record->trailingComment = MakeText(TrimBlanks(content.substr(comment + 2)));
        content = content.substr(0, comment);
    }
    SString normalised = NormaliseBlanks(TrimBlanks(content));
    if (normalised.IsEmpty()) return true;
    if (!record->ParseLine(normalised)) {
        if (!keepComments) return false;
        // Nothing was recognised, so the whole line is kept as text in a fresh record.
        if (record->keyword < 0 && record->functionName.IsEmpty()) {
            record = std::make_unique<PInstruction>(this);
            record->line = line;
            record->isText = true;
            record->textLine = normalised;
        } else {
            // A line read only in part keeps its text, so that what was not read
            // is not lost to whoever writes the record back.
            record->textLine = normalised;
        }
    }
    instructions.push_back(std::move(record));
    return true;
}

bool PInterpreter::LinkBlocks(PInstructionList& instructions, int& position,
                              std::vector<BLOCK_ENTRY>& blocks, std::vector<PENDING_JUMP>& pending,
                              int& errorIndex) const {
    // Must precede linking, since a later insertion would shift targets already stored. A branch
    // end keeps the finished branch above from running into the else_if test, by jumping past the
    // block's end.
    InsertBranchEnds(instructions, position, this);
    return LinkBlock(instructions, position, -1, blocks, pending, errorIndex);
}

// Links one block, from the instruction after its opener up to its end.
bool PInterpreter::LinkBlock(PInstructionList& instructions, int& position, int opener,
                             std::vector<BLOCK_ENTRY>& blocks, std::vector<PENDING_JUMP>& pending,
                             int& errorIndex) const {
    const int count = int(instructions.size());
    // The block's own index in blocks, which pending jumps are matched against; -1 outside any
    // block.
    const int level = int(blocks.size()) - 1;
    const int enclosing = blocks.empty() ? -1 : blocks.back().keyword;
    int branchHead = -1;
    bool elseSeen = false;
    auto fail = [&] {
        errorIndex = position;
        return false;
    };
    auto innermostLoop = [&]() -> int {
        for (int i = int(blocks.size()) - 1; i >= 0; i--)
            if (IsLoop(blocks[size_t(i)].keyword)) return i;
        return -1;
    };
    for (; position < count; position++) {
        PInstruction& instruction = *instructions[size_t(position)];
        // The condition whose targets are being set: the latest else_if, or the opener before the
        // first one.
        const int head = branchHead >= 0 ? branchHead : opener;
        // A condition that holds continues at the instruction after it; with an empty body that
        // can be the end itself.
        if (head >= 0 && instructions[size_t(head)]->jumpTo == -1)
            instructions[size_t(head)]->jumpTo = position;
        const int keyword = instruction.keyword;
        if (keyword == kKeywordBreak || keyword == kKeywordContinue) {
            // A break waits at the loop's level, so the end of an if between the two does not
            // resolve it. A continue goes straight back to the loop's opener.
            int loop = innermostLoop();
            if (loop < 0) return fail();
            if (keyword == kKeywordBreak)
                pending.push_back({loop, position});
            else
                instruction.jumpTo = blocks[size_t(loop)].index;
        } else if (keyword == kKeywordElse || IsElseIf(keyword)) {
            // Both must sit directly in an if block, and neither may follow an else.
            if (elseSeen || !IsCondition(enclosing)) return fail();
            pending.push_back({level, position});
            if (keyword == kKeywordElse) {
                // A failed condition skips the else record, which only serves to jump the branch
                // above past the end. An else_if is instead entered at its own index, so that it
                // gets tested.
                instructions[size_t(head)]->elseTo = position + 1;
                elseSeen = true;
            } else {
                instructions[size_t(head)]->elseTo = position;
                branchHead = position;
            }
        } else if (keyword == kKeywordEnd) {
            if (enclosing == -1) return fail();
            // A loop's end goes back to its opener. With while at 0, its body at 1 and end at 2,
            // the while gets jumpTo 1 and elseTo 3, and the end gets elseTo 0.
            instruction.elseTo = IsLoop(enclosing) ? opener : position + 1;
            // Fills only the targets still unset. Take if 0, body 1, branch end 2, else_if 3, body
            // 4, else 5, body 6, end 7: the if has jumpTo 1 and elseTo 3, the else_if 4 and 6,
            // while the branch end and the else get 8 for both.
            std::erase_if(pending, [&](const PENDING_JUMP& jump) {
                if (jump.level != level) return false;
                PInstruction& target = *instructions[size_t(jump.index)];
                if (target.jumpTo == -1) target.jumpTo = position + 1;
                if (target.elseTo == -1) target.elseTo = position + 1;
                return true;
            });
            return true;
        } else if (IsOpener(keyword)) {
            // Checked before the push, so kMaxNesting blocks may be open at once and the recursion
            // stays bounded.
            if (int(blocks.size()) >= kMaxNesting) return fail();
            // The opener waits too: with no else, its elseTo becomes the index after the end. The
            // size before the push is the level the new block takes.
            pending.push_back({int(blocks.size()), position});
            blocks.push_back({position, keyword});
            // The nested call leaves position on the block's end, and the loop's increment then
            // steps past it.
            const int blockOpener = position++;
            if (!LinkBlock(instructions, position, blockOpener, blocks, pending, errorIndex))
                return false;
            blocks.pop_back();
        } else if (keyword == kKeywordReturn) {
            // One past the last record; count stays right because nothing is inserted during the
            // walk.
            instruction.jumpTo = count;
        } else if (keyword == kKeywordBranchEnd) {
            pending.push_back({level, position});
        }
    }
    // The list has run out, which is fine at the outermost level but means an unclosed block
    // elsewhere. position equals count here, so the error index is pulled back to the last record.
    if (enclosing == -1) return true;
    errorIndex = std::min(position, count - 1);
    return false;
}
