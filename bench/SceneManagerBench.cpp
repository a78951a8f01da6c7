#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchScratch.h"
#include "BenchShell.h"
#include "RatioReporter.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/scene/PSheetSceneManager.h"
#include "graphics/SImage.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "platform/FileSystem.h"

// The scene manager's lists of a scene with 500 stills: every row with its
// picture read, decoded, fitted into 32 pixels and made a surface, against
// reading and decoding the same 500 pictures alone.
namespace {

constexpr int kStills = 500;
constexpr int kStillWidth = 160;
constexpr int kStillHeight = 90;
constexpr const char* kScene = "S_BENCH";
constexpr const char* kProject =
    R"({"general": {"version": "15"}, "scenes": [{"uid": "S_BENCH", "sid": 1}]})";

void WriteStill(const std::filesystem::path& file, uint32_t seed) {
    SImage still;
    still.Create(kStillWidth, kStillHeight, SImage::kKindAlpha);
    std::mt19937 random(seed);
    for (int i = 0; i < still.byteSize; i++)
        still.pixels[size_t(i)] = i % 4 == 3 ? uint8_t(255) : uint8_t(random() >> 24);
    SMem png;
    still.SavePng(&png, nullptr, /*grey=*/false);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
}

struct MANAGER_BENCH {
    MANAGER_BENCH() {
        if (!app.window.Create(0, nullptr, 0, /*offscreenWindow=*/true)) return;
        const std::filesystem::path root = scratch.folder / "Bench";
        std::filesystem::create_directories(root);
        std::ofstream(root / "Bench.varnok") << kProject;
        const std::string path = platform::ToInternalPath((root / "Bench.varnok").c_str());
        if (!app.project.OpenProject(path.c_str(), false)) return;
        const std::filesystem::path stills = root / "ASSET" / "SCENE" / kScene / "STILL";
        std::filesystem::create_directories(stills);
        SJsonArray* array = app.project.FindAsset(kScene)->GetArray("stills");
        for (int id = 1; id <= kStills; id++) {
            const std::filesystem::path file = stills / (std::to_string(id) + ".png");
            WriteStill(file, uint32_t(id));
            files.push_back(platform::ToInternalPath(file.c_str()));
            SJsonObj* still = array->AddObj(-1);
            still->SetInt("id", id);
            still->SetInt("width", kStillWidth);
            still->SetInt("height", kStillHeight);
        }
        // The stills list draws in the window, whose drawing context makes the surfaces.
        cell.window = &app.window;
        for (auto& list : lists) {
            list.Create(0);
            list.cell = &cell;
        }
        for (size_t i = 0; i < lists.size(); i++)
            sheet.lists[i] = &lists[i];
        source.text = kScene;
        sheet.source = &source;
        sheet.StyleLists();
        ok = true;
    }

    SCRATCH scratch{"scenemanager"};
    BENCH_APP app;
    SGuiCell cell{nullptr, nullptr, nullptr};
    std::array<SGuiList, kEntryCategoryCount> lists;
    SGuiCombo source;
    PSheetSceneManager sheet;
    std::vector<std::string> files;
    bool ok = false;
};

MANAGER_BENCH& GetBench() {
    static auto* made = new MANAGER_BENCH;
    made->app.Use();
    return *made;
}

void OursLists(benchmark::State& state) {
    MANAGER_BENCH& bench = GetBench();
    if (!bench.ok) state.SkipWithError("the project did not open");
    for (auto _ : state)
        bench.sheet.FillSourceLists();
    if (bench.sheet.thumbnails.GetCount() != kStills)
        state.SkipWithError("not every still has a picture");
    bench.sheet.ReleaseThumbnails();
    SetBatch(state, kStills);
}

void DecodeAlone(benchmark::State& state) {
    MANAGER_BENCH& bench = GetBench();
    if (!bench.ok) state.SkipWithError("the project did not open");
    for (auto _ : state)
        for (const std::string& file : bench.files) {
            SMem bytes;
            SImage image;
            bytes.LoadFile(file.c_str());
            benchmark::DoNotOptimize(image.LoadFromMemory(bytes.GetBuffer(), bytes.GetSize()));
        }
    SetBatch(state, kStills);
}

const bool kManagerRows = [] {
    RegisterPair("scene manager lists of a scene with 500 stills", 1.3, OursLists, DecodeAlone,
                 Cores::kOne);
    return true;
}();

} // namespace
