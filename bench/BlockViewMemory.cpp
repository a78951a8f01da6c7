#include "BlockViewMemory.h"

#include <cstdio>
#include <string>
#include <utility>

#include "BenchBlockView.h"
#include "BenchScripts.h"
#include "PeakMemory.h"
#include "RatioReporter.h"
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

std::pair<double, double> MeasureTurn() {
    static const std::string script = LongScript();
    static const MEASURED_FILE file("blockmemory", script.data(), script.size());
    static int turn = 0;
    if (file.path.empty()) return {-1, -1};
    if (turn++ == 0)
        AddSizeNote("block view memory: the rise in resident memory while the view takes the "
                    "script, over the script's size",
                    file);
    const std::string arguments = std::string(BlockMemoryOption) + " '" + file.path + "'";
    const double peak = MeasureInChild(arguments.c_str());
    if (peak < 0) return {-1, -1};
    return {peak / double(file.bytes), 1.0};
}

const bool Registered = [] {
    RegisterMeasuredRow("block view memory, 1,000,000 lines, vs the script's size", 20, "x script",
                        MeasureTurn);
    return true;
}();

} // namespace

int MeasureBlockMemory(const char* path) {
    EnsureInterpreter();
    SString text;
    {
        SMem file;
        if (!file.LoadFile(path)) return 1;
        text.SetN(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetSize()));
    }
    BENCH_BLOCKVIEW shown(kWidth, kHeight);
    PGuiVisual* view = shown.view;
    if (!ResetMemoryPeak()) return 1;
    const long before = ReadStatusBytes("VmRSS:");
    view->SetCode(text.GetText(), /*clearUndo=*/true);
    if (view->GetBlocks().size() < size_t(kLines)) return 1;
    std::printf("peak %ld\n", ReadStatusBytes("VmHWM:") - before);
    return 0;
}
