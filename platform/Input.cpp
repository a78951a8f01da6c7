#include "platform/Input.h"

#include <SDL.h>
#include <array>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/MessageLoop.h"
#include "platform/WindowLayer.h"

namespace platform {
namespace {

constexpr int kKeyCount = 256;

struct PRESS {
    HWND window = nullptr;
    int button = 0;
    int x = 0;
    int y = 0;
    std::uint32_t time = 0;
    int count = 0;
};

struct INPUTSTATE {
    std::mutex lock;
    int x = 0;
    int y = 0;
    std::array<bool, kKeyCount> keys{};
    PRESS lastPress;
    // What the pointer is over.
    HWND pointerWindow = nullptr;
    LRESULT pointerHit = HTNOWHERE;
    // The window that asked TrackMouseEvent, and for which areas.
    HWND trackedWindow = nullptr;
    bool clientTracked = false;
    bool frameTracked = false;
};

// The HELD_ bits of the message being dispatched on this thread; 0 for none.
thread_local std::uint8_t t_dispatchedModifiers = 0;

INPUTSTATE& GetState() {
    static INPUTSTATE* state = new INPUTSTATE;
    return *state;
}

bool IsKeyDown(const INPUTSTATE& state, int virtualKey) {
    return virtualKey >= 0 && virtualKey < kKeyCount && state.keys[size_t(virtualKey)];
}

// Whether the pointer is in the tracked area: the client area, or the frame.
bool IsInArea(const INPUTSTATE& state, HWND window, bool frame) {
    if (state.pointerWindow != window) return false;
    return frame ? state.pointerHit != HTCLIENT && state.pointerHit != HTNOWHERE
                 : state.pointerHit == HTCLIENT;
}

// The leave messages due now, posted after the lock is left.
struct LEAVES {
    HWND window = nullptr;
    bool client = false;
    bool frame = false;

    void Post() const {
        if (client) PostMessage(window, WM_MOUSELEAVE, 0, 0);
        if (frame) PostMessage(window, WM_NCMOUSELEAVE, 0, 0);
    }
};

LEAVES TakeLeaves(INPUTSTATE& state) {
    LEAVES leaves{state.trackedWindow};
    if (state.clientTracked && !IsInArea(state, state.trackedWindow, /*frame=*/false)) {
        leaves.client = true;
        state.clientTracked = false;
    }
    if (state.frameTracked && !IsInArea(state, state.trackedWindow, /*frame=*/true)) {
        leaves.frame = true;
        state.frameTracked = false;
    }
    return leaves;
}

} // namespace

void GetCursorPos(int& x, int& y) {
    INPUTSTATE& state = GetState();
    std::lock_guard lock(state.lock);
    x = state.x;
    y = state.y;
}

void SetCursorPos(int x, int y) {
    INPUTSTATE& state = GetState();
    HWND window = nullptr;
    LRESULT hit = HTNOWHERE;
    bool moved = false;
    {
        std::lock_guard lock(state.lock);
        moved = x != state.x || y != state.y;
        state.x = x;
        state.y = y;
        window = state.pointerWindow;
        hit = state.pointerHit;
    }
    // The point known is the last one taken, and the person's pointer may have
    // moved on meanwhile: only a move elsewhere goes to the display.
    if (moved && SDL_WasInit(SDL_INIT_VIDEO)) SDL_WarpMouseGlobal(x, y);
    if (window)
        SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                    LPARAM(std::uint32_t(hit) & 0xFFFF) | LPARAM(WM_MOUSEMOVE) << 16);
}

std::int16_t GetAsyncKeyState(int virtualKey) {
    INPUTSTATE& state = GetState();
    std::lock_guard lock(state.lock);
    bool down = IsKeyDown(state, virtualKey);
    if (virtualKey == VK_SHIFT)
        down = down || IsKeyDown(state, VK_LSHIFT) || IsKeyDown(state, VK_RSHIFT);
    else if (virtualKey == VK_CONTROL)
        down = down || IsKeyDown(state, VK_LCONTROL) || IsKeyDown(state, VK_RCONTROL);
    else if (virtualKey == VK_MENU)
        down = down || IsKeyDown(state, VK_LMENU) || IsKeyDown(state, VK_RMENU);
    return down ? std::int16_t(0x8000) : 0;
}

