/*
 * Works out how the scene is shown: layer flags, camera preview, overview panel, panning and the
 * mapping between scene and view. UpdateViewGeometry derives the camera and overview numbers from
 * cameraZoom, the camera ratios and sceneScale, so it has to run after any of these change.
 * SetZoomStep shows the full order: zoom, geometry, content size, centring. The pan is kept in
 * view pixels and may be negative, while the host's scroll starts at 0; ClampScroll translates one
 * into the other. Sums are made in 64 bits and saturated.
 */
#include "scene/PSceneModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/Numbers.h"
#include "core/formats/SJsonObj.h"
#include "scene/PSceneHost.h"
#include "scene/SceneLayers.h"

namespace {
// The scroll bars move over a canvas this large at zoom 1, a pan of 0 sitting
// half-way into it, so that the view can pan far beyond every edge of the scene.
constexpr float kCanvasSize = 32784.0f;
constexpr float kCanvasHalf = 16384.0f;
// The camera zoom previewed runs from 1 to 4 in 100 steps.
constexpr int kZoomSteps = 100;
constexpr float kZoomRange = 3.0f;
// The overview panel, in view pixels: the scene 100 pixels high in a frame, the
// slider below it, and the tab that opens it half inside the view's top edge.
constexpr int kOverviewHeight = 100;
constexpr float kOverviewPercent = 100.0f;
constexpr int kTabWidth = 100;
constexpr int kTabHeight = 32;
constexpr int kPanelMargin = 4;
constexpr int kPanelHeight = 122;
constexpr int kTrackTop = 108;
constexpr int kTrackWidth = 120;
constexpr int kTrackHeight = 10;
constexpr int kThumbWidth = 20;
constexpr float kNoRange = 1e-7f;
constexpr const char* kAdditiveBlend = "Addition";

int Sum(int64_t a, int64_t b) {
    return SaturateToInt(a + b);
}

// The edges x and x + w scaled and truncated; the smaller becomes the origin,
// moved by the offset, the difference the size.
REC2 MapRect(const REC2& rect, float s, int64_t dx, int64_t dy) {
    // Both edges are scaled, not the size, so rectangles that touch in the scene still touch in
    // the view. With x 3, w 3 and scale 0.5 the edges are 1 and 3 and the width is 2, where
    // scaling the width alone would give 1.
    const int left = TruncateToInt(float(rect.x) * s);
    const int right = TruncateToInt(float(int64_t(rect.x) + rect.w) * s);
    const int top = TruncateToInt(float(rect.y) * s);
    const int bottom = TruncateToInt(float(int64_t(rect.y) + rect.h) * s);
    return REC2{Sum(std::min(left, right), dx), Sum(std::min(top, bottom), dy),
                SaturateToInt(std::abs(int64_t(right) - left)),
                SaturateToInt(std::abs(int64_t(bottom) - top))};
}

float GetRatio(int position, float range) {
    // A range of nearly 0 means there is nowhere to scroll, and dividing by it would give a
    // meaningless ratio.
    if (std::fabs(range) < kNoRange) return 0;
    return std::clamp(float(position) / range, 0.0f, 1.0f);
}
} // namespace

void PSceneModel::LoadLayers() {
    SJsonObj* asset = m_host->GetSceneAsset();
    if (!asset) return;
    SJsonObj* scene = asset->GetObj("scene");
    SJsonObj* layers = scene->GetObj("layers");
    // The document stores what is hidden, the model what is visible, hence the negations.
    backVisibleInEditor = !scene->GetBool("backHiddenEditor");
    backAdditive = scene->GetString("backBlend").Equals(kAdditiveBlend) ? 1 : 0;
    for (int i = 0; i < kFlaggedLayerCount; i++) {
        // The flag arrays hold the mask layers first and the far layers after them, while the
        // titles have their own order: index kSceneLayersPerGroup becomes the title at
        // kSceneFirstFarLayer.
        const int title = i < kSceneLayersPerGroup ? kSceneFirstMaskLayer + i
                                                   : kSceneFirstFarLayer + i - kSceneLayersPerGroup;
        SJsonObj* layer = layers->GetObj(kSceneLayerTitles[title]);
        layerVisible[i][kShownInGame] = !layer->GetBool("hidden");
        layerVisible[i][kShownInEditor] = !layer->GetBool("hiddenEditor");
        layerAdditive[i] = layer->GetString("blend").Equals(kAdditiveBlend) ? 1 : 0;
    }
}

