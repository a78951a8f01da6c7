/*
 * Passes the mouse on to the window whose control holds the capture, translated into that window's
 * client area. captureWindow and captureButton are the state: while they are set, moves are
 * forwarded, and the release of that one button or a lost capture ends the forwarding. The base
 * class still gets each message afterwards.
 */
#include "gui/core/SWndApp.h"

#include "gui/core/SGui.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

LRESULT SWndApp::WindowProc(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE && captureWindow) {
        SendToCaptureWindow(captureWindow, WM_CAPTURE_MOVE, ToCaptureWindow(captureWindow, lParam));
    } else if (int button = GetReleasedButton(message); button && button == captureButton) {
        // captureWindow is cleared before ReleaseCapture, because that call raises
        // WM_CAPTURECHANGED. The branch for it then finds no window and reports no loss.
        HWND captured = captureWindow;
        captureWindow = nullptr;
        platform::ReleaseCapture();
        if (captured) {
            VEC2 point = ToCaptureWindow(captured, lParam);
            // The final move brings the control to the point of release before it hears of the
            // release itself.
            SendToCaptureWindow(captured, WM_CAPTURE_MOVE, point);
            SendToCaptureWindow(captured, WM_CAPTURE_RELEASE, point);
        }
    } else if (message == WM_CAPTURECHANGED) {
        HWND lost = captureWindow;
        captureWindow = nullptr;
        if (lost) {
            VEC2 point;
            platform::GetCursorPos(point.x, point.y);
            ScreenToClient(point);
            SendToCaptureWindow(lost, WM_CAPTURE_LOST, point);
        }
    } else if (message == WM_APP_REQUEST && wParam == kRequestMainWindowEvent && mainWindow) {
        mainWindow->OnMessage(kGuiMainWindowRequest, 0, 0, nullptr);
    }
    return SWnd::WindowProc(message, wParam, lParam);
}

VEC2 SWndApp::ToCaptureWindow(HWND window, LPARAM lParam) const {
    // The point goes by way of screen coordinates. A conversion that fails leaves the coordinates
    // of the step before.
    VEC2 point{GetParamX(lParam), GetParamY(lParam)};
    int x = point.x, y = point.y;
    if (platform::ClientToScreen(GetHandle(), x, y)) point = {x, y};
    x = point.x;
    y = point.y;
    if (platform::ScreenToClient(window, x, y)) point = {x, y};
    return point;
}

void SWndApp::SendToCaptureWindow(HWND window, std::uint32_t message, VEC2 point) const {
    platform::SendMessage(window, message, WPARAM(captureButton), MakePointParam(point.x, point.y));
}

int SWndApp::GetReleasedButton(std::uint32_t message) {
    switch (message) {
    case WM_LBUTTONUP:
        return kButtonLeft;
    case WM_RBUTTONUP:
        return kButtonRight;
    case WM_MBUTTONUP:
        return kButtonMiddle;
    default:
        return 0;
    }
}
