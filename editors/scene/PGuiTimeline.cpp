/*
 * Draws the open timeline row by row (ruler, shots, cuts, scripts, titles) and renders a preview
 * picture of a single moment. Draw stores the view's size, moves the origin to the view's corner
 * and calls the row methods, which skip what lies outside the view by comparing times with
 * scrollTenths and viewWidth, so that size must be set first. Times are 64-bit tenths of a second;
 * TimeToX turns them into positions and Px narrows those to int. Shot pictures come in through
 * SetShotImage, keyed by shot id, and a shot without one is filled with a flat colour.
 * GetPreviewImage stands apart from this and uses no view state.
 */
#include "editors/scene/PGuiTimeline.h"

#include <algorithm>
#include <iterator>

#include "core/time/STimer.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/list/SGuiMenu.h"
#include "scene/PTimelineHost.h"

namespace {
constexpr int kTextBottom = 0x20;
constexpr int kTextMiddle = 0x10;
// Times here count tenths of a second, so 10 make a second, 600 a minute, and each is worth 100
// milliseconds.
constexpr int kTenthsPerSecond = 10;
constexpr int kTenthsPerTen = 100;
constexpr int kTenthsPerMinute = 600;
constexpr int kMillisecondsPerTenth = 100;
constexpr int kLongTick = 22;
constexpr int kMiddleTick = 15;
constexpr int kShortTick = 7;
constexpr int kLabelX = 4;
constexpr int kLabelY = 8;
constexpr int kLabelWidth = 60;
constexpr int kLabelHeight = 16;
constexpr int kCursorHalf = 10;
constexpr int kCursorTip = 10;
// Equal to kCursorTip, so that the cursor line in Draw starts where the tip of the ruler's cursor
// head ends; change both together.
constexpr int kCursorLineTop = 10;
constexpr int kBar = 4;
constexpr int kTextInsetX = 8;
constexpr int kTextInsetY = 2;
constexpr int kMarkerWidth = 20;
// Eleven lines enclose ten equal steps, and every fifth one (0, 5 and 10) is drawn stronger.
constexpr int kGridLines = 11;
constexpr int kGridStrongEvery = 5;
constexpr int kPointOuter = 4;
constexpr int kPointInner = 2;
constexpr int kDiamondTop = 233;
constexpr int kDiamondMiddle = 241;
constexpr int kDiamondBottom = 249;
constexpr int kDiamondHalf = 4;
constexpr int kOpaque = 255;
constexpr int kStretchMode = 9;
constexpr int kPreviewWidth = 300;
constexpr int kPixelBytes = 4;
constexpr int kColorBytes = 3;

constexpr uint32_t kBrightTick = 0xE0E0E0;
constexpr uint32_t kDimTick = 0x606060;
constexpr uint32_t kLabelColor = 0x808080;
constexpr uint32_t kCursorColor = 0x0080FF;
constexpr uint32_t kSeparatorColor = 0x101010;
constexpr uint32_t kMissingShotColor = 0x0020E0;
constexpr uint32_t kLinkedColor = 0x385441;
constexpr uint32_t kEndColor = 0x975E36;
constexpr uint32_t kTextColor = 0xF8F8F8;
constexpr uint32_t kMarkerLineColor = 0x080808;
constexpr uint32_t kTransitionColor = 0x282828;
constexpr uint32_t kStrongGridColor = 0x464646;
constexpr uint32_t kGridColor = 0x323232;
constexpr uint32_t kLinkedCurveColor = 0x585858;
constexpr uint32_t kCurveColor = 0xA0A0A0;
constexpr uint32_t kTransitionEdgeColor = 0x808080;
constexpr uint32_t kSelectedScriptColor = 0x91603D;
constexpr uint32_t kScriptColor = 0x282828;
constexpr uint32_t kTitleColor = 0x25201C;

// The clamp runs in 64 bits before the cast, so a negative time shows as zero and a huge one
// cannot wrap. 125 tenths become 12500 milliseconds.
SString FormatTenths(int64_t tenths, const char* pattern) {
    STimer timer;
    timer.SetDuration(int(std::clamp<int64_t>(tenths, 0, PTimelineModel::kMaxTime * 10)) *
                      kMillisecondsPerTenth);
    SString text(pattern);
    timer.FormatDuration(&text);
    return text;
}

// Pixel positions past the int range are held at its ends for drawing.
int Px(int64_t x) {
    // The limit of 2^24 lies far inside int, which leaves room to add widths and offsets or to
    // subtract two clamped positions without overflow.
    return int(std::clamp<int64_t>(x, -(int64_t(1) << 24), int64_t(1) << 24));
}

// A square of side 2 * radius whose corners are rounded by the full radius is a circle.
void FillCircle(SGpu& gpu, VEC2 centre, int radius, uint32_t color) {
    gpu.FillRoundRect(REC2{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius,
                      radius, color);
}

// Each edge is clamped by itself before the width is taken, so a span from -50 to 30 gives x -50
// and width 80. A right edge left of the left one gives width 0 instead of a negative width.
REC2 Span(int64_t left, int64_t right, int top, int height) {
    const int l = Px(left);
    return REC2{l, top, std::max(0, Px(right) - l), height};
}
} // namespace

PGuiTimeline::PGuiTimeline(PTimelineHost* timelineHost) : PTimelineModel(timelineHost) {}

PGuiTimeline::~PGuiTimeline() {
    // The page's controls may be gone already: nothing is shown while closing.
    SetHost(nullptr);
    StopPlayback();
    CloseTimeline();
}

void PGuiTimeline::Clear() {
    // These are raw pointers to parts of the open timeline, so they are dropped before it closes
    // and cannot be used by a later menu command.
    menuShot = nullptr;
    menuCut = nullptr;
    menuTitle = nullptr;
    StopPlayback();
    CloseTimeline();
    shotImages.clear();
}

// A shot showing alone is rendered directly at the target height. Otherwise the frame's scene
// rectangle is rendered, scaled and dimmed here.
std::unique_ptr<SImage> PGuiTimeline::GetPreviewImage(int time) {
    _FRAME frame;
    if (!GetPreviewFrame(time, frame)) return nullptr;
    const float seconds = float(time) / kTenthsPerSecond;
    const float aspect = host->GetGameAspect();
    // An aspect of zero or less gives height 0 instead of a division by zero.
    const int height = aspect > 0 ? int(kPreviewWidth / aspect) : 0;
    if (frame.alone) return host->RenderShot(frame.shotId, height, seconds);
    std::unique_ptr<SImage> image = host->RenderSceneRect(frame.rect, seconds);
    if (!image || !image->pixels || image->height < 1) return nullptr;
    // The width follows the rendered rectangle's own proportions, truncated. With aspect 1.6 the
    // height is 187, and a 640 x 400 image becomes 299 x 187.
    const int width = int(double(image->width) / image->height * height);
    if (width < 1 || height < 1)
        image->Free();
    else if (width != image->width || height != image->height)
        image->Resize(width, height, nullptr, SImage::kFilterBilinear);
    // The pixels are tested again because the image may just have been freed or resized. A light
    // of 1 would change nothing, so the pass is skipped.
    if (image->pixels && frame.light != 1.0f) {
        for (int64_t i = 0; i < int64_t(image->width) * image->height; i++)
            for (int c = 0; c < kColorBytes; c++) {
                // Only the first three bytes of each four-byte pixel are scaled; the fourth keeps
                // its value. At light 0.5 a byte of 255 becomes 127.
                uint8_t& byte = image->pixels[size_t(i) * kPixelBytes + size_t(c)];
                byte = uint8_t(byte * frame.light);
            }
    }
    return image;
}

void PGuiTimeline::SetShotImage(int id, std::unique_ptr<SImage> image) {
    if (image)
        shotImages[id] = std::move(image);
    else
        shotImages.erase(id);
}

// Both ends are inclusive: with scrollTenths at 100 and room for 50 tenths, an item ending at 100
// or starting at 150 still counts as visible.
bool PGuiTimeline::IsVisible(int64_t time, int64_t end) const {
    return end >= scrollTenths && time <= scrollTenths + viewWidth / kTenthPixels;
}

void PGuiTimeline::Draw(SGpu* gpu, const REC2& view) {
    if (!gpu) return;
    viewWidth = view.w;
    viewHeight = view.h;
    SyncScrollBar();
    // From here on the row methods draw with the view's corner as 0, 0. The push must be matched
    // by the PopTransform at the end, so nothing in between may return early.
    gpu->PushTranslate(view.x, view.y);
    gpu->FillRect(REC2{0, 0, view.w, view.h}, backgroundColor);
    if (IsOpen()) {
        DrawRuler(*gpu);
        gpu->DrawLine(0, kRulerBottom, view.w, kRulerBottom, kSeparatorColor, 1.0f);
        DrawShots(*gpu);
        gpu->DrawLine(0, kShotBottom, view.w, kShotBottom, kSeparatorColor, 1.0f);
        DrawCuts(*gpu);
        gpu->DrawLine(0, kCutBottom, view.w, kCutBottom, kSeparatorColor, 1.0f);
        DrawScripts(*gpu);
        gpu->DrawLine(0, kScriptBottom, view.w, kScriptBottom, kSeparatorColor, 1.0f);
        DrawTitles(*gpu);
        // Drawn after the rows so that the cursor line stays on top of them.
        const int cursor = Px(TimeToX(currentTime));
        gpu->DrawLine(cursor, kCursorLineTop, cursor, view.h, kCursorColor, 1.0f);
    }
    gpu->PopTransform(1);
}

void PGuiTimeline::DrawRuler(SGpu& gpu) const {
    // One tick is drawn per tenth, starting with the first tenth in view at x 0.
    for (int64_t tenth = scrollTenths, x = 0; x < viewWidth; tenth++, x += kTenthPixels) {
        int length = kShortTick;
        uint32_t color = kDimTick;
        // The coarsest unit is tested first, since a multiple of 600 is also one of 100 and 10.
        // Tenth 600 gets a long bright tick, 100 a middle bright one, 10 a middle dim one and 7 a
        // short dim one.
        if (tenth % kTenthsPerMinute == 0) {
            length = kLongTick;
            color = kBrightTick;
        } else if (tenth % kTenthsPerTen == 0) {
            length = kMiddleTick;
            color = kBrightTick;
        } else if (tenth % kTenthsPerSecond == 0) {
            length = kMiddleTick;
        }
        const int px = int(x);
        gpu.DrawLine(px, kRulerBottom, px, kRulerBottom - length, color, 1.0f);
        if (tenth % kTenthsPerSecond == 0)
            gpu.DrawText(FormatTenths(tenth, "m:2s").GetText(),
                         REC2{px + kLabelX, kLabelY, kLabelWidth, kLabelHeight}, kLabelColor, 0,
                         -1);
    }
    const int cursor = Px(TimeToX(currentTime));
    const VEC2 head[] = {
        {cursor - kCursorHalf, 0}, {cursor + kCursorHalf, 0}, {cursor + 1, kCursorTip}};
    gpu.FillPolygon(head, int(std::size(head)), kCursorColor);
}

void PGuiTimeline::DrawShots(SGpu& gpu) {
    for (const auto& shot : shots) {
        if (!IsVisible(shot->time, shot->GetEnd())) continue;
        const REC2 rect = Span(TimeToX(shot->time), TimeToX(shot->GetEnd()), kShotTop, kShotHeight);
        DrawShotPicture(gpu, *shot, rect);
        // The left bar tells whether a live transition leads into the shot, the right bar whether
        // the shot's own cut is one. Both are painted over the picture.
        const bool linkedIn = shot->incoming && shot->incoming->IsLive();
        gpu.FillRect(REC2{rect.x, rect.y, kBar, rect.h}, linkedIn ? kLinkedColor : kEndColor);
        gpu.FillRect(REC2{rect.x + rect.w - kBar, rect.y, kBar, rect.h},
                     shot->cut.IsLive() ? kLinkedColor : kEndColor);
        DrawShotTexts(gpu, *shot, rect);
    }
}

void PGuiTimeline::DrawShotPicture(SGpu& gpu, const _SHOT& shot, const REC2& rect) {
    auto found = shotImages.find(shot.id);
    if (found == shotImages.end()) {
        gpu.FillRect(rect, kMissingShotColor);
        return;
    }
    // At least 1, because the loop below advances by this width and would not end with a step of
    // 0.
    const int tile = std::max(1, int(host->GetGameAspect() * kShotHeight));
    SSurface* surface = gpu.CreateSurfaceCopy(found->second.get());
    // Returns before the clip is pushed, so push and pop stay paired.
    if (!surface) return;
    gpu.PushClip(rect);
    for (int x = 0; x < rect.w; x += tile) {
        // The last tile is cut off, not squeezed: source and target shrink together. A shot 250
        // wide with tiles of 120 gets 120, 120 and 10.
        const int width = std::min(tile, rect.w - x);
        const REC2 target{rect.x + x, rect.y, width, kShotHeight};
        const REC2 source{0, 0, width, kShotHeight};
        gpu.DrawSurface(surface, &target, kStretchMode, &source, kOpaque, /*additive=*/false,
                        /*angle=*/0, nullptr, nullptr, 0);
    }
    gpu.PopClip();
    gpu.ReleaseSurface(surface);
}

void PGuiTimeline::DrawShotTexts(SGpu& gpu, const _SHOT& shot, const REC2& rect) const {
    REC2 inner = rect;
    inner.Deflate(kTextInsetX, kTextInsetY);
    const SString times =
        FormatTenths(shot.time, "m:2s:2y / ") + FormatTenths(shot.duration, "m:2s:2y");
    // Clipping keeps long texts from running into the neighbouring shots when a shot is narrow.
    gpu.PushClip(inner);
    gpu.DrawText(times.GetText(), inner, kTextColor, kTextBottom, -1);
    gpu.DrawText(host->GetShotName(shot.id).GetText(), inner, kTextColor, 0, -1);
    gpu.PopClip();
}

void PGuiTimeline::DrawCuts(SGpu& gpu) {
    for (const auto& shot : shots) {
        // Only the right edge is tested here. A marker reaches past its shot's end, so IsVisible
        // on the shot could drop one still partly in view; the left edge is checked by the two
        // drawing methods.
        if (shot->time > scrollTenths + viewWidth / kTenthPixels) continue;
        if (shot->cut.IsLive())
            DrawTransition(gpu, shot->cut);
        else
            DrawCutMarker(gpu, *shot);
    }
}

// Marks a plain cut between two adjoining shots. Nothing is drawn when the transition into this
// shot lasts to its very end, when no shot adjoins, or when the next shot's own transition begins
// right at its start, since a transition then already touches that spot.
void PGuiTimeline::DrawCutMarker(SGpu& gpu, const _SHOT& shot) const {
    if (shot.incoming && shot.incoming->IsLive() && shot.incoming->GetEnd() == shot.GetEnd())
        return;
    const _SHOT* next = NextAdjacentShot(&shot);
    if (!next || (next->cut.IsLive() && next->cut.GetStart() == next->time)) return;
    // Centred on the boundary: for a boundary at x 200 the marker covers 190 to 209.
    const int64_t left = TimeToX(shot.GetEnd()) - kMarkerWidth / 2;
    if (left + kMarkerWidth < 0) return;
    const int x = Px(left);
    gpu.FillRect(REC2{x, kCutTop, kMarkerWidth, kCutHeight}, kLinkedColor);
    gpu.DrawLine(x, kCutTop, x, kCutBottom, kMarkerLineColor, 1.0f);
    gpu.DrawLine(x + kMarkerWidth - 1, kCutTop, x + kMarkerWidth - 1, kCutBottom, kMarkerLineColor,
                 1.0f);
}

// Takes the cut as non-const because drawing also refills its columns for the active channel.
void PGuiTimeline::DrawTransition(SGpu& gpu, _CUT& cut) {
    const int64_t f = TimeToX(cut.GetStart());
    const int64_t h = TimeToX(cut.GetEnd());
    if (h < 0) return;
    const REC2 row = Span(f, h, kCutTop, kCutHeight);
    gpu.FillRect(row, kTransitionColor);
    for (int line = 0; line < kGridLines; line++) {
        const int y = kChannelTop + kChannelRange - line * kChannelRange / (kGridLines - 1);
        const uint32_t color = line % kGridStrongEvery == 0 ? kStrongGridColor : kGridColor;
        gpu.DrawLine(row.x, y, row.x + row.w, y, color, 1.0f);
    }
    const REC2 channel{row.x, kChannelTop, row.w, kChannelRange};
    // Linked curves go first and dimmer, so the active channel's curve is drawn over them.
    if (linkChannels)
        for (int other : {kChannelY, kChannelZoom})
            cut.curves[size_t(other)].Draw(&gpu, kLinkedCurveColor, channel, nullptr);
    std::vector<int>& columns = cut.columns[size_t(activeChannel)];
    // One entry per pixel column plus one for the right end. All are reset to -1 so that no value
    // from an earlier draw, perhaps at another width or scroll position, survives.
    columns.assign(size_t(row.w) + 1, -1);
    const SCurve& curve = cut.curves[size_t(activeChannel)];
    curve.Draw(&gpu, kCurveColor, channel, columns.data());
    for (int i = 0; i < curve.points.GetCount(); i++) {
        const VEC2 centre{PointX(curve.points[i], row.x, row.x + row.w), PointY(curve.points[i])};
        // The smaller circle in the background colour turns each point into a ring.
        FillCircle(gpu, centre, kPointOuter, kCurveColor);
        FillCircle(gpu, centre, kPointInner, backgroundColor);
    }
    gpu.DrawLine(row.x, kCutTop, row.x, kCutBottom, kTransitionEdgeColor, 1.0f);
    gpu.DrawLine(row.x + row.w - 1, kCutTop, row.x + row.w - 1, kCutBottom, kTransitionEdgeColor,
                 1.0f);
}

void PGuiTimeline::DrawScripts(SGpu& gpu) const {
    for (const auto& script : scripts) {
        // A script is a moment without a length, so its time alone decides whether it shows.
        if (script->time < scrollTenths || script->time > scrollTenths + viewWidth / kTenthPixels)
            continue;
        const int x = Px(TimeToX(script->time));
        const uint32_t color = script.get() == selectedScript ? kSelectedScriptColor : kScriptColor;
        const VEC2 diamond[] = {{x, kDiamondTop},
                                {x + kDiamondHalf, kDiamondMiddle},
                                {x, kDiamondBottom},
                                {x - kDiamondHalf, kDiamondMiddle}};
        gpu.FillPolygon(diamond, int(std::size(diamond)), color);
    }
}

void PGuiTimeline::DrawTitles(SGpu& gpu) const {
    // The slot indexes the title's text array, so it is forced into range: -1 becomes 0, the first
    // language.
    const int slot = std::clamp(host->GetLanguageSlot(), 0, LanguageCount - 1);
    for (const auto& title : titles) {
        if (!IsVisible(title->time, title->GetEnd())) continue;
        const REC2 rect =
            Span(TimeToX(title->time), TimeToX(title->GetEnd()), kTitleTop, kTitleHeight);
        gpu.FillRect(rect, kTitleColor);
        gpu.FillRect(REC2{rect.x, rect.y, kBar, rect.h}, kEndColor);
        gpu.FillRect(REC2{rect.x + rect.w - kBar, rect.y, kBar, rect.h}, kEndColor);
        REC2 inner = rect;
        inner.Deflate(kTextInsetX, kTextInsetY);
        gpu.PushClip(inner);
        gpu.DrawText(title->text[size_t(slot)].GetText(), inner, kTextColor, kTextMiddle, -1);
        gpu.PopClip();
    }
}
