#pragma once
#include <cstdint>

// The framework's events (GUIWM): window events go to SGui::OnMessage, control
// events to SGuiBase::OnMessage, notifications to the page or window that owns
// the control (SGuiBase::Notify). Codes from 4000 on belong to the control that
// sends them. Handlers answer non-zero when they handled the event.
enum GUIWM : uint32_t {
    // Window events.
    kGuiCreated = 1001, // non-zero refuses the window
    kGuiLayoutLoaded = 1002,
    kGuiLayoutReady = 1003,
    kGuiCloseRequest = 1004, // -1 refuses
    kGuiDestroying = 1005,
    kGuiFocus = 1006, // wParam 1 gained, 0 lost
    kGuiModalStarting = 1007,
    kGuiModalShown = 1008,
    kGuiModalEndRequest = 1009, // -1 refuses
    kGuiModalEnded = 1010,
    kGuiKeyDown = 1011,
    kGuiKeyUp = 1012,
    kGuiChar = 1013,
    kGuiTimer = 1014,
    kGuiFilesDropped = 1015,
    kGuiMaximized = 1016,
    kGuiMinimized = 1017,
    kGuiRestored = 1018,
    kGuiSizing = 1019,
    kGuiMoved = 1020,
    kGuiTaskDone = 1021,
    kGuiMainWindowRequest = 1023,

    // Control events. Those that carry a point (the button phases, moves, captured
    // moves, releases and drags) reach SGuiBase::OnMouse with a GUIMOUSE; the
    // others SGuiBase::OnMessage.
    kCtrlKeyDown = 2001,
    kCtrlKeyUp = 2002,
    kCtrlChar = 2003,
    kCtrlLeftDown = 2004,
    kCtrlLeftUp = 2005,
    kCtrlLeftClick = 2006,
    kCtrlLeftDoubleClick = 2007,
    kCtrlMiddleDown = 2008,
    kCtrlMiddleUp = 2009,
    kCtrlMiddleClick = 2010,
    kCtrlMiddleDoubleClick = 2011,
    kCtrlRightDown = 2012,
    kCtrlRightUp = 2013,
    kCtrlRightClick = 2014,
    kCtrlRightDoubleClick = 2015,
    kCtrlBarLeftDown = 2016, // the same four outside the view area, on the scroll bars
    kCtrlBarLeftUp = 2017,
    kCtrlBarLeftClick = 2018,
    kCtrlBarLeftDoubleClick = 2019,
    kCtrlBarMiddleDown = 2020,
    kCtrlBarMiddleUp = 2021,
    kCtrlBarMiddleClick = 2022,
    kCtrlBarMiddleDoubleClick = 2023,
    kCtrlBarRightDown = 2024,
    kCtrlBarRightUp = 2025,
    kCtrlBarRightClick = 2026,
    kCtrlBarRightDoubleClick = 2027,
    kCtrlMouseEnter = 2028,
    kCtrlMouseMove = 2029,
    kCtrlBarMouseMove = 2030,
    kCtrlMouseLeave = 2031,
    kCtrlCapturedMove = 2032,
    kCtrlBarDragMove = 2033,
    kCtrlCapturedRelease = 2034,
    kCtrlBarDragEnd = 2035,
    kCtrlCaptureLost = 2036,
    kCtrlWheel = 2037,
    kCtrlScrolled = 2038,
    kCtrlFocus = 2039, // wParam 1 gained, 0 lost
    kCtrlLaidOut = 2040,
    kCtrlWindowMoved = 2041,
    kCtrlTextChanged = 2042,
    kCtrlEnabled = 2044,
    kCtrlFontsChanged = 2045,
    kCtrlTimer = 2046,
    kCtrlFilesDropped = 2047,

    // Notifications of the framework.
    kNotifyTextEdited = 3001,
    kNotifyFocusLost = 3002,
    kNotifyKeyDown = 3003,
    kNotifyMouse = 3004, // a GUICLICK in wParam
    kNotifyDrawn = 3005,
    kNotifyLaidOut = 3006,
    kNotifyWheel = 3007,
    kNotifyScrolled = 3008,
    kNotifyFilesDropped = 3009,
    // Notifications of controls start here; they also reach the listener.
    kNotifyControlFirst = 4000,
};

// The record of eight pointer-sized members passed with every event; members an
// event does not define are zero.
struct XPARAM {
    void* item[8] = {};
};
static_assert(sizeof(XPARAM) == 64);

// The point of a mouse event in the control's coordinates, and for button events
// the screen point; also wParam of notifications that pass a point on.
struct GUIMOUSE {
    int32_t x = 0;
    int32_t y = 0;
    void* unused = nullptr;
    int32_t screenX = 0;
    int32_t screenY = 0;
};

// wParam of notification 3004: a button bit ORed with a phase bit, the point in the
// control's coordinates and on the screen.
struct GUICLICK {
    static constexpr int32_t kLeft = 0x1;
    static constexpr int32_t kMiddle = 0x2;
    static constexpr int32_t kRight = 0x4;
    static constexpr int32_t kDown = 0x8;
    static constexpr int32_t kUp = 0x10;
    static constexpr int32_t kClick = 0x20;
    static constexpr int32_t kDoubleClick = 0x40;

    int32_t kind = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
};
