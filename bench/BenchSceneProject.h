#pragma once
#include <string>

#include "BenchScratch.h"
#include "core/base/VEC2.h"
#include "graphics/Forward.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"

// The host of a scene benchmark: a project of its scratch folder, whose scene
// S_BENCH the view or model edits, seen through a view of the size given.
class BenchSceneProject : public PSceneHost {
public:
    static constexpr const char* kScene = "S_BENCH";

    PProjectModel* GetProject() override { return &project; }
    SJsonObj* GetSceneAsset() override { return project.FindAsset(kScene); }
    VEC2 GetViewSize() override { return viewSize; }
    SGpu* GetGpu() override { return gpu; }

    // Writes the text as the scratch folder's project and opens it.
    bool Open(const SCRATCH& scratch, const std::string& text) {
        scratch.Write("Bench.varnok", text);
        project.LoadBuiltInLanguages();
        const std::string file =
            platform::ToInternalPath((scratch.folder / "Bench.varnok").c_str());
        return project.OpenProject(file.c_str(), false);
    }

    PProjectModel project;
    VEC2 viewSize{};
    SGpu* gpu = nullptr;
};
