#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchFrames.h"
#include "BenchScratch.h"
#include "BenchWorkers.h"
#include "RatioReporter.h"
#include "assets/PAssetHost.h"
#include "assets/PAssetPipeline.h"
#include "assets/RECT_PACK.h"
#include "assets/RectPacker.h"
#include "core/base/Numbers.h"
#include "core/formats/SJsonObj.h"
#include "core/geometry/RECT_XYWHR.h"
#include "core/io/SMem.h"
#include "core/text/SString.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "platform/Processors.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

// The object's atlas composed by every worker against one worker, and the
// rectangle packer's pages against a shelf packer's, in area and in time.
namespace {

constexpr int kPackSize = 2; // pages of 512
constexpr int kSets = 40;
constexpr int kFewestRects = 8;
constexpr int kMostRects = 128;
constexpr int kSmallestShelfPage = 64;
constexpr const char* kObject = "O_BENCH";

// A project of one object whose frames are pictures of about 150 x 180 with a
// figure in a transparent margin, its entries made by the pipeline.
struct ATLAS_PROJECT : PIPELINE_PAIR {
    ATLAS_PROJECT() : PIPELINE_PAIR("atlas-settings") {
        std::mt19937 random(35);
        WriteBenchObject(scratch.folder / "ASSET" / "OBJECT" / kObject, random);
        scratch.Write("Bench.varnok",
                      R"({"general":{"version":"15"},"objects":[{"uid":"O_BENCH","sid":1,)"
                      R"("object":{"packsize":2}}]})");
        project.LoadBuiltInLanguages();
        std::string file = platform::ToInternalPath((scratch.folder / "Bench.varnok").c_str());
        ok = project.OpenProject(file.c_str(), false) &&
             pipeline.UpdateObject(project.FindAsset(kObject), /*force=*/true, /*quiet=*/true);
    }

    SCRATCH scratch{"atlas"};
    bool ok = false;
};

ATLAS_PROJECT& GetAtlasProject() {
    static ATLAS_PROJECT atlas;
    return atlas;
}

void PackAtlas(benchmark::State& state, bool single) {
    ATLAS_PROJECT& atlas = GetAtlasProject();
    if (!atlas.ok) {
        state.SkipWithError("the object could not be made");
        return;
    }
    PAssetPipeline& pipeline = single ? atlas.singlePipeline : atlas.pipeline;
    SJsonObj* object = atlas.project.FindAsset(kObject);
    for (auto _ : state)
        if (!pipeline.PackTextures(object, 100, /*quiet=*/true)) state.SkipWithError("no pages");
    SetWallClock(state);
    SetBatch(state, 1);
}

// Sets of frame-like rectangles, their margins included, each with its page limit.
struct RECT_SET {
    std::vector<RECT_XYWHR> rects;
    int limit = 0;
};

const std::vector<RECT_SET>& GetRectSets() {
    static const std::vector<RECT_SET> sets = [] {
        std::mt19937 random(101);
        std::vector<RECT_SET> made(kSets);
        for (int i = 0; i < kSets; i++) {
            made[size_t(i)].limit = i % 2 == 0 ? 1024 : 2048;
            int count = kFewestRects + int(random() % (kMostRects - kFewestRects + 1));
            for (int k = 0; k < count; k++) {
                RECT_XYWHR rect;
                rect.w = 24 + int(random() % 280);
                rect.h = 24 + int(random() % 280);
                made[size_t(i)].rects.push_back(rect);
            }
        }
        return made;
    }();
    return sets;
}

// The pages' area, in power-of-two squares, of the rectangle packer.
double PackerArea(const RECT_SET& set) {
    std::vector<RECT_XYWHR> rects = set.rects;
    std::vector<RECT_XYWHR*> pointers;
    for (RECT_XYWHR& rect : rects)
        pointers.push_back(&rect);
    std::vector<std::unique_ptr<RECT_PACK>> bins;
    PackRects(pointers, set.limit, bins, 0);
    double area = 0;
    for (const std::unique_ptr<RECT_PACK>& bin : bins) {
        double side = GetPowerOfTwoSize(bin->w, bin->h, set.limit);
        area += side * side;
    }
    return area;
}

// Shelves of rectangles by falling height, left to right, a new shelf when a
// row is full; answers how many side x side bins they take.
int CountShelfBins(std::vector<RECT_XYWHR> rects, int side) {
    std::sort(rects.begin(), rects.end(),
              [](const RECT_XYWHR& a, const RECT_XYWHR& b) { return a.h > b.h; });
    int bins = 1;
    int x = 0, y = 0, shelf = 0;
    for (const RECT_XYWHR& rect : rects) {
        if (x + rect.w > side) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        if (y + rect.h > side) {
            bins++;
            x = y = shelf = 0;
        }
        x += rect.w;
        shelf = std::max(shelf, rect.h);
    }
    return bins;
}

// The smallest power-of-two square that holds all, else bins of the limit.
double ShelfArea(const RECT_SET& set) {
    for (int side = kSmallestShelfPage; side < set.limit; side *= 2)
        if (CountShelfBins(set.rects, side) == 1) return double(side) * side;
    return double(CountShelfBins(set.rects, set.limit)) * set.limit * set.limit;
}

void PackSets(benchmark::State& state, bool shelf) {
    const std::vector<RECT_SET>& sets = GetRectSets();
    for (auto _ : state)
        for (const RECT_SET& set : sets)
            benchmark::DoNotOptimize(shelf ? ShelfArea(set) : PackerArea(set));
    SetBatch(state, kSets);
}

const bool Registered = [] {
    int workers = GetWorkerCount(platform::GetProcessCoreCount());
    // Decoding and composing pages is bound by the processor alone.
    RegisterPair(
        "atlas pages, 1 \xE2\x86\x92 all workers", 1.0 / (kCoreShare * workers),
        [](benchmark::State& state) { PackAtlas(state, /*single=*/false); },
        [](benchmark::State& state) { PackAtlas(state, /*single=*/true); });
    RegisterMeasuredRow("packer page area vs shelf", 1.0, "px\xC2\xB2", [] {
        double ours = 0, shelf = 0;
        for (const RECT_SET& set : GetRectSets()) {
            ours += PackerArea(set);
            shelf += ShelfArea(set);
        }
        return std::make_pair(ours, shelf);
    });
    RegisterPair(
        "packer time vs shelf", 150, [](benchmark::State& state) { PackSets(state, false); },
        [](benchmark::State& state) { PackSets(state, true); });
    return true;
}();

} // namespace
