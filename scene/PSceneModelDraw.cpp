/*
 * Draws the scene from back to front into a device. DrawScene settles the frame and any preview
 * position, gathers walls and a depth-sorted item list, then walks the levels from 12 down to 0,
 * drawing layer images, labels, items and lights. Between levels ApplyEffectStage captures the
 * picture so far and draws it back through the effect chain. The passes share one _DRAWING record,
 * which has to be complete before the first level pass.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/base/Numbers.h"
#include "core/formats/SJsonObj.h"
#include "core/geometry/Geometry.h"
#include "core/io/TildeText.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "graphics/SShader.h"
#include "graphics/SSurface.h"
#include "project/LANGUAGE.h"
#include "project/NameConverters.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelItem.h"
#include "scene/SceneLayerParams.h"
#include "scene/SceneLayers.h"

namespace {
// Levels count from front to back: 12 is drawn first and 0 last. The near layers take the levels
// between 1 and 6.
constexpr int kLevelHudA = 0;
constexpr int kLevelObject = 6;
constexpr int kLevelBack = 7;
constexpr int kLevelFarA = 8;
constexpr int kLevelFarD = 11;
constexpr int kLevelClear = 12;
// A stage is 9 + the level just drawn; stage 10 follows levels 1 and 0 together.
constexpr int kStageOffset = 9;
// Equals 9 + 7 but runs before level 7 is drawn: it covers the background and the ghost, not the
// items standing on them.
constexpr int kStageBack = 16;
// Inputs of the effect chain number the images: near layers from 0, the background 4, far layers
// from 5.
constexpr int kInputBack = 4;
constexpr int kFirstFarInput = 5;
// As a sort key this puts hud objects after all items of their level with a smaller one.
constexpr int kHudDepth = 1000000;
constexpr int kOpaque = 255;
constexpr int kFaint = 32;
constexpr int kDimmedLayer = 96;
constexpr int kCaptionHeight = 18;
constexpr float kRayLength = 1000000.0f;
constexpr float kRayStep = 0.52359878f; // 30 degrees
// In radians; small enough to miss a wall's end by little, large enough to pass it.
constexpr float kRayNudge = 0.00001f;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kFullCircle = 360.0f;
constexpr float kDegrees = 180.0f;
constexpr uint32_t kWallPointRow = 2049;
constexpr uint32_t kLockedColor = 0x808080;
constexpr uint32_t kMarkColor = 0xF8F8F8;
constexpr uint32_t kShadowColor = 0x080808;
constexpr uint32_t kCaptionColor = 0x40FFFFFF;
constexpr uint32_t kDefaultTextColor = 0xFFFFFF;
constexpr uint32_t kTopByte = 0xFF000000;
constexpr int kWrapFlag = 0x200;
constexpr int kNameFlags = 0x101;
constexpr const char* kLabelFontName = "Arial";

// Adds in 64 bits and saturates, so that coordinates near the limits of int do not wrap.
int Sum(int64_t a, int64_t b) {
    return SaturateToInt(a + b);
}

// The index a classic binary search gives: an equal key's, else the ordered place.
int SearchKey(const std::vector<int>& keys, int key) {
    int low = 0;
    int high = int(keys.size()) - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        if (keys[size_t(middle)] == key) return middle;
        if (key < keys[size_t(middle)])
            high = middle - 1;
        else
            low = middle + 1;
    }
    return low;
}

// The frame within (0, 0, w, h): an origin before it moves in and shortens the
// side, a side past it is cut.
REC2 ClipToArea(const REC2& frame, int w, int h) {
    // Origin -10 and length 50 in a limit of 100 give 0 and 40. A frame wholly past the limit
    // gives a length of 0, because the end is clamped from the start upwards.
    const auto clip = [](int origin, int length, int limit, int& outOrigin, int& outLength) {
        int64_t start = origin;
        int64_t end = int64_t(origin) + std::max(length, 0);
        start = std::clamp<int64_t>(start, 0, std::max(limit, 0));
        end = std::clamp<int64_t>(end, start, std::max(limit, 0));
        outOrigin = int(start);
        outLength = int(end - start);
    };
    REC2 visible;
    clip(frame.x, frame.w, w, visible.x, visible.w);
    clip(frame.y, frame.h, h, visible.y, visible.h);
    return visible;
}

bool StartsWith(const SString& text, char letter) {
    return text.GetText()[0] == letter;
}

// The label's text in the project's native language, before its first '|', with
// each "\n" pair a line break.
SString GetLabelText(const PSceneModel::_PItem& label, const PProjectModel* project) {
    // Without a project, a native language or an index in range, the text of slot 0 is used.
    const LANGUAGE* language = project ? project->GetNativeLanguage() : nullptr;
    const int slot =
        language && language->index >= 0 && language->index < LanguageCount ? language->index : 0;
    SString text = label.text[size_t(slot)];
    // The text Door\nleft|note becomes the two lines "Door" and "left".
    const int bar = text.FindChar('|');
    if (bar >= 0) text = text.Left(bar);
    text.Replace("\\n", "\n", /*wholeWord=*/false);
    return text;
}

