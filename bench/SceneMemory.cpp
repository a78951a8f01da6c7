#include "SceneMemory.h"

#include <string>

#include "BenchSceneProject.h"
#include "BenchScratch.h"
#include "PeakMemory.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelItem.h"

namespace {

constexpr int kLabels = 100000;
constexpr int kSceneWidth = 4000;
constexpr int kSceneHeight = 3000;

// A project whose scene S_BENCH holds the labels, each with a text in English.
std::string MakeProjectText() {
    std::string labels;
    for (int i = 0; i < kLabels; i++) {
        const std::string n = std::to_string(i + 1);
        labels += std::string(i ? "," : "") + R"({"name":"L_)" + n + R"(","id":)" + n + R"(,"x":)" +
                  std::to_string(i * 37 % kSceneWidth) + R"(,"y":)" +
                  std::to_string(i * 53 % kSceneHeight) +
                  R"(,"width":200,"height":40,"text":{"en":"Sign )" + n +
                  R"("},"size":20,"color":"FFFFFF","align":"center"})";
    }
    return R"({"general":{"version":"15"},"scenes":[{"uid":"S_BENCH","sid":1,"labels":[)" + labels +
           "]}]}";
}

// The project as the editor keeps it: opened, every label written back once.
std::string MakeSavedProjectText() {
    SCRATCH scratch("scenememory");
    BenchSceneProject host;
    if (!host.Open(scratch, MakeProjectText())) return std::string();
    PSceneModel model{&host};
    model.LoadItems(/*imagesOnly=*/false);
    if (model.items.GetCount() != kLabels) return std::string();
    for (int i = 0; i < model.items.GetCount(); i++)
        model.items[i]->Save(/*withChildren=*/true, nullptr);
    SMem text;
    if (!host.project.SaveProject() ||
        !text.LoadFile(platform::ToInternalPath((scratch.folder / "Bench.varnok").c_str()).c_str()))
        return std::string();
    return std::string(reinterpret_cast<const char*>(text.GetBuffer()), size_t(text.GetSize()));
}

const bool Registered = [] {
    RegisterFileMemoryRow({"scene of 100,000 labels loaded, peak memory against the file's size",
                           20, "x file", "scenememory", SceneMemoryOption,
                           "scene memory: the rise in resident memory while the scene's records "
                           "are made, over the size of the project file"},
                          MakeSavedProjectText);
    return true;
}();

} // namespace

int MeasureSceneMemory(const char* path) {
    SMem file;
    if (!file.LoadFile(path)) return 1;
    const std::string text(reinterpret_cast<const char*>(file.GetBuffer()), size_t(file.GetSize()));
    file.SetSize(0);
    SCRATCH scratch("scenememory");
    BenchSceneProject host;
    if (!host.Open(scratch, text)) return 1;
    PSceneModel model{&host};
    return PrintMemoryRise([&model] {
        return model.LoadItems(/*imagesOnly=*/false) && model.items.GetCount() == kLabels;
    });
}
