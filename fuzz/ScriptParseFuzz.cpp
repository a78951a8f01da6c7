// The script parser over any text, in its three modes, the block linker over what
// the keep-comments mode kept, and the line classifier over the text at any length.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "script/ClassifyScriptLine.h"
#include "script/PInterpreter.h"

namespace {

// Every target lies inside the list or just past its end.
void CheckTargets(const PInstructionList& records) {
    const int count = int(records.size());
    for (const auto& record : records) {
        FuzzCheck(record->jumpTo >= -1 && record->jumpTo <= count, "jumpTo inside the list");
        FuzzCheck(record->elseTo >= -1 && record->elseTo <= count, "elseTo inside the list");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    static const PInterpreter interpreter;
    if (size > 1 << 20) return 0;
    SString text;
    text.SetN(reinterpret_cast<const char*>(data), int(size));

    PInstructionList strict;
    int errorLine = -2;
    bool linked = interpreter.Parse(strict, text, errorLine, /*keepComments=*/false);
    FuzzCheck(linked == (errorLine == -1), "an error line exactly on failure");
    if (linked) CheckTargets(strict);

    // Comment records change no outcome, only the indexes the targets count.
    PInstructionList game;
    FuzzCheck(interpreter.ParseForGame(game, text, errorLine) == linked,
              "the game's records parse as the strict ones do");
    FuzzCheck(errorLine >= -1, "an error line or none");
    if (linked) CheckTargets(game);

    PInstructionList kept;
    FuzzCheck(interpreter.Parse(kept, text, errorLine, /*keepComments=*/true),
              "keep-comments mode never fails");
    std::vector<BLOCK_ENTRY> blocks;
    std::vector<PENDING_JUMP> pending;
    int position = 0;
    int errorIndex = -1;
    if (interpreter.LinkBlocks(kept, position, blocks, pending, errorIndex)) CheckTargets(kept);
    FuzzCheck(errorIndex >= -1 && errorIndex < int(kept.size()) + 1, "an error index in range");

    int tabs = 0;
    int indent = 0;
    std::string zeroEnded(reinterpret_cast<const char*>(data), size);
    for (int length : {int(size), int(size / 2), -1}) {
        int keyword = ClassifyScriptLine(zeroEnded.c_str(), tabs, indent, length);
        FuzzCheck(keyword >= -1 && keyword <= 10, "a typed keyword or none");
        FuzzCheck(indent == tabs || indent == tabs + 1, "an indent of the tabs or one more");
    }
    return 0;
}
