/*
 * Keeps the scroll position within the content, lays out the two scroll bars, turns presses and
 * drags on them into positions, and clips and draws the caret. The content and view sizes decide
 * whether a bar shows, while the cell's laid-out size decides where it lies. Mouse handling and
 * drawing take their rectangles from the same two methods, so they agree on where the bars are. A
 * drag spans several calls of ScrollBarMouse: the press stores the state and offset that later
 * moves read.
 */
#include "gui/core/SGuiBase.h"

#include <algorithm>

#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"

namespace {

// The right and bottom edges are outside, so the empty rectangle of a hidden bar contains no
// point.
bool Contains(const REC2& rect, VEC2 point) {
    return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.w &&
           point.y < rect.y + rect.h;
}

// The fraction of a track a coordinate lies at, between 0 and 1; 0 on a track
// without length.
float TrackFraction(int offset, int length) {
    if (length <= 0) return 0;
    return std::clamp(float(offset) / float(length), 0.0f, 1.0f);
}

} // namespace

VEC2 SGuiBase::GetArea() const {
    return cell ? cell->laidOutSize : VEC2{};
}

void SGuiBase::SetContentSize(int width, int height) {
    VEC2 size{std::max(width, 0), std::max(height, 0)};
    if (size == contentSize) return;
    contentSize = size;
    ClampScroll();
}

void SGuiBase::SetViewSize(int width, int height) {
    VEC2 size{std::max(width, 0), std::max(height, 0)};
    if (size == viewSize) return;
    viewSize = size;
    ClampScroll();
}

// With content 500 and view 200, a position of 350 drops to 300. Content smaller than the view
// gives a limit of 0, not a negative one.
void SGuiBase::ClampScroll() {
    scroll.x = std::min(scroll.x, std::max(0, contentSize.x - viewSize.x));
    scroll.y = std::min(scroll.y, std::max(0, contentSize.y - viewSize.y));
}

// The test uses the view size, not the area the other bar leaves, so the two visibility tests do
// not depend on each other.
bool SGuiBase::IsHScrollVisible() const {
    return hScroll && viewSize.x < contentSize.x;
}

bool SGuiBase::IsVScrollVisible() const {
    return vScroll && viewSize.y < contentSize.y;
}

REC2 SGuiBase::GetViewRect() const {
    VEC2 area = GetArea();
    // The vertical bar takes width and the horizontal one height: an area of 200 by 100 with both
    // bars 8 thick leaves 192 by 92.
    int width = area.x - (IsVScrollVisible() ? barThickness : 0);
    int height = area.y - (IsHScrollVisible() ? barThickness : 0);
    if (width < 0 || height < 0) return {};
    return {0, 0, width, height};
}

bool SGuiBase::IsInView(int x, int y) const {
    REC2 view = GetViewRect();
    return x >= 0 && y >= 0 && x < view.w && y < view.h;
}

void SGuiBase::GetHScrollRects(REC2& track, REC2* thumb, bool inset) const {
    track = {};
    if (thumb) *thumb = {};
    if (!IsHScrollVisible()) return;
    VEC2 area = GetArea();
    track = {0, area.y - barThickness, area.x - (IsVScrollVisible() ? barThickness : 0),
             barThickness};
    if (!thumb) return;
    // A visible bar means content longer than the view, so the divisor is positive. With track
    // 200, view 200, content 800 and scroll 200, the thumb is 50 long and starts at 50.
    float shown = std::clamp(float(viewSize.x) / float(contentSize.x), 0.0f, 1.0f);
    int length = std::max(kMinThumbLength, int(float(track.w) * shown));
    int start = track.x + int(float(track.w) * float(scroll.x) / float(contentSize.x));
    *thumb = {start, track.y, length, track.h};
    if (inset) thumb->Set(thumb->x, thumb->y + 1, thumb->w, thumb->h - 1);
}

void SGuiBase::GetVScrollRects(REC2& track, REC2* thumb, bool inset) const {
    track = {};
    if (thumb) *thumb = {};
    if (!IsVScrollVisible()) return;
    VEC2 area = GetArea();
    track = {area.x - barThickness, 0, barThickness,
             area.y - (IsHScrollVisible() ? barThickness : 0)};
    if (!thumb) return;
    float shown = std::clamp(float(viewSize.y) / float(contentSize.y), 0.0f, 1.0f);
    int length = std::max(kMinThumbLength, int(float(track.h) * shown));
    int start = track.y + int(float(track.h) * float(scroll.y) / float(contentSize.y));
    *thumb = {track.x, start, track.w, length};
    if (inset) thumb->Set(thumb->x + 1, thumb->y, thumb->w - 1, thumb->h);
}

