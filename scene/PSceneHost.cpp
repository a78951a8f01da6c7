#include "scene/PSceneHost.h"

#include "core/formats/SJsonObj.h"

namespace {
constexpr const char* kItemArrays[PSceneModel::kKindCount] = {"objects", "labels", "doors", "shots",
                                                              "walls",   "bokehs", "stills"};
} // namespace

SJsonArray* PSceneHost::GetItemArray(int kind) {
    return GetSceneItemArray(GetSceneAsset(), kind);
}

SJsonArray* GetSceneItemArray(SJsonObj* asset, int kind) {
    if (!asset || kind < 0 || kind >= PSceneModel::kKindCount) return nullptr;
    return asset->GetArray(kItemArrays[kind]);
}