uint32_t GetNamedColor(const PProjectModel* project, const SString& name) {
    if (!project) return kDefaultTextColor;
    const int index = project->GetVocabulary().colorNames.Find(name.GetText());
    // A name missing from the vocabulary gives the default colour, as does a missing project.
    return index >= 0 ? uint32_t(project->GetNamedColor(index)) : kDefaultTextColor;
}

} // namespace

// An item that a level's pass draws, where, and whether it is selected.
struct PSceneModel::_DRAWN {
    // Stays null for an item that PlaceDrawn turns down.
    _PItem* item = nullptr;
    REC2 rect;
    bool selected = false;
};

// The working data of one drawing.
struct PSceneModel::_DRAWING {
    SGpu* gpu = nullptr;
    SCENE_DRAW_PARAMS params;
    int width = 0;
    int height = 0;
    // View pixels per scene pixel.
    float scale = 1.0f;
    int sceneW = 0;
    int sceneH = 0;
    // In view pixels: the game's area, or the whole scene when drawing offscreen. Layer tiles fill
    // it up to its edges.
    REC2 frame;
    // The part of the frame inside the view, which the effect stages capture.
    REC2 visible;
    // The item whose place a preview replaces.
    _PItem* tracked = nullptr;
    // Set only when a focused object is being previewed in scene mode; such an object is not
    // snapped to cells.
    _PItem* moved = nullptr;
    bool hasPreview = false;
    VEC2 previewPoint;
    REC2 previewRect; // in scene pixels
    bool hasGhost = false;
    // In view pixels, unlike the preview's rectangle.
    REC2 ghostRect;
    // The drawn items' indexes, in depth order.
    std::vector<int> drawList;
    // Rising, and parallel to drawList: both are inserted into at the same index.
    std::vector<int> depthKeys;
    // The draw list split by level, each in its order: a level's pass walks its own.
    std::array<std::vector<_PItem*>, kLevelClear + 1> ofLevel;
    // Of those, the items a level's pass draws, with where: found while the list is
    // made, so that a long scene's items out of view are not read again.
    std::array<std::vector<_DRAWN>, kLevelClear + 1> drawnOfLevel;
    // The labels in the items' order, each with its level: each level's pass
    // draws its own.
    std::vector<_PItem*> labels;
    // One per entry of labels.
    std::vector<int> labelLevels;
};

