#include "platform/DisplayEvents.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/DropFiles.h"
#include "platform/FileSystem.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "platform/KeyTranslation.h"
#include "platform/MessageLoop.h"
#include "platform/MessageSystem.h"
#include "platform/ScreenWindow.h"
#include "platform/Window.h"
#include "platform/WindowLayer.h"
#include "platform/WindowPosition.h"

namespace platform {
namespace {

constexpr int kWheelNotch = 120;
// Window events looked at ahead for a focus change between two windows.
constexpr int kFocusLookAhead = 64;

// The messages of one mouse button.
struct BUTTONMESSAGES {
    int virtualKey;
    std::uint32_t down;
    std::uint32_t up;
    std::uint32_t doubleClick;
    std::uint32_t frameDown;
    std::uint32_t frameUp;
    std::uint32_t frameDoubleClick;
};

constexpr BUTTONMESSAGES kLeftButton = {VK_LBUTTON,        WM_LBUTTONDOWN,   WM_LBUTTONUP,
                                        WM_LBUTTONDBLCLK,  WM_NCLBUTTONDOWN, WM_NCLBUTTONUP,
                                        WM_NCLBUTTONDBLCLK};
constexpr BUTTONMESSAGES kMiddleButton = {VK_MBUTTON,        WM_MBUTTONDOWN,   WM_MBUTTONUP,
                                          WM_MBUTTONDBLCLK,  WM_NCMBUTTONDOWN, WM_NCMBUTTONUP,
                                          WM_NCMBUTTONDBLCLK};
constexpr BUTTONMESSAGES kRightButton = {VK_RBUTTON,        WM_RBUTTONDOWN,   WM_RBUTTONUP,
                                         WM_RBUTTONDBLCLK,  WM_NCRBUTTONDOWN, WM_NCRBUTTONUP,
                                         WM_NCRBUTTONDBLCLK};

const BUTTONMESSAGES* FindButton(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return &kLeftButton;
    case SDL_BUTTON_MIDDLE:
        return &kMiddleButton;
    case SDL_BUTTON_RIGHT:
        return &kRightButton;
    default:
        return nullptr;
    }
}

HWND FindWindowOfDisplay(std::uint32_t displayId) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.FindScreenWindow(displayId);
}

// The key state a modifier keeps by its side, so that either key of a pair counts
// and letting go of one keeps the other.
int ToSideKey(SDL_Scancode place, int virtualKey) {
    switch (place) {
    case SDL_SCANCODE_LSHIFT:
        return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return VK_RSHIFT;
    case SDL_SCANCODE_LCTRL:
        return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL:
        return VK_RCONTROL;
    case SDL_SCANCODE_LALT:
        return VK_LMENU;
    case SDL_SCANCODE_RALT:
        return VK_RMENU;
    default:
        return virtualKey;
    }
}

bool IsDown(int virtualKey) {
    return GetAsyncKeyState(virtualKey) < 0;
}

// The window keys go to: the one with the focus, else the one the display names.
HWND FindKeyWindow(std::uint32_t displayId) {
    HWND focus = GetFocus();
    return focus ? focus : FindWindowOfDisplay(displayId);
}

// The offscreen display has no pointer of its own: the layer's stands for it.
bool HasOwnPointer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "offscreen") != 0;
}

// The screen point of an event at (x, y) in a display window; the window, or
// null when the event names none, its point then taken as a screen point.
HWND ToScreen(std::uint32_t displayId, int& x, int& y) {
    HWND window = FindWindowOfDisplay(displayId);
    if (window) ClientToScreen(window, x, y);
    return window;
}

bool IsUnder(HWND window, int x, int y) {
    WINDOWRECT rect;
    return window && IsWindowVisible(window) && GetWindowRect(window, rect) && x >= rect.x &&
           y >= rect.y && x - rect.x < rect.width && y - rect.y < rect.height;
}

// The shown screen window under a screen point: the event's own when it is
// there, else the first found.
HWND FindWindowUnder(HWND named, int x, int y) {
    if (IsUnder(named, x, y)) return named;
    std::vector<HWND> windows;
    {
        MessageSystem& system = MessageSystem::Get();
        std::lock_guard lock(system.GetLock());
        windows = system.GetScreenWindows();
    }
    for (HWND window : windows)
        if (IsUnder(window, x, y)) return window;
    return nullptr;
}

