/*
 * Adds, replaces, deletes and reorders the scene's items. Each change has to reach the view's
 * list, the document's array for the kind and, for kinds other than stills, the host's rows.
 * Within a kind these share one order, so an item's place among its kind serves as its index in
 * the others. A still also has a picture file named by its id, which is written before its entry
 * is added and deleted along with it.
 */
#include <algorithm>
#include <cstdint>

#include "core/base/Numbers.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "project/ObjectQueries.h"
#include "project/PAssetProvider.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"

namespace {
constexpr const char* kPictureExtension = ".png";
// Stills dropped together step down and right by this many view pixels.
constexpr int kStillStep = 4;
// A wall end snaps within this distance, squared, in scene pixels.
constexpr int64_t kSnapDistanceSquared = 36;

// Pairs a kind with the name its new items start with.
struct NEW_ITEM {
    int kind;
    const char* name;
};
constexpr NEW_ITEM kLabelItem = {PSceneModel::kKindLabel, "LABEL"};
constexpr NEW_ITEM kDoorItem = {PSceneModel::kKindDoor, "DOOR"};
constexpr NEW_ITEM kShotItem = {PSceneModel::kKindShot, "SHOT"};
constexpr NEW_ITEM kWallItem = {PSceneModel::kKindWall, "WALL"};
constexpr NEW_ITEM kBokehItem = {PSceneModel::kKindBokeh, "BOKEH"};
constexpr const char* kStillName = "STILL";
} // namespace

// New items.

PSceneModel::_PItem* PSceneModel::AddObject(const char* name) {
    SJsonArray* array = m_host->GetItemArray(kKindObject);
    // Objects are looked up by name, so a second one of the same name is refused, before anything
    // is added to the document.
    if (!array || !name || FindObject(name)) return nullptr;
    SJsonObj* entry = array->AddObj(-1);
    entry->SetString("uid", name);
    auto* item = new _PItem(this, name, entry, kKindObject);
    item->id = m_host->TakeNextId();
    items.Add(item);
    int origin[2] = {};
    PProjectModel* project = m_host->GetProject();
    // When the project is absent or gives no position for the object, the origin keeps the value
    // the item was constructed with.
    if (project && GetObjectPosition(project->FindObject(name), origin)) {
        item->originX = origin[0];
        item->originY = origin[1];
    }
    item->LoadImages();
    item->Save(/*withChildren=*/true, nullptr);
    // The row comes last, when the item has its id, origin and pictures.
    m_host->AddItemRow(kKindObject, item->name, item);
    return item;
}

// Unlike AddObject it does not look for the name first, so two new labels are both called LABEL.
// That is why DeleteItem finds the entries of these kinds by index and not by name.
PSceneModel::_PItem* PSceneModel::AddNamedItem(int kind, const char* name) {
    SJsonArray* array = m_host->GetItemArray(kind);
    if (!array) return nullptr;
    SJsonObj* entry = array->AddObj(-1);
    entry->SetString("name", name);
    auto* item = new _PItem(this, name, entry, kind);
    item->id = m_host->TakeNextId();
    items.Add(item);
    item->Save(/*withChildren=*/true, nullptr);
    m_host->AddItemRow(kind, item->name, item);
    return item;
}

PSceneModel::_PItem* PSceneModel::AddLabel() {
    return AddNamedItem(kLabelItem.kind, kLabelItem.name);
}

PSceneModel::_PItem* PSceneModel::AddDoor() {
    return AddNamedItem(kDoorItem.kind, kDoorItem.name);
}

PSceneModel::_PItem* PSceneModel::AddShot() {
    return AddNamedItem(kShotItem.kind, kShotItem.name);
}

PSceneModel::_PItem* PSceneModel::AddWall() {
    return AddNamedItem(kWallItem.kind, kWallItem.name);
}

PSceneModel::_PItem* PSceneModel::AddBokeh() {
    return AddNamedItem(kBokehItem.kind, kBokehItem.name);
}

// Stills.

bool PSceneModel::ReadStillPicture(const char* path, SImage& image, REC2& crop, VEC2& size) const {
    SMem file;
    if (!file.LoadFile(path)) return false;
    if (!image.LoadFromMemory(file.GetBuffer(), file.GetSize()) || !image.pixels) return false;
    // Taken before the crop, so it is the size of the whole picture: a 1920 by 1080 file with a
    // 200 by 100 opaque part at (50, 30) gives that size and a crop of {50, 30, 200, 100}.
    size = VEC2{image.width, image.height};
    crop = image.GetOpaqueBounds(/*measureOnly=*/false, SImage::kSidesAll);
    // A picture with nothing opaque in it is refused, as it would make a still without area.
    return image.pixels && crop.w > 0 && crop.h > 0;
}

// Empty without a project, a scene name or a folder, so callers test the result before touching a
// file. The still with id 17 gets "17.png".
SString PSceneModel::GetStillPath(int id, bool create) const {
    PProjectModel* project = m_host->GetProject();
    const SString scene = GetSceneName();
    if (!project || scene.IsEmpty()) return SString();
    const SString folder = project->GetAssetStillFolder(scene.GetText(), create);
    if (folder.IsEmpty()) return SString();
    return folder + SString(id) + kPictureExtension;
}

