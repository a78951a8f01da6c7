/*
 * Compares opening a large generated project through the project model with merely loading and
 * parsing its file. Both sides read the same file, made on first use and kept until the program
 * exits, and both use the same JSON classes, so the ratio shows what the model adds on top of
 * reading.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "ProjectGenerator.h"
#include "RatioReporter.h"
#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"

namespace {

// The generated project saved as a current project file in a folder of its own,
// removed at exit.
struct ProjectFile {
    std::filesystem::path folder;
    std::string path; // internal form
    int assets = 0;

    ProjectFile() {
        // The process id keeps two runs at the same time from writing to, or removing, each
        // other's folder.
        folder =
            std::filesystem::temp_directory_path() / ("varnok-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = platform::ToInternalPath((folder / "Bench.varnok").c_str());
        std::unique_ptr<SJsonObj> project = MakeProject();
        // MakeProject writes no version, so it is added here before saving.
        project->GetObj("general")->SetString("version", "15");
        // MakeProject adds one scene and one object per step, so this is twice its number of
        // steps.
        assets = project->GetArray("scenes")->GetCount() + project->GetArray("objects")->GetCount();
        project->SaveFile(path.c_str(), 0, SJsonItem::SkipEmpty | SJsonItem::DeepEmpty);
    }
    ~ProjectFile() {
        std::filesystem::remove_all(folder);
    }
};

ProjectFile& GetProjectFile() {
    static ProjectFile file;
    return file;
}

void OursOpen(benchmark::State& state) {
    ProjectFile& file = GetProjectFile();
    PProjectModel model;
    model.LoadBuiltInLanguages();
    for (auto _ : state) {
        if (!model.OpenProject(file.path.c_str(), /*addToRecent=*/false))
            state.SkipWithError("open failed");
        // Inside the timed loop: closing counts as part of the row, and the next turn starts
        // without an open project.
        model.CloseProject();
    }
    state.counters["assets"] = file.assets;
    SetBatch(state, 1);
}

void LoadAndParse(benchmark::State& state) {
    ProjectFile& file = GetProjectFile();
    for (auto _ : state) {
        // Made anew each time, so that freeing the text and the document is timed too, as closing
        // is on the other side.
        SMem text;
        SJsonObj document;
        if (!text.LoadFile(file.path.c_str()) || !document.Read(&text, -1))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.GetCount());
    }
    SetBatch(state, 1);
}

} // namespace

BENCHMARK(OursOpen)->Name("project open, 20 MB, 2,000 assets/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndParse)
    ->Name("project open, 20 MB, 2,000 assets/std")
    ->Unit(benchmark::kMillisecond);

namespace {

const bool TargetsSet = [] {
    // Opening may cost 30% more than the bare parse: 390 ms against 300 ms is just within.
    SetTarget("project open, 20 MB, 2,000 assets", 1.3);
    return true;
}();

} // namespace
