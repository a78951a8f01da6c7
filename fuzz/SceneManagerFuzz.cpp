// Two scene documents of any shape, the bytes before and after the first zero
// byte, worked on as the scene manager works on them: every category copied one
// way and the other, then each category's entries deleted in turn. After each
// copy the target's item ids are distinct and below its counter; both scenes load
// through the scene reader into the records a fresh load gives; every file the
// work writes stays in the scenes' own folders of the project.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzProjectState.h"
#include "FuzzSceneFixture.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SString.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "project/SceneEntries.h"
#include "scene/PSceneModel.h"

namespace {

constexpr size_t kLargestInput = 16384;
constexpr const char* kSceneNames[] = {"S_ONE", "S_TWO"};
constexpr int kSceneSids[] = {2, 3};
// Every scene array whose entries carry ids.
constexpr const char* kIdArrays[] = {"objects", "labels", "doors",  "shots",
                                     "walls",   "bokehs", "stills", "timelines"};
// Entries past this index are never picked, so a long array stays quick.
constexpr int kMostPicked = 16;

struct FuzzSetup {
    FuzzSetup() {
        SetUpCoreRecords();
        const std::filesystem::path file = state.GetFolder() / "Fuzz.varnok";
        std::ofstream(file) << R"({"general":{"version":"15"},"project":{"game":{"name":"F",)"
                               R"("width":320,"height":200,"languages":{"english":"1"}}},)"
                               R"("objects":[{"uid":"O_HERO","sid":1}],)"
                               R"("scenes":[{"uid":"S_ONE","sid":2},{"uid":"S_TWO","sid":3}]})";
        project.LoadBuiltInLanguages();
        project.OpenProject(platform::ToInternalPath(file.c_str()).c_str(), false);
    }
    // Pictures for the stills 1 to 3 of the first scene to carry along.
    void WriteStills() const {
        const std::filesystem::path stills = state.GetFolder() / "ASSET/SCENE/S_ONE/STILL";
        std::filesystem::create_directories(stills);
        for (int id = 1; id <= 3; id++)
            std::ofstream(stills / (std::to_string(id) + ".png")) << "picture " << id;
    }

    FuzzProjectState state{"scenemanager"};
    PProjectModel project;
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

// The scene's document becomes the text's object, keeping its name and number.
void SetScene(PProjectModel& project, int scene, const std::string& text) {
    SJsonObj* asset = project.FindAsset(kSceneNames[scene]);
    asset->Clear();
    SJsonObj parsed;
    if (parsed.Parse(text.c_str(), nullptr)) asset->CopyFrom(parsed);
    asset->SetString("uid", kSceneNames[scene]);
    asset->SetInt("sid", kSceneSids[scene]);
}

std::vector<int> AllIndices(SJsonObj* scene, int category) {
    std::vector<int> indices;
    const SJsonArray* array = TakeEntryArray(scene, category);
    for (int i = 0; i < array->GetCount() && i < kMostPicked; i++)
        indices.push_back(i);
    return indices;
}

void CheckIds(SJsonObj* scene) {
    const int next = scene->GetObj("scene")->GetInt("nextID");
    std::set<int> seen;
    for (const char* key : kIdArrays) {
        const SJsonArray* array = scene->GetArray(key);
        for (int i = 0; i < array->GetCount(); i++) {
            const SJsonObj* entry = SJsonItem::AsObj(array->GetItemAt(i));
            if (!entry) continue;
            const int id = entry->GetInt("id");
            FuzzCheck(id >= 1 && id < next, "a target's ids lie below its counter");
            FuzzCheck(seen.insert(id).second, "a target's ids are distinct");
        }
    }
}

void CheckReloads(PProjectModel& project) {
    for (const char* name : kSceneNames) {
        fuzzscene::FuzzHost host;
        host.project = &project;
        host.asset = project.FindAsset(name);
        PSceneModel model{&host};
        model.sceneWidth = model.sceneHeight = fuzzscene::kSceneSide;
        model.LoadItems(/*imagesOnly=*/false);
        fuzzscene::CheckReloadsEqual(host, model);
    }
}

void CheckFilesStayInside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = entry.path().lexically_relative(folder).generic_string();
        const bool inside =
            relative == "Fuzz.varnok" || relative.rfind("ASSET/SCENE/S_ONE/", 0) == 0 ||
            relative.rfind("ASSET/SCENE/S_TWO/", 0) == 0 || relative.rfind("TEMP/", 0) == 0;
        FuzzCheck(inside, "files are written in the scenes' folders only");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLargestInput) return 0;
    FuzzSetup& setup = GetSetup();
    PProjectModel& project = setup.project;
    setup.WriteStills();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t split = text.find('\0');
    SetScene(project, 0, text.substr(0, split));
    SetScene(project, 1, split == std::string::npos ? std::string() : text.substr(split + 1));
    for (int way = 0; way < 2; way++) {
        SJsonObj* source = project.FindAsset(kSceneNames[way]);
        SJsonObj* target = project.FindAsset(kSceneNames[1 - way]);
        for (int category = 0; category < kEntryCategoryCount; category++) {
            SCENE_ENTRY_PICKS picks;
            picks[size_t(category)] = AllIndices(source, category);
            CopySceneEntries(project, kSceneNames[way], picks, {SString(kSceneNames[1 - way])});
            CheckIds(target);
        }
    }
    CheckReloads(project);
    for (int scene = 0; scene < 2; scene++) {
        SJsonObj* asset = project.FindAsset(kSceneNames[scene]);
        for (int category = 0; category < kEntryCategoryCount; category++) {
            std::vector<int> indices = AllIndices(asset, category);
            const int before = TakeEntryArray(asset, category)->GetCount();
            const int picked = int(indices.size());
            indices.push_back(-1);
            indices.push_back(before);
            DeleteSceneEntries(project, asset, category, indices);
            FuzzCheck(TakeEntryArray(asset, category)->GetCount() == before - picked,
                      "deleting takes the picked entries and nothing else");
        }
    }
    CheckReloads(project);
    CheckFilesStayInside(setup.state.GetFolder());
    return 0;
}
