/*
 * Carries a changed asset name into the places where other assets mention it. RenameReferences
 * walks the registered assets and passes each to the helper for its kind, and the helpers replace
 * stored names equal to the old one and report whether they changed anything. A null new name
 * stands for removal: then only scenes are handled, and they lose the object placed under the old
 * name. A single change anywhere marks the project as modified.
 */
#include "project/PProjectModel.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"

namespace {

constexpr int kSceneLinks = 8; // "scene1" to "scene8" of a cell's "linkEnter"
// Where a cell of a placed object's grid names an object.
struct OBJECT_LINK {
    // The cell's member object; the key below is the text inside it that holds the name.
    const char* link;
    const char* key;
};
// "linkUse" appears twice because it names two objects, and either of them may be the renamed one.
constexpr OBJECT_LINK kObjectLinks[] = {{"linkSelObj", "obj"},
                                        {"linkUse", "objA"},
                                        {"linkUse", "objB"},
                                        {"linkUseLabel", "obj"},
                                        {"linkDetach", "obj"}};
constexpr const char* kDialogKeys[] = {"speaker", "lookat"};
constexpr const char* kRoleNodeKeys[] = {"cinematic", "current", "dialog", "obj",   "obj2",
                                         "player",    "player2", "role",   "scene", "scene2"};

// The whole text has to match, so "tree" leaves "tree2" alone. An item that is not a string value
// never matches.
bool HoldsName(const SJsonItem* item, const char* name) {
    const SJsonValue* value = SJsonItem::AsValue(item);
    return value && value->GetType() == SJsonValue::TypeString && value->PeekString().Equals(name);
}

// The member of the holder takes the new name when it holds the old one.
bool RenameMember(SJsonObj& holder, const char* key, const char* oldName, const char* newName) {
    // Writing only after a match keeps holders without this key from gaining one.
    if (!HoldsName(holder.Get(key), oldName)) return false;
    holder.SetString(key, newName);
    return true;
}

// Every value keyed so at any depth below the root.
bool RenameValues(SJsonItem& root, const char* key, const char* oldName, const char* newName) {
    SArray<SJsonItem*> values;
    root.CollectValues(values, key);
    bool changed = false;
    for (int i = 0; i < values.GetCount(); i++) {
        if (!HoldsName(values[i], oldName)) continue;
        // HoldsName has just shown that this is a string value, so the result of AsValue needs no
        // null test.
        SJsonItem::AsValue(values[i])->SetString(newName);
        changed = true;
    }
    return changed;
}

// The old name as a whole identifier in every script keyed "script" below the root.
bool RenameInScripts(SJsonItem& root, const char* oldName, const char* newName) {
    SArray<SJsonItem*> values;
    root.CollectValues(values, "script");
    bool changed = false;
    for (int i = 0; i < values.GetCount(); i++) {
        SJsonValue* script = SJsonItem::AsValue(values[i]);
        if (script->GetType() != SJsonValue::TypeString) continue;
        SString text = script->PeekString();
        // Replacing "tree" changes hide(tree) but not hide(tree2). A script without the word is
        // not written back and does not count as a change.
        if (text.ReplaceWord(oldName, newName, 0, /*caseSensitive=*/true) <= 0) continue;
        script->SetString(text);
        changed = true;
    }
    return changed;
}

bool RenameInCell(SJsonObj& cell, const char* oldName, const char* newName) {
    bool changed = false;
    // GetObj also yields an object for a member that is absent, as MakeDefaultDocument relies on,
    // so the results here are used without a null test.
    SJsonObj* enter = cell.GetObj("linkEnter");
    // The results are joined with |=, which still makes every call; a short-circuiting || would
    // stop renaming after the first match.
    for (int n = 1; n <= kSceneLinks; n++)
        changed |= RenameMember(*enter, SString().Format("scene%d", n).GetText(), oldName, newName);
    for (const OBJECT_LINK& link : kObjectLinks)
        changed |= RenameMember(*cell.GetObj(link.link), link.key, oldName, newName);
    return changed;
}

// The placed object of the old name takes the new one, or goes without one.
bool RenameInScene(SJsonObj& asset, const char* oldName, const char* newName) {
    SJsonObj* scene = asset.GetObj("scene");
    SJsonArray* objects = asset.GetArray("objects");
    bool changed = false;
    // These members are changed on a rename only; a removal leaves them as they are.
    if (newName) {
        changed |= RenameMember(*scene, "role", oldName, newName);
        changed |= RenameMember(*scene, "effect", oldName, newName);
    }
    // One entry is looked up, so this counts on an object being placed at most once in a scene.
    if (SJsonObj* placed = objects->FindObj("uid", oldName)) {
        if (newName)
            placed->SetString("uid", newName);
        else
            objects->Remove(placed);
        changed = true;
    }
    // A removal is finished once the placed object is gone. The loop below writes the new name
    // into attachments and cell links, so it needs one.
    if (!newName) return changed;
    for (int i = 0; i < objects->GetCount(); i++) {
        SJsonObj* placed = SJsonItem::AsObj(objects->GetItemAt(i));
        if (!placed) continue;
        changed |= RenameMember(*placed, "attach", oldName, newName);
        SJsonArray* grids = placed->GetArray("grids");
        for (int g = 0; g < grids->GetCount(); g++) {
            SJsonObj* grid = SJsonItem::AsObj(grids->GetItemAt(g));
            // A grid entry that is no object gives null cells, and the loop condition then skips
            // it.
            SJsonArray* cells = grid ? grid->GetArray("cells") : nullptr;
            for (int c = 0; cells && c < cells->GetCount(); c++)
                if (SJsonObj* cell = SJsonItem::AsObj(cells->GetItemAt(c)))
                    changed |= RenameInCell(*cell, oldName, newName);
        }
    }
    return changed;
}

bool RenameInDialog(SJsonObj& asset, const char* oldName, const char* newName) {
    SJsonObj* dialog = asset.GetObj("dialog");
    bool changed = false;
    for (const char* key : kDialogKeys)
        changed |= RenameValues(*dialog, key, oldName, newName);
    return changed;
}

// The "groupScene" of each object entry of the array.
bool RenameGroupScenes(SJsonArray& entries, const char* oldName, const char* newName) {
    bool changed = false;
    for (int i = 0; i < entries.GetCount(); i++)
        if (SJsonObj* entry = SJsonItem::AsObj(entries.GetItemAt(i)))
            changed |= RenameMember(*entry, "groupScene", oldName, newName);
    return changed;
}

// The "clone" member is the name DuplicateObjectClone writes; without this step a clone would lose
// its source when that source is renamed.
bool RenameInObject(SJsonObj& asset, const char* oldName, const char* newName) {
    SJsonObj* object = asset.GetObj("object");
    bool changed = RenameMember(*object, "clone", oldName, newName);
    changed |= RenameMember(*object, "avatar", oldName, newName);
    changed |= RenameGroupScenes(*asset.GetArray("anims"), oldName, newName);
    changed |= RenameGroupScenes(*asset.GetObj("packset")->GetArray("packs"), oldName, newName);
    return changed;
}

bool RenameInRole(SJsonObj& asset, const char* oldName, const char* newName) {
    SJsonArray* boxes = asset.GetObj("graph")->GetObj("board")->GetArray("boxes");
    bool changed = false;
    for (const char* key : kRoleNodeKeys)
        changed |= RenameValues(*boxes, key, oldName, newName);
    // Scripts mention names in the middle of their code, so they need a word replacement where the
    // keys above compare a whole value.
    changed |= RenameInScripts(*boxes, oldName, newName);
    return changed;
}

} // namespace

// Changes mentions of the name only: the renamed asset's own "uid" and its registry entry are not
// touched here.
void PProjectModel::RenameReferences(const char* oldName, const char* newName) {
    // An empty old name would match each reference that is empty, such as the role AddAssetCopy
    // clears, and fill it with the new name.
    if (!oldName || !*oldName) return;
    bool changed = false;
    SArray<SJsonObj*> assets = m_registry.CopyAssets();
    for (int i = 0; i < assets.GetCount(); i++) {
        SJsonObj& asset = *assets[i];
        int kind = GetAssetKind(&asset);
        if (kind == kAssetScene) changed |= RenameInScene(asset, oldName, newName);
        if (!newName) continue;
        if (kind == kAssetDialog) changed |= RenameInDialog(asset, oldName, newName);
        if (kind == kAssetObject) changed |= RenameInObject(asset, oldName, newName);
        if (kind == kAssetRole) changed |= RenameInRole(asset, oldName, newName);
    }
    // Marks the project without saving it, and leaves the flag alone when no mention was found.
    if (changed) SetModified(true);
}
