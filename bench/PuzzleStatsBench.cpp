/*
 * Builds a project and a scenario as JSON text, loads both, and times the scenario page's pass
 * over all puzzles against one search in the code index. The two sides share one fixture, made on
 * the first run. Its parts depend on each other: the page gets its view and the project gets the
 * page's scripts before anything is loaded, and the index is built last. Each side reports its
 * batch, so the ratio compares the cost of one puzzle with the cost of one search.
 */
#include <memory>
#include <string>

#include "BenchScratch.h"
#include "RatioReporter.h"
#include "core/formats/SJsonObj.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "script/FINDCODE.h"

// The puzzle statistics of a large project against one search of one name over
// its code index: per puzzle, the whole pass must cost a few searches at most.
namespace {

constexpr int kPuzzles = 1000;
constexpr int kRoles = 200;
constexpr int kNodesPerRole = 40;
constexpr int kScriptNode = 513;
// With puzzles up to #p999, no other name begins with this one.
constexpr const char* kSearched = "success #p500";

std::string PuzzleName(int i) {
    return "#p" + std::to_string(i);
}

// Puzzles in a chain, each resolving the one before it in its exit script.
std::string MakeScenario() {
    std::string boxes;
    for (int i = 0; i < kPuzzles; i++) {
        if (i) boxes += ",";
        // Ids count from 1 and names from 0: for i = 3 the box has id 4, name #p3 and the exit
        // script "success #p2". The first box has none before it and names itself.
        boxes += R"({"type":256,"id":)" + std::to_string(i + 1) + R"(,"name":")" + PuzzleName(i) +
                 R"(","enter":"say \"enter\"","exit":"success )" + PuzzleName(i ? i - 1 : 0) +
                 R"("})";
    }
    // The next free id, one above the last box's.
    return R"({"board":{"nextid":)" + std::to_string(kPuzzles + 1) + R"(,"boxes":[)" + boxes +
           "]}}";
}

// Roles of script nodes, every seventh resolving a puzzle.
std::string MakeProjectText() {
    std::string roles;
    int sid = 1;
    for (int r = 0; r < kRoles; r++) {
        std::string nodes;
        for (int n = 0; n < kNodesPerRole; n++) {
            // Numbers the nodes across roles, from 0 to 7,999.
            const int serial = r * kNodesPerRole + n;
            // Escaped twice: what reaches the text are JSON escapes, which the parser turns into
            // line breaks, tabs and quotes. Raw ones would make the JSON invalid.
            std::string script =
                "if talking\\r\\n\\tsay \\\"line " + std::to_string(serial) + "\\\"\\r\\nend\\r\\n";
            // Of the 8,000 nodes 1,143 get this line. As 7 and 1,000 share no factor, the first
            // 1,000 of them name each puzzle once and the other 143 repeat names. Node 3,500 is
            // the one that names #p500.
            if (serial % 7 == 0) script += "success " + PuzzleName(serial % kPuzzles) + "\\r\\n";
            if (n) nodes += ",";
            nodes += R"({"type":)" + std::to_string(kScriptNode) + R"(,"id":)" +
                     std::to_string(n + 1) + R"(,"script":")" + script + R"("})";
        }
        if (r) roles += ",";
        roles += R"({"uid":"R_ROLE)" + std::to_string(r) + R"(","sid":)" + std::to_string(sid++) +
                 R"(,"graph":{"board":{"boxes":[)" + nodes + "]}}}";
    }
    // After the loop sid is one above the last role's, here 201.
    return R"({"general":{"version":"15"},"roles":[)" + roles + R"(],"meta":{"nextAssetID":)" +
           std::to_string(sid) + "}}";
}

struct PUZZLE_PROJECT {
    PUZZLE_PROJECT() {
        scratch.Write("Bench.varnok", MakeProjectText());
        page.BindView(&view);
        project.SetScenarioScripts(&page.GetScripts());
        project.LoadBuiltInLanguages();
        const std::string file =
            platform::ToInternalPath((scratch.folder / "Bench.varnok").c_str());
        SJsonObj scenario;
        // Stops at the first step that fails, so the scenario is loaded only into an opened
        // project.
        ok = project.OpenProject(file.c_str(), false) &&
             scenario.Parse(MakeScenario().c_str(), nullptr) && page.LoadScenario(scenario);
        BuildCodeIndex(project, index);
    }
    // The project was given a pointer to the page's scripts; it is dropped while the page still
    // exists.
    ~PUZZLE_PROJECT() { project.SetScenarioScripts(nullptr); }

    SCRATCH scratch{"puzzles"};
    // Before the page bound to it, so that it is destroyed after the page.
    PGuiScenario view;
    PPageScenario page;
    PProjectModel project;
    FINDCODE index;
    bool ok = false;
};

// Local to this file, which keeps it apart from the function of the same name in
// bench/Project.cpp.
PUZZLE_PROJECT& GetProject() {
    static PUZZLE_PROJECT made;
    return made;
}

void CountEveryPuzzle(benchmark::State& state) {
    PUZZLE_PROJECT& puzzles = GetProject();
    if (!puzzles.ok) state.SkipWithError("the project did not open");
    for (auto _ : state)
        puzzles.page.FindCode(puzzles.project);
    // One pass counts as 1,000 operations: a pass of 3 ms is 3 us per puzzle, and against a search
    // of 1.5 us the ratio is 2.
    SetBatch(state, kPuzzles);
}

void SearchOneName(benchmark::State& state) {
    PUZZLE_PROJECT& puzzles = GetProject();
    const SString searched(kSearched);
    for (auto _ : state) {
        // Otherwise the hits of earlier turns would stay in the shared index and pile up.
        puzzles.index.results.clear();
        benchmark::DoNotOptimize(FindInCode(searched, puzzles.index));
    }
    SetBatch(state, 1);
}

const bool kPuzzleRow = [] {
    RegisterPair("puzzle statistics", 3.0, CountEveryPuzzle, SearchOneName);
    return true;
}();

} // namespace