// Through a temporary file, so that a failed write keeps the old picture.
bool PSceneModel::WriteStillPicture(int id, const SImage& image) const {
    const SString path = GetStillPath(id, /*create=*/true);
    if (path.IsEmpty()) return false;
    // The picture is encoded in memory first, so a failed encoding does not reach the disk.
    SMem png;
    int size = 0;
    return image.SavePng(&png, &size, /*grey=*/false) && png.SaveFile(path.GetText());
}

void PSceneModel::PackSceneStills() {
    PProjectModel* project = m_host->GetProject();
    SJsonObj* asset = m_host->GetSceneAsset();
    if (project && asset) project->GetAssetProvider().PackStills(asset, true);
}

PSceneModel::_PItem* PSceneModel::AddStill(const char* path, const VEC2* point, bool& fullScene) {
    fullScene = false;
    SImage image;
    REC2 crop;
    VEC2 size;
    if (!ReadStillPicture(path, image, crop, size)) return nullptr;
    SJsonArray* array = m_host->GetItemArray(kKindStill);
    // The id is only read here, since the file name needs it before the item exists, and is taken
    // below once the picture is written. Nothing in between may take an id, or the item and its
    // file would no longer match.
    const int id = m_host->GetNextId();
    if (!array || !WriteStillPicture(id, image)) return nullptr;
    // A picture as large as the scene keeps its crop offset as position, so its opaque part stays
    // where it was drawn, and the drop point is ignored.
    fullScene = size.x == sceneWidth && size.y == sceneHeight;
    SJsonObj* entry = array->AddObj(-1);
    entry->SetString("name", kStillName);
    auto* still = new _PItem(this, kStillName, entry, kKindStill);
    still->id = m_host->TakeNextId();
    still->width = crop.w;
    still->height = crop.h;
    still->x = crop.x;
    still->y = crop.y;
    if (!fullScene && point) {
        // From view pixels to scene pixels: point 100, pan 20 and camera 80 make 200, which at a
        // combined zoom of 2 is 100.
        const float k = cameraZoom * sceneScale;
        still->x = TruncateToInt(float(int64_t(point->x) + panX + cameraX) / k);
        still->y = TruncateToInt(float(int64_t(point->y) + panY + cameraY) / k);
    }
    // Stills get no row at the host, and DeleteItem accordingly removes none for them.
    items.Add(still);
    still->Save(/*withChildren=*/true, nullptr);
    still->LoadImages();
    return still;
}

PSceneModel::_PItem* PSceneModel::AddStills(const SStringArray& paths, const VEC2* point) {
    // The old selection goes even if no file can be read; the stills added below become the new
    // one.
    ClearSelection(/*unmark=*/false);
    VEC2 at = point ? *point : VEC2();
    _PItem* first = nullptr;
    for (int i = 0; i < paths.GetCount(); i++) {
        bool fullScene = false;
        _PItem* still = AddStill(paths.GetAt(i).GetText(), point ? &at : nullptr, fullScene);
        // A file that fails is skipped without using up a step.
        if (!still) continue;
        SelectItem(still, /*mark=*/false);
        if (!first) first = still;
        // Dropped at (100, 50), the first still lands there and the next at (104, 54). A full
        // scene picture does not move the point.
        if (point && !fullScene) {
            at.x += kStillStep;
            at.y += kStillStep;
        }
    }
    if (!first) return nullptr;
    // The sheet, the previews and the packing are done once for the whole batch.
    m_host->FillPropertySheet();
    m_host->RefreshShotPreviews();
    PackSceneStills();
    return first;
}

bool PSceneModel::ReplaceStillImage(_PItem* still, const char* path) {
    if (!still || still->kind != kKindStill || items.Find(still) < 0) return false;
    SImage image;
    REC2 crop;
    VEC2 size;
    // The new picture is written under the same id, replacing the old file. Only the size follows
    // the new crop; the position stays as it was.
    if (!ReadStillPicture(path, image, crop, size) || !WriteStillPicture(still->id, image))
        return false;
    still->width = crop.w;
    still->height = crop.h;
    still->Save(/*withChildren=*/true, nullptr);
    still->LoadImages();
    m_host->FillPropertySheet();
    m_host->RefreshShotPreviews();
    PackSceneStills();
    return true;
}

// Deletion and order.

int PSceneModel::GetKindIndex(const _PItem* item) const {
    int index = 0;
    for (int i = 0; i < items.GetCount(); i++) {
        if (items[i] == item) return index;
        if (items[i]->kind == item->kind) index++;
    }
    return -1;
}

