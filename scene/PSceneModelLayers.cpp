/*
 * Finds the picture files of a scene's layers, decodes them and keeps their surfaces in the slots
 * of layerSurfaces. The path getters return an empty string when the project or the scene name is
 * missing, and the loaders take that as no picture. Loading goes through LoadLayerSlot, which
 * empties the slot first, so a failed load cannot leave the previous scene's picture behind. The
 * background is loaded before the depth map, because its size becomes the scene's size.
 */
#include "scene/PSceneModel.h"

#include <memory>

#include "assets/AtlasPages.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/SceneLayers.h"

namespace {
// The parts are joined as they stand, so the folder must end with its separator.
SString Join(const SString& folder, const SString& file) {
    return folder.IsEmpty() || file.IsEmpty() ? SString() : folder + file;
}
} // namespace

SString PSceneModel::GetLayerFolder() const {
    const PProjectModel* project = m_host->GetProject();
    const SString scene = GetSceneName();
    return project && !scene.IsEmpty() ? project->GetAssetLayerFolder(scene.GetText()) : SString();
}

SString PSceneModel::GetDepthImagePath() const {
    return Join(GetLayerFolder(), GetSceneLayerFileName(kSceneDepthTitle));
}

SString PSceneModel::GetFarLayerImagePath(unsigned layer) const {
    return Join(GetLayerFolder(), GetFarLayerFileName(layer));
}

SString PSceneModel::GetMaskLayerImagePath(unsigned layer) const {
    return Join(GetLayerFolder(), GetMaskLayerFileName(layer));
}

// Asks only whether the file exists: a damaged picture counts as present here, though
// LoadLayerSlot refuses it.
bool PSceneModel::HasFarLayerImage(int layer) {
    const SString path = GetFarLayerImagePath(unsigned(layer));
    return !path.IsEmpty() && disk.FileExists(path.GetText());
}

bool PSceneModel::HasMaskLayerImage(int layer) {
    const SString path = GetMaskLayerImagePath(unsigned(layer));
    return !path.IsEmpty() && disk.FileExists(path.GetText());
}

void PSceneModel::ReleaseLayerSlot(int slot) {
    SSurface*& surface = layerSurfaces[size_t(slot)];
    SGpu* gpu = m_host->GetGpu();
    if (surface && gpu) gpu->ReleaseSurface(surface);
    surface = nullptr;
}

// A picture that is missing, empty, damaged or too large leaves the slot empty;
// without a device the slot stays empty whatever the picture.
bool PSceneModel::LoadLayerSlot(int slot, const SString& path, int* width, int* height) {
    ReleaseLayerSlot(slot);
    auto image = std::make_unique<SImage>();
    if (path.IsEmpty() || !LoadPictureFile(path.GetText(), *image)) return false;
    // The size is written only after a successful read, and before the picture is moved into the
    // surface.
    if (width) *width = image->width;
    if (height) *height = image->height;
    // The slot's surface keeps the decoded picture itself: a scene's pictures are
    // the largest blocks it loads.
    SGpu* gpu = m_host->GetGpu();
    if (gpu && gpu->HasDeviceResources())
        layerSurfaces[size_t(slot)] = gpu->CreateSurfaceOwning(std::move(image));
    // True means that the picture was read, not that a surface exists: without a device the scene
    // still gets its size.
    return true;
}

// The background sets the scene's size; without one the depth map is not read.
void PSceneModel::LoadBackImage() {
    if (LoadBackSlots()) m_host->FillPropertySheet();
}

bool PSceneModel::LoadBackSlots() {
    // Both slots are emptied here because a failed background skips the depth load, which would
    // leave the old depth map in place.
    ReleaseLayerSlot(kSlotBack);
    ReleaseLayerSlot(kSlotDepth);
    const SString back =
        Join(GetLayerFolder(), GetSceneLayerFileName(kSceneLayerTitles[kSceneBackLayer]));
    const bool loaded = LoadLayerSlot(kSlotBack, back, &sceneWidth, &sceneHeight);
    if (loaded) {
        LoadLayerSlot(kSlotDepth, GetDepthImagePath());
    } else {
        // A size of 0 makes RenderImage and RenderShots refuse to draw.
        sceneWidth = 0;
        sceneHeight = 0;
    }
    UpdateViewGeometry();
    return loaded;
}

void PSceneModel::LoadLayerImages() {
    LoadBackSlots();
    // The results are ignored: a scene may lack some layers, and these load even when the
    // background failed.
    for (int layer = 0; layer < kSceneLayersPerGroup; layer++) {
        LoadLayerSlot(kSlotFirstFar + layer, GetFarLayerImagePath(unsigned(layer)));
        LoadLayerSlot(kSlotFirstMask + layer, GetMaskLayerImagePath(unsigned(layer)));
    }
    m_host->FillPropertySheet();
}

void PSceneModel::LoadFarLayerImage(int layer) {
    // A layer outside the group would reach another group's slot.
    if (layer >= 0 && layer < kSceneLayersPerGroup)
        LoadLayerSlot(kSlotFirstFar + layer, GetFarLayerImagePath(unsigned(layer)));
    m_host->FillPropertySheet();
}

void PSceneModel::LoadMaskLayerImage(int layer) {
    if (layer >= 0 && layer < kSceneLayersPerGroup)
        LoadLayerSlot(kSlotFirstMask + layer, GetMaskLayerImagePath(unsigned(layer)));
    m_host->FillPropertySheet();
}