// The calls below are the painting order, so moving one changes what covers what. Preview and
// frame come first because the lists and passes read them.
void PSceneModel::DrawScene(SGpu& gpu, const SCENE_DRAW_PARAMS& params) {
    _DRAWING d;
    d.gpu = &gpu;
    d.params = params;
    const VEC2 view = m_host->GetViewSize();
    d.width = params.wholeScene ? sceneWidth : std::max(view.x, 0);
    d.height = params.wholeScene ? sceneHeight : std::max(view.y, 0);
    d.scale = cameraZoom * sceneScale;
    d.sceneW = TruncateToInt(float(sceneWidth) * d.scale);
    d.sceneH = TruncateToInt(float(sceneHeight) * d.scale);
    if (params.offscreen) {
        d.frame = REC2{-panX, -panY, std::max(d.sceneW, 0), std::max(d.sceneH, 0)};
        d.visible = d.frame;
    } else {
        d.frame = ScaleRect(REC2{0, 0, std::max(gameWidth, 0), std::max(gameHeight, 0)});
        d.visible = ClipToArea(d.frame, d.width, d.height);
    }
    if (!params.offscreen) {
        // An offscreen drawing keeps the ratios its caller passed; on screen the current camera's
        // replace them.
        d.params.cameraRatioX = cameraRatioX;
        d.params.cameraRatioY = cameraRatioY;
        // The grid's item goes before the path's, and a previewed focus object replaces both.
        d.tracked = gridItem ? gridItem : pathItem;
        if (params.mode == kModeScene && params.shift && params.preview && focusItem &&
            focusItem->kind == kKindObject)
            d.tracked = d.moved = focusItem;
        if (d.tracked && params.shift) {
            const VEC2 point = ViewToScene(params.pointer);
            d.previewPoint = point;
            if (d.tracked != d.moved) {
                // Snaps to the centre of a cell. With cells of 16 pixels x = 37 gives 40 and x =
                // -5 gives -8; the floor is what puts negative places in the right cell.
                d.previewPoint.x =
                    int(std::floor(float(point.x) / kCellSize)) * kCellSize + kCellSize / 2;
                d.previewPoint.y =
                    int(std::floor(float(point.y) / kCellSize)) * kCellSize + kCellSize / 2;
            }
            // GetRect answers in view pixels, so both corners are taken back to scene pixels, the
            // unit that SceneToViewRect expects later.
            const REC2 rect = d.tracked->GetRect(&d.previewPoint);
            const VEC2 corner = ViewToScene(VEC2{rect.x, rect.y});
            const VEC2 end = ViewToScene(VEC2{Sum(rect.x, rect.w), Sum(rect.y, rect.h)});
            d.previewRect = REC2{std::min(corner.x, end.x), std::min(corner.y, end.y),
                                 SaturateToInt(std::abs(int64_t(end.x) - corner.x)),
                                 SaturateToInt(std::abs(int64_t(end.y) - corner.y))};
            d.hasPreview = true;
        }
    }
    BuildLightWalls(d);
    // Needs the preview settled, since the tracked item is sorted and placed by it.
    BuildDrawList(d);
    if (d.params.showObjects) DrawLevelPass(d, kLevelClear);
    // Each far layer paints its image, then the items on it, then its effect stage, which
    // therefore works on everything painted so far.
    for (int layer = kSceneLayersPerGroup - 1; layer >= 0; layer--) {
        DrawLayerImage(d, /*far=*/true, layer);
        DrawLevelPass(d, kLevelFarA + layer);
        ApplyEffectStage(d, kStageOffset + kLevelFarA + layer);
    }
    DrawBackground(d);
    // Called before level 7, so that what it paints lies beneath the items.
    if (params.mode == kModeScene && !params.offscreen && !params.preview &&
        selection.GetCount() == 1)
        DrawSelectedObject(gpu, *selection[0]);
    DrawGhost(d);
    ApplyEffectStage(d, kStageBack);
    DrawLevelPass(d, kLevelBack);
    if (d.params.showObjects) DrawLevelPass(d, kLevelObject);
    ApplyEffectStage(d, kStageOffset + kLevelObject);
    for (int layer = kSceneLayersPerGroup - 1; layer >= 0; layer--) {
        // With four layers to a group, layers 3 to 0 give levels 5 to 2.
        const int level = kLevelObject - kSceneLayersPerGroup + layer;
        DrawLayerImage(d, /*far=*/false, layer);
        DrawLevelPass(d, level);
        ApplyEffectStage(d, kStageOffset + level);
    }
    if (d.params.showObjects) {
        DrawLevelPass(d, kLevelHudA + 1);
        DrawLevelPass(d, kLevelHudA);
    }
    ApplyEffectStage(d, kStageOffset + kLevelHudA + 1);
    // After the last effect stage, so that marks are not changed by effects.
    DrawMarks(gpu, d.params);
}

SShader* PSceneModel::GetItemEffect(const _PItem& item, bool noEffects, bool& additive) const {
    // Set before either return, so additive blending still counts when effects are off.
    additive = StartsWith(item.blend, 'A');
    if (!noEffects) return item.effect;
    // With effects off, only the soft-light blend keeps a shader.
    return StartsWith(item.blend, 'S') ? softLightEffect : nullptr;
}

int PSceneModel::GetElevation(const _PItem* object, VEC2 point) const {
    // Otherwise the elevation shrinks and grows with the object: 40 at a scale of 0.5 counts as
    // 20.
    if (!object->elevatorScale) return object->elevator;
    return TruncateToInt(float(object->elevator) *
                         GetScaleAt(object, point.x, point.y, /*withParallax=*/false));
}

