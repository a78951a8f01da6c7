/*
 * Answers questions about the project's scenes: which effect and adjustment apply to a scene or
 * one of its layers, which scene belongs to a role, and how large an object gets across the
 * scenes. The adjustment getters form a chain in which an empty setting falls back to the next
 * wider one, from layer or background to scene and from scene to game. They give an empty string
 * for an asset that is no scene.
 */
#include "project/PProjectModel.h"

#include <algorithm>

#include "project/DocumentReads.h"
#include "project/SceneQueries.h"

namespace {

constexpr int kFullScale = 100;

bool IsScene(const SJsonObj* asset) {
    return GetAssetKind(asset) == kAssetScene;
}

// The layer's own adjustment under "scene" > "layers"; the index is not checked.
SString ReadLayerAdjustment(const SJsonObj* scene, char kind, int layer) {
    // The key is the kind letter followed by a layer letter counted from A: kind 'M' with layer 2
    // gives "MC", and kind 'F' with layer 0 gives "FA".
    const char key[] = {kind, char('A' + layer), 0};
    const SJsonObj* layers = ReadObj(ReadObj(scene, "scene"), "layers");
    return ReadString(ReadObj(layers, key), "adjustment");
}

} // namespace

SString PProjectModel::GetSceneEffect(const SJsonObj* scene) const {
    if (!IsScene(scene)) return SString();
    SString effect = ReadString(ReadObj(scene, "scene"), "effect");
    // The game's setting is consulted only while a project is open; otherwise an empty scene
    // setting stays empty.
    if (effect.IsEmpty() && IsProjectOpen()) effect = GetGameString("effect");
    return effect;
}

SString PProjectModel::GetSceneAdjustment(const SJsonObj* scene) const {
    if (!IsScene(scene)) return SString();
    SString adjustment = ReadString(ReadObj(scene, "scene"), "adjustment");
    if (adjustment.IsEmpty() && IsProjectOpen()) adjustment = GetGameAdjustment();
    return adjustment;
}

SString PProjectModel::GetSceneBackAdjustment(const SJsonObj* scene) const {
    if (!IsScene(scene)) return SString();
    SString adjustment = ReadString(ReadObj(scene, "scene"), "backAdjustment");
    return adjustment.IsEmpty() ? GetSceneAdjustment(scene) : adjustment;
}

SString PProjectModel::GetSceneMaskAdjustment(const SJsonObj* scene, int layer) const {
    if (!IsScene(scene)) return SString();
    SString adjustment = ReadLayerAdjustment(scene, 'M', layer);
    return adjustment.IsEmpty() ? GetSceneAdjustment(scene) : adjustment;
}

SString PProjectModel::GetSceneFarAdjustment(const SJsonObj* scene, int layer) const {
    if (!IsScene(scene)) return SString();
    SString adjustment = ReadLayerAdjustment(scene, 'F', layer);
    return adjustment.IsEmpty() ? GetSceneAdjustment(scene) : adjustment;
}

SString PProjectModel::GetRoleScene(const char* role) const {
    SArray<SJsonObj*> scenes = m_registry.CopyScenes();
    for (int i = 0; i < scenes.GetCount(); i++) {
        SString sceneRole = ReadString(ReadObj(scenes[i], "scene"), "role");
        // A null role is compared as an empty one and so finds the first scene without a role.
        // When several scenes match, the first in the registry's list wins.
        if (sceneRole.Compare(role ? role : "", /*caseSensitive=*/false) == 0)
            return GetAssetUid(scenes[i]);
    }
    return SString();
}

int PProjectModel::GetObjectMaxScale(const char* object) const {
    SArray<SJsonObj*> scenes = m_registry.CopyScenes();
    if (scenes.GetCount() == 0) return kFullScale;
    int largest = -1;
    for (int i = 0; i < scenes.GetCount(); i++) {
        int scale = GetSceneObjectMaxScale(scenes[i], object);
        // No later scene is looked at once one reaches full scale. Otherwise the largest value
        // wins, so 40 and 75 give 75, and -1 remains when no scene gives more than that.
        if (scale == kFullScale) return kFullScale;
        largest = std::max(largest, scale);
    }
    return largest;
}
