#pragma once
#include <cstdint>

#include "core/base/VEC2.h"
#include "core/desktop/SWnd.h"
#include "gui/core/Forward.h"

// The application's own hidden window. While a control holds the mouse capture,
// the capture is on this window: it forwards the mouse moves and the release of
// the capture button to the control's window, in that window's client
// coordinates, as WM_CAPTURE_MOVE, WM_CAPTURE_RELEASE and WM_CAPTURE_LOST with
// the capture button in wParam. It sits at the screen's origin and is never shown.
class SWndApp : public SWnd {
public:
    // Capture buttons.
    static constexpr int kButtonLeft = 1;
    static constexpr int kButtonMiddle = 2;
    static constexpr int kButtonRight = 4;
    // WM_APP_REQUEST with this wParam becomes the main window's event 1023.
    static constexpr WPARAM kRequestMainWindowEvent = 3;

    LRESULT WindowProc(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;

    // Set by the GUI when a control takes the capture onto this window.
    HWND captureWindow = nullptr;
    SGuiBase* capturedControl = nullptr;
    int captureButton = 0;
    SGui* mainWindow = nullptr;

private:
    // A point of this window's client area in the window's.
    VEC2 ToCaptureWindow(HWND window, LPARAM lParam) const;
    void SendToCaptureWindow(HWND window, std::uint32_t message, VEC2 point) const;
    // The button whose release ends the capture, or 0 for another message.
    static int GetReleasedButton(std::uint32_t message);
};