LPARAM MakeCursorParam(LRESULT hit, std::uint32_t message) {
    return LPARAM(std::uint32_t(hit) & 0xFFFF) | LPARAM(message & 0xFFFF) << 16;
}

// A mouse message for the window under a screen point, or for the capture.
// clientMessage is the message in the client area, frameMessage outside it.
void RouteMouse(HWND named, int x, int y, std::uint32_t clientMessage, std::uint32_t frameMessage,
                bool setCursor) {
    if (HWND capture = GetCapture()) {
        int clientX = x, clientY = y;
        ScreenToClient(capture, clientX, clientY);
        PostMessage(capture, clientMessage, GetMouseKeyFlags(), MakePointParam(clientX, clientY));
        return;
    }
    HWND window = IsUnder(named, x, y) ? named : nullptr;
    LRESULT hit = window ? SendMessage(window, WM_NCHITTEST, 0, MakePointParam(x, y)) : HTNOWHERE;
    if (hit == HTNOWHERE || hit == HTTRANSPARENT) {
        SetPointerWindow(nullptr, HTNOWHERE);
        return;
    }
    SetPointerWindow(window, hit);
    const std::uint32_t message = hit == HTCLIENT ? clientMessage : frameMessage;
    if (setCursor)
        SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                    MakeCursorParam(hit, message));
    if (hit == HTCLIENT) {
        int clientX = x, clientY = y;
        ScreenToClient(window, clientX, clientY);
        PostMessage(window, message, GetMouseKeyFlags(), MakePointParam(clientX, clientY));
    } else {
        PostMessage(window, message, WPARAM(hit), MakePointParam(x, y));
    }
}

class DisplayEventSource final : public MessageSource {
public:
    DisplayEventSource() : m_wakeType(SDL_RegisterEvents(1)) {}

    void Pump(int timeout) override;
    void Wake() override;
    void ReleaseMouse();

private:
    // Waits up to timeout milliseconds (-1: no limit) for the first event.
    bool Wait(SDL_Event& event, int timeout);
    void Take(const SDL_Event& event);
    void TakeWindowEvent(const SDL_WindowEvent& event);
    void TakeFocusLost(HWND window);
    void TakeMotion(const SDL_MouseMotionEvent& event);
    void TakeButton(const SDL_MouseButtonEvent& event);
    void TakeWheel(const SDL_MouseWheelEvent& event);
    void TakeKey(const SDL_KeyboardEvent& event);
    void TakeText(const SDL_TextInputEvent& event);
    void TakeDrop(const SDL_DropEvent& event);
    // The display holds the mouse while a window holds the capture.
    void FollowCapture();
    // Another window of the program is about to get the focus.
    static bool IsFocusComing();

    const std::uint32_t m_wakeType;
    std::atomic<bool> m_wakePending{false};
    // Set while the display runs its own pump, which may call back into the layer.
    bool m_inDisplay = false;
    bool m_mouseHeld = false;
    // The paths of a drop under way, as the display drops them one by one.
    std::vector<std::string> m_dropped;
};

DisplayEventSource& GetSource() {
    static DisplayEventSource* source = new DisplayEventSource;
    return *source;
}

void DisplayEventSource::Pump(int timeout) {
    if (m_inDisplay) return;
    FollowCapture();
    SDL_Event event;
    for (bool got = Wait(event, timeout); got; got = Wait(event, 0))
        Take(event);
}

bool DisplayEventSource::Wait(SDL_Event& event, int timeout) {
    m_inDisplay = true;
    bool got = SDL_PollEvent(&event) == 1;
    if (!got && timeout != 0)
        got = (timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) == 1;
    m_inDisplay = false;
    return got;
}

void DisplayEventSource::Wake() {
    // One wake event at a time keeps a flood of posts from filling the display's queue.
    if (m_wakePending.exchange(true)) return;
    SDL_Event event{};
    event.type = m_wakeType;
    std::lock_guard lock(GetDisplayWakeLock());
    if (SDL_PushEvent(&event) != 1) m_wakePending = false;
}

