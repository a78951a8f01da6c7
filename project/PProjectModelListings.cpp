/*
 * Lists asset names, asset objects and tags, with the wanted kinds given as a string of letters
 * such as "S" for scenes. The two asset listings walk a copy of the registry's entries and match
 * each entry's kind against the letters. ListTags gets its names from ListAssets, looks the assets
 * up and gathers their tags, and its flags add the tags of items inside scenes and dialogs.
 * Results are added to the caller's list, which is not emptied first.
 */
#include "project/PProjectModel.h"

#include "core/formats/SJsonArray.h"
#include "project/AssetTags.h"
#include "project/DocumentReads.h"

namespace {

// The item arrays of a scene whose entries carry tags, by their bit of ListTags.
struct TAGGED_ITEMS {
    uint8_t flag;
    const char* array;
};
constexpr TAGGED_ITEMS kSceneItems[] = {{PProjectModel::kTagsOfObjects, "objects"},
                                        {PProjectModel::kTagsOfLabels, "labels"},
                                        {PProjectModel::kTagsOfDoors, "doors"},
                                        {PProjectModel::kTagsOfStills, "stills"}};
// Has to cover the flags in kSceneItems: ListTags tests this mask before it walks the scenes, so a
// flag left out here would do nothing when set alone.
constexpr uint8_t kTagsOfSceneItems = PProjectModel::kTagsOfObjects | PProjectModel::kTagsOfLabels |
                                      PProjectModel::kTagsOfDoors | PProjectModel::kTagsOfStills;

// The member object that holds an asset's own tags, or null for kinds without tags.
const char* GetTaggedMember(int kind) {
    switch (kind) {
    case kAssetScene:
        return "scene";
    case kAssetDialog:
        return "dialog";
    case kAssetObject:
        return "object";
    case kAssetPlayer:
        return "player";
    default:
        return nullptr;
    }
}

} // namespace

// Null or empty letters list nothing. Each matching letter adds the name, so a letter given twice
// lists an asset twice unless unique is set.
void PProjectModel::ListAssets(SStringArray& list, const char* letters, bool unique) const {
    if (!letters || !*letters) return;
    for (const PAssetRegistry::ASSET_ENTRY& entry : m_registry.CopyEntries()) {
        int kind = GetAssetKindOfName(entry.uid.GetText());
        for (const char* letter = letters; *letter; letter++) {
            if (GetAssetKindOfLetter(*letter) != kind) continue;
            if (unique)
                list.AddSortedUnique(entry.uid.GetText());
            else
                list.AddSorted(entry.uid.GetText());
        }
    }
}

// The local names run parallel to the list: AddSorted returns the position a name took, and the
// object is inserted at that same position. With "a" and "c" held, "b" takes position 1 and its
// object lands between theirs. The positions start from zero, so the order holds only for a list
// that comes in empty.
void PProjectModel::ListAssetsSorted(SArray<SJsonObj*>& list, const char* letters) const {
    if (!letters || !*letters) return;
    SStringArray names;
    for (const PAssetRegistry::ASSET_ENTRY& entry : m_registry.CopyEntries()) {
        int kind = GetAssetKindOfName(entry.uid.GetText());
        for (const char* letter = letters; *letter; letter++)
            if (GetAssetKindOfLetter(*letter) == kind)
                list.Insert(entry.asset, names.AddSorted(entry.uid.GetText()));
    }
}

void PProjectModel::ListTags(SStringArray& list, const char* letters, uint8_t flags) {
    // The count before anything is added, handed to each AddTagsToList call as the place where
    // this call's own tags begin.
    int start = list.GetCount();
    SStringArray names;
    ListAssets(names, letters, /*unique=*/false);
    for (int i = 0; i < names.GetCount(); i++) {
        // A kind without tags skips the lookup, and the reads below then get null for both the
        // asset and the member.
        const char* member = GetTaggedMember(GetAssetKindOfName(names.GetAt(i).GetText()));
        const SJsonObj* asset = member ? FindAsset(names.GetAt(i).GetText()) : nullptr;
        // Reads only: an asset without tags gets no empty "tags" member.
        AddTagsToList(list, ReadArray(ReadObj(asset, member), "tags"), start);
    }
    // The letters do not limit this part: scenes are walked for their items even when the letters
    // name other kinds.
    if (flags & kTagsOfSceneItems) {
        SStringArray scenes;
        ListAssets(scenes, "S", /*unique=*/false);
        for (int i = 0; i < scenes.GetCount(); i++) {
            const SJsonObj* scene = FindAsset(scenes.GetAt(i).GetText());
            for (const TAGGED_ITEMS& items : kSceneItems) {
                if (!scene || !(flags & items.flag)) continue;
                const SJsonArray* entries = ReadArray(scene, items.array);
                for (int e = 0; e < CountOf(entries); e++)
                    AddTagsToList(list, ReadArray(ReadObjAt(entries, e), "tags"), start);
            }
        }
    }
    if (flags & kTagsOfDialogs) {
        SStringArray dialogs;
        ListAssets(dialogs, "D", /*unique=*/false);
        for (int i = 0; i < dialogs.GetCount(); i++) {
            SJsonObj* dialog = FindAsset(dialogs.GetAt(i).GetText());
            SArray<SJsonItem*> arrays;
            // Tags inside a dialog are collected by their key and not read along a fixed path as
            // in scenes.
            if (dialog) dialog->CollectArrays(arrays, "tags");
            for (int a = 0; a < arrays.GetCount(); a++)
                AddTagsToList(list, SJsonItem::AsArray(arrays[a]), start);
        }
    }
}
