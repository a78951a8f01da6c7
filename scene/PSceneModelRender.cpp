/*
 * Draws the scene into images without a window, and prepares the effect chains and animation
 * frames that drawing uses. RenderImage and RenderShots pass the camera through the model's own
 * view fields: SaveCamera copies and resets them, the render sets its own view, DrawOffscreen
 * draws, and RestoreCamera puts the user's view back. PrepareRender rebuilds the chains of the
 * scene and its objects from the project, while AnimateItems moves the frames on and reloads the
 * pictures.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/base/Numbers.h"
#include "core/formats/SJsonObj.h"
#include "effects/EffectAdjustments.h"
#include "effects/EffectChain.h"
#include "graphics/EffectShaders.h"
#include "graphics/GUID.h"
#include "graphics/IShader.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SShader.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelItem.h"
#include "scene/SceneLayers.h"

namespace {
// A plain 0xBBGGRR value draws opaque; SGpu::kTransparent would clear to nothing.
constexpr uint32_t kOpaqueBlack = 0x000000;
// PrepareRender numbers the masks from 0, then the background, then the far layers. The numbers
// stay distinct only while kSceneLayersPerGroup is at most 4.
constexpr int kInputBack = 4;
constexpr int kFirstFarInput = 5;
constexpr int kTintColor = 2;
constexpr int kMonochromeLength = 8;
constexpr float kChannelMax = 255.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;

// "RRGGBBAA" as four hexadecimal bytes; false for any other text or zero.
bool ReadMonochrome(const SString& text, float rgba[4]) {
    if (text.GetLength() != kMonochromeLength) return false;
    uint32_t value = 0;
    for (int i = 0; i < kMonochromeLength; i++) {
        const char c = text.GetText()[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return false;
        // Eight digits of four bits fill the 32 bits exactly, so nothing is shifted out.
        value = value << 4 | uint32_t(digit);
    }
    // "00000000" therefore means no tint, while opaque black, "000000FF", is a valid one.
    if (value == 0) return false;
    // Red is the top byte: "FF800040" gives about 1.0, 0.5, 0.0 and 0.25.
    for (int k = 0; k < 4; k++)
        rgba[k] = std::clamp(float((value >> (24 - 8 * k)) & 0xFF) / kChannelMax, 0.0f, 1.0f);
    return true;
}

// Rejects sizes that would truncate to 0 or that have no integer value, so it must be asked before
// TruncateToInt.
bool IsRenderSize(float w, float h) {
    return std::isfinite(w) && std::isfinite(h) && w >= 1 && h >= 1;
}
} // namespace

// The view fields a render changes.
struct PSceneModel::_SAVEDCAMERA {
    // A view field that a render overwrites must be listed here, in SaveCamera and in
    // RestoreCamera, or the user's view changes after a render.
    int32_t panX;
    int32_t panY;
    float sceneScale;
    int32_t cameraX;
    int32_t cameraY;
    int32_t cameraViewX;
    int32_t cameraViewY;
    float cameraZoom;
};

PSceneModel::_SAVEDCAMERA PSceneModel::SaveCamera() {
    // The values are matched to the struct by position, so both lists must keep the same order.
    const _SAVEDCAMERA saved{panX,    panY,        sceneScale,  cameraX,
                             cameraY, cameraViewX, cameraViewY, cameraZoom};
    panX = panY = cameraX = cameraY = cameraViewX = cameraViewY = 0;
    sceneScale = cameraZoom = 1.0f;
    return saved;
}

void PSceneModel::RestoreCamera(const _SAVEDCAMERA& saved) {
    panX = saved.panX;
    panY = saved.panY;
    sceneScale = saved.sceneScale;
    cameraX = saved.cameraX;
    cameraY = saved.cameraY;
    cameraViewX = saved.cameraViewX;
    cameraViewY = saved.cameraViewY;
    cameraZoom = saved.cameraZoom;
}

bool PSceneModel::DrawOffscreen(SImage& image, int width, int height,
                                const SCENE_DRAW_PARAMS& params) {
    SGpu gpu;
    // A failure here leaves the image as the caller passed it, without pixels if it was new;
    // RenderShots relies on this.
    if (!gpu.InitOffscreen(width, height) || !gpu.BeginDraw()) return false;
    if (gpu.HasDeviceResources()) gpu.Clear(kOpaqueBlack);
    DrawScene(gpu, params);
    gpu.EndDraw();
    return gpu.ReadPixels(&image, nullptr);
}

namespace {
SCENE_DRAW_PARAMS GetRenderParams(bool noEffects) {
    SCENE_DRAW_PARAMS params;
    params.wholeScene = true;
    params.offscreen = true;
    params.mode = PSceneModel::kModeScene;
    params.showObjects = true;
    params.showStills = true;
    params.hideMarks = true;
    params.noEffects = noEffects;
    return params;
}
} // namespace

void PSceneModel::RenderOverview() {
    SGpu* gpu = m_host->GetGpu();
    // The old overview goes first, so a failed render leaves none rather than an outdated one.
    if (overviewSurface && gpu) gpu->ReleaseSurface(overviewSurface);
    overviewSurface = nullptr;
    auto image = std::make_unique<SImage>();
    if (!RenderImage(*image, nullptr, /*noEffects=*/true) || !gpu || !gpu->HasDeviceResources() ||
        !image->pixels)
        return;
    // The picture was drawn on a separate offscreen SGpu, so its pixels are carried by the image
    // to a surface of the host's SGpu.
    overviewSurface = gpu->CreateSurfaceOwning(std::move(image));
}

