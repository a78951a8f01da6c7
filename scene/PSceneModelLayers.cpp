#include "scene/PSceneModel.h"

#include "assets/AtlasPages.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/SceneLayers.h"

namespace {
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
bool PSceneModel::LoadLayerSlot(int slot, const SString& path, SImage& image) {
    ReleaseLayerSlot(slot);
    image.Free();
    if (path.IsEmpty() || !LoadPictureFile(path.GetText(), image)) return false;
    SGpu* gpu = m_host->GetGpu();
    if (gpu && gpu->HasDeviceResources())
        layerSurfaces[size_t(slot)] = gpu->CreateSurfaceCopy(&image);
    return true;
}

// The background sets the scene's size; without one the depth map is not read.
void PSceneModel::LoadBackImage() {
    ReleaseLayerSlot(kSlotBack);
    ReleaseLayerSlot(kSlotDepth);
    SImage image;
    const SString back =
        Join(GetLayerFolder(), GetSceneLayerFileName(kSceneLayerTitles[kSceneBackLayer]));
    if (!LoadLayerSlot(kSlotBack, back, image)) {
        sceneWidth = 0;
        sceneHeight = 0;
        UpdateViewGeometry();
        return;
    }
    sceneWidth = image.width;
    sceneHeight = image.height;
    LoadLayerSlot(kSlotDepth, GetDepthImagePath(), image);
    UpdateViewGeometry();
    m_host->FillPropertySheet();
}

void PSceneModel::LoadFarLayerImage(int layer) {
    SImage image;
    if (layer >= 0 && layer < kSceneLayersPerGroup)
        LoadLayerSlot(kSlotFirstFar + layer, GetFarLayerImagePath(unsigned(layer)), image);
    m_host->FillPropertySheet();
}

void PSceneModel::LoadMaskLayerImage(int layer) {
    SImage image;
    if (layer >= 0 && layer < kSceneLayersPerGroup)
        LoadLayerSlot(kSlotFirstMask + layer, GetMaskLayerImagePath(unsigned(layer)), image);
    m_host->FillPropertySheet();
}
