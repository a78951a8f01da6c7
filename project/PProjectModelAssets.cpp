/*
 * Derives the project's folders and finds the JSON behind its assets. Folder paths grow step by
 * step from the project path: project folder, asset kind, asset name, then a sub-folder. An
 * unknown name gives an empty path at each later step. Access to the document gives null, or an id
 * of 0, while no project is open, whereas lookups by name or sid go to the registry.
 */
#include "project/PProjectModel.h"

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "project/ObjectQueries.h"
#include "project/PProjectHost.h"
#include "project/ProjectFolders.h"

namespace {

// Indexed by asset kind, so the order here must follow the kind constants.
constexpr const char* kAssetArrays[kAssetKindCount] = {
    "roles", "scenes", "dialogs", "objects", "players", "cinematics", "effects"};
constexpr const char* kEffectSettings[] = {"effect", "customMenu", "menuEffect"};

// The asset's folder followed by the sub-folder; empty when the name is no asset name.
SString GetAssetSubFolder(const PProjectModel& project, const char* name, const char* subFolder) {
    SString folder = project.GetAssetFolder(name);
    return folder.IsEmpty() ? folder : folder + subFolder;
}

// Gives the path back whether or not a folder was made. The open check matters because a closed
// project still yields a non-empty path, one that lacks the project folder at its start.
SString MakeFolderWhenOpen(const PProjectModel& project, SString folder, bool create) {
    if (create && !folder.IsEmpty() && project.IsProjectOpen())
        SDisk().CreateFolder(folder.GetText());
    return folder;
}

} // namespace

bool PProjectModel::IsProjectOpen() const {
    return !GetProjectFolder().IsEmpty();
}

SString PProjectModel::GetProjectFolder() const {
    return GetPathFolder(m_projectPath);
}

SString PProjectModel::GetProjectTempFolder() const {
    return GetProjectFolder() + kProjectTempFolder;
}

SString PProjectModel::GetProjectTextFolder() const {
    return GetProjectFolder() + kProjectTextFolder;
}

SString PProjectModel::GetProjectAssetFolder() const {
    return GetProjectFolder() + kProjectAssetFolder;
}

SString PProjectModel::GetProjectBinariesFolder() const {
    return GetProjectFolder() + kProjectBinariesFolder;
}

SString PProjectModel::GetAssetKindFolder(int kind) const {
    SString name = GetAssetKindName(kind, /*upper=*/true, /*plural=*/false);
    return name.IsEmpty() ? name : GetProjectAssetFolder() + name + "\\";
}

SString PProjectModel::GetAssetFolder(const char* name) const {
    int kind = GetAssetKindOfName(name);
    // The empty result is what GetAssetSubFolder tests for, so a bad name cannot end up as a bare
    // "ANIM\\" path.
    if (kind == -1) return SString();
    return GetAssetKindFolder(kind) + name + "\\";
}

SString PProjectModel::GetAssetAnimFolder(const char* name) const {
    return GetAssetSubFolder(*this, name, "ANIM\\");
}

SString PProjectModel::GetAssetIconFolder(const char* name) const {
    return GetAssetSubFolder(*this, name, "ICON\\");
}

SString PProjectModel::GetAssetLayerFolder(const char* name) const {
    return GetAssetSubFolder(*this, name, "LAYER\\");
}

SString PProjectModel::GetAssetStillFolder(const char* name, bool create) const {
    return MakeFolderWhenOpen(*this, GetAssetSubFolder(*this, name, "STILL\\"), create);
}

SString PProjectModel::GetAssetMediaFolder(const char* name) const {
    return GetAssetSubFolder(*this, name, "MEDIA\\");
}

SString PProjectModel::GetAssetPackFolder(const char* name, bool create) const {
    return MakeFolderWhenOpen(*this, GetAssetSubFolder(*this, name, "PACK\\"), create);
}

SString PProjectModel::GetAssetVoiceFolder(const char* name) const {
    return GetAssetSubFolder(*this, name, "VOICE\\");
}

// The kind indexes kAssetArrays directly and must lie in 0 to kAssetKindCount - 1. AddAssetJson
// rules out -1 before it calls this.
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

// Follows a single clone step: if A clones B and B clones C, asking for A gives B. A clone whose
// source is not found as an object gives null.
SJsonObj* PProjectModel::FindCloneSource(const char* name) const {
    SJsonObj* object = FindObject(name);
    SString clone = GetObjectClone(object);
    return clone.IsEmpty() ? object : FindObject(clone.GetText());
}

SString PProjectModel::GetAssetUidBySid(int sid) const {
    return m_registry.FindUidBySid(sid);
}

// Hands out the stored id and stores the one after it: a stored 7 returns 7 and leaves 8. A
// missing counter, or one below 1, starts at 1.
int PProjectModel::NextAssetId() {
    if (!IsProjectOpen()) return 0;
    SJsonObj* meta = m_document.GetObj("meta");
    int next = meta->Get("nextAssetID") ? meta->GetInt("nextAssetID") : 1;
    if (next < 1) next = 1;
    // Widened before adding, so that 2147483647 becomes 2147483648 instead of overflowing an int.
    meta->SetInt64("nextAssetID", int64_t(next) + 1);
    return next;
}

// A null new name clears the settings that named the effect. An empty old name is refused, as it
// would match settings that hold an empty string.
void PProjectModel::RenameGameEffectReferences(const char* oldName, const char* newName) {
    if (!IsProjectOpen() || !oldName || !*oldName) return;
    SJsonObj* game = GetGameJson();
    bool changed = false;
    for (const char* key : kEffectSettings) {
        if (!game->GetString(key).Equals(oldName)) continue;
        game->SetString(key, newName ? newName : "");
        changed = true;
    }
    // The host is told once, however many settings changed, and an untouched project is not marked
    // as modified.
    if (!changed) return;
    m_host.OnGameSettingsChanged();
    SetModified(true);
}