// Without a background or a game size the camera preview is off.
void PSceneModel::UpdateViewGeometry() {
    const VEC2 view = m_host->GetViewSize();
    const int half = view.x / 2;
    // The overview keeps the scene's proportions at 100 pixels high: a scene of 1920 by 1080 is
    // 177 wide. The product is taken in 64 bits, as a large width times 100 may not fit an int.
    const int overviewWidth =
        sceneHeight ? SaturateToInt(int64_t(sceneWidth) * kOverviewHeight / sceneHeight) : 0;
    const int cameraHeight =
        sceneHeight ? TruncateToInt(float(gameHeight) / float(sceneHeight) * kOverviewPercent) : 0;
    const int cameraWidth = TruncateToInt(float(cameraHeight) * gameAspect);
    overviewTab = {half - kTabWidth / 2, -kTabHeight / 2, kTabWidth, kTabHeight};
    const bool preview = sceneWidth != 0 && gameWidth != 0;
    if (preview) {
        zoomStep = TruncateToInt(zoomRatio * float(kZoomSteps));
        zoomStepMax = kZoomSteps;
        zoomTrackX = half - kTrackWidth / 2;
    } else {
        cameraZoom = 1.0f;
        zoomRatio = 0;
        zoomStepMax = 0;
        zoomTrackX = 0;
        zoomStep = 0;
    }
    // Read only now, because the branch without a preview has just put the zoom back to 1.
    const float z = cameraZoom;
    const float s = sceneScale;
    if (preview) {
        // The camera sees the game size divided by the zoom, and what is left of the scene is its
        // room to move. A scene 3000 wide with a game 1920 wide at zoom 2 leaves 3000 - 960 =
        // 2040, so a ratio of 0.5 puts cameraX at 1020.
        scrollRangeX = Sum(sceneWidth, -int64_t(TruncateToInt(float(gameWidth) / z)));
        scrollRangeY = Sum(sceneHeight, -int64_t(TruncateToInt(float(gameHeight) / z)));
        // The same room in view pixels, hence the factor of zoom and scale.
        scrollRangeViewX = TruncateToInt(float(scrollRangeX) * z * s);
        scrollRangeViewY = TruncateToInt(float(scrollRangeY) * z * s);
        cameraX = TruncateToInt(cameraRatioX * float(scrollRangeX));
        cameraY = TruncateToInt(float(scrollRangeY) * cameraRatioY);
        cameraViewX = TruncateToInt(float(scrollRangeViewX) * cameraRatioX);
        cameraViewY = TruncateToInt(float(scrollRangeViewY) * cameraRatioY);
        overviewFreeX = Sum(overviewWidth, -int64_t(TruncateToInt(float(cameraWidth) / z)));
        overviewFreeY = Sum(kOverviewHeight, -int64_t(TruncateToInt(float(cameraHeight) / z)));
        overviewFrameX = TruncateToInt(float(overviewFreeX) * cameraRatioX);
        overviewFrameY = TruncateToInt(float(overviewFreeY) * cameraRatioY);
    } else {
        cameraRatioX = cameraRatioY = 0;
        cameraX = cameraY = cameraViewX = cameraViewY = 0;
        scrollRangeX = scrollRangeY = scrollRangeViewX = scrollRangeViewY = 0;
        overviewFrameX = overviewFrameY = 0;
        overviewFreeX = overviewFreeY = 0;
    }
    // No overview can be drawn without a height, so its rectangles are emptied rather than left
    // from an earlier scene.
    if (sceneHeight == 0) {
        overviewShown = false;
        overviewPanel = overviewImage = overviewFrame = zoomTrack = zoomThumb = REC2();
        return;
    }
    const int left = half - overviewWidth / 2;
    overviewPanel = {left - kPanelMargin, 0, Sum(overviewWidth, 2 * kPanelMargin), kPanelHeight};
    overviewImage = {left, kPanelMargin, overviewWidth, kOverviewHeight};
    overviewFrame = {Sum(left, overviewFrameX), Sum(kPanelMargin, overviewFrameY),
                     TruncateToInt(float(cameraWidth) / z), TruncateToInt(float(cameraHeight) / z)};
    zoomTrack = {half - kTrackWidth / 2, kTrackTop, kTrackWidth, kTrackHeight};
    // One zoom step is one pixel: the track's 120 less the thumb's 20 leaves exactly the 100
    // steps.
    zoomThumb = {half - kTrackWidth / 2 + zoomStep, kTrackTop, kThumbWidth, kTrackHeight};
}

