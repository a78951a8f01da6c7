#include "gui/core/SGui.h"

#include "gui/core/SGuiBase.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// The layout type of text controls, whose style bit 0x2 gives a size grip.
constexpr uint32_t kTypeText = 0x545854; // "TXT"
constexpr uint64_t kTextStyleSizeGrip = 0x2;

bool Contains(int left, int top, int width, int height, int x, int y) {
    return x >= left && y >= top && x - left < width && y - top < height;
}

} // namespace

// FIXME: keys, mouse routing, focus, timers, dropped files and the application's
// requests are not turned into framework events yet; they take the default answer.
LRESULT SGui::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        contentOrigin = {};
        restored = !platform::IsIconic(handle) && !platform::IsZoomed(handle);
        break;
    case WM_DESTROY:
        closed = true;
        OnMessage(kGuiDestroying, 0, 0, nullptr);
        ClearControls();
        Unregister();
        break;
    case WM_CLOSE:
        if (!handle || !enabled || OnMessage(kGuiCloseRequest, 0, 0, nullptr) == -1) return 1;
        closed = true;
        break;
    case WM_MOVE: {
        SArray<SGuiBase*> all;
        GetControls(all);
        for (int i = 0; i < all.GetCount(); i++)
            if (all[i]->cell && all[i]->cell->control.get() == all[i])
                all[i]->OnMessage(kCtrlWindowMoved, 0, 0, nullptr);
        OnMessage(kGuiMoved, 0, 0, nullptr);
        break;
    }
    case WM_SIZE:
        UpdateContentOrigin();
        gpu.OnResize();
        LayoutCells(nullptr, /*recompute=*/false);
        if (wParam == SIZE_RESTORED && !restored) {
            restored = true;
            OnMessage(kGuiRestored, 0, 0, nullptr);
        } else if (wParam == SIZE_MINIMIZED) {
            restored = false;
            OnMessage(kGuiMinimized, 0, 0, nullptr);
        } else if (wParam == SIZE_MAXIMIZED) {
            restored = false;
            OnMessage(kGuiMaximized, 0, 0, nullptr);
        }
        break;
    case WM_SIZING:
        OnMessage(kGuiSizing, 0, 0, nullptr);
        break;
    case WM_NCCALCSIZE:
        UpdateContentOrigin();
        break;
    case WM_NCHITTEST:
        return HitTest(lParam);
    case WM_NCPAINT:
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        {
            CRITICAL_LOCK::Guard guard(lock);
            PaintOrPost();
        }
        platform::ValidateWindow(handle);
        return 0;
    }
    case WM_DEFERRED_PAINT: {
        CRITICAL_LOCK::Guard guard(lock);
        if (!repaintPending) return 0;
        repaintPending = false;
        if (handle && shown) Paint();
        return 0;
    }
    default:
        break;
    }
    return platform::DefWindowProc(handle, message, wParam, lParam);
}

LRESULT SGui::HitTest(LPARAM screenPoint) const {
    if (!enabled) return HTNOWHERE;
    if (!(style & kStyleBorder))
        return platform::DefWindowProc(handle, WM_NCHITTEST, 0, screenPoint);
    WINDOWRECT window;
    const int x = GetParamX(screenPoint), y = GetParamY(screenPoint);
    if (!platform::GetWindowRect(handle, window) ||
        !Contains(window.x, window.y, window.width, window.height, x, y))
        return HTNOWHERE;
    const int frame = GetFrameWidth();
    const bool captioned = (style & kStyleCaption) != 0;
    const int top = frame + (captioned ? captionHeight : 0);
    const bool resizable = (style & kStyleResizable) && !platform::IsZoomed(handle);

    // The content, with the size grip of a text control in its corner.
    const int contentWidth = window.width - 2 * frame, contentHeight = window.height - top - frame;
    if (Contains(window.x + frame, window.y + top, contentWidth, contentHeight, x, y)) {
        const int contentX = x - window.x - frame, contentY = y - window.y - top;
        if (resizable && contentX >= contentWidth - kSizeGrip &&
            contentY >= contentHeight - kSizeGrip) {
            const SGuiBase* control = GetControlAt(contentX, contentY);
            if (control && control->typeCode == kTypeText && (control->style & kTextStyleSizeGrip))
                return HTBOTTOMRIGHT;
        }
        return HTCLIENT;
    }

    // The frame of a resizable window; the caption lies inside it.
    WINDOWRECT band = window;
    if (resizable) {
        const bool atTop = y < window.y + frame, atBottom = y >= window.y + window.height - frame;
        if (x < window.x + frame) return atTop ? HTTOPLEFT : atBottom ? HTBOTTOMLEFT : HTLEFT;
        if (x >= window.x + window.width - frame)
            return atTop ? HTTOPRIGHT : atBottom ? HTBOTTOMRIGHT : HTRIGHT;
        if (atTop) return HTTOP;
        if (atBottom) return HTBOTTOM;
        band = {window.x + frame, window.y + frame, window.width - 2 * frame,
                window.height - 2 * frame};
    }
    if (!captioned) return HTBORDER;

    // Caption buttons from the right, one step each: close, maximize, minimize, tray.
    const bool inBand = y >= band.y && y < band.y + captionHeight;
    const struct {
        uint64_t bits;
        LRESULT hit;
    } buttons[] = {{kStyleBorder | kStyleCaption | kStyleClose, closable ? kHitClose : HTCAPTION},
                   {kStyleBorder | kStyleCaption | kStyleMaximize, HTMAXBUTTON},
                   {kStyleBorder | kStyleCaption | kStyleMinimize, HTMINBUTTON},
                   {kStyleTray, HTMINBUTTON}};
    int left = band.x + band.width;
    for (const auto& button : buttons) {
        if ((style & button.bits) != button.bits) continue;
        left -= kCaptionButtonStep;
        if (inBand && x >= left && x < left + kCaptionButtonWidth) return button.hit;
    }
    return inBand ? HTCAPTION : HTBORDER;
}
