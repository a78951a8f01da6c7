/*
 * Carries the new name of a scenario box into what refers to it: the init script, the scenario's
 * box scripts, and the role, scene and dialog assets. RenameScenarioReference goes through these
 * in turn and hands each such asset to the helper for its kind, which reports whether it changed a
 * value. The reports are gathered in one flag, and only when it is set is the host told and the
 * project marked as modified.
 */
#include "project/PProjectModel.h"

#include "core/formats/SJsonValue.h"
#include "project/DocumentReads.h"
#include "project/NameConverters.h"
#include "project/PProjectHost.h"
#include "project/PScenarioScripts.h"

namespace {

// Members of role boxes that name a scenario box, and of dialog sentences.
constexpr const char* kRoleStateKeys[] = {"ended",    "playing",    "puzzle",
                                          "resolved", "resolving",  "sequence",
                                          "started",  "unresolved", "unstarted"};
constexpr const char* kDialogKeys[] = {"onSay", "onShow", "onSuccess"};
// Link objects of a grid cell whose "puzzle" names a scenario box.
constexpr const char* kCellLinks[] = {"linkSelObj", "linkSelLabel", "linkSelDoor",
                                      "linkUse",    "linkUseLabel", "linkDetach"};

// A string value equal to the old name, case ignored, becomes the new name.
bool RenameValue(SJsonItem* item, const char* oldName, const char* newName) {
    // An item that is no string value counts as unchanged, so a link without a "puzzle" text is
    // simply passed over.
    SJsonValue* value = SJsonItem::AsValue(item);
    if (!value || value->GetType() != SJsonValue::TypeString ||
        value->PeekString().Compare(oldName, /*caseSensitive=*/false) != 0)
        return false;
    value->SetString(newName);
    return true;
}

// Renames the values under each key at any depth of the container.
template <int N>
bool RenameValues(SJsonItem* container, const char* const (&keys)[N], const char* oldName,
                  const char* newName) {
    // N is deduced from the key list, so a key added to a list is searched for without a change
    // here. A null container gives no values and the result false, which covers a dialog asset
    // whose "dialog" object is not found.
    bool changed = false;
    for (const char* key : keys) {
        SArray<SJsonItem*> values;
        if (container) container->CollectValues(values, key);
        for (int i = 0; i < values.GetCount(); i++)
            changed |= RenameValue(values[i], oldName, newName);
    }
    return changed;
}

bool RenameInRole(SJsonObj* role, const char* oldName, const char* newName) {
    SJsonArray* boxes = ReadArray(ReadObj(ReadObj(role, "graph"), "board"), "boxes");
    if (!boxes) return false;
    // The boxes refer to a scenario box in two ways. A state key such as "started" holds the name
    // alone and is compared and replaced whole, while a "script" holds it within longer text,
    // where only the reference may change.
    bool changed = RenameValues(boxes, kRoleStateKeys, oldName, newName);
    SArray<SJsonItem*> scripts;
    boxes->CollectValues(scripts, "script");
    for (int i = 0; i < scripts.GetCount(); i++) {
        SJsonValue* value = SJsonItem::AsValue(scripts[i]);
        if (!value || value->GetType() != SJsonValue::TypeString) continue;
        // The replacement works on this local text, so the document changes only through the
        // SetString below, and a script without the reference is not written.
        SString script = value->PeekString();
        if (!PProjectModel::ReplaceBoxReference(script, oldName, newName)) continue;
        value->SetString(script);
        changed = true;
    }
    return changed;
}

// Cells live in the grids of each placed object.
bool RenameInScene(SJsonObj* scene, const char* oldName, const char* newName) {
    bool changed = false;
    SJsonArray* objects = ReadArray(scene, "objects");
    for (int o = 0; o < CountOf(objects); o++) {
        SJsonArray* grids = ReadArray(ReadObjAt(objects, o), "grids");
        for (int g = 0; g < CountOf(grids); g++) {
            SJsonArray* cells = ReadArray(ReadObjAt(grids, g), "cells");
            for (int c = 0; c < CountOf(cells); c++) {
                SJsonObj* cell = ReadObjAt(cells, c);
                for (const char* link : kCellLinks) {
                    SJsonObj* target = ReadObj(cell, link);
                    // A cell need not have each of the links, so the target is tested before its
                    // member is read.
                    if (target) changed |= RenameValue(target->Get("puzzle"), oldName, newName);
                }
            }
        }
    }
    return changed;
}

bool RenameInDialog(SJsonObj* dialog, const char* oldName, const char* newName) {
    return RenameValues(ReadObj(dialog, "dialog"), kDialogKeys, oldName, newName);
}

} // namespace

bool PProjectModel::ReplaceBoxReference(SString& script, const char* oldName, const char* newName) {
    // Called without a model by RenameInRole and also used for the init script, so both kinds of
    // script text follow one matching rule, which ignores case. The count of replacements is
    // turned into whether there was one.
    return script.ReplaceWord(oldName, newName, '#', /*caseSensitive=*/false) > 0;
}

void PProjectModel::RenameScenarioReference(const char* oldName, const char* newName) {
    // Both names must be box references and must differ; otherwise nothing is searched and the
    // project is not marked as modified.
    if (!IsProjectOpen() || !IsBoxReference(oldName) || !IsBoxReference(newName) ||
        SString(oldName).Equals(newName))
        return;
    bool changed = false;
    SString init = ReadString(FindGameMember("scripts"), "init");
    if (!init.IsEmpty() && ReplaceBoxReference(init, oldName, newName)) {
        GetScriptsJson()->SetString("init", init);
        changed = true;
    }
    // Keep the |= form here and below: it calls its right side even when the flag is already true,
    // whereas || would stop at the first change and leave later references with the old name.
    changed |= GetScenarioScripts().RenameBoxScriptReferences(oldName, newName);
    SArray<SJsonObj*> assets = m_registry.CopyAssets();
    for (int i = 0; i < assets.GetCount(); i++) {
        switch (GetAssetKind(assets[i])) {
        case kAssetRole:
            changed |= RenameInRole(assets[i], oldName, newName);
            break;
        case kAssetScene:
            changed |= RenameInScene(assets[i], oldName, newName);
            break;
        case kAssetDialog:
            changed |= RenameInDialog(assets[i], oldName, newName);
            break;
        default:
            break;
        }
    }
    if (!changed) return;
    m_host.OnReferencesRenamed();
    SetModified(true);
}

void PProjectModel::ListScenarioBoxScripts(std::vector<SCENARIO_BOX_SCRIPTS>& boxes) const {
    GetScenarioScripts().ListBoxScripts(boxes);
}
