/*
 * Finds, describes, deletes and copies the entries of a scene, using one table to turn a category
 * number into an array, a text key and a copy kind. Deleting and copying both reach the arrays
 * through TakeEntryArray. Stills need extra care because their pictures are files on disk:
 * deleting one also deletes its file, and both operations repack a scene's stills once, after its
 * last change.
 */
#include "project/SceneEntries.h"

#include <algorithm>
#include <functional>

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "project/AssetNames.h"
#include "project/DocumentReads.h"
#include "project/PAssetProvider.h"
#include "project/PProjectModel.h"
#include "project/SceneQueries.h"

namespace {

struct CATEGORY {
    const char* array;
    const char* textKey; // null: the "id" in decimal
    int copyKind;
};
// Indexed by category number, so the rows must stand in the order of the category constants. A row
// put in the wrong place would make later categories use another one's array.
constexpr CATEGORY kCategories[kEntryCategoryCount] = {
    {"stills", nullptr, kSceneItemStill},      {"objects", "uid", kSceneItemObject},
    {"labels", "name", kSceneItemLabel},       {"doors", "name", kSceneItemDoor},
    {"shots", "name", kSceneItemShot},         {"walls", "name", kSceneItemWall},
    {"timelines", "name", kSceneItemTimeline},
};

// Guards every lookup by a caller's number; outside the range the functions answer null, an empty
// text or false.
bool IsCategory(int category) {
    return category >= 0 && category < kEntryCategoryCount;
}

void RepackStills(const PProjectModel& project, SJsonObj* scene) {
    project.GetAssetProvider().PackStills(scene, /*flag=*/true);
}

} // namespace

const char* GetEntryArrayName(int category) {
    return IsCategory(category) ? kCategories[category].array : nullptr;
}

SJsonArray* TakeEntryArray(SJsonObj* scene, int category) {
    return scene && IsCategory(category) ? scene->GetArray(kCategories[category].array) : nullptr;
}

SString GetEntryText(const SJsonObj* entry, int category) {
    if (!entry || !IsCategory(category)) return SString();
    // A still has no text key, so one with id 7 is shown as "7".
    if (const char* key = kCategories[category].textKey) return entry->GetString(key);
    SString text;
    text.Format("%d", entry->GetInt("id"));
    return text;
}

SJsonObj* FindSceneAsset(const PProjectModel& project, const char* name) {
    // The kind told by the name is checked before the lookup and the asset's own kind after it;
    // both must say scene.
    if (!name || !*name || GetAssetKindOfName(name) != kAssetScene) return nullptr;
    SJsonObj* asset = project.FindAsset(name);
    return GetAssetKind(asset) == kAssetScene ? asset : nullptr;
}

SString GetStillPictureFile(const PProjectModel& project, const char* scene, int id) {
    SString folder = project.GetAssetStillFolder(scene, /*create=*/false);
    // Asking for a picture's path makes no folder. The empty answer tells DeleteSceneEntries that
    // there is no file to delete.
    if (folder.IsEmpty()) return folder;
    SString file;
    file.Format("%d.png", id);
    return folder + file;
}

bool DeleteSceneEntries(PProjectModel& project, SJsonObj* scene, int category,
                        const std::vector<int>& indices) {
    SJsonArray* array = TakeEntryArray(scene, category);
    if (!array || indices.empty()) return false;
    std::vector<int> order = indices;
    // Highest first, so that a removal does not shift the entries still to go: {1, 3, 1} is worked
    // off as 3, then 1.
    std::sort(order.begin(), order.end(), std::greater<int>());
    // A repeated index would remove the entry that has just moved into the freed place. unique
    // drops only neighbours, so it depends on the sort.
    order.erase(std::unique(order.begin(), order.end()), order.end());
    const SString uid = GetAssetUid(scene);
    for (int index : order) {
        if (index < 0 || index >= array->GetCount()) continue;
        if (category == kEntryStills) {
            // The id names the picture file, so it is read before the entry is removed.
            const int id = ReadInt(ReadObjAt(array, index), "id");
            const SString file = GetStillPictureFile(project, uid.GetText(), id);
            if (!file.IsEmpty()) DeleteFileForce(file.GetText());
        }
        array->Remove(array->GetItemAt(index));
    }
    if (category == kEntryStills) RepackStills(project, scene);
    return true;
}

int CopySceneEntries(PProjectModel& project, const char* sourceName, const SCENE_ENTRY_PICKS& picks,
                     const std::vector<SString>& targets) {
    SJsonObj* source = FindSceneAsset(project, sourceName);
    if (!source) return 0;
    int served = 0;
    for (const SString& name : targets) {
        SJsonObj* target = FindSceneAsset(project, name.GetText());
        // The source is passed over as a target, since copying into it would grow the arrays being
        // read.
        if (!target || target == source) continue;
        // A stale counter would number copied stills over existing ones, whose
        // pictures the copies would then overwrite.
        project.FixSceneIds(target);
        // Called for its effect alone: each array that the target lacks is made, including those
        // of categories without picks.
        for (int category = 0; category < kEntryCategoryCount; category++)
            TakeEntryArray(target, category);
        bool stills = false;
        for (int category = 0; category < kEntryCategoryCount; category++) {
            const SJsonArray* entries = TakeEntryArray(source, category);
            for (int index : picks[size_t(category)]) {
                const SJsonObj* entry = ReadObjAt(entries, index);
                if (entry && CopySceneItems(project, target, kCategories[category].copyKind,
                                            sourceName, entry))
                    stills |= category == kEntryStills;
            }
        }
        if (stills) RepackStills(project, target);
        // Counts target scenes, not entries, so a target counts even when none of the picks could
        // be copied.
        served++;
    }
    return served;
}
