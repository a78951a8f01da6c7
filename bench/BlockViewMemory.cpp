/*
 * Registers the row that sets the block view's memory for a million-line script against the
 * script's size, and does the measuring. MeasureBlockMemory loads the script and makes the view
 * first, so that the measured step holds little but SetCode.
 */
#include "BlockViewMemory.h"

#include <string>

#include "BenchBlockView.h"
#include "BenchScripts.h"
#include "PeakMemory.h"
#include "core/io/SMem.h"
#include "core/text/SString.h"
#include "editors/script/PGuiVisual.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kWidth = 800, kHeight = 600;
constexpr int kCommentEvery = 4;

// A script of a million lines of about 16 bytes each, a quarter of the calls
// with a comment.
std::string LongScript() {
    return BlockScript(kLines, [](int n) {
        std::string line = "add x" + std::to_string(n % 97) + " " + std::to_string(n);
        if (n % kCommentEvery == 1) line += " // note";
        return line;
    });
}

const bool Registered = [] {
    RegisterFileMemoryRow({"block view memory, 1,000,000 lines, vs the script's size", 20,
                           "x script", "blockmemory", BlockMemoryOption,
                           "block view memory: the rise in resident memory while the view takes "
                           "the script, over the script's size"},
                          LongScript);
    return true;
}();

} // namespace

int MeasureBlockMemory(const char* path) {
    EnsureInterpreter();
    SString text;
    {
        // The scope ends the file's life before the measurement, leaving only the text.
        SMem file;
        if (!file.LoadFile(path)) return 1;
        text.SetN(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetSize()));
    }
    BENCH_BLOCKVIEW shown(kWidth, kHeight);
    PGuiVisual* view = shown.view;
    return PrintMemoryRise([&] {
        view->SetCode(text.GetText(), /*clearUndo=*/true);
        // True only when the view holds at least one block per line.
        return view->GetBlocks().size() >= size_t(kLines);
    });
}