// Without a rectangle the whole scene is drawn at its own size; with one, that part is enlarged or
// reduced to the scene's width.
bool PSceneModel::RenderImage(SImage& image, const REC2* rect, bool noEffects) {
    if (sceneWidth == 0 || sceneHeight == 0) return false;
    SCENE_DRAW_PARAMS params = GetRenderParams(noEffects);
    const _SAVEDCAMERA saved = SaveCamera();
    GetScrollRatio(params.cameraRatioX, params.cameraRatioY);
    float width = float(sceneWidth);
    float height = float(sceneHeight);
    bool made = false;
    if (rect) {
        // For a scene 2000 wide and a rectangle of 500 x 250 at (100, 50), k is 4: the image is
        // 2000 x 1000 and the camera stands at (400, 200). A width below 1 gives k = 0, and
        // IsRenderSize then refuses the size.
        const float k = rect->w >= 1 ? float(sceneWidth) / float(rect->w) : 0;
        width = float(rect->w) * k;
        height = float(rect->h) * k;
        cameraX = TruncateToInt(float(rect->x) * k);
        cameraY = TruncateToInt(float(rect->y) * k);
        cameraZoom = k;
    }
    if (IsRenderSize(width, height))
        made = DrawOffscreen(image, TruncateToInt(width), TruncateToInt(height), params);
    // There must be no return between SaveCamera and this line.
    RestoreCamera(saved);
    return made;
}

// A shotId of -1 admits all shots, and a shotIds list narrows the choice further. Images are
// stored under the shot's id and belong to the caller afterwards. True does not promise pixels: a
// shot that could not be drawn is stored with an empty image.
bool PSceneModel::RenderShots(SHash32<SImage*>& images, int shotId, const std::vector<int>* shotIds,
                              bool noEffects, int height) {
    if (sceneWidth == 0 || sceneHeight == 0) return false;
    SCENE_DRAW_PARAMS params = GetRenderParams(noEffects);
    const _SAVEDCAMERA saved = SaveCamera();
    GetScrollRatio(params.cameraRatioX, params.cameraRatioY);
    for (int i = 0; i < items.GetCount(); i++) {
        const _PItem* shot = items[i];
        if (shot->kind != kKindShot || (shotId != -1 && shot->id != shotId)) continue;
        if (shotIds && std::find(shotIds->begin(), shotIds->end(), shot->id) == shotIds->end())
            continue;
        const int w = shot->width;
        // A shot stores no height; it follows from the game's aspect. With a width of 400 and an
        // aspect of 2, hs is 200.
        const int hs = TruncateToInt(float(w) / gameAspect);
        const float k = w >= 1 ? float(sceneWidth) / float(w) : 0;
        panX = panY = cameraViewX = cameraViewY = 0;
        sceneScale = 1.0f;
        // x and y are the shot's centre, so half its size is taken off; 64 bits keep that
        // subtraction from overflowing. At k = 5, a 400 x 200 shot centred on (1000, 500) puts the
        // camera at (4000, 2000).
        cameraX = TruncateToInt(float(int64_t(shot->x) - w / 2) * k);
        cameraY = TruncateToInt(float(int64_t(shot->y) - hs / 2) * k);
        cameraZoom = k;
        auto image = std::make_unique<SImage>();
        const float targetW = float(w) * k;
        const float targetH = float(hs) * k;
        if (IsRenderSize(targetW, targetH))
            DrawOffscreen(*image, TruncateToInt(targetW), TruncateToInt(targetH), params);
        if (image->pixels) {
            // The width follows the wanted height: 2000 x 1000 at height 100 becomes 200 x 100. A
            // height below 1 drops the pixels but keeps the entry.
            const int shrunk =
                height >= 1 ? TruncateToInt(float(height) * float(image->width) / image->height)
                            : 0;
            if (height < 1 || shrunk < 1)
                image->pixels.reset();
            else if (shrunk != image->width || height != image->height)
                image->Resize(shrunk, height, nullptr, SImage::kFilterBilinear);
        }
        // The table owns the image once Add accepts it; a refused one is deleted here.
        SImage* held = image.release();
        if (!images.Add(uint32_t(shot->id), held)) delete held;
    }
    RestoreCamera(saved);
    return true;
}

