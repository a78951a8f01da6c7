// Pastes arbitrary bytes into a block view holding a short script, clears the
// first argument and the trailing comment of every block, writes the code back,
// then undoes every step, which must give the first text again.
#include <cstddef>
#include <cstdint>

#include "FuzzBlockView.h"
#include "FuzzCheck.h"
#include "core/text/SString.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/PVisualInstruction.h"
#include "script/PInterpreter.h"

namespace {

constexpr const char* kStart = "if talking\n\tadd x 3 // three\nend\nquit";
// Fewer steps than the undo keeps, so that every one comes back.
constexpr int kMaxEdits = 200;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PGuiVisual& view = *GetFuzzBlockView().view;
    view.SetCode(kStart, /*clearUndo=*/true);
    const SString start = view.GetCode(/*selectedOnly=*/false);
    SString pasted;
    pasted.SetN(reinterpret_cast<const char*>(data), int(size));
    view.PasteText(pasted);
    int edits = 0;
    for (size_t i = 0; i < view.GetBlocks().size() && edits < kMaxEdits; i++) {
        VISUAL_HIT hit;
        hit.block = view.GetBlocks()[i].get();
        hit.param = 0;
        edits += view.ClearPart(hit);
        if (i >= view.GetBlocks().size()) break;
        hit = {};
        hit.block = view.GetBlocks()[i].get();
        hit.onTrailingComment = true;
        edits += view.ClearPart(hit);
    }
    view.GetCode(/*selectedOnly=*/false);
    while (view.GetUndoCount() > 0)
        view.Undo();
    const SString end = view.GetCode(/*selectedOnly=*/false);
    FuzzCheck(end.GetLength() == start.GetLength() && end.Equals(start.GetText()),
              "undoing every step gives the first text");
    return 0;
}