// The grid or path object leaves its mode before it goes, so that nothing
// points at it.
void PSceneModel::DeleteItem(_PItem* item) {
    const int position = item ? items.Find(item) : -1;
    if (position < 0) return;
    if (item == gridItem || item == pathItem) EnterSceneEditing();
    SJsonArray* array = m_host->GetItemArray(item->kind);
    // Must be found while the item is still listed, as it would be -1 afterwards.
    const int index = GetKindIndex(item);
    const SString name = item->name;
    if (item->kind == kKindObject) {
        m_host->RemoveItemRow(kKindObject, index, name);
        ClearParentReferences(name);
        // An object's entry is found by its uid, which AddObject keeps unique, and the search ends
        // at the first match.
        for (int i = 0; array && i < array->GetCount(); i++) {
            SJsonObj* entry = SJsonItem::AsObj(array->GetItemAt(i));
            if (!entry || !entry->GetString("uid").Equals(name.GetText())) continue;
            array->Remove(entry);
            break;
        }
    } else {
        if (item->kind != kKindStill) m_host->RemoveItemRow(item->kind, index, name);
        if (item->kind == kKindLabel) ClearParentReferences(name);
        // Relies on the array having the same order as the items of this kind in the list.
        if (array && index < array->GetCount()) array->Remove(array->GetItemAt(index));
        if (item->kind == kKindStill) {
            // Asked for without creating the folder, which a deletion has no use for.
            const SString path = GetStillPath(item->id, /*create=*/false);
            if (!path.IsEmpty()) DeleteFileForce(path.GetText());
        }
    }
    DeselectItem(item, /*unmark=*/true);
    items.RemoveAt(items.Find(item));
    // The item's cells are deleted with it, so the pointer would be left dangling.
    if (focusCell && focusCell->item == item) focusCell = nullptr;
    if (item->kind == kKindObject) m_host->RemoveGridObject(name);
    if (item->kind == kKindShot || item->kind == kKindStill) m_host->RefreshShotPreviews();
    // Last, because the steps above still read the item's kind and compare its address.
    delete item;
}

void PSceneModel::ReleaseItemImages() {
    for (int i = 0; i < items.GetCount(); i++)
        items[i]->ReleaseImages();
}

// The items lose the parent but keep x and y, which then count as absolute: a child at (5, 5)
// under a parent at (100, 0) moves from (105, 5) to (5, 5). Their grids and paths are unchanged,
// so they are not saved again.
void PSceneModel::ClearParentReferences(const SString& name) {
    for (int i = 0; i < items.GetCount(); i++) {
        _PItem* item = items[i];
        const bool hasParent =
            item->kind == kKindObject || item->kind == kKindLabel || item->kind == kKindBokeh;
        if (!hasParent || !item->parent.Equals(name.GetText())) continue;
        item->parent = SString();
        item->Save(/*withChildren=*/false, nullptr);
    }
}

// Takes the first end found in list order, not the nearest, and leaves out untouched when there is
// none. The skipped wall is left out so that an end being moved does not snap to its own wall.
bool PSceneModel::SnapToWallEnd(VEC2& out, int x, int y, const _PItem* skip) const {
    for (int i = 0; i < items.GetCount(); i++) {
        const _PItem* wall = items[i];
        if (wall->kind != kKindWall || wall == skip) continue;
        const VEC2 ends[] = {VEC2{wall->x, wall->y}, VEC2{wall->x2, wall->y2}};
        for (const VEC2& end : ends) {
            const int64_t dx = int64_t(x) - end.x;
            const int64_t dy = int64_t(y) - end.y;
            // An offset of (3, 5) gives 34 and snaps; (0, 6) gives 36 and does not.
            if (dx * dx + dy * dy >= kSnapDistanceSquared) continue;
            out = end;
            return true;
        }
    }
    return false;
}

bool PSceneModel::SwapObjects(const char* first, const char* second) {
    if (!first || !second || !*first || !*second) return false;
    return SwapSameKind(kKindObject, FindObject(first), FindObject(second));
}

// Everything is checked before the first change, so a refused swap leaves the list, the document
// and the rows as they were. Other items between the two keep their places: A, B, C becomes C, B,
// A.
bool PSceneModel::SwapSameKind(int kind, _PItem* a, _PItem* b) {
    if (!a || !b || a == b || a->kind != kind || b->kind != kind) return false;
    const int first = items.Find(a);
    const int second = items.Find(b);
    SJsonArray* array = m_host->GetItemArray(kind);
    if (first < 0 || second < 0 || !array) return false;
    items[first] = b;
    items[second] = a;
    array->Swap(a->json, b->json);
    m_host->SwapItemRows(kind, a, b);
    return true;
}

// This and the functions below fix the kind, so a pair with an item of another kind is refused.
bool PSceneModel::SwapLabels(_PItem* a, _PItem* b) {
    return SwapSameKind(kKindLabel, a, b);
}

bool PSceneModel::SwapDoors(_PItem* a, _PItem* b) {
    return SwapSameKind(kKindDoor, a, b);
}

bool PSceneModel::SwapShots(_PItem* a, _PItem* b) {
    return SwapSameKind(kKindShot, a, b);
}

bool PSceneModel::SwapWalls(_PItem* a, _PItem* b) {
    return SwapSameKind(kKindWall, a, b);
}

bool PSceneModel::SwapBokehs(_PItem* a, _PItem* b) {
    return SwapSameKind(kKindBokeh, a, b);
}
