/*
 * Runs a drag as a loop of its own that ends only when the left button is up; each turn reads the
 * pointer and the modifier keys afresh, applies them, repaints and scrolls. The view's position is
 * scrollTenths, in tenths of a second, and the scroll bar's scroll.x is a copy of it that
 * SyncScrollBar refreshes.
 */
#include <algorithm>

#include "core/time/Clock.h"
#include "editors/scene/PGuiTimeline.h"
#include "gui/core/MouseLoop.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "platform/Cursor.h"

namespace {
// The view scrolls toward a pointer outside it at most once in this many seconds.
constexpr float kAutoScrollPeriod = 0.01f;
} // namespace

void PGuiTimeline::RunDrag(_DRAG drag) {
    if (drag.kind == kDragNone) return;
    VEC2 pointer{drag.pressX, 0};
    while (IsLeftButtonHeld()) {
        WaitForMouseInput();
        // The pointer is polled just below, so queued input is dropped instead of being replayed
        // after the drag.
        DropQueuedInput();
        GetCursorPos(pointer);
        const uint32_t modifiers = GetKeyModifiers();
        StepDrag(drag, pointer.x, pointer.y, (modifiers & kModifierCtrl) != 0,
                 (modifiers & kModifierAlt) != 0);
        RedrawNow();
        AutoScroll(pointer.x);
    }
    Invalidate();
}

void PGuiTimeline::RedrawNow() {
    SGui* window = GetWindow();
    if (visible && window) window->Redraw(/*force=*/true);
}

void PGuiTimeline::AutoScroll(int x) {
    const float now = GetTime();
    // However fast the turns come, the view moves one tenth per period at most.
    if (now - autoScrollClock < kAutoScrollPeriod) return;
    autoScrollClock = now;
    // Visible columns run from 0 to viewWidth - 1, so x equal to viewWidth is already outside.
    if (x < 0)
        scrollTenths = std::max<int64_t>(scrollTenths - 1, 0);
    else if (x >= viewWidth)
        scrollTenths = std::min(scrollTenths + 1, GetMaxScroll());
}

void PGuiTimeline::UpdateCursor(int x, int y) {
    const _HIT hit = HitTest(x, y);
    bool sizing = false;
    if (hit.kind == kHitShot)
        sizing = hit.shot && (hit.edge != 0 || hit.boundary);
    else if (hit.kind == kHitCut)
        sizing = hit.cut && hit.edge != 0;
    else if (hit.kind == kHitTitle)
        sizing = hit.title && hit.edge != 0;
    else
        return;
    if (SGui* window = GetWindow())
        window->SetCursor(sizing ? platform::LoadSystemCursor(platform::SystemCursor::SizeWE)
                                 : nullptr);
}

// The bar counts tenths: the content is the ten minutes, the view what shows.
void PGuiTimeline::UpdateViewSize() {
    hScroll = true;
    SetContentSize(kMaxTime, contentSize.y);
    SetViewSize(GetViewRect().w / kTenthPixels, viewSize.y);
    // A view wider than the content makes the difference negative; the inner max turns the upper
    // limit into 0.
    scrollTenths = std::clamp<int64_t>(scrollTenths, 0, std::max(0, contentSize.x - viewSize.x));
    SyncScrollBar();
}

void PGuiTimeline::SyncScrollBar() {
    scroll.x = int(std::clamp<int64_t>(scrollTenths, 0, std::max(0, contentSize.x - viewSize.x)));
}