void PSceneModel::ClampScroll() {
    // The distance from the canvas's edge to pan 0. At zoom and scale 1 it is 16384, so a pan of
    // -16384 is scroll 0.
    const int e = TruncateToInt(cameraZoom * sceneScale * kCanvasHalf);
    const VEC2 content = m_host->GetContentSize();
    const VEC2 view = m_host->GetViewSize();
    // The outer max comes last so that content smaller than the view gives 0 and not a negative
    // scroll.
    const VEC2 scroll{std::max(0, std::min(Sum(panX, e), Sum(content.x, -int64_t(view.x)))),
                      std::max(0, std::min(Sum(panY, e), Sum(content.y, -int64_t(view.y))))};
    if (scroll != m_host->GetScroll()) m_host->SetScroll(scroll);
}

void PSceneModel::UpdateScrollLimits() {
    const float s = cameraZoom * sceneScale;
    const int lowest = TruncateToInt(s * -kCanvasHalf);
    const int highest = TruncateToInt(std::ceil(s * kCanvasHalf));
    const VEC2 view = m_host->GetViewSize();
    // The far limit applies to the view's right edge, so the view's width comes off: at zoom and
    // scale 1 a view 800 wide can pan from -16384 to 15584.
    const int highestX = Sum(highest, -int64_t(view.x));
    const int highestY = Sum(highest, -int64_t(view.y));
    if (panX < lowest)
        panX = lowest;
    else if (panX > highestX)
        panX = highestX;
    if (panY < lowest)
        panY = lowest;
    else if (panY > highestY)
        panY = highestY;
}

void PSceneModel::CenterView() {
    const REC2 game = ScaleRect(REC2{0, 0, std::max(gameWidth, 0), std::max(gameHeight, 0)});
    const VEC2 view = m_host->GetViewSize();
    // ScaleRect has already taken off the current pan, so this adds a correction to it. From pan
    // 0, with the frame at 0 and 800 wide in a view of 1000, the pan becomes -100 and leaves 100
    // pixels on either side.
    panX = Sum(panX, int64_t(game.x) - (int64_t(view.x) - game.w) / 2);
    panY = Sum(panY, int64_t(game.y) - (int64_t(view.y) - game.h) / 2);
    ClampScroll();
}

void PSceneModel::ResetCamera() {
    zoomRatio = 0;
    cameraZoom = 1.0f;
    cameraX = cameraY = cameraViewX = cameraViewY = 0;
    cameraRatioX = cameraRatioY = 0;
}

// Steps past the slider's end stop there; none below 1 previews zoom 1.
void PSceneModel::SetZoomStep(int step) {
    zoomStep = std::clamp(step, 0, std::max(zoomStepMax, 0));
    // When the preview is off zoomStepMax is 0 and every step is clamped to 0, which keeps the
    // division below from meeting a zero.
    if (zoomStep == 0) {
        ResetCamera();
    } else {
        zoomRatio = float(zoomStep) / float(zoomStepMax);
        // Step 50 of 100 gives the ratio 0.5 and the zoom 2.5.
        cameraZoom = zoomRatio * kZoomRange + 1.0f;
    }
    UpdateViewGeometry();
    const int content = TruncateToInt(sceneScale * cameraZoom * kCanvasSize);
    // The size has to be set before CenterView, whose ClampScroll limits the scroll by the host's
    // content size.
    m_host->SetContentSize(content, content);
    CenterView();
}

void PSceneModel::GetScrollRatio(float& x, float& y) const {
    // The reverse of the step from ratio to cameraX in UpdateViewGeometry: 1020 of 2040 gives 0.5
    // again.
    x = GetRatio(cameraX, float(sceneWidth) - float(gameWidth) / cameraZoom);
    y = GetRatio(cameraY, float(sceneHeight) - float(gameHeight) / cameraZoom);
}

REC2 PSceneModel::SceneToViewRect(const REC2& rect) const {
    return MapRect(rect, cameraZoom * sceneScale, -(int64_t(cameraX) + panX),
                   -(int64_t(cameraY) + panY));
}

REC2 PSceneModel::ScaleRect(const REC2& rect) const {
    // Scales without the camera zoom. The offset puts scene point 0 where SceneToViewRect puts the
    // camera's left edge, since cameraViewX is about cameraX times zoom and scale; a rectangle of
    // the game's size therefore lands on the camera's frame.
    return MapRect(rect, sceneScale, int64_t(cameraViewX) - cameraX - panX,
                   int64_t(cameraViewY) - cameraY - panY);
}

VEC2 PSceneModel::ViewToScene(VEC2 point) const {
    const float s = cameraZoom * sceneScale;
    // Undoes SceneToViewRect for a point, adding pan and camera back before dividing. Truncation
    // goes towards 0, so points slightly left of the scene's origin also read as 0.
    return VEC2{TruncateToInt(float(int64_t(panX) + cameraX + point.x) / s),
                TruncateToInt(float(int64_t(panY) + cameraY + point.y) / s)};
}
