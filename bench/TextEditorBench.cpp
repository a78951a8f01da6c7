#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RatioReporter.h"
#include "core/io/SMem.h"
#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"
#include "gui/text/SGuiText.h"
#include "platform/FileSystem.h"
#include "platform/Heap.h"

// The code editor on long scripts beside short ones: typing and painting must
// not grow with the length of the text, and opening a long script must stay
// within a small multiple of reading its file.
namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kLongText = 100000, kLongLine = 50000;
constexpr int kShortText = 100, kShortLine = 50;
// A typed line is cut back to its start after this many characters.
constexpr int kTypedPerLine = 200;
constexpr int kScriptBytes = 10 * 1024 * 1024;

// One line of a script-like text; the lines vary with their number.
std::string ScriptLine(int n) {
    switch (n % 8) {
    case 0:
        return "function OnClick_" + std::to_string(n) + "()";
    case 1:
        return "{";
    case 2:
        return "\tif (hero.x > " + std::to_string(n % 640) + ") // walk to the door";
    case 3:
        return "\t\tSay(\"Hello there, number " + std::to_string(n) + "\");";
    case 4:
        return "\t\tWalkTo(DOOR_LEFT, " + std::to_string(n % 9) + ");";
    case 5:
        return "\telse";
    case 6:
        return "\t\tcount = count + 1;";
    default:
        return "}";
    }
}

std::string ScriptText(int lines) {
    std::string text;
    for (int i = 0; i < lines; i++)
        text += ScriptLine(i) + "\r\n";
    return text;
}

// An editor in a cell of its own, the size of a window's content, drawn into an
// off-screen picture as its window would draw it.
struct EDITOR {
    SGuiCell cell{nullptr, nullptr, nullptr};
    SGuiText* text = nullptr;
    SGpu gpu;

    EDITOR() {
        auto made = std::make_unique<SGuiText>();
        text = made.get();
        cell.SetControl(std::move(made));
        text->Create(SGuiText::kStyleEditor);
        text->SetStyle(SGuiText::kDefaultOptions | SGuiText::kOptionLineNumbers |
                       SGuiText::kOptionComments | SGuiText::kOptionStrings |
                       SGuiText::kOptionConstants);
        text->AddWord("if", SGuiBase::kNoColor);
        text->AddWord("else", SGuiBase::kNoColor);
        text->AddWord("function", SGuiBase::kNoColor);
        text->vScroll = text->hScroll = true;
        cell.laidOutSize = {kWidth, kHeight};
        gpu.InitOffscreen(kWidth, kHeight);
    }
    void Load(const std::string& script) {
        text->SetText(script.c_str());
        text->OnMessage(kCtrlLaidOut, 0, 0, nullptr);
    }
    void Paint() {
        if (!gpu.BeginDraw()) return;
        const REC2 view = text->GetViewRect();
        text->Draw(&gpu, view);
        text->DrawCaret(&gpu);
        text->DrawScrollBars(&gpu, {0, 0, kWidth, kHeight}, view);
        gpu.EndDraw();
    }
};

void TypeAt(benchmark::State& state, int lines, int line) {
    EDITOR editor;
    editor.Load(ScriptText(lines));
    editor.text->Select(line, 0, -1, -1, -1);
    editor.text->scrollRequest = SGuiText::kScrollCentreCaret;
    editor.Paint();
    int typed = 0;
    for (auto _ : state) {
        editor.text->OnMessage(kCtrlChar, 'x', 0, nullptr);
        editor.Paint();
        if (++typed < kTypedPerLine) continue;
        state.PauseTiming();
        editor.text->Select(line, 0, line, typed, -1);
        editor.text->DeleteSelection();
        typed = 0;
        state.ResumeTiming();
    }
    SetBatch(state, 1);
}

void TypeInLongText(benchmark::State& state) {
    TypeAt(state, kLongText, kLongLine);
}

void TypeInShortText(benchmark::State& state) {
    TypeAt(state, kShortText, kShortLine);
}

