// Any scene document loaded into the scene model: every item is written in place
// and placed, its clipboard copy pasted into a second scene, and that scene read
// again. The second scene saves the same before and after it is read again, and
// its items copy as the first scene's did but for their ids.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "FuzzProjectState.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SGpu.h"
#include "graphics/SGpuApp.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelItem.h"

namespace {

constexpr size_t kLargestInput = 16384;
constexpr const char* kScene = "S_FUZZ";
constexpr const char* kPasteScene = "S_PASTE";
constexpr int kSceneSid = 3;
constexpr int kPasteSceneSid = 4;
constexpr int kContextSide = 16;

// A project of two objects, one showing the other's frames, and two scenes.
struct FuzzSetup {
    FuzzSetup() {
        SetUpCoreRecords();
        device.CreateDevice();
        gpu.InitOffscreen(kContextSide, kContextSide);
        const std::filesystem::path file = state.GetFolder() / "Fuzz.varnok";
        std::ofstream(file) << R"({"general":{"version":"15"},"project":{"game":{"name":"F",)"
                               R"("languages":{"english":"1"}}},"objects":[{"uid":"O_HERO",)"
                               R"("sid":1,"object":{"x":4,"y":9},"anims":[{"name":"STOP"}]},)"
                               R"({"uid":"O_FRIEND","sid":2,"object":{"clone":"O_HERO"}}],)"
                               R"("scenes":[{"uid":"S_FUZZ","sid":3},{"uid":"S_PASTE","sid":4}]})";
        project.LoadBuiltInLanguages();
        project.OpenProject(platform::ToInternalPath(file.c_str()).c_str(), false);
    }

    FuzzProjectState state{"scenedocument"};
    SGpuApp device;
    SGpu gpu;
    PProjectModel project;
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

class FuzzSceneHost : public PSceneHost {
public:
    FuzzSceneHost(FuzzSetup& setup, SJsonObj* asset) : m_setup(setup), m_asset(asset) {}
    PProjectModel* GetProject() override { return &m_setup.project; }
    SJsonObj* GetSceneAsset() override { return m_asset; }
    int TakeNextId() override { return m_nextId++; }
    SGpu* GetGpu() override { return &m_setup.gpu; }
    VEC2 GetViewSize() override { return VEC2{kContextSide, kContextSide}; }

private:
    FuzzSetup& m_setup;
    SJsonObj* m_asset;
    int m_nextId = 1;
};

// Empties the scene, keeping its name and number.
void ResetScene(SJsonObj* asset, const char* name, int sid) {
    asset->Clear();
    asset->SetString("uid", name);
    asset->SetInt("sid", sid);
}

void SaveItems(PSceneModel& model) {
    for (int i = 0; i < model.items.GetCount(); i++)
        model.items[i]->Save(/*withChildren=*/true, nullptr);
}

// The item's clipboard copy without its id.
std::string CopyWithoutId(const PSceneModel::_PItem* item) {
    SJsonObj copy;
    item->Save(/*withChildren=*/true, &copy);
    copy.RemoveAt(copy.FindKey("id"));
    return copy.ToString(0).GetText();
}

// Every item placed and measured, for the saturating geometry of hostile values.
void PlaceItems(PSceneModel& model) {
    for (int i = 0; i < model.items.GetCount(); i++) {
        const PSceneModel::_PItem* item = model.items[i];
        item->GetBounds();
        item->GetRect(nullptr);
        model.GetScaleAt(item, item->x, item->y, /*withParallax=*/true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLargestInput) return 0;
    FuzzSetup& setup = GetSetup();
    SJsonObj* scene = setup.project.FindAsset(kScene);
    SJsonObj* pasted = setup.project.FindAsset(kPasteScene);
    FuzzCheck(scene && pasted, "the fixture scenes exist");
    SMem input;
    FillMem(input, data, size);
    if (!scene->Read(&input, -1)) scene->Clear();
    scene->SetString("uid", kScene);
    scene->SetInt("sid", kSceneSid);
    ResetScene(pasted, kPasteScene, kPasteSceneSid);

    FuzzSceneHost sceneHost(setup, scene);
    FuzzSceneHost pasteHost(setup, pasted);
    std::vector<std::string> copies;
    std::string firstSave;
    {
        PSceneModel first(&sceneHost);
        first.LoadItems(/*imagesOnly=*/false);
        SaveItems(first);
        PlaceItems(first);
        PSceneModel second(&pasteHost);
        second.LoadItems(/*imagesOnly=*/false);
        for (int i = 0; i < first.items.GetCount(); i++) {
            const PSceneModel::_PItem* item = first.items[i];
            SJsonObj copy;
            item->Save(/*withChildren=*/true, &copy);
            copies.push_back(CopyWithoutId(item));
            FuzzCheck(second.AddItemFromJson(&copy, item->kind, /*copy=*/true) != nullptr,
                      "a copy pastes");
        }
        SaveItems(second);
        firstSave = pasted->ToString(0).GetText();
    }
    PSceneModel reloaded(&pasteHost);
    reloaded.LoadItems(/*imagesOnly=*/false);
    FuzzCheck(reloaded.items.GetCount() == int(copies.size()), "every pasted item reloads");
    for (int i = 0; i < reloaded.items.GetCount(); i++)
        FuzzCheck(CopyWithoutId(reloaded.items[i]) == copies[size_t(i)],
                  "a reloaded item copies as its original did");
    SaveItems(reloaded);
    FuzzCheck(pasted->ToString(0).GetText() == firstSave, "the pasted scene saves the same");
    PlaceItems(reloaded);
    return 0;
}
