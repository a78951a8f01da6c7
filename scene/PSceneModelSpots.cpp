/*
 * Edits the spots of an object's path and runs the item clipboard. A spot exists both as a record
 * in the item's paths and as an object in the document's "spots" array, and adding, removing and
 * moving change the two together. The selection calls answer only in path mode, for the current
 * path of pathItem. Copying saves the selected items into clipJson and loads the pictures of
 * stills beside it; pasting makes items from that JSON and selects them.
 */
#include <utility>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"

// Spots.

SJsonArray* PSceneModel::GetCurrentSpots(_PItem* object) {
    if (!object->json) return nullptr;
    SJsonArray* paths = object->json->GetArray("paths");
    // Fills the document's list up to the current path: with one path stored and currentPath 2,
    // two empty ones are added. The kPathCount test ends the loop even if currentPath is out of
    // range.
    while (paths->GetCount() <= object->currentPath && paths->GetCount() < kPathCount)
        paths->AddObj(-1);
    SJsonObj* path = SJsonItem::AsObj(paths->GetItemAt(object->currentPath));
    return path ? path->GetArray("spots") : nullptr;
}

PSceneModel::_PSpot* PSceneModel::AddSpot(_PItem* object, int x, int y, int index) {
    if (!object || object->kind != kKindObject) return nullptr;
    SJsonArray* spots = GetCurrentSpots(object);
    if (!spots) return nullptr;
    SArray<_PSpot*>& path = object->paths[object->currentPath];
    // An index out of range means the end. It is settled before both insertions, so the JSON array
    // and the record list receive the same one.
    if (index < 0 || index > path.GetCount()) index = path.GetCount();
    auto* spot = new _PSpot(object, spots->AddObj(index), x, y);
    object->InsertSpot(spot, object->currentPath, index);
    spot->Save(nullptr);
    object->RebuildPath();
    m_host->SetModified();
    return spot;
}

PSceneModel::_PSpot* PSceneModel::AddSpotCopy(_PItem* object, const _PSpot* source) {
    if (!object || object->kind != kKindObject || !source) return nullptr;
    SJsonArray* spots = GetCurrentSpots(object);
    if (!spots) return nullptr;
    // The copy gets a JSON object of its own, since sharing the source's would make each Save
    // overwrite the other spot. Unlike AddSpot, this leaves RebuildPath to the caller.
    auto* spot = new _PSpot(object, spots->AddObj(-1), source->x, source->y);
    spot->name = source->name;
    spot->speed = source->speed;
    spot->pause = source->pause;
    spot->zoom = source->zoom;
    spot->selected = source->selected;
    object->InsertSpot(spot, object->currentPath, -1);
    spot->Save(nullptr);
    m_host->SetModified();
    return spot;
}

bool PSceneModel::RemoveSpot(_PSpot* spot, bool rebuild) {
    if (!spot || !spot->item) return false;
    _PItem* object = spot->item;
    const int index = object->FindSpotIndex(spot);
    SJsonArray* objects = m_host->GetItemArray(kKindObject);
    // A spot is removed only while its object is still listed in the document; otherwise nothing
    // is touched and the record stays alive.
    if (index < 0 || !objects || objects->IndexOf(object->json) < 0) return false;
    SJsonArray* paths = SJsonItem::AsArray(object->json->Get("paths"));
    SJsonObj* path = paths ? SJsonItem::AsObj(paths->GetItemAt(object->currentPath)) : nullptr;
    SJsonArray* spots = path ? SJsonItem::AsArray(path->Get("spots")) : nullptr;
    // The JSON entry is found through spot->json, so it has to go before the record is deleted.
    if (spots) spots->Remove(spot->json);
    object->paths[object->currentPath].RemoveAt(index);
    delete spot;
    // With rebuild false the path is not rebuilt and the scene is not marked modified; both are
    // then up to the caller.
    if (!rebuild) return true;
    if (pathItem) pathItem->RebuildPath();
    m_host->SetModified();
    return true;
}

void PSceneModel::ClearSpotSelection() {
    if (editMode != kModePath || !pathItem) return;
    SArray<_PSpot*>& path = pathItem->paths[pathItem->currentPath];
    for (int i = 0; i < path.GetCount(); i++)
        path[i]->selected = false;
}

// Appends to out without clearing it, and adds nothing outside path mode.
void PSceneModel::GetSelectedSpots(SArray<_PSpot*>& out) const {
    if (editMode != kModePath || !pathItem) return;
    const SArray<_PSpot*>& path = pathItem->paths[pathItem->currentPath];
    for (int i = 0; i < path.GetCount(); i++)
        if (path[i]->selected) out.Add(path[i]);
}