// Walls cast the shadows of lights; their end points are kept once each.
void PSceneModel::BuildLightWalls(const _DRAWING& d) {
    // Emptied before the early return, so no walls from an earlier drawing remain when effects are
    // off.
    lightWalls.RemoveAll();
    lightWallPoints.RemoveAll();
    if (d.params.noEffects) return;
    std::vector<uint32_t> seen;
    const auto addPoint = [&](int px, int py) {
        const uint32_t key = uint32_t(py) * kWallPointRow + uint32_t(px);
        // Walls that meet share an end point; keeping it once saves three rays for each light that
        // reaches it.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
        seen.push_back(key);
        lightWallPoints.Add(VEC2{px, py});
    };
    for (int i = 0; i < items.GetCount(); i++) {
        _PItem* wall = items[i];
        if (wall->kind != kKindWall) continue;
        lightWalls.Add(wall);
        addPoint(wall->x, wall->y);
        addPoint(wall->x2, wall->y2);
    }
}

// Reads the items once: labels go to their own list, stills and objects are sorted by a depth key,
// other kinds are left out. The sorted list is then split by level, which keeps the depth order
// inside each level.
void PSceneModel::BuildDrawList(_DRAWING& d) {
    const size_t count = size_t(items.GetCount());
    d.drawList.reserve(count);
    d.depthKeys.reserve(count);
    // Where each item is drawn is found while the item is at hand: a long scene's
    // items are read once.
    // An item that is not drawn keeps no item in its entry.
    std::vector<_DRAWN> placed(count);
    std::vector<int> levels(count);
    // Items mostly share a few placements: the last one's level serves again.
    const char* lastPlacement = nullptr;
    int lastLevel = kLevelBack;
    for (int i = 0; i < items.GetCount(); i++) {
        _PItem* item = items[i];
        int key = 0;
        if (item->kind == kKindLabel) {
            d.labels.push_back(item);
            d.labelLevels.push_back(GetLayerOfName(item->placement.GetText(), kLevelHudA));
            continue;
        }
        if (item->kind == kKindStill) {
            // A still sorts by its bottom edge: y 100, height 40 and elevator -10 give 130. Larger
            // keys are drawn later and so lie in front.
            key = Sum(Sum(item->y, item->height), item->elevator);
        } else if (item->kind == kKindObject) {
            // A previewed item is sorted where it would land, so it already passes behind or
            // before its neighbours.
            const VEC2 point =
                item == d.tracked && d.hasPreview ? d.previewPoint : item->GetParentOffset(0);
            if (item->hud) {
                key = kHudDepth;
            } else {
                const int e = GetElevation(item, point);
                key = Sum(point.y, e);
                // Only the vertical part of a turned elevation counts: at 90 degrees an elevation
                // of 40 adds nothing.
                if (item->elevatorRotation && item->angle != 0)
                    key = Sum(point.y, TruncateToInt(float(e) * std::cos(float(item->angle) * kPi /
                                                                         kDegrees)));
            }
        } else {
            continue;
        }
        // The item enters the sorted list even when this turns it down, because its light may
        // still reach the view.
        PlaceDrawn(d, item, placed[size_t(i)]);
        const int index = SearchKey(d.depthKeys, key);
        d.depthKeys.insert(d.depthKeys.begin() + index, key);
        d.drawList.insert(d.drawList.begin() + index, i);
        const char* placement = item->placement.GetText();
        if (!lastPlacement || std::strcmp(placement, lastPlacement) != 0) {
            lastPlacement = placement;
            lastLevel = GetLayerOfName(placement, kLevelBack);
        }
        levels[size_t(i)] = lastLevel;
    }
    for (size_t i = 0; i < d.drawList.size(); i++) {
        const size_t at = size_t(d.drawList[i]);
        const size_t level = size_t(levels[at]);
        // Holds the items out of view too, for the light pass; drawnOfLevel holds only those to
        // paint.
        d.ofLevel[level].push_back(items[int(at)]);
        if (placed[at].item) d.drawnOfLevel[level].push_back(placed[at]);
    }
    // Only the item whose grid is edited leaves a ghost, and only when the preview differs from
    // its real place.
    if (!d.hasPreview || d.tracked != gridItem) return;
    for (const int at : d.drawList)
        if (_PItem* item = items[at]; item == d.tracked) {
            const REC2 real = item->GetRect(nullptr);
            const REC2 preview = SceneToViewRect(d.previewRect);
            if (real != preview) {
                d.hasGhost = true;
                d.ghostRect = real;
            }
            break;
        }
}

void PSceneModel::DrawLevelPass(_DRAWING& d, int level) {
    if (d.params.showObjects) {
        // Within a level labels lie lowest, items cover them, and lights fall on both.
        DrawLabelText(d, level);
        DrawItemsOfLevel(d, level);
        // Stills shown without objects need only the background and far levels.
        if (!d.params.noEffects) DrawLightsOfLevel(d, level);
    } else if (d.params.showStills && level >= kLevelBack && level <= kLevelFarD) {
        DrawItemsOfLevel(d, level);
    }
}

