#include "project/PProjectModel.h"

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "project/ObjectQueries.h"
#include "project/PProjectHost.h"
#include "project/ProjectFolders.h"

namespace {

constexpr const char* kAssetArrays[kAssetKindCount] = {
    "roles", "scenes", "dialogs", "objects", "players", "cinematics", "effects"};
constexpr const char* kEffectSettings[] = {"effect", "customMenu", "menuEffect"};

// The asset's folder followed by the sub-folder; empty when the name is no asset name.
SString GetAssetSubFolder(const char* name, const char* subFolder) {
    SString folder = PProjectModel::GetAssetFolder(name);
    return folder.IsEmpty() ? folder : folder + subFolder;
}

SString MakeFolderWhenOpen(SString folder, bool create) {
    if (create && !folder.IsEmpty() && IsProjectOpen()) SDisk().CreateFolder(folder.GetText());
    return folder;
}

} // namespace

SString PProjectModel::GetAssetKindFolder(int kind) {
    SString name = GetAssetKindName(kind, /*upper=*/true, /*plural=*/false);
    return name.IsEmpty() ? name : GetProjectAssetFolder() + name + "\\";
}

SString PProjectModel::GetAssetFolder(const char* name) {
    int kind = GetAssetKindOfName(name);
    if (kind == -1) return SString();
    return GetAssetKindFolder(kind) + name + "\\";
}

SString PProjectModel::GetAssetAnimFolder(const char* name) {
    return GetAssetSubFolder(name, "ANIM\\");
}

SString PProjectModel::GetAssetIconFolder(const char* name) {
    return GetAssetSubFolder(name, "ICON\\");
}

SString PProjectModel::GetAssetLayerFolder(const char* name) {
    return GetAssetSubFolder(name, "LAYER\\");
}

SString PProjectModel::GetAssetStillFolder(const char* name, bool create) {
    return MakeFolderWhenOpen(GetAssetSubFolder(name, "STILL\\"), create);
}

SString PProjectModel::GetAssetMediaFolder(const char* name) {
    return GetAssetSubFolder(name, "MEDIA\\");
}

SString PProjectModel::GetAssetPackFolder(const char* name, bool create) {
    return MakeFolderWhenOpen(GetAssetSubFolder(name, "PACK\\"), create);
}

SString PProjectModel::GetAssetVoiceFolder(const char* name) {
    return GetAssetSubFolder(name, "VOICE\\");
}

SJsonArray* PProjectModel::GetAssetsJson(int kind) {
    return IsProjectOpen() ? m_document.GetArray(kAssetArrays[kind]) : nullptr;
}

SJsonArray* PProjectModel::GetAdjustments() {
    return IsProjectOpen() ? m_document.GetArray("adjustments") : nullptr;
}

SJsonObj* PProjectModel::GetProjectJson() {
    return IsProjectOpen() ? m_document.GetObj("project") : nullptr;
}

SJsonObj* PProjectModel::FindAsset(const char* name) const {
    return m_registry.Find(name);
}

SJsonObj* PProjectModel::FindObject(const char* name) const {
    return GetAssetKindOfName(name) == kAssetObject ? FindAsset(name) : nullptr;
}

SJsonObj* PProjectModel::FindCloneSource(const char* name) const {
    SJsonObj* object = FindObject(name);
    SString clone = GetObjectClone(object);
    return clone.IsEmpty() ? object : FindObject(clone.GetText());
}

SString PProjectModel::GetAssetUidBySid(int sid) const {
    return m_registry.FindUidBySid(sid);
}

int PProjectModel::NextAssetId() {
    if (!IsProjectOpen()) return 0;
    SJsonObj* meta = m_document.GetObj("meta");
    int next = meta->Get("nextAssetID") ? meta->GetInt("nextAssetID") : 1;
    if (next < 1) next = 1;
    meta->SetInt64("nextAssetID", int64_t(next) + 1);
    return next;
}

void PProjectModel::RenameGameEffectReferences(const char* oldName, const char* newName) {
    if (!IsProjectOpen() || !oldName || !*oldName) return;
    SJsonObj* game = GetGameJson();
    bool changed = false;
    for (const char* key : kEffectSettings) {
        if (!game->GetString(key).Equals(oldName)) continue;
        game->SetString(key, newName ? newName : "");
        changed = true;
    }
    if (!changed) return;
    m_host.OnGameSettingsChanged();
    SetModified(true);
}