void DisplayEventSource::ReleaseMouse() {
    if (m_mouseHeld) SDL_CaptureMouse(SDL_FALSE);
    m_mouseHeld = false;
}

void DisplayEventSource::FollowCapture() {
    bool wanted = GetCapture() != nullptr;
    if (wanted == m_mouseHeld) return;
    // The offscreen display cannot; the capture still routes every event.
    SDL_CaptureMouse(wanted ? SDL_TRUE : SDL_FALSE);
    m_mouseHeld = wanted;
}

void DisplayEventSource::Take(const SDL_Event& event) {
    if (event.type == m_wakeType) {
        m_wakePending = false;
        return;
    }
    switch (event.type) {
    case SDL_WINDOWEVENT:
        TakeWindowEvent(event.window);
        break;
    case SDL_MOUSEMOTION:
        TakeMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TakeButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        TakeWheel(event.wheel);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TakeKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TakeText(event.text);
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPCOMPLETE:
        TakeDrop(event.drop);
        break;
    default:
        break;
    }
}

void DisplayEventSource::TakeWindowEvent(const SDL_WindowEvent& event) {
    HWND window = FindWindowOfDisplay(event.windowID);
    if (!window) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
        FollowDisplayMove(window, event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        FollowDisplaySize(window, event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        FollowDisplayMaximize(window);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        FollowDisplayMinimize(window);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        FollowDisplayRestore(window);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        InvalidateWindow(window);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostMessage(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        FollowDisplayFocus(window);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        TakeFocusLost(window);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        if (!GetCapture()) SetPointerWindow(nullptr, HTNOWHERE);
        break;
    default:
        break;
    }
}

// A window losing the focus to another of the program's windows hands it over
// when that window's event comes; otherwise the program has lost the focus.
void DisplayEventSource::TakeFocusLost(HWND window) {
    HWND focus = GetFocus();
    if (focus && focus != window) return;
    if (IsFocusComing()) return;
    FollowDisplayFocus(nullptr);
    ReleaseMouse();
}

bool DisplayEventSource::IsFocusComing() {
    SDL_Event events[kFocusLookAhead];
    int count =
        SDL_PeepEvents(events, kFocusLookAhead, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; i++)
        if (events[i].window.event == SDL_WINDOWEVENT_FOCUS_GAINED &&
            FindWindowOfDisplay(events[i].window.windowID))
            return true;
    return false;
}

void DisplayEventSource::TakeMotion(const SDL_MouseMotionEvent& event) {
    int x = event.x, y = event.y;
    HWND named = ToScreen(event.windowID, x, y);
    SetPointer(x, y);
    RouteMouse(named, x, y, WM_MOUSEMOVE, WM_NCMOUSEMOVE, /*setCursor=*/true);
}

void DisplayEventSource::TakeButton(const SDL_MouseButtonEvent& event) {
    const BUTTONMESSAGES* button = FindButton(event.button);
    if (!button) return;
    int x = event.x, y = event.y;
    HWND named = ToScreen(event.windowID, x, y);
    SetPointer(x, y);
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    SetKeyDown(button->virtualKey, down);
    if (!down) {
        RouteMouse(named, x, y, button->up, button->frameUp, /*setCursor=*/false);
        return;
    }
    HWND target = GetCapture() ? GetCapture() : (IsUnder(named, x, y) ? named : nullptr);
    bool second = target && CountPress(target, button->virtualKey, x, y, event.timestamp,
                                       /*note=*/true) == 2;
    RouteMouse(named, x, y, second ? button->doubleClick : button->down,
               second ? button->frameDoubleClick : button->frameDown, /*setCursor=*/true);
}

void DisplayEventSource::TakeWheel(const SDL_MouseWheelEvent& event) {
    if (event.y == 0) return;
    // Far turns are cut to what the message can carry.
    constexpr int kMaxNotches = std::numeric_limits<std::int16_t>::max() / kWheelNotch;
    int notches = std::clamp(event.y, -kMaxNotches, kMaxNotches);
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    int x = 0, y = 0;
    GetCursorPos(x, y);
    HWND target = GetCapture();
    if (!target) target = FindWindowUnder(FindWindowOfDisplay(event.windowID), x, y);
    if (!target) return;
    WPARAM wParam = WPARAM(std::uint16_t(notches * kWheelNotch)) << 16 | GetMouseKeyFlags();
    PostMessage(target, WM_MOUSEWHEEL, wParam, MakePointParam(x, y));
}

// A key becomes its key message, and a press of a key that types a control
// character its WM_CHAR after it. Alt and Ctrl count as they were before the event,
// or as this press makes them; the messages carry the modifiers held after it, as
// the input taken later in the same pass may let go of them before they are handled.
void DisplayEventSource::TakeKey(const SDL_KeyboardEvent& event) {
    const KEYSTROKE stroke =
        TranslateKey(event.keysym.sym, event.keysym.scancode, event.keysym.mod);
    const bool down = event.type == SDL_KEYDOWN;
    const bool ctrl = IsDown(VK_CONTROL) || (down && stroke.virtualKey == VK_CONTROL);
    const bool alt = IsDown(VK_MENU) || (down && stroke.virtualKey == VK_MENU);
    if (!stroke.virtualKey) return;
    SetKeyDown(ToSideKey(event.keysym.scancode, stroke.virtualKey), down);
    HWND window = FindKeyWindow(event.windowID);
    if (!window) return;
    const bool system = IsSystemKey(stroke.virtualKey, ctrl, alt);
    const std::uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    PostKeyMessage(window, message, WPARAM(stroke.virtualKey),
                   MakeKeyParam(stroke, event.repeat != 0, !down));
    if (!down) return;
    if (int character = GetControlCharacter(stroke.virtualKey, ctrl, alt))
        PostKeyMessage(window, WM_CHAR, WPARAM(character),
                       MakeKeyParam(stroke, event.repeat != 0, false));
}

// Typed text: one WM_CHAR for each character Windows-1252 holds.
void DisplayEventSource::TakeText(const SDL_TextInputEvent& event) {
    if (!IsTyping(IsDown(VK_CONTROL), IsDown(VK_MENU))) return;
    HWND window = FindKeyWindow(event.windowID);
    if (!window) return;
    char bytes[sizeof event.text];
    const int count = Utf8ToCp1252(event.text, int(SDL_strlen(event.text)), bytes);
    for (int i = 0; i < count; i++)
        PostKeyMessage(window, WM_CHAR, WPARAM(static_cast<unsigned char>(bytes[i])), 1);
}

// The display drops files one by one between a begin and a complete; the window
// gets them together as one drop. Paths Windows-1252 cannot hold are left out,
// since they could not be opened again.
void DisplayEventSource::TakeDrop(const SDL_DropEvent& event) {
    if (event.type == SDL_DROPBEGIN) {
        m_dropped.clear();
        return;
    }
    if (event.type == SDL_DROPFILE) {
        if (!event.file) return;
        std::string path = ToInternalPath(event.file);
        SDL_free(event.file);
        if (path.empty()) return;
        std::optional<FileInfo> info = GetFileInfo(path.c_str());
        if (info && info->isFolder && path.back() != '\\') path += '\\';
        m_dropped.push_back(std::move(path));
        return;
    }
    std::vector<std::string> paths = std::move(m_dropped);
    m_dropped.clear();
    int x = 0, y = 0;
    if (HasOwnPointer()) {
        SDL_GetGlobalMouseState(&x, &y);
        SetPointer(x, y);
    }
    GetCursorPos(x, y);
    HWND window = FindWindowUnder(FindWindowOfDisplay(event.windowID), x, y);
    if (!window) window = FindWindowOfDisplay(event.windowID);
    if (!window || paths.empty()) return;
    HDROP drop = MakeDrop(std::move(paths), x, y);
    if (!PostMessage(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) DragFinish(drop);
}

} // namespace

std::recursive_mutex& GetDisplayWakeLock() {
    static std::recursive_mutex lock;
    return lock;
}

bool StartDisplayEvents() {
    if (!InitVideo()) return false;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SetPointer(x, y);
    SetMessageSource(&GetSource());
    return true;
}

void StopDisplayEvents() {
    SetMessageSource(nullptr);
    GetSource().ReleaseMouse();
}

} // namespace platform