REC2 PSceneModel::LayerToViewRect(const REC2& rect, float parallax) const {
    if (parallax == 0) return ScaleRect(rect);
    if (parallax == 1) return SceneToViewRect(rect);
    // The parallax sets how much of the zoom the layer takes: a zoom of 4 with a parallax of 0.5
    // scales it by 2.
    const float k = std::pow(cameraZoom, parallax) * sceneScale;
    const int left = TruncateToInt(float(rect.x) * k);
    const int top = TruncateToInt(float(rect.y) * k);
    const int right = TruncateToInt(float(int64_t(rect.x) + rect.w) * k);
    const int bottom = TruncateToInt(float(int64_t(rect.y) + rect.h) * k);
    const float world = cameraZoom * sceneScale;
    // Keeps the zoom centred on the game's area. For a width of 640, k = 2 and world = 4 the shift
    // is (1280 - 2560) / 2 = -640, which moves the layer 640 pixels right.
    const int64_t shiftX =
        (int64_t(TruncateToInt(k * float(gameWidth))) - TruncateToInt(world * float(gameWidth))) /
        2;
    const int64_t shiftY =
        (int64_t(TruncateToInt(k * float(gameHeight))) - TruncateToInt(world * float(gameHeight))) /
        2;
    return REC2{Sum(int64_t(std::min(left, right)) - shiftX, -(int64_t(cameraX) + panX)),
                Sum(int64_t(std::min(top, bottom)) - shiftY, -(int64_t(cameraY) + panY)),
                SaturateToInt(std::abs(int64_t(right) - left)),
                SaturateToInt(std::abs(int64_t(bottom) - top))};
}

void PSceneModel::DrawLayerImage(_DRAWING& d, bool far, int layer) {
    // The visibility and blend arrays hold the near layers first and the far ones after them.
    const int flagged = far ? kSceneLayersPerGroup + layer : layer;
    SSurface* surface = layerSurfaces[size_t(far ? kSlotFirstFar + layer : kSlotFirstMask + layer)];
    // A layer is painted only when it is shown both in the game and in the editor and has an
    // image.
    if (!layerVisible[size_t(flagged)][kShownInGame] ||
        !layerVisible[size_t(flagged)][kShownInEditor] || !surface)
        return;
    SJsonObj* asset = m_host->GetSceneAsset();
    const SCENE_LAYER_PARAMS p =
        far ? ReadFarLayerParams(asset, layer) : ReadMaskLayerParams(asset, layer);
    const int w = surface->width;
    const int h = surface->height;
    // Without a speed the camera ratio spreads the surplus width: an image of 1200 in a scene of
    // 1000 at ratio 0.5 starts at -100. With a speed the layer follows the camera in part: speed
    // 0.25 and camera 200 give -150 before the offset.
    const int x =
        p.speedX == 0
            ? -Sum(TruncateToInt(float(int64_t(w) - sceneWidth) * d.params.cameraRatioX), p.offsetX)
            : TruncateToInt(p.speedX * float(cameraX) - float(cameraX) - float(p.offsetX));
    const int y =
        p.speedY == 0
            ? -Sum(TruncateToInt(float(int64_t(h) - sceneHeight) * d.params.cameraRatioY),
                   p.offsetY)
            : TruncateToInt(p.speedY * float(cameraY) - float(cameraY) - float(p.offsetY));
    const REC2 r = LayerToViewRect(REC2{x, y, w, h}, p.parallax);
    // An empty image is not tiled, since a step of zero would never end the loops below.
    const bool tileX = p.tileX && r.w > 0;
    const bool tileY = p.tileY && r.h > 0;
    // Starts one tile earlier when the image begins inside the frame: x = 30 and a width of 100
    // start at -70, which fills the gap before it.
    const int64_t startX = tileX && r.x > d.frame.x ? int64_t(r.x) - r.w : r.x;
    const int64_t startY = tileY && r.y > d.frame.y ? int64_t(r.y) - r.h : r.y;
    const int64_t right = int64_t(d.frame.x) + d.frame.w;
    const int64_t bottom = int64_t(d.frame.y) + d.frame.h;
    const bool editing = d.params.mode == kModeScene;
    const int input = far ? kFirstFarInput + layer : layer;
    // While a grid or path is edited, layers are dimmed, drawn faintly and without their additive
    // blend, so that they stay behind the work.
    SShader* effect = editing ? (d.params.noEffects ? nullptr : sceneChain) : dimEffect;
    // The first comparison grants one tile even when tiling is off; the second goes on only until
    // the frame's far edge.
    for (int64_t top = startY; top == startY || (tileY && top < bottom); top += r.h) {
        for (int64_t left = startX; left == startX || (tileX && left < right); left += r.w) {
            const REC2 tile{SaturateToInt(left), SaturateToInt(top), r.w, r.h};
            d.gpu->DrawSurface(surface, &tile, SGpu::kPlaceStretch, nullptr,
                               editing ? kOpaque : kDimmedLayer,
                               editing && layerAdditive[size_t(flagged)] == 1, 0, nullptr, effect,
                               editing ? input : SGpu::kAnyTarget);
        }
    }
}