void PSceneModel::PrepareRender(float time) {
    PProjectModel* project = m_host->GetProject();
    SJsonObj* asset = m_host->GetSceneAsset();
    SGpu* gpu = m_host->GetGpu();
    if (!project || !asset || !sceneChain) return;
    const SString effectName = project->GetSceneEffect(asset);
    SJsonObj* effect = GetAssetKindOfName(effectName.GetText()) == kAssetEffect
                           ? project->FindAsset(effectName.GetText())
                           : nullptr;
    // Without this, each call would add the same effects again.
    sceneChain->ClearChain();
    ApplyEffectItems(*project, sceneChain, project->GetSceneBackAdjustment(asset).GetText(),
                     kInputBack);
    for (int i = 0; i < kSceneLayersPerGroup; i++) {
        ApplyEffectItems(*project, sceneChain, project->GetSceneMaskAdjustment(asset, i).GetText(),
                         i);
        ApplyEffectItems(*project, sceneChain, project->GetSceneFarAdjustment(asset, i).GetText(),
                         kFirstFarInput + i);
    }
    // The effect takes height over width, the inverse of gameAspect. The depth surface is null
    // when no depth map was loaded.
    if (effect)
        BuildEffectFromAsset(sceneChain, effect, 1.0f / gameAspect, time, layerSurfaces[kSlotDepth],
                             project->GetVocabulary());
    for (int i = 0; i < items.GetCount(); i++) {
        _PItem* item = items[i];
        if (item->kind != kKindObject || !gpu) continue;
        SJsonObj* object = project->FindObject(item->name.GetText());
        // The item's chain is created once and reused by later calls.
        if (!item->effect) item->effect = gpu->CreateShader(MakeShaderClassId(kEffectChain));
        if (!item->effect) continue;
        // Cleared before the object is checked, so an item whose object is gone loses its old
        // effects.
        item->effect->ClearChain();
        if (!object) continue;
        float rgba[4] = {};
        // A tint replaces the object's adjustments and its soft light, hence the continue below.
        if (ReadMonochrome(object->GetObj("object")->GetString("monochrome"), rgba)) {
            SShader* tint = gpu->CreateShader(MakeShaderClassId(kEffectTint));
            if (tint && tint->effect) tint->effect->SetValue(kTintColor, rgba);
            item->effect->AddToChain(tint);
            continue;
        }
        ApplyEffectItems(*project, item->effect, project->GetObjectAdjustment(object).GetText(),
                         SGpu::kAnyTarget);
        if (item->blend.GetText()[0] == 'S')
            item->effect->AddToChain(gpu->CreateShader(MakeShaderClassId(kEffectSoftLight)));
    }
}

// A frame at or past the count starts the animation again; so does a count of 0.
void PSceneModel::AnimateItems(uint32_t elapsedMilliseconds) {
    const float dt = float(elapsedMilliseconds) / kMillisecondsPerSecond;
    for (int i = 0; i < items.GetCount(); i++) {
        _PItem* item = items[i];
        // A frame of -1 marks an item that is not animated.
        if (item->animFrame == -1) continue;
        // animTime counts frames, and its fraction carries over: at 10 frames per second, steps of
        // 16 ms add 0.16 each, so the frame first changes on the seventh.
        item->animTime += float(item->animFps) * dt;
        item->animFrame = TruncateToInt(item->animTime);
        if (item->animFrame >= item->animFrameCount || item->animFrame < 0) {
            item->animFrame = 0;
            item->animTime = 0;
        }
        // Runs after the frame is back in range, and on each call even if the frame stayed the
        // same.
        item->LoadImages();
    }
}

// Reloads the current frames without moving time on.
void PSceneModel::RefreshAnimatedItems() {
    for (int i = 0; i < items.GetCount(); i++)
        if (items[i]->animFrame != -1) items[i]->LoadImages();
}