void PaintAt(benchmark::State& state, int lines, int line) {
    EDITOR editor;
    editor.Load(ScriptText(lines));
    editor.text->Select(line, 0, -1, -1, -1);
    editor.text->scrollRequest = SGuiText::kScrollCentreCaret;
    for (auto _ : state)
        editor.Paint();
    SetBatch(state, 1);
}

void PaintLongText(benchmark::State& state) {
    PaintAt(state, kLongText, kLongLine);
}

void PaintShortText(benchmark::State& state) {
    PaintAt(state, kShortText, kShortLine);
}

// A generated script of 10 MB in a file of its own, removed at exit.
struct SCRIPTFILE {
    std::filesystem::path folder;
    std::string path; // internal form

    SCRIPTFILE() {
        folder = std::filesystem::temp_directory_path() /
                 ("varnok-bench-script-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::string text;
        for (int i = 0; int(text.size()) < kScriptBytes; i++)
            text += ScriptLine(i) + "\r\n";
        SMem bytes;
        bytes.WriteData(text.data(), int(text.size()));
        path = platform::ToInternalPath((folder / "Script.txt").c_str());
        bytes.SaveFile(path.c_str());
    }
    ~SCRIPTFILE() { std::filesystem::remove_all(folder); }
};

const SCRIPTFILE& Script() {
    static SCRIPTFILE file;
    return file;
}

void OpenScript(benchmark::State& state) {
    const std::string& path = Script().path;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<EDITOR>();
        state.ResumeTiming();
        SMem file;
        file.LoadFile(path.c_str());
        editor->text->LoadFromStream(&file);
        editor->Paint();
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    SetBatch(state, 1);
}

// Into memory new from the system each time, as the editor's own blocks are in a
// running program: freeing more than the heap keeps hands them back, and a block
// kept from the last turn would measure a copy rather than a read.
void ReadScriptFile(benchmark::State& state) {
    const std::string path = (Script().folder / "Script.txt").string();
    for (auto _ : state) {
        const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (file < 0 || fstat(file, &status) != 0) {
            state.SkipWithError("the script file cannot be read");
            break;
        }
        const size_t size = size_t(status.st_size);
        void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block != MAP_FAILED) platform::AdviseHugePages(block, size);
        size_t done = 0;
        while (block != MAP_FAILED && done < size) {
            const ssize_t got = read(file, static_cast<char*>(block) + done, size - done);
            if (got <= 0) break;
            done += size_t(got);
        }
        close(file);
        if (block != MAP_FAILED) munmap(block, size);
        if (done != size) {
            state.SkipWithError("the script file was read short");
            break;
        }
    }
    SetBatch(state, 1);
}

} // namespace

BENCHMARK(TypeInLongText)
    ->Name("Editor: type and paint at line 50,000 of 100,000 vs 50 of 100/ours");
BENCHMARK(TypeInShortText)
    ->Name("Editor: type and paint at line 50,000 of 100,000 vs 50 of 100/std");
BENCHMARK(PaintLongText)->Name("Editor: paint at line 50,000 of 100,000 vs in 100 lines/ours");
BENCHMARK(PaintShortText)->Name("Editor: paint at line 50,000 of 100,000 vs in 100 lines/std");
BENCHMARK(OpenScript)->Name("Editor: open a 10 MB script and paint vs read its file/ours");
BENCHMARK(ReadScriptFile)->Name("Editor: open a 10 MB script and paint vs read its file/std");

namespace {

const bool TargetsSet = [] {
    SetTarget("Editor: type and paint at line 50,000 of 100,000 vs 50 of 100", 1.2);
    SetTarget("Editor: paint at line 50,000 of 100,000 vs in 100 lines", 1.2);
    // Opening takes 1.2 reads alone and 4 to 6 once earlier rows left the heap
    // handing its blocks back; a string a line or a second pass shows past 8.
    SetTarget("Editor: open a 10 MB script and paint vs read its file", 8);
    return true;
}();

} // namespace