void PSceneModel::DrawBackground(_DRAWING& d) {
    SSurface* back = layerSurfaces[kSlotBack];
    const REC2 rect{-Sum(cameraX, panX), -Sum(cameraY, panY), std::max(d.sceneW, 0),
                    std::max(d.sceneH, 0)};
    // The editor's visibility switch counts in scene mode alone; in other modes the background is
    // painted dimmed.
    if (d.params.mode == kModeScene) {
        if (!backVisibleInEditor) return;
        d.gpu->DrawSurface(back, &rect, SGpu::kPlaceStretch, nullptr, kOpaque, backAdditive == 1, 0,
                           nullptr, d.params.noEffects ? nullptr : sceneChain, kInputBack);
    } else {
        d.gpu->DrawSurface(back, &rect, SGpu::kPlaceStretch, nullptr, kOpaque, false, 0, nullptr,
                           dimEffect, SGpu::kAnyTarget);
    }
}

void PSceneModel::DrawGhost(_DRAWING& d) {
    // The item itself is drawn at its preview place, so this dimmed picture shows where it still
    // stands.
    if (!d.hasGhost || !gridItem) return;
    const VEC2 pivot{gridItem->originX, gridItem->originY};
    d.gpu->DrawSurface(gridItem->surface, &d.ghostRect, SGpu::kPlaceStretch, nullptr, kOpaque,
                       false, gridItem->angle, &pivot, dimEffect, SGpu::kAnyTarget);
}

// Fills the entry only for an item to be painted and otherwise leaves it as it was, with a null
// item.
void PSceneModel::PlaceDrawn(const _DRAWING& d, _PItem* item, _DRAWN& drawn) const {
    const bool isObject = item->kind == kKindObject;
    if (isObject ? !d.params.showObjects : !d.params.showStills) return;
    const bool selected = selection.Find(item) >= 0;
    // A selected item stays visible in scene mode even when switched off in the editor.
    if (!item->ideVisible && !(d.params.mode == kModeScene && selected)) return;
    const bool previewed =
        d.hasPreview && (item == d.moved || item == gridItem || item == pathItem);
    const REC2 rect = previewed ? SceneToViewRect(d.previewRect) : item->GetRect(nullptr);
    // An offscreen drawing covers more than the view, so nothing is left out there.
    if (!d.params.offscreen && (int64_t(rect.x) + rect.w <= 0 || int64_t(rect.y) + rect.h <= 0 ||
                                rect.x > d.width || rect.y > d.height))
        return;
    drawn = {item, rect, selected};
}

void PSceneModel::DrawItemsOfLevel(_DRAWING& d, int level) {
    for (const _DRAWN& drawn : d.drawnOfLevel[size_t(level)]) {
        _PItem* item = drawn.item;
        // Items that are hidden or start unseen are painted at 32 of 255, unless selected.
        const int opacity =
            !drawn.selected && (item->visible == 2 || item->hidden) ? kFaint : kOpaque;
        bool additive = false;
        SShader* effect = nullptr;
        // Outside scene mode, all but the item being edited are dimmed, and their additive blend
        // is dropped.
        if (d.params.mode != kModeScene &&
            ((gridItem && gridItem != item) || (pathItem && pathItem != item))) {
            effect = dimEffect;
        } else {
            effect = GetItemEffect(*item, d.params.noEffects, additive);
        }
        const VEC2 pivot{item->originX, item->originY};
        d.gpu->DrawSurface(item->surface, &drawn.rect, SGpu::kPlaceStretch, nullptr, opacity,
                           additive, item->angle, &pivot, effect, SGpu::kAnyTarget);
    }
}