std::int16_t GetKeyState(int virtualKey) {
    if (!(t_dispatchedModifiers & HELD_KNOWN)) return GetAsyncKeyState(virtualKey);
    std::uint8_t bit = 0;
    if (virtualKey == VK_SHIFT)
        bit = HELD_SHIFT;
    else if (virtualKey == VK_CONTROL)
        bit = HELD_CONTROL;
    else if (virtualKey == VK_MENU)
        bit = HELD_MENU;
    if (!bit) return GetAsyncKeyState(virtualKey);
    return (t_dispatchedModifiers & bit) ? std::int16_t(0x8000) : 0;
}

bool TrackMouseEvent(HWND window, std::uint32_t flags) {
    if (!window) return false;
    INPUTSTATE& state = GetState();
    LEAVES leaves;
    {
        std::lock_guard lock(state.lock);
        const bool frame = (flags & TME_NONCLIENT) != 0;
        if (flags & TME_CANCEL) {
            if (state.trackedWindow == window)
                (frame ? state.frameTracked : state.clientTracked) = false;
            return true;
        }
        if (!(flags & TME_LEAVE)) return true;
        if (state.trackedWindow != window) {
            state.trackedWindow = window;
            state.clientTracked = state.frameTracked = false;
        }
        (frame ? state.frameTracked : state.clientTracked) = true;
        leaves = TakeLeaves(state);
    }
    leaves.Post();
    return true;
}

bool IsMouseTracked(HWND window, std::uint32_t flags) {
    INPUTSTATE& state = GetState();
    std::lock_guard lock(state.lock);
    if (!window || state.trackedWindow != window) return false;
    return (flags & TME_NONCLIENT) ? state.frameTracked : state.clientTracked;
}

void SetPointer(int x, int y) {
    INPUTSTATE& state = GetState();
    std::lock_guard lock(state.lock);
    state.x = x;
    state.y = y;
}

void SetKeyDown(int virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey >= kKeyCount) return;
    INPUTSTATE& state = GetState();
    std::lock_guard lock(state.lock);
    state.keys[size_t(virtualKey)] = down;
}

void ClearKeys() {
    INPUTSTATE& state = GetState();
    std::lock_guard lock(state.lock);
    state.keys.fill(false);
}

WPARAM GetMouseKeyFlags() {
    WPARAM flags = 0;
    if (GetAsyncKeyState(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (GetAsyncKeyState(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (GetAsyncKeyState(VK_MBUTTON)) flags |= MK_MBUTTON;
    if (GetAsyncKeyState(VK_SHIFT)) flags |= MK_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

std::uint8_t GetHeldModifiers() {
    std::uint8_t held = HELD_KNOWN;
    if (GetAsyncKeyState(VK_SHIFT)) held |= HELD_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL)) held |= HELD_CONTROL;
    if (GetAsyncKeyState(VK_MENU)) held |= HELD_MENU;
    return held;
}

std::uint8_t ExchangeDispatchedModifiers(std::uint8_t held) {
    return std::exchange(t_dispatchedModifiers, held);
}

int CountPress(HWND window, int button, int x, int y, std::uint32_t time, bool note) {
    INPUTSTATE& state = GetState();
    std::lock_guard lock(state.lock);
    const PRESS& last = state.lastPress;
    // The unsigned difference also refuses a press older than the last one.
    bool second = last.count == 1 && last.window == window && last.button == button &&
                  time - last.time <= kDoubleClickTime &&
                  std::abs(x - last.x) <= kDoubleClickDistance &&
                  std::abs(y - last.y) <= kDoubleClickDistance;
    int count = second ? 2 : 1;
    if (note) state.lastPress = {window, button, x, y, time, count};
    return count;
}

void EndPressCount(const MSG& key) {
    if (key.message != WM_KEYDOWN && key.message != WM_SYSKEYDOWN) return;
    switch (key.wParam) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
        return;
    default:
        break;
    }
    INPUTSTATE& state = GetState();
    std::lock_guard lock(state.lock);
    state.lastPress.count = 0;
}

void SetPointerWindow(HWND window, LRESULT hit) {
    INPUTSTATE& state = GetState();
    LEAVES leaves;
    {
        std::lock_guard lock(state.lock);
        state.pointerWindow = window;
        state.pointerHit = window ? hit : HTNOWHERE;
        if (state.trackedWindow) leaves = TakeLeaves(state);
    }
    leaves.Post();
}

} // namespace platform
