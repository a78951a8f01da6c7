/*
 * Generates a large and a small object in a scratch project and times DragSubFrame on each through
 * the same object page. The window, project and both objects are set up once, on the first call of
 * GetBench; each run then opens its object, drags in the timed loop and closes the page again.
 * Setup that fails leaves ok false, which Drag turns into a skipped benchmark.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchScratch.h"
#include "BenchShell.h"
#include "RatioReporter.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/object/PPageObject.h"
#include "gui/list/SGuiList.h"
#include "platform/FileSystem.h"

// One captured move of a sub-object rectangle drag on the object page: the
// record written, the sheet refilled and every animation's marker recomputed,
// on an object of 8 animations x 8 directions x 60 frames x 4 sub-objects
// against the same move on one animation, direction, frame and sub-object.
namespace {

constexpr const char* kProject = R"({"general": {"version": "15"}, "objects": [
    {"uid": "O_LARGE", "sid": 1}, {"uid": "O_SMALL", "sid": 2}]})";
constexpr const char* kDirections[] = {"LEFT", "RIGHT", "FRONT", "BACK", "FL", "FR", "BL", "BR"};
// Index of "RIGHT" in kDirections; Open selects this direction, so each generated animation needs
// an entry for it.
constexpr int kRightDirection = 1;

// Animations RUN0... with the directions, frames and sub-objects given; only
// sub-object 0 has rectangles, so every marker walks every record.
void MakeObject(SJsonObj* asset, int anims, int directions, int frames, int subs) {
    asset->GetObj("object")->SetInt("width", 120);
    asset->GetObj("object")->SetInt("height", 100);
    for (int k = 0; k < subs; k++)
        asset->GetArray("subs")->AddObj(-1)->SetString("name", "SUB");
    for (int a = 0; a < anims; a++) {
        SJsonObj* anim = asset->GetArray("anims")->AddObj(-1);
        anim->SetString("name", ("RUN" + std::to_string(a)).c_str());
        for (int d = 0; d < directions; d++) {
            SJsonObj* entry = anim->GetArray("dirs")->AddObj(-1);
            // An object with a single direction gets RIGHT instead of the first name, LEFT, or
            // Open would find no frames for the direction it selects. With more, d indexes the
            // table, so directions can't exceed 8.
            entry->SetString("name", kDirections[directions == 1 ? kRightDirection : d]);
            entry->SetInt("count", frames);
            for (int k = 0; k < subs; k++) {
                // Each sub-object has its own list of frame records in each direction: the large
                // object gets 8 * 8 * 4 * 60 = 15,360 records, the small one a single record.
                SJsonArray* records = entry->GetArray("subs")->AddObj(-1)->GetArray("frames");
                for (int f = 0; f < frames; f++) {
                    SJsonObj* record = records->AddObj(-1);
                    record->SetInt("x", 10);
                    record->SetInt("y", 10);
                    record->SetInt("w", k == 0 ? 20 : 0);
                    record->SetInt("h", k == 0 ? 20 : 0);
                }
            }
        }
    }
}

struct DRAG_BENCH {
    DRAG_BENCH() {
        if (!app.window.Create(0, nullptr, 0, /*offscreenWindow=*/true)) return;
        std::filesystem::create_directories(scratch.folder / "Bench");
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // fully written before OpenProject reads it.
        std::ofstream(scratch.folder / "Bench" / "Bench.varnok") << kProject;
        const std::string path =
            platform::ToInternalPath((scratch.folder / "Bench" / "Bench.varnok").c_str());
        if (!app.project.OpenProject(path.c_str(), false)) return;
        large = app.project.FindAsset("O_LARGE");
        small = app.project.FindAsset("O_SMALL");
        if (!large || !small) return;
        MakeObject(large, 8, 8, 60, 4);
        MakeObject(small, 1, 1, 1, 1);
        page.instance = 0;
        page.Init();
        ok = true;
    }
    // The object opened with RUN0 facing right, its first frame and sub-object selected.
    bool Open(const char* name, SJsonObj* asset) {
        page.openName = name;
        if (!page.Load(asset)) return false;
        page.listDef->SelectItem(SGuiList::kNone, false, false, false);
        page.SelectAnimRow("RUN0");
        page.SetDirection(kRightDirection);
        page.LoadFrames("RUN0", kRightDirection);
        page.subList->SelectRow(0, /*notify=*/false);
        // The drag needs a selected record, so a page that loaded but ended up without one counts
        // as a failure too.
        return page.GetSelectedSubFrame() != nullptr;
    }

    SCRATCH scratch{"sub-object-drag"};
    BENCH_APP app;
    PPageObject page;
    SJsonObj* large = nullptr;
    SJsonObj* small = nullptr;
    bool ok = false;
};

DRAG_BENCH& GetBench() {
    // Allocated and never deleted, so no destructor of the window, project or page runs while
    // static objects are torn down at exit.
    static DRAG_BENCH* bench = new DRAG_BENCH;
    bench->app.Use();
    return *bench;
}

void Drag(benchmark::State& state, const char* name, bool largeObject) {
    DRAG_BENCH& bench = GetBench();
    // Open runs only when ok is set, which also means that large and small were both found.
    if (!bench.ok || !bench.Open(name, largeObject ? bench.large : bench.small)) {
        state.SkipWithError("no object page");
        return;
    }
    bench.page.dragAnchor[0] = bench.page.dragAnchor[1] = 5;
    int step = 0;
    for (auto _ : state) {
        // Consecutive points always differ, so no step repeats the position before it. Step 0
        // gives (10, 12), step 7 gives (10, 14), and the sequence starts over after 7 * 5 = 35
        // steps.
        const int point[2] = {10 + step % 7, 12 + step % 5};
        bench.page.DragSubFrame(point);
        step++;
    }
    // Both sides share the one page, so it is closed before the other side opens its object.
    bench.page.Close();
    SetBatch(state, 1);
}

void DragLarge(benchmark::State& state) {
    Drag(state, "O_LARGE", true);
}

void DragSmall(benchmark::State& state) {
    Drag(state, "O_SMALL", false);
}

const bool Registered = [] {
    RegisterPair("sub-object drag step, large against small object", 2.0, DragLarge, DragSmall);
    return true;
}();

} // namespace