PSceneModel::_PSpot* PSceneModel::GetFirstSelectedSpot() const {
    SArray<_PSpot*> chosen;
    GetSelectedSpots(chosen);
    return chosen.GetCount() ? chosen[0] : nullptr;
}

// The positions stay along the path while the spot with its settings moves.
bool PSceneModel::MoveSelectedSpot(int places) {
    SArray<_PSpot*> chosen;
    GetSelectedSpots(chosen);
    // One chosen spot also proves that pathItem is set, as GetSelectedSpots finds none without it.
    if (chosen.GetCount() != 1) return false;
    SArray<_PSpot*>& path = pathItem->paths[pathItem->currentPath];
    const int from = pathItem->FindSpotIndex(chosen[0]);
    int to = from + places;
    if (to == from) return false;
    // A step past an end wraps to the other end, however far it went: in a path of 3, index 2
    // moved by 1 gives 3 and so 0, and index 0 moved by -1 gives 2.
    if (to < 0) to = path.GetCount() - 1;
    if (to >= path.GetCount()) to = 0;
    _PSpot* a = path[from];
    _PSpot* b = path[to];
    // Swapping the coordinates first and the places second leaves every position where it was. If
    // a at index 0 has x 10 and b at index 1 has x 50, a ends at index 1 with x 50.
    std::swap(a->x, b->x);
    std::swap(a->y, b->y);
    path[from] = b;
    path[to] = a;
    SJsonArray* spots = GetCurrentSpots(pathItem);
    // The JSON objects trade places too, so that the document keeps the order of the records. In a
    // path of one spot the wrap leads back to the same spot, and there is nothing to swap.
    if (spots && a != b) spots->Swap(a->json, b->json);
    pathItem->Save(/*withChildren=*/true, nullptr);
    m_host->FillPropertySheet();
    return true;
}

bool PSceneModel::SetDefaultPositionAtSpot(_PSpot* spot) {
    if (editMode != kModePath || !pathItem || !spot) return false;
    pathItem->SetAbsolutePosition(spot->x, spot->y);
    pathItem->Save(/*withChildren=*/true, nullptr);
    m_host->FillPropertySheet();
    m_host->RefreshShotPreviews();
    m_host->SetModified();
    return true;
}

// The item clipboard.

void PSceneModel::CopyItems() {
    clipStillImages.DeleteAll();
    clipJson.Clear();
    clipJson.SetString("scene", GetSceneName());
    SJsonArray* copied = clipJson.GetArray("items");
    for (int i = 0; i < selection.GetCount(); i++) {
        const _PItem* item = selection[i];
        // Saving into a new clipboard entry instead of the item's own object makes a snapshot that
        // later edits of the item don't reach.
        item->Save(/*withChildren=*/true, copied->AddObj(-1));
        if (item->kind != kKindStill) continue;
        const SString path = GetStillPath(item->id, /*create=*/false);
        SMem file;
        auto* image = new SImage;
        // The tests run in order, so decoding starts only once the file is loaded. The image is
        // kept by clipStillImages if Add accepts it and is deleted here after any failure.
        if (path.IsEmpty() || !file.LoadFile(path.GetText()) ||
            !image->LoadFromMemory(file.GetBuffer(), file.GetSize()) ||
            !clipStillImages.Add(uint32_t(item->id), image))
            delete image;
    }
}

// A "type" that is not a whole number reads as an object.
void PSceneModel::PasteItems() {
    SJsonArray* copied = SJsonItem::AsArray(clipJson.Get("items"));
    SArray<_PItem*> pasted;
    bool hasStill = false;
    for (int i = 0; copied && i < copied->GetCount(); i++) {
        SJsonObj* entry = SJsonItem::AsObj(copied->GetItemAt(i));
        if (!entry) continue;
        const SJsonValue* type = SJsonItem::AsValue(entry->Get("type"));
        const int kind = type && type->GetType() == SJsonValue::TypeInt ? entry->GetInt("type") : 0;
        // An object whose uid is already found is skipped, so pasting doesn't put a second object
        // with that uid beside the first.
        if (kind == kKindObject && FindObject(entry->GetString("uid").GetText())) continue;
        _PItem* item = AddItemFromJson(entry, kind, /*copy=*/true);
        if (!item) continue;
        pasted.Add(item);
        hasStill = hasStill || kind == kKindStill;
    }
    // The old selection is dropped only after all items are made, and then the pasted ones take
    // its place.
    ClearSelection(/*unmark=*/true);
    for (int i = 0; i < pasted.GetCount(); i++)
        SelectItem(pasted[i], /*mark=*/true);
    m_host->FillPropertySheet();
    if (hasStill) PackSceneStills();
    m_host->RefreshShotPreviews();
    m_host->SetModified();
}
