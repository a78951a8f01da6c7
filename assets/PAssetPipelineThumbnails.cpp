/*
 * Makes the thumbnail of an asset in a given folder, by a way that depends on the asset's kind.
 * Roles and scenes are passed on to the host, while objects, players, cinematics and effects are
 * handled here. Objects, players and cinematics load a picture, shrink it and save it; an effect
 * is rendered on a sample picture and saved straight from the shader. Each maker checks the name,
 * folder and kind again, so it does not depend on the dispatcher.
 */
#include <vector>

#include "assets/FileListing.h"
#include "assets/FrameFiles.h"
#include "assets/PAssetHost.h"
#include "assets/PAssetPipeline.h"
#include "assets/Thumbnails.h"
#include "core/base/REC2.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "effects/PShader.h"
#include "graphics/SImage.h"
#include "graphics/SVideo.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"

namespace {

constexpr int kCinematicFrame = 24;
constexpr int kEffectSamplePicture = 520;
constexpr float kEffectThumbnailTime = 1.0f;
constexpr const char* kVideoExtension = ".mp4";

} // namespace

bool PAssetPipeline::MakeThumbnail(const char* name, const char* folder) {
    if (!name || !folder) return false;
    switch (GetAssetKindOfName(name)) {
    case kAssetRole:
        return m_host.MakeRoleThumbnail(name, folder);
    case kAssetScene:
        return m_host.MakeSceneThumbnail(name, folder);
    case kAssetObject:
        return MakeObjectThumbnail(name, folder);
    case kAssetPlayer:
        return MakePlayerThumbnail(name, folder);
    case kAssetCinematic:
        return MakeCinematicThumbnail(name, folder);
    case kAssetEffect:
        return MakeEffectThumbnail(name, folder);
    default:
        return false;
    }
}

bool PAssetPipeline::MakeObjectThumbnail(const char* name, const char* folder) {
    if (!name || !folder || GetAssetKindOfName(name) != kAssetObject) return false;
    SJsonObj* asset = m_project.FindAsset(name);
    if (!asset) return false;
    SImage image;
    REC2 trim{};
    // The frame comes with its trim rectangle, and the crop is done here. A load that succeeds but
    // leaves no pixels also falls back to the icon.
    if (LoadObjectIconFrame(m_project, asset, image, /*apply=*/false, &trim) && image.pixels) {
        image.Crop(&trim, nullptr);
    } else {
        if (!LoadAssetIcon(m_project, name, image)) return false;
        // The icon has no trim rectangle, so its bounds are found from its opaque pixels.
        image.GetOpaqueBounds(/*measureOnly=*/false, SImage::kSidesAll);
    }
    // Shrinking follows the crop, so the thumbnail's width is spent on the visible part and not on
    // empty borders.
    DownscaleThumbnail(image, kThumbnailWidth);
    // Only a picture that is there is news: a page that shows it makes it again
    // on demand, and would make one that cannot be saved for ever.
    if (!SaveThumbnail(image, folder, name)) return false;
    m_host.UpdateSpeakerThumbnail(name);
    return true;
}

bool PAssetPipeline::MakePlayerThumbnail(const char* name, const char* folder) {
    if (!name || !folder || GetAssetKindOfName(name) != kAssetPlayer) return false;
    SImage image;
    if (!LoadPlayerIcon(m_project, name, image)) return false;
    DownscaleThumbnail(image, kThumbnailWidth);
    return SaveThumbnail(image, folder, name);
}

bool PAssetPipeline::MakeCinematicThumbnail(const char* name, const char* folder) {
    if (!name || !folder || GetAssetKindOfName(name) != kAssetCinematic ||
        !m_project.FindAsset(name))
        return false;
    SString media = m_project.GetAssetMediaFolder(name);
    SString video = media + m_project.GetNativeLanguageName() + kVideoExtension;
    SDisk disk;
    // The video in the native language is preferred; failing that, the first MP4 in sorted order
    // is taken, so the choice stays the same between runs as long as the files do.
    if (!disk.FileExists(video.GetText())) {
        std::vector<SString> found =
            ListFilesSorted(media + "*" + kVideoExtension, SDisk::kListFiles);
        if (found.empty()) return false;
        video = found.front();
    }
    SImage image;
    if (!SVideo().LoadFrame(video.GetText(), kCinematicFrame, &image)) return false;
    DownscaleThumbnail(image, kThumbnailWidth);
    return SaveThumbnail(image, folder, name);
}

bool PAssetPipeline::MakeEffectThumbnail(const char* name, const char* folder) {
    SMem sample("PNG", kEffectSamplePicture);
    // Declared before the shader, which takes a pointer to it as its source, so the picture is
    // destroyed after the shader.
    SImage picture;
    PShader shader(m_project.GetVocabulary());
    // The null test on the name stands before the kind lookup, which is therefore never given a
    // null name.
    if (!picture.Load(&sample, -1) || !shader.SetSource(&picture) || !name || !folder ||
        GetAssetKindOfName(name) != kAssetEffect)
        return false;
    SJsonObj* asset = m_project.FindAsset(name);
    if (!asset) return false;
    // The shader must have its source, asset and effect items before Render is called.
    shader.asset = asset;
    shader.items = asset->GetObj("effect")->GetArray("items");
    shader.Render(kEffectThumbnailTime, /*ownContext=*/false);
    SMem png;
    // Folder and name are simply joined, so the folder must end with a separator. Unlike the other
    // makers here, this one does not shrink the picture to kThumbnailWidth.
    return shader.SaveImage(&png) && png.SaveFile((SString(folder) + name + ".png").GetText());
}