// Finds the area a light reaches as a polygon. Rays go out at regular steps and towards the wall
// ends inside the cone, each stops at the nearest wall or at the light's distance, and the end
// points joined in order of angle form the outline.
void PSceneModel::DrawLightsOfLevel(_DRAWING& d, int level) {
    for (_PItem* item : d.ofLevel[size_t(level)]) {
        if (item->kind != kKindObject || !item->light) continue;
        if (item->lightAmbient == 0 && (uint32_t(item->lightDiffuse) & kTopByte) == 0) continue;
        // Zero means no light, whereas a negative distance has no limit of its own.
        if (item->lightDist == 0) continue;
        if (!item->ideVisible && selection.Find(item) < 0) continue;
        const VEC2 origin = item->GetParentOffset(0);
        // Angles here take x from the sine and y from the cosine. So a lightDir of 0 points to
        // smaller y and 90 to larger x.
        const float dir = NormalizeAngle(kPi - float(item->lightDir) * kPi / kDegrees);
        const bool full = item->lightAngle == int(kFullCircle);
        const float half =
            full ? kPi : NormalizeAngle(float(item->lightAngle) * kPi / kDegrees) / 2;
        const float start = full ? 0 : dir - half;
        const float end = full ? kTwoPi : dir + half;
        SArray<float> angles;
        angles.InsertSortedUnique(NormalizeAngle(start));
        angles.InsertSortedUnique(NormalizeAngle(end));
        // Rays between the borders bend the outline where no wall is near; without them a wide
        // cone would end in a straight edge.
        for (int k = 1; start + float(k) * kRayStep < end; k++)
            angles.InsertSortedUnique(NormalizeAngle(start + float(k) * kRayStep));
        for (int p = 0; p < lightWallPoints.GetCount(); p++) {
            const VEC2 q = lightWallPoints[p];
            // The arguments are x before y, to match the sine and cosine used for the rays. A wall
            // end at the light itself has no direction and gets 0.
            const float w = q == origin ? 0
                                        : std::atan2(float(int64_t(q.x) - origin.x),
                                                     float(int64_t(q.y) - origin.y));
            if (!full && !(std::fabs(AngleDifference(dir, w)) < half)) continue;
            angles.InsertSortedUnique(NormalizeAngle(w));
            // A ray on each side of the wall's end lets one stop at the wall while the other goes
            // past to what lies behind, which gives the shadow a sharp edge.
            angles.InsertSortedUnique(NormalizeAngle(w - kRayNudge));
            angles.InsertSortedUnique(NormalizeAngle(w + kRayNudge));
        }
        // The same expression as the one inserted above, so that the exact comparison in the loop
        // can find it.
        const float startAngle = NormalizeAngle(start);
        std::vector<VEC2> ends;
        size_t first = 0;
        bool foundStart = false;
        const int distance = item->lightDist;
        for (int a = 0; a < angles.GetCount(); a++) {
            const float w = angles[a];
            const VEC2 far{Sum(origin.x, TruncateToInt(kRayLength * std::sin(w))),
                           Sum(origin.y, TruncateToInt(kRayLength * std::cos(w)))};
            bool hit = false;
            VEC2 hitPoint;
            int hitDistance = 0;
            for (int k = 0; k < lightWalls.GetCount(); k++) {
                const _PItem* wall = lightWalls[k];
                VEC2 point;
                int length = 0;
                if (!IntersectSegments(origin.x, origin.y, far.x, far.y, wall->x, wall->y, wall->x2,
                                       wall->y2, &point, &length))
                    continue;
                // Of the walls a ray crosses, the nearest one ends it.
                if (!hit || length < hitDistance) {
                    hit = true;
                    hitPoint = point;
                    hitDistance = length;
                }
            }
            VEC2 endPoint;
            const float reach = distance < 0 ? kRayLength : float(distance);
            // A distance of 200 stops at a wall 150 away, but ends at 200 when the wall is 300
            // away.
            if (!hit || (distance > 0 && distance < hitDistance))
                endPoint = VEC2{Sum(origin.x, TruncateToInt(reach * std::sin(w))),
                                Sum(origin.y, TruncateToInt(reach * std::cos(w)))};
            else
                endPoint = hitPoint;
            // The angles are sorted by value, so a cone lying across the point where they wrap has
            // its start late in the list. Its index is kept to begin the outline there.
            if (!foundStart && w == startAngle) {
                foundStart = true;
                first = ends.size();
            }
            ends.push_back(endPoint);
        }
        std::vector<VEC2> polygon;
        // Carries a single point as a rectangle without size; hud lights take the mapping without
        // the scene's.
        const auto map = [&](VEC2 point) {
            const REC2 rect = item->hud ? ScaleRect(REC2{point.x, point.y, 0, 0})
                                        : SceneToViewRect(REC2{point.x, point.y, 0, 0});
            return VEC2{rect.x, rect.y};
        };
        // The light is the first corner and the ends follow from the cone's start, going round the
        // list, so the outline does not cross itself at the wrap.
        polygon.push_back(map(origin));
        for (size_t k = 0; k < ends.size(); k++)
            polygon.push_back(map(ends[(first + k) % ends.size()]));
        d.gpu->FillPolygon(polygon.data(), int(polygon.size()), uint32_t(item->lightDiffuse));
    }
}

