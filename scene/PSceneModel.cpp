#include "scene/PSceneModel.h"

#include <cmath>

#include "core/formats/SJsonArray.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"

namespace {
constexpr float kPercent = 100.0f;
constexpr int kNeutralParallax = 100;

// The host of a model that has none: it answers nothing.
PSceneHost& GetQuietHost() {
    static PSceneHost host;
    return host;
}
} // namespace

int PSceneModel::GetCellIndex(int v) {
    return v / kCellSize - (v < 0 ? 1 : 0);
}

PSceneModel::PSceneModel(PSceneHost* host) : m_host(host ? host : &GetQuietHost()) {}

PSceneModel::~PSceneModel() {
    Clear(/*closing=*/true);
}

void PSceneModel::SetHost(PSceneHost* host) {
    m_host = host ? host : &GetQuietHost();
}

void PSceneModel::Clear(bool closing) {
    if (closing) {
        clipStillImages.DeleteAll();
        clipJson.Clear();
    } else {
        for (int i = 0; i < items.GetCount(); i++)
            items[i]->ReleaseImages();
        editMode = kModeScene;
        m_host->SetModeTitle("");
        for (int slot = 0; slot < kLayerSlotCount; slot++)
            ReleaseLayerSlot(slot);
        SGpu* gpu = m_host->GetGpu();
        if (overviewSurface && gpu) gpu->ReleaseSurface(overviewSurface);
        overviewSurface = nullptr;
        bandActive = false;
        moveActive = false;
        resizeActive = false;
        brushActive = false;
    }
    clipCells.DeleteAll();
    clipSpots.DeleteAll();
    // Nothing may point at the records that go.
    selection.RemoveAll();
    lightWalls.RemoveAll();
    focusItem = nullptr;
    gridItem = nullptr;
    pathItem = nullptr;
    focusCell = nullptr;
    items.DeleteAll();
    ghostRects.RemoveAll();
}

PSceneModel::_PItem* PSceneModel::FindItem(int kind, const char* name) const {
    for (int i = 0; i < items.GetCount(); i++)
        if (items[i]->kind == kind && items[i]->name.Compare(name, /*caseSensitive=*/false) == 0)
            return items[i];
    return nullptr;
}

PSceneModel::_PItem* PSceneModel::FindObject(const char* name) const {
    return FindItem(kKindObject, name);
}

PSceneModel::_PItem* PSceneModel::FindLabel(const char* name) const {
    return FindItem(kKindLabel, name);
}

PSceneModel::_PItem* PSceneModel::FindDoor(const char* name) const {
    return FindItem(kKindDoor, name);
}

PSceneModel::_PItem* PSceneModel::FindShot(const char* name) const {
    return FindItem(kKindShot, name);
}

PSceneModel::_PItem* PSceneModel::FindWall(const char* name) const {
    return FindItem(kKindWall, name);
}

PSceneModel::_PItem* PSceneModel::FindBokeh(const char* name) const {
    return FindItem(kKindBokeh, name);
}

PSceneModel::_PItem* PSceneModel::FindShotById(int id) const {
    for (int i = 0; i < items.GetCount(); i++)
        if (items[i]->kind == kKindShot && items[i]->id == id) return items[i];
    return nullptr;
}

SString PSceneModel::GetSceneName() const {
    const SJsonObj* asset = m_host->GetSceneAsset();
    return asset ? asset->GetString("uid") : SString();
}

// Kinds in order; an object element that is not an object stays as it is.
bool PSceneModel::LoadItems(bool imagesOnly) {
    if (imagesOnly) {
        for (int i = 0; i < items.GetCount(); i++)
            items[i]->LoadImages();
        return true;
    }
    int64_t count = 0;
    for (int kind = 0; kind < kKindCount; kind++)
        if (const SJsonArray* array = m_host->GetItemArray(kind)) count += array->GetCount();
    if (count > kMaxItems) {
        if (PProjectModel* project = m_host->GetProject()) {
            SString message;
            message.Format("Scene %s not loaded: it holds %lld items and a scene holds at most "
                           "%d; split it into smaller scenes",
                           GetSceneName().GetText(), static_cast<long long>(count), kMaxItems);
            project->GetHost().ShowMessage(message.GetText());
        }
        return false;
    }
    for (int kind = 0; kind < kKindCount; kind++) {
        SJsonArray* array = m_host->GetItemArray(kind);
        for (int i = 0; array && i < array->GetCount(); i++) {
            if (kind == kKindObject && !array->GetItemAt(i)->IsObj()) continue;
            AddItemFromJson(array->GetObjAt(i), kind, /*copy=*/false);
        }
    }
    return true;
}

// An object whose asset is gone gets no record; its element stays as it was.
PSceneModel::_PItem* PSceneModel::AddItemFromJson(SJsonObj* json, int kind, bool copy) {
    if (!json || kind < 0 || kind >= kKindCount) return nullptr;
    PProjectModel* project = m_host->GetProject();
    if (kind == kKindObject && (!project || !project->FindObject(json->GetString("uid").GetText())))
        return nullptr;
    if (copy) {
        SJsonArray* array = m_host->GetItemArray(kind);
        if (!array) return nullptr;
        const int oldId = json->GetInt("id");
        SJsonObj* element = array->AddObj(-1);
        element->CopyFrom(*json);
        element->RemoveAt(element->FindKey("type"));
        const int newId = m_host->TakeNextId();
        element->SetInt("id", newId);
        if (kind == kKindStill) SaveClipStillImage(oldId, newId);
        json = element;
    }
    const SString name = json->GetString(kind == kKindObject ? "uid" : "name");
    auto* item = new _PItem(this, name.GetText(), json, kind);
    item->Load();
    items.Add(item);
    if (kind != kKindStill) m_host->AddItemRow(kind, name, item);
    return item;
}

// The copied still's picture under the pasted still's id.
void PSceneModel::SaveClipStillImage(int oldId, int newId) {
    const SImage* image = clipStillImages.Get(uint32_t(oldId));
    if (image) WriteStillPicture(newId, *image);
}

// The depth scale, times the scale factor of the cell under the point in the
// current grid; with parallax the camera zoom weighs in by the item's parallax.
float PSceneModel::GetScaleAt(const _PItem* item, int x, int y, bool withParallax) const {
    float scale = float(item->depthCurve.ScaleAt(y)) / kPercent;
    const _PCell* cell = item->FindCell(item->currentGrid, GetCellIndex(x), GetCellIndex(y));
    if (cell) scale *= float(cell->scaleFactor) / kPercent;
    if (!withParallax || item->parallax == kNeutralParallax) return scale;
    scale /= cameraZoom;
    if (item->parallax == 0) return scale;
    return scale * powf(cameraZoom, float(item->parallax) / kPercent);
}
