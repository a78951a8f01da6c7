// Shows arbitrary bytes as a script in the block view and takes the code back.
// A script the parser accepts must come back as the same instructions; any
// other text must come back whole: a second pass through the view changes
// nothing more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzBlockView.h"
#include "FuzzCheck.h"
#include "core/text/SString.h"
#include "editors/script/PGuiVisual.h"
#include "script/PInstruction.h"
#include "script/PInterpreter.h"

namespace {

// Longer scripts only repeat what short ones find, slowly.
constexpr size_t kMaxScript = 1 << 16;

SString ThroughTheView(PGuiVisual& view, const SString& code) {
    view.SetCode(code.GetText(), /*clearUndo=*/true);
    return view.GetCode(/*selectedOnly=*/false);
}

bool SameText(const SString& a, const SString& b) {
    return std::string_view(a.GetText(), size_t(a.GetLength())) ==
           std::string_view(b.GetText(), size_t(b.GetLength()));
}

bool SameArguments(const SStringArray& a, const SStringArray& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (int i = 0; i < a.GetCount(); i++)
        if (!SameText(a.GetAt(i), b.GetAt(i))) return false;
    return true;
}

// What the runtime reads of an instruction.
bool SameInstruction(const PInstruction& a, const PInstruction& b) {
    return a.keyword == b.keyword && a.functionIndex == b.functionIndex &&
           SameText(a.keywordText, b.keywordText) && SameText(a.returnValue, b.returnValue) &&
           SameText(a.functionName, b.functionName) && SameArguments(a.arguments, b.arguments) &&
           a.jumpTo == b.jumpTo && a.elseTo == b.elseTo;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxScript) return 0;
    FUZZ_BLOCKVIEW& setup = GetFuzzBlockView();
    // Pages hand the view zero-ended texts.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const SString code(bytes.c_str());
    const SString once = ThroughTheView(*setup.view, code);
    const SString twice = ThroughTheView(*setup.view, once);
    FuzzCheck(SameText(once, twice), "a second pass through the blocks changes nothing");

    PInstructionList before, after;
    int errorLine = -1;
    if (!setup.interpreter.Parse(before, code, errorLine, /*keepComments=*/false)) return 0;
    FuzzCheck(setup.interpreter.Parse(after, once, errorLine, /*keepComments=*/false),
              "a script that parsed still parses after the blocks");
    FuzzCheck(before.size() == after.size(), "as many instructions after the blocks");
    for (size_t i = 0; i < before.size() && i < after.size(); i++)
        FuzzCheck(SameInstruction(*before[i], *after[i]), "the same instructions after the blocks");
    return 0;
}