void PSceneModel::DrawLabelText(_DRAWING& d, int level) {
    // On screen labels belong to the marks of scene mode; an offscreen drawing paints their text
    // regardless, but no frames or names.
    if (!d.params.offscreen && (d.params.mode != kModeScene || d.params.hideMarks)) return;
    const PProjectModel* project = m_host->GetProject();
    for (size_t i = 0; i < d.labels.size(); i++) {
        if (d.labelLevels[i] != level) continue;
        _PItem* label = d.labels[i];
        const bool selected = selection.Find(label) >= 0;
        if (!label->ideVisible && !selected) continue;
        const REC2 r = label->GetRect(nullptr);
        if (!d.params.offscreen) {
            d.gpu->DrawRect(r, label->ideLocked ? kLockedColor : kMarkColor, 1.0f);
            // A selected label goes without the caption strip.
            if (!selected)
                d.gpu->FillRect(REC2{r.x, r.y, r.w, std::min(r.h, kCaptionHeight)}, kCaptionColor);
        }
        const SString text = GetLabelText(*label, project);
        if (!text.IsEmpty()) {
            const float size = float(label->size >= 1 ? label->size : labelTextSize);
            // The text grows with the zoom: size 13 at a scale of 1.5 is 19.5, rounded up to 20.
            const int pixels = TruncateToInt(std::ceil(d.scale * size));
            if (!labelTextFont) labelTextFont = std::make_unique<SFont>();
            // One font serves all labels and is made anew only when its size differs from the one
            // needed.
            if (TruncateToInt(std::ceil(labelTextFont->size)) != pixels && pixels > 0)
                labelTextFont->Create(kLabelFontName, float(pixels) / d.params.displayScale, 0);
            // Put back after the text, because the names below are drawn with the device's own
            // font.
            SFont* previous = d.gpu->font;
            d.gpu->font = labelTextFont.get();
            const SUniString wide = TildeTextToUnicode(text.GetText());
            const uint32_t color =
                label->ideLocked ? kLockedColor : GetNamedColor(project, label->color);
            d.gpu->DrawTextW(wide.GetBuffer(), r, color,
                             GetTextAlignOfName(label->align.GetText()) | kWrapFlag, -1);
            d.gpu->font = previous;
        }
        if (d.params.offscreen) continue;
        if (label->ideLocked) {
            d.gpu->DrawText(label->name.GetText(), r, kLockedColor, kNameFlags, -1);
        } else {
            // The shadow is one pixel right and down and has to come first, so that the name lies
            // over it.
            d.gpu->DrawText(label->name.GetText(), REC2{Sum(r.x, 1), Sum(r.y, 1), r.w, r.h},
                            kShadowColor, kNameFlags, -1);
            d.gpu->DrawText(label->name.GetText(), r, kMarkColor, kNameFlags, -1);
        }
    }
}

void PSceneModel::ApplyEffectStage(_DRAWING& d, int stage) {
    // A stage without inputs would change nothing, so the costly capture is skipped.
    if (d.params.noEffects || !sceneChain || sceneChain->CountInputs(stage) == 0) return;
    const REC2& v = d.visible;
    SSurface* capture = d.gpu->CaptureSurface(v);
    if (!capture) return;
    // Asked after the capture, as the device may have none by then; the capture is released either
    // way.
    if (d.gpu->HasDeviceResources()) {
        const REC2 place{v.x, v.y, std::max(v.w, 0), std::max(v.h, 0)};
        // The capture holds just the visible part, so its source starts at 0, 0 while its place
        // keeps the view's offset.
        const REC2 source{0, 0, std::max(v.w, 0), std::max(v.h, 0)};
        d.gpu->DrawSurface(capture, &place, SGpu::kPlaceStretch, &source, kOpaque, false, 0,
                           nullptr, sceneChain, stage);
    }
    d.gpu->ReleaseSurface(capture);
}
