/*
 * Finds the layer pictures of the scenes and answers questions about a picture from its path
 * alone. SplitLayerFile takes the path apart, the scene folder leads to the owning scene, and the
 * title to a layer number, which picks the quality flag or adjustment. A picture without an owning
 * scene gets false or an empty text.
 */
#include "builder/compilers/SceneLayers.h"

#include <string>

#include "core/disk/SDisk.h"
#include "project/AssetNames.h"
#include "project/DocumentReads.h"
#include "project/PProjectModel.h"

namespace {

// A picture's place: the folder names that hold it and its upper-case title.
struct LAYER_FILE {
    std::string scene;
    std::string layerFolder;
    std::string title;
};

// Takes parts off the end, splitting at backslashes: "P\S_HOME\LAYER\FA.PNG" gives scene "S_HOME",
// layer folder "LAYER" and title "FA", case unchanged. Parts that a short or null path lacks stay
// empty.
LAYER_FILE SplitLayerFile(const char* path) {
    LAYER_FILE file;
    std::string text = path ? path : "";
    auto takeLast = [&text]() {
        const size_t separator = text.find_last_of('\\');
        std::string part = separator == std::string::npos ? text : text.substr(separator + 1);
        text.resize(separator == std::string::npos ? 0 : separator);
        return part;
    };
    std::string name = takeLast();
    const size_t dot = name.find_last_of('.');
    file.title = dot == std::string::npos ? name : name.substr(0, dot);
    file.layerFolder = takeLast();
    file.scene = takeLast();
    return file;
}

// The scene that owns the picture, or null.
const SJsonObj* FindOwningScene(PProjectModel& project, const LAYER_FILE& file) {
    // The kind is tested first, so an asset of another kind is not taken for the owner.
    if (GetAssetKindOfName(file.scene.c_str()) != kAssetScene) return nullptr;
    return project.FindAsset(file.scene.c_str());
}

// The index of the upper-case title among the layer titles, or -1.
int FindLayer(const std::string& title) {
    SString upper(title.c_str());
    upper.MakeUpper();
    for (int layer = 0; layer < kSceneLayerCount; layer++)
        if (upper.Equals(kSceneLayerTitles[layer])) return layer;
    return -1;
}
} // namespace

void ExportLayerImages(PProjectModel& project, SStringArray& paths) {
    SStringArray scenes;
    project.ListAssets(scenes, "S", /*unique=*/true);
    SDisk disk;
    for (int i = 0; i < scenes.GetCount(); i++) {
        const SString folder = project.GetAssetLayerFolder(scenes.GetAt(i).GetText());
        if (folder.IsEmpty()) continue;
        for (const char* title : kSceneLayerTitles) {
            const SString path = folder + GetSceneLayerFileName(title);
            if (disk.FileExists(path.GetText())) paths.Add(path.GetText());
        }
    }
}

bool IsLayerLowQuality(PProjectModel& project, const char* path) {
    const LAYER_FILE file = SplitLayerFile(path);
    const SJsonObj* settings = ReadObj(FindOwningScene(project, file), "scene");
    if (!settings) return false;
    const int layer = FindLayer(file.title);
    // The back layer keeps its flag directly in the scene settings; the others have an entry under
    // "layers", keyed by upper-case title.
    if (layer == kSceneBackLayer) return ReadBool(settings, "backLowQuality");
    SString title(file.title.c_str());
    title.MakeUpper();
    return ReadBool(ReadObj(ReadObj(settings, "layers"), title.GetText()), "lowQuality");
}

SString GetSceneLayerOfFile(PProjectModel& project, const char* path) {
    const LAYER_FILE file = SplitLayerFile(path);
    const SJsonObj* scene = FindOwningScene(project, file);
    if (!scene) return SString();
    const int layer = FindLayer(file.title);
    if (layer == kSceneBackLayer) return project.GetSceneBackAdjustment(scene);
    // Both ranges are open upwards, so the one that starts higher is tested first. An unknown
    // title is -1 and falls through both to the empty text.
    if (layer >= kSceneFirstMaskLayer)
        return project.GetSceneMaskAdjustment(scene, layer - kSceneFirstMaskLayer);
    if (layer >= kSceneFirstFarLayer)
        return project.GetSceneFarAdjustment(scene, layer - kSceneFirstFarLayer);
    return SString();
}

// Drops the extension and the outer folders but keeps the case as given.
SString GetSceneImageKey(const char* path) {
    const LAYER_FILE file = SplitLayerFile(path);
    return SString((file.scene + "\\" + file.layerFolder + "\\" + file.title).c_str());
}