// The fraction is of the whole content, so the limit is applied afterwards: with content 800 and
// view 200, 0.5 gives 400, but 1 gives 800, lowered to 600. Taking the maximum with 0 last keeps
// the result at 0 when the content fits the view.
void SGuiBase::ScrollTo(bool horizontal, float fraction) {
    if (horizontal)
        scroll.x =
            std::max(0, std::min(contentSize.x - viewSize.x, int(float(contentSize.x) * fraction)));
    else
        scroll.y =
            std::max(0, std::min(contentSize.y - viewSize.y, int(float(contentSize.y) * fraction)));
    // The other axis keeps its position, within what its sizes allow.
    if (horizontal)
        scroll.y = std::max(0, std::min(contentSize.y - viewSize.y, scroll.y));
    else
        scroll.x = std::max(0, std::min(contentSize.x - viewSize.x, scroll.x));
}

bool SGuiBase::ScrollBarMouse(VEC2 point, bool pressed) {
    if (!pressed && dragState == kNoDrag) return false;
    REC2 hTrack, hThumb, vTrack, vThumb;
    GetHScrollRects(hTrack, &hThumb, /*inset=*/false);
    GetVScrollRects(vTrack, &vThumb, /*inset=*/false);
    if (!pressed) {
        // A captured move drags the thumb grabbed.
        if (dragState == kDragHorizontal)
            ScrollTo(true, TrackFraction(point.x - dragOffset - hTrack.x, hTrack.w));
        else
            ScrollTo(false, TrackFraction(point.y - dragOffset - vTrack.y, vTrack.h));
        // A drag move answers true even when the position stays the same.
        return true;
    }
    bool scrolled = false;
    if (Contains(hThumb, point)) {
        dragState = kDragHorizontal;
        // The offset keeps the grabbed spot under the mouse. Grabbing a thumb that starts at 50 at
        // point 60 stores 10; moving to 110 on a track of 200 gives (110 - 10) / 200, or 0.5.
        dragOffset = point.x - hThumb.x;
        CaptureMouse();
    } else if (Contains(hTrack, point)) {
        // A press beside the thumb jumps there at once and starts no drag.
        ScrollTo(true, TrackFraction(point.x - hTrack.x, hTrack.w));
        scrolled = true;
    }
    if (Contains(vThumb, point)) {
        dragState = kDragVertical;
        dragOffset = point.y - vThumb.y;
        CaptureMouse();
        return scrolled;
    }
    if (Contains(vTrack, point)) {
        ScrollTo(false, TrackFraction(point.y - vTrack.y, vTrack.h));
        return true;
    }
    return scrolled;
}

void SGuiBase::DrawScrollBars(SGpu* gpu, const REC2& area, const REC2&) {
    if (!gpu) return;
    // A disabled control whose disabled colour is kNoColor keeps the accent colour.
    const uint32_t thumbColor = enabled || disabledColor == kNoColor ? accentColor : disabledColor;
    REC2 track, thumb;
    GetHScrollRects(track, &thumb, /*inset=*/true);
    if (IsHScrollVisible()) {
        gpu->FillRect(track, trackColor);
        gpu->FillRect(thumb, thumbColor);
    }
    GetVScrollRects(track, &thumb, /*inset=*/true);
    if (IsVScrollVisible()) {
        gpu->FillRect(track, trackColor);
        gpu->FillRect(thumb, thumbColor);
    }
    // Both tracks stop short of the corner where they would meet, so it is filled separately.
    if (IsHScrollVisible() && IsVScrollVisible())
        gpu->FillRect({area.x + area.w - barThickness, area.y + area.h - barThickness, barThickness,
                       barThickness},
                      trackColor);
}

REC2 SGuiBase::GetCaretRect() const {
    REC2 view = GetViewRect();
    // A caret at x -2 with width 4 keeps only its visible part, x 0 with width 2. One wholly
    // outside the view gives an empty rectangle, which DrawCaret skips.
    int left = std::max(caretRect.x, view.x), top = std::max(caretRect.y, view.y);
    int right = std::min(caretRect.x + caretRect.w, view.x + view.w);
    int bottom = std::min(caretRect.y + caretRect.h, view.y + view.h);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

void SGuiBase::DrawCaret(SGpu* gpu) {
    // The caret shows only in phase 1; ResetBlink sets phase 0, which hides it.
    if (!gpu || !blinking || caretPhase != 1) return;
    REC2 caret = GetCaretRect();
    if (caret.w < 1 || caret.h < 1) return;
    gpu->FillRect(caret, caretColor == kNoColor ? kCaretColor : caretColor);
}
