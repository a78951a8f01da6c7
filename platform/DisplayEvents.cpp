#include "platform/DisplayEvents.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <thread>
#include <utility>
#include <variant>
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
#include "platform/WindowManager.h"
#include "platform/WindowPosition.h"
#include "platform/WindowRemoval.h"

namespace platform {
namespace {

constexpr int kWheelNotch = 120;
// Window events looked at ahead for a focus change between two windows.
constexpr int kFocusLookAhead = 64;
// Records of the display waiting beyond this many lose their oldest moves; keys,
// buttons and the windows' events are never left out.
constexpr size_t kMaxWaitingInput = 10000;
// A display without a connection to wait on (the offscreen one) is looked at
// this often, in milliseconds, while the thread waits.
constexpr int kPollInterval = 1;
// Alt+F4 (its press, not the repeats of a held key) asks for a close.
constexpr WPARAM kCloseKey = VK_F1 + 3;
constexpr LPARAM kKeyWasDown = LPARAM(1) << 30;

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

// Any screen window of the process, for what belongs to the display as a whole;
// kept while it is used.
std::shared_ptr<SCREENWINDOW> FindAnyScreen() {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    for (HWND window : system.GetScreenWindows())
        if (const WINDOWREC* record = system.FindWindow(window); record && record->screen)
            return record->screen;
    return nullptr;
}

HWND FindWindowOfDisplay(std::uint32_t displayId) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.FindScreenWindow(displayId);
}

// A window the display knows, for input the server sent a window gone since.
SDL_Window* FindLiveDisplayWindow() {
    if (SDL_Window* focus = SDL_GetKeyboardFocus()) return focus;
    if (SDL_Window* pointed = SDL_GetMouseFocus()) return pointed;
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    for (HWND window : system.GetScreenWindows())
        if (const WINDOWREC* record = system.FindWindow(window); record && record->screen)
            if (record->screen->window) return record->screen->window;
    return nullptr;
}

bool IsPopup(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    const WINDOWREC* record = system.FindWindow(window);
    return record && record->screen && record->screen->popup;
}

// The X server's time of the last press or release the display took, while known.
struct PRESSTIME {
    std::uint32_t time = 0;
    bool known = false;
};

PRESSTIME& GetServerPressTime() {
    static PRESSTIME pressTime;
    return pressTime;
}

// The display's mouse that a move's or a button's event names when its point is the
// screen point the X server sent with it; the display's own mice are numbered from 0.
constexpr std::uint32_t kServerPointMouse = 0x53504D00;

// The server's report of the pointer's event that the display is about to pass on,
// until it does.
std::optional<SERVERPOINTER>& GetComingPointer() {
    static std::optional<SERVERPOINTER> coming;
    return coming;
}

// A move's or a button's event takes the screen point the server sent with it: the
// display's point is in the window it came to, which may be gone or elsewhere by
// the time the event is taken. Every event the display passes on follows the
// server's report of its own, so the report just read is this event's when it
// names the event's kind and window; one the display makes up on the way (a move
// into the window a press comes to) leaves it for the event after.
void PlaceAtServerPoint(SDL_Event& event) {
    std::optional<SERVERPOINTER>& pending = GetComingPointer();
    if (!pending || pending->type != event.type) return;
    const SERVERPOINTER coming = *std::exchange(pending, std::nullopt);
    const bool motion = event.type == SDL_MOUSEMOTION;
    const std::uint32_t displayId = motion ? event.motion.windowID : event.button.windowID;
    if (!IsXWindow(SDL_GetWindowFromID(displayId), coming.xwindow)) return;
    if (motion) {
        event.motion.x = coming.x, event.motion.y = coming.y;
        event.motion.which = kServerPointMouse;
    } else {
        event.button.x = coming.x, event.button.y = coming.y;
        event.button.which = kServerPointMouse;
    }
}

// A gain of the focus marked so carries the report of a change the program asked
// for itself; the display leaves the event's data unused.
constexpr Sint32 kOwnFocusRequest = 1;

// The server's report of the keyboard given to a window that the display is about
// to pass on, until it does: the window, and whether the program asked for it.
struct COMINGFOCUS {
    unsigned long xwindow = 0;
    bool ownRequest = false;
};

std::optional<COMINGFOCUS>& GetComingFocus() {
    static std::optional<COMINGFOCUS> coming;
    return coming;
}

// The display's gain of the focus follows the server's report of its own.
void MarkOwnFocusRequest(SDL_Event& event) {
    std::optional<COMINGFOCUS>& pending = GetComingFocus();
    if (!pending || event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED) return;
    const COMINGFOCUS coming = *std::exchange(pending, std::nullopt);
    if (coming.ownRequest && IsXWindow(SDL_GetWindowFromID(event.window.windowID), coming.xwindow))
        event.window.data1 = kOwnFocusRequest;
}

// Whether the server's own points of the pointer are wanted for the layer's drag.
bool WantsServerPoints();

// What the layer wants of a message of the X server, read with it, as the message
// lasts only as long as the display's event: a window taken away, the modifiers
// the server held as a key was pressed, a button's event sent a window gone, and
// during the layer's own drag the pointer's screen point.
struct SERVERREPORT {
    std::optional<unsigned long> removed;
    struct HELD {
        bool shift = false, control = false, alt = false;
    };
    std::optional<HELD> held;
    std::optional<GONEBUTTON> gone;
    std::optional<std::pair<int, int>> point;
};

// False when the message tells nothing the layer wants. A button's point kept
// outside a drag would reach a drag that a later press read in the same pass
// starts, as a point the pointer left long ago.
bool ReadServerReport(const SDL_SysWMmsg& message, SERVERREPORT& report) {
    if (GONEBUTTON gone; ReadGoneButton(message, gone)) report.gone = gone;
    if (unsigned long removed = 0; ReadWindowRemoval(message, removed)) report.removed = removed;
    if (SERVERREPORT::HELD held; ReadHeldModifiers(message, held.shift, held.control, held.alt))
        report.held = held;
    if (int x = 0, y = 0; WantsServerPoints() && ReadPointerPoint(message, x, y))
        report.point = {x, y};
    return report.gone || report.removed || report.held || report.point;
}

// An event the display read, and what the layer wants of the server's message an
// SDL_SYSWMEVENT carried. The server's own point alone, during a drag, is an
// SDL_FIRSTEVENT, a move as the display's are.
struct READREC {
    SDL_Event event{};
    SERVERREPORT report;
};

// Notes what the server's message tells of the display's events that follow it,
// and whether the layer wants it further. The display drops input for a window
// gone: a key is readdressed for the display to read again, in its place, and a
// button is taken as it is.
bool NoteServerMessage(const SDL_SysWMmsg& message) {
    PRESSTIME& pressTime = GetServerPressTime();
    SERVERPOINTER pointer;
    GetComingPointer() = ReadServerPointer(message, pointer) ? std::optional(pointer) : std::nullopt;
    if (IsGoneKey(message) && ReaddressKey(message, FindLiveDisplayWindow())) return false;
    if (ReadButtonTime(message, pressTime.time)) pressTime.known = true;
    COMINGFOCUS focus;
    GetComingFocus() = ReadKeyboardGiven(message, focus.xwindow, focus.ownRequest)
                           ? std::optional(focus)
                           : std::nullopt;
    return true;
}

// The display stamps a button's event with the time the program got to it, which
// a slow handling of the press before spoils for double clicks: the event gets
// the X server's time of the press instead.
void StampDisplayEvent(SDL_Event& event) {
    PRESSTIME& pressTime = GetServerPressTime();
    if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
        event.type == SDL_MOUSEBUTTONUP)
        PlaceAtServerPoint(event);
    if (event.type == SDL_WINDOWEVENT) MarkOwnFocusRequest(event);
    if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) && pressTime.known) {
        event.button.timestamp = pressTime.time;
        pressTime.known = false;
    }
}

// Far turns of the wheel are cut to what one message can carry.
constexpr int kMaxNotches = std::numeric_limits<std::int16_t>::max() / kWheelNotch;

int SignOf(int value) {
    return (value > 0) - (value < 0);
}

// Whether the coming pointer's event joins the waiting one: a move one of the same
// window, pointer and buttons, which it replaces; a turn of the wheel one of the
// same window and direction, as long as one message carries both.
bool JoinPointerEvent(SDL_Event& waiting, const SDL_Event& coming) {
    if (waiting.type != coming.type) return false;
    if (coming.type == SDL_FIRSTEVENT) {
        waiting = coming;
        return true;
    }
    if (coming.type == SDL_MOUSEMOTION) {
        const SDL_MouseMotionEvent &was = waiting.motion, &now = coming.motion;
        if (was.windowID != now.windowID || was.which != now.which || was.state != now.state)
            return false;
        waiting = coming;
        return true;
    }
    if (coming.type != SDL_MOUSEWHEEL) return false;
    SDL_MouseWheelEvent &was = waiting.wheel;
    const SDL_MouseWheelEvent& now = coming.wheel;
    if (was.windowID != now.windowID || was.which != now.which || was.direction != now.direction ||
        SignOf(was.x) != SignOf(now.x) || SignOf(was.y) != SignOf(now.y) ||
        std::abs(was.x + now.x) > kMaxNotches || std::abs(was.y + now.y) > kMaxNotches)
        return false;
    was.x += now.x, was.y += now.y;
    was.preciseX += now.preciseX, was.preciseY += now.preciseY;
    was.timestamp = now.timestamp;
    was.mouseX = now.mouseX, was.mouseY = now.mouseY;
    return true;
}

// A window's move, size or exposure: the newest of a kind tells all, as SDL's
// queue keeps it.
bool IsPlaceEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return false;
    const std::uint8_t kind = event.window.event;
    return kind == SDL_WINDOWEVENT_MOVED || kind == SDL_WINDOWEVENT_SIZE_CHANGED ||
           kind == SDL_WINDOWEVENT_EXPOSED;
}

bool IsMoveEvent(const SDL_Event& event) {
    return event.type == SDL_MOUSEMOTION || event.type == SDL_FIRSTEVENT;
}

// A pointer's event joins the newest waiting record only, never one before a
// record of another kind: the display's move and the server's own point of it
// come as a pair during a drag, and either joins past the other's.
template <class REC, class EVENT_OF, class JOIN>
bool JoinNewest(std::deque<REC>& queue, const SDL_Event& coming, EVENT_OF eventOf, JOIN join) {
    for (auto at = queue.rbegin(); at != queue.rend() && at - queue.rbegin() < 2; ++at) {
        const SDL_Event* waiting = eventOf(*at);
        if (!waiting) return false;
        if (join(*at)) return true;
        if (!IsMoveEvent(*waiting) || !IsMoveEvent(coming) || waiting->type == coming.type)
            return false;
    }
    return false;
}

// A press on a window takes the focus from a popup that holds it, as a press on a
// window the display manages would take the display's focus: the display never
// gives a popup the focus, so it has none to take back.
void ActivateOnPress(HWND window) {
    const HWND focus = GetFocus();
    if (!window || !focus || focus == window || IsPopup(window) || !IsPopup(focus)) return;
    FollowDisplayFocus(window);
}

// A press on a caption moves the window once the pointer has moved this many
// pixels in either direction with the button down, as on desktops; a click or a
// double click moves nothing.
constexpr int kDragThreshold = 8;

// A drag of a window's caption or frame that the layer carries out itself: from
// the pointer's start, the window's rectangle then. A caption's waits for the
// pointer to pass the threshold.
struct WINDOWDRAG {
    HWND window = nullptr;
    WindowDrag kind = WindowDrag::None;
    int startX = 0, startY = 0;
    WINDOWRECT startRect;
    MINMAXINFO limits;
    bool waiting = false;
    // The X server tells where the pointer is at each of its events. The
    // display's own points are in a window the drag moves, and it leaves out a
    // move that keeps the pointer where it was in the window.
    bool serverPoints = false;
};

// The rectangle a drag gives the window with the pointer at (x, y). A side goes
// no further than the window's limits let it, the opposite one staying put.
WINDOWRECT DragRect(const WINDOWDRAG& drag, int x, int y) {
    const int dx = x - drag.startX, dy = y - drag.startY;
    const MINMAXINFO& limits = drag.limits;
    WINDOWRECT rect = drag.startRect;
    const int rightEdge = rect.x + rect.width, bottomEdge = rect.y + rect.height;
    const auto fitWidth = [&](int width) {
        return std::clamp(width, limits.minTrackWidth,
                          std::max(limits.minTrackWidth, limits.maxTrackWidth));
    };
    const auto fitHeight = [&](int height) {
        return std::clamp(height, limits.minTrackHeight,
                          std::max(limits.minTrackHeight, limits.maxTrackHeight));
    };
    const auto left = [&] {
        rect.width = fitWidth(rect.width - dx), rect.x = rightEdge - rect.width;
    };
    const auto right = [&] { rect.width = fitWidth(rect.width + dx); };
    const auto top = [&] {
        rect.height = fitHeight(rect.height - dy), rect.y = bottomEdge - rect.height;
    };
    const auto bottom = [&] { rect.height = fitHeight(rect.height + dy); };
    switch (drag.kind) {
    case WindowDrag::Move:
        rect.x += dx, rect.y += dy;
        break;
    case WindowDrag::SizeLeft:
        left();
        break;
    case WindowDrag::SizeRight:
        right();
        break;
    case WindowDrag::SizeTop:
        top();
        break;
    case WindowDrag::SizeBottom:
        bottom();
        break;
    case WindowDrag::SizeTopLeft:
        top(), left();
        break;
    case WindowDrag::SizeTopRight:
        top(), right();
        break;
    case WindowDrag::SizeBottomLeft:
        bottom(), left();
        break;
    case WindowDrag::SizeBottomRight:
        bottom(), right();
        break;
    case WindowDrag::None:
        break;
    }
    return rect;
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

// A modifier key of a pair as the server holds it: let go of both sides when it
// is up, the left one counted held when it is down and neither side is.
void FollowHeldModifier(bool held, int pair, int left, int right) {
    if (held == IsDown(pair)) return;
    SetKeyDown(left, held);
    if (held) return;
    SetKeyDown(right, false);
    SetKeyDown(pair, false);
}

// The display makes up key events when its focus moves: releases of the keys it
// counted held, presses of modifiers held when it looks, and it drops a release it
// then finds no press for. A person typing ahead of the program never made those
// there, so Shift, Ctrl and Alt follow what the server says it held as each of its
// own key presses came.
void FollowHeldModifiers(const SERVERREPORT::HELD& held) {
    FollowHeldModifier(held.shift, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    FollowHeldModifier(held.control, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    FollowHeldModifier(held.alt, VK_MENU, VK_LMENU, VK_RMENU);
}

// The window keys go to: the one with the focus, else the one the display names,
// else the one that had the focus when the key came, while it lives.
HWND FindKeyWindow(std::uint32_t displayId, HWND focusThen) {
    if (HWND focus = GetFocus()) return focus;
    if (HWND named = FindWindowOfDisplay(displayId)) return named;
    return focusThen && IsWindow(focusThen) ? focusThen : nullptr;
}

// The offscreen display has no pointer of its own: the layer's stands for it.
bool HasOwnPointer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "offscreen") != 0;
}

// The X server tells the screen point of each event of the pointer.
bool HasServerPoints() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "x11") == 0;
}

// The screen point of an event at (x, y) in a display window, from where the
// window is now; a point named by no window is on the screen already.
void ToScreen(std::uint32_t displayId, int& x, int& y) {
    if (HWND window = FindWindowOfDisplay(displayId)) ClientToScreen(window, x, y);
}

bool IsUnder(HWND window, int x, int y) {
    WINDOWRECT rect;
    return window && IsWindowVisible(window) && GetWindowRect(window, rect) && x >= rect.x &&
           y >= rect.y && x - rect.x < rect.width && y - rect.y < rect.height;
}

// The shown screen window under a screen point: a box or popup of the event's own
// window, kept above it, shown there since, as one a key typed before the click
// opened, but never one the program showed unasked; else the event's own when it
// is there; else the newest, as a newer window shows over those before it.
HWND FindWindowUnder(HWND named, int x, int y) {
    std::vector<HWND> windows;
    {
        MessageSystem& system = MessageSystem::Get();
        std::lock_guard lock(system.GetLock());
        windows = system.GetScreenWindows();
    }
    if (named)
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
            if (*window != named && IsWithin(*window, named) && !IsShownUnasked(*window) &&
                IsUnder(*window, x, y))
                return *window;
    if (IsUnder(named, x, y)) return named;
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        if (IsUnder(*window, x, y)) return *window;
    return nullptr;
}

LPARAM MakeCursorParam(LRESULT hit, std::uint32_t message) {
    return LPARAM(std::uint32_t(hit) & 0xFFFF) | LPARAM(message & 0xFFFF) << 16;
}

// An event of the pointer with the buttons and keys held when it came, at its
// screen point: the one the X server sent with it, else the display's point in its
// window made a screen point as it is read. The window may close or move before the
// event is taken, and the point stays where the person pointed.
struct POINTING {
    SDL_Event event{}; // no event: a point of the X server's own during a drag
    std::uint32_t displayId = 0;
    int x = 0, y = 0;
    WPARAM keys = 0;
    // A press on a caption or frame that starts the layer's drag of the window, at
    // a screen point.
    std::optional<DRAGPRESS> drag;
};

// A pointer's event at its screen point, as taken.
struct POINTED {
    const SDL_Event& event;
    HWND named = nullptr; // the window the display gave it to
    int x = 0, y = 0;
    WPARAM keys = 0;
};

// The window a pointer's event goes to: the capture, else the window under its
// point when it is taken. The display gave it to the window under it when it was
// made, which may have gone since, as a box closed by a key typed before it.
HWND FindPointedWindow(const POINTED& pointed) {
    if (HWND capture = GetCapture()) return capture;
    return FindWindowUnder(pointed.named, pointed.x, pointed.y);
}

// A key's messages. They go to the window with the focus when the key is taken,
// so that keys typed ahead follow the box their own shortcut opened.
struct KEYREC {
    MSG msg; // no message: typing alone
    // The display's window it came to, which takes it when no window has the
    // focus, and the window that had the focus then.
    std::uint32_t displayId = 0;
    HWND focusThen = nullptr;
    std::vector<MSG> typed; // WM_CHAR messages after the key, to the same window
};

// A screen window that another program took away.
struct REMOVALREC {
    DISPLAYREMOVAL removal;
};

// Files dropped on a display's window, in the internal form, at a screen point.
struct DROPREC {
    std::uint32_t displayId = 0;
    std::vector<std::string> paths;
    int x = 0, y = 0;
};

// After a window taken away was asked to close, the keys still in it go back.
struct FOCUSBACKREC {
    DISPLAYREMOVAL removal;
};

// What the display sent, in the order the server sent it: the input, and what the
// user and the window manager did to the windows (moves, sizes, states, close
// requests, focus changes, windows taken away). Each is acted on when the thread
// takes it, after whatever the one before it led to, so that a close request or a
// focus change never overtakes the keys typed before it.
using DISPLAYREC =
    std::variant<KEYREC, POINTING, SDL_WindowEvent, REMOVALREC, DROPREC, FOCUSBACKREC>;

// The display's events wait on its connection and on a wake signal of the layer's
// own. SDL's wait is never used: it has other threads wake it by a request naming
// its newest window, which may be a popup gone by the time the server reads it.
class DisplayEventSource final : public MessageSource {
public:
    DisplayEventSource() : m_wakeSignal(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

    void Pump(int timeout) override;
    bool TakeInput() override;
    void Wake() override;
    void ReleaseMouse();
    // A press the display is about to give starts the layer's drag when it is taken.
    void NoteDragPress(const DRAGPRESS& press);
    // Whether the server's own points of the pointer are wanted: a drag the layer
    // carries out, or one a press read already starts, follows them.
    bool WantsServerPoints() const { return !m_dragPresses.empty() || m_pressDragging; }
    // The calling thread reads the display's events, or none does.
    void SetReader(bool reading);
    bool IsReader() const { return m_reader.load() == std::this_thread::get_id(); }
    // Takes an event off SDL's queue as the display reads it, after those that wait
    // there, into the layer's own, where a move or a wheel's turn joins the newest.
    void Keep(const SDL_Event& event);

private:
    // Waits up to timeout milliseconds (-1: no limit) for the first event; false
    // without one, also when woken.
    bool Wait(READREC& record, int timeout);
    // The display reads what the X server sent. Nothing is acted on meanwhile.
    void ReadDisplay();
    // The oldest event read; false when none waits.
    bool TakeRead(READREC& record);
    // Events put in SDL's queue past the layer's filter (by other threads, or
    // added to it directly) come after those read before.
    void KeepQueued();
    void KeepRead(const SDL_Event& event);
    // Sleeps until the display's connection has input, a wake comes or timeout
    // milliseconds (-1: no limit) pass; true when woken.
    bool Sleep(int timeout);
    void TakeWake();
    // Follows the keys, buttons and pointer held as the event came, and queues it.
    void Gather(READREC& record);
    void GatherServerReport(const SERVERREPORT& report);
    void GatherWindowEvent(const SDL_WindowEvent& event);
    void GatherDrop(const SDL_DropEvent& event);
    void Take(DISPLAYREC& record);
    void TakeWindowEvent(const SDL_WindowEvent& event);
    void TakeMove(HWND window, const SDL_WindowEvent& event);
    void TakeFocusGained(HWND window, std::uint32_t displayId);
    void TakeFocusLost(HWND window, std::uint32_t displayId);
    void TakeRemoval(const REMOVALREC& removal);
    void TakeDrop(DROPREC& drop);
    void TakeKey(KEYREC& key);
    void StartDrag(const DRAGPRESS& press);
    // Takes the events of the layer's own drag; false when none is under way.
    bool TakeDragEvent(const POINTING& pointing);
    // The pointer is at a screen point in the layer's drag.
    void DragTo(int x, int y);
    // Notes the buttons held and queues the pointer's event.
    void QueuePointing(const SDL_Event& event);
    void FollowDragPress(const SDL_Event& event, POINTING& pointing);
    void TakePointing(const POINTING& pointing);
    void TakeButton(const POINTED& pointed);
    void TakeWheel(const POINTED& pointed);
    // A button's event the server sent a window gone since goes where its point is.
    void GatherGoneButton(const GONEBUTTON& gone);
    void GatherKey(const SDL_KeyboardEvent& event);
    void GatherText(const SDL_TextInputEvent& event);
    // A mouse message for the window under a screen point, or for the capture.
    // clientMessage is the message in the client area, frameMessage outside it.
    void RouteMouse(const POINTED& pointed, std::uint32_t clientMessage, std::uint32_t frameMessage,
                    bool setCursor);
    void QueueKey(std::uint32_t displayId, std::uint32_t message, WPARAM wParam, LPARAM lParam);
    // WM_CHAR for the key just queued, or on its own when typing follows no key.
    void QueueTyped(std::uint32_t displayId, WPARAM character, LPARAM lParam);
    void Queue(DISPLAYREC record);
    // Whether the pointer's event joined one waiting.
    bool JoinWaiting(const POINTING& pointing);
    // The display holds the mouse while a window holds the capture.
    void FollowCapture();
    // Another window of the program is about to get the focus, as the events
    // still waiting tell.
    bool IsFocusComing() const;
    // Has the display read every event of what it was asked so far; false when it
    // cannot tell.
    bool SyncWithDisplay(std::uint32_t displayId);
    // Whether the display's focus has moved on from the window by now; false when
    // the display cannot tell.
    bool HasFocusMovedOn(std::uint32_t displayId);
    // Whether a window of the program has the display's focus now; false when the
    // display cannot tell.
    bool IsFocusInProgram(std::uint32_t displayId);

    const int m_wakeSignal;
    std::atomic<bool> m_wakePending{false};
    std::atomic<std::thread::id> m_reader;
    // What the display read, not gathered yet; only the reader touches it.
    std::deque<READREC> m_read;
    // Set while the display runs its own pump, which may call back into the layer.
    bool m_inDisplay = false;
    bool m_mouseHeld = false;
    // The paths of a drop under way, as the display drops them one by one.
    std::vector<std::string> m_dropped;
    // Presses the display asked about that start a drag, until their events come,
    // and whether the last left press read started one, until its release.
    std::vector<DRAGPRESS> m_dragPresses;
    bool m_pressDragging = false;
    WINDOWDRAG m_drag;
    std::deque<DISPLAYREC> m_input;
    bool m_movesDropped = false;
};

DISPLAYWAITSEAMS& GetSeams() {
    static DISPLAYWAITSEAMS seams;
    return seams;
}

DisplayEventSource& GetSource() {
    static DisplayEventSource* source = new DisplayEventSource;
    return *source;
}

bool WantsServerPoints() {
    return GetSource().WantsServerPoints();
}

// SDL's own queue holds 65,535 events, and one pump reads the whole backlog of the
// X server into it: each event leaves it as it is read, on the thread that reads
// the display, and waits in the layer's. An event pushed on another thread stays
// in SDL's queue, and the reader is woken for it.
int ReadDisplayEvent(void*, SDL_Event* event) {
    DisplayEventSource& source = GetSource();
    if (!source.IsReader()) {
        source.Wake();
        return 1;
    }
    if (event->type == SDL_SYSWMEVENT) {
        if (event->syswm.msg && NoteServerMessage(*event->syswm.msg)) source.Keep(*event);
        return 0;
    }
    StampDisplayEvent(*event);
    source.Keep(*event);
    return 0;
}

void DisplayEventSource::Pump(int timeout) {
    if (m_inDisplay) return;
    FollowCapture();
    READREC record;
    for (bool got = Wait(record, timeout); got; got = Wait(record, 0))
        Gather(record);
}

void DisplayEventSource::SetReader(bool reading) {
    m_reader = reading ? std::this_thread::get_id() : std::thread::id();
}

void DisplayEventSource::Keep(const SDL_Event& event) {
    KeepQueued();
    KeepRead(event);
}

void DisplayEventSource::KeepRead(const SDL_Event& event) {
    READREC record;
    record.event = event;
    if (event.type == SDL_SYSWMEVENT) {
        if (!event.syswm.msg || !ReadServerReport(*event.syswm.msg, record.report)) return;
        record.event.syswm.msg = nullptr;
        const SERVERREPORT& report = record.report;
        if (report.point && !report.gone && !report.removed && !report.held)
            record.event.type = SDL_FIRSTEVENT;
    }
    if (IsPlaceEvent(event)) {
        // SDL's own queue kept only the newest of these; they stand for a state.
        std::erase_if(m_read, [&](const READREC& waiting) {
            return IsPlaceEvent(waiting.event) &&
                   waiting.event.window.windowID == event.window.windowID &&
                   waiting.event.window.event == event.window.event;
        });
    }
    const auto eventOf = [](const READREC& waiting) { return &waiting.event; };
    const auto join = [&](READREC& waiting) {
        if (!JoinPointerEvent(waiting.event, record.event)) return false;
        waiting.report = record.report;
        return true;
    };
    if (!JoinNewest(m_read, record.event, eventOf, join)) m_read.push_back(std::move(record));
}

void DisplayEventSource::KeepQueued() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        KeepRead(event);
}

bool DisplayEventSource::TakeRead(READREC& record) {
    KeepQueued();
    if (m_read.empty()) return false;
    record = std::move(m_read.front());
    m_read.pop_front();
    return true;
}

bool DisplayEventSource::TakeInput() {
    if (m_input.empty()) return false;
    DISPLAYREC record = std::move(m_input.front());
    m_input.pop_front();
    Take(record);
    return true;
}

void DisplayEventSource::Take(DISPLAYREC& record) {
    if (KEYREC* key = std::get_if<KEYREC>(&record))
        TakeKey(*key);
    else if (const POINTING* pointing = std::get_if<POINTING>(&record))
        TakePointing(*pointing);
    else if (const SDL_WindowEvent* event = std::get_if<SDL_WindowEvent>(&record))
        TakeWindowEvent(*event);
    else if (const REMOVALREC* removal = std::get_if<REMOVALREC>(&record))
        TakeRemoval(*removal);
    else if (DROPREC* drop = std::get_if<DROPREC>(&record))
        TakeDrop(*drop);
    else if (const FOCUSBACKREC* back = std::get_if<FOCUSBACKREC>(&record))
        EndDisplayRemoval(back->removal);
}

// With no window manager to take it, Alt+F4 is the program's own: it asks the window
// the keys go to, or the one a popup or a child with them belongs to, to close, as a
// manager's close request does, in the key's turn behind the keys typed before it.
// A manager that takes the key sends its own request instead, and the key never comes.
void DisplayEventSource::TakeKey(KEYREC& key) {
    EndPressCount(key.msg);
    const HWND window = FindKeyWindow(key.displayId, key.focusThen);
    if (!window) return;
    if (key.msg.message == WM_SYSKEYDOWN && key.msg.wParam == kCloseKey) {
        if (HWND owner = GetDisplayOwner(window); owner && !(key.msg.lParam & kKeyWasDown))
            PostMessage(owner, WM_CLOSE, 0, 0);
        return;
    }
    if (key.msg.message) PostInputMessage(window, key.msg);
    for (const MSG& typed : key.typed)
        PostInputMessage(window, typed);
}

// A move of the pointer, the display's or the server's own in a drag, that starts
// no drag.
bool IsMove(const DISPLAYREC& record) {
    const POINTING* pointing = std::get_if<POINTING>(&record);
    return pointing && !pointing->drag &&
           (pointing->event.type == SDL_MOUSEMOTION || pointing->event.type == SDL_FIRSTEVENT);
}

// A move joins the newest move waiting of the same window, buttons and keys, as
// the pointer's path between says nothing a window waits for, and a wheel's turn
// the newest turn the same way. Keys, buttons and the windows' events are each
// kept, and nothing joins past them.
bool DisplayEventSource::JoinWaiting(const POINTING& pointing) {
    if (pointing.drag) return false;
    const auto eventOf = [](const DISPLAYREC& record) -> const SDL_Event* {
        const POINTING* waiting = std::get_if<POINTING>(&record);
        return waiting && !waiting->drag ? &waiting->event : nullptr;
    };
    const auto join = [&](DISPLAYREC& record) {
        POINTING& waiting = std::get<POINTING>(record);
        if (waiting.displayId != pointing.displayId || waiting.keys != pointing.keys ||
            !JoinPointerEvent(waiting.event, pointing.event))
            return false;
        waiting.x = pointing.x, waiting.y = pointing.y;
        return true;
    };
    return JoinNewest(m_input, pointing.event, eventOf, join);
}

void DisplayEventSource::Queue(DISPLAYREC record) {
    if (const POINTING* pointing = std::get_if<POINTING>(&record); pointing && JoinWaiting(*pointing))
        return;
    // A thread that takes nothing for long makes the queue grow: its oldest moves go.
    if (m_input.size() >= kMaxWaitingInput) {
        const auto oldest = std::find_if(m_input.begin(), m_input.end(), IsMove);
        if (oldest != m_input.end()) {
            m_input.erase(oldest);
            if (!std::exchange(m_movesDropped, true))
                std::fputs("VarnokStudio: the program fell behind the pointer, and some of "
                           "its moves were left out; no key or click was.\n",
                           stderr);
        }
    }
    m_input.push_back(std::move(record));
}

void DisplayEventSource::QueuePointing(const SDL_Event& event) {
    POINTING pointing;
    pointing.event = event;
    if (event.type == SDL_MOUSEWHEEL) {
        pointing.displayId = event.wheel.windowID;
        GetCursorPos(pointing.x, pointing.y);
    } else {
        // A motion and a button's event name their window and point alike.
        pointing.displayId =
            event.type == SDL_MOUSEMOTION ? event.motion.windowID : event.button.windowID;
        const bool serverPoint =
            (event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which) ==
            kServerPointMouse;
        if (event.type == SDL_MOUSEMOTION) {
            pointing.x = event.motion.x;
            pointing.y = event.motion.y;
        } else {
            const BUTTONMESSAGES* button = FindButton(event.button.button);
            if (!button) return;
            SetKeyDown(button->virtualKey, event.type == SDL_MOUSEBUTTONDOWN);
            pointing.x = event.button.x;
            pointing.y = event.button.y;
            if (event.button.button == SDL_BUTTON_LEFT) FollowDragPress(event, pointing);
        }
        if (!serverPoint) ToScreen(pointing.displayId, pointing.x, pointing.y);
        // The pointer is followed as it comes, as a drag that waits for the release
        // reads it.
        SetPointer(pointing.x, pointing.y);
    }
    pointing.keys = GetMouseKeyFlags();
    Queue(std::move(pointing));
}

// A left press the display asked about takes the drag it starts; its release ends
// the server's points being wanted.
void DisplayEventSource::FollowDragPress(const SDL_Event& event, POINTING& pointing) {
    if (event.type == SDL_MOUSEBUTTONUP) {
        m_pressDragging = false;
        return;
    }
    // The press asked about is the oldest one not after the event; those before
    // it, whose events never came, are forgotten with it.
    const std::uint32_t time = event.button.timestamp;
    const auto isDue = [time](const DRAGPRESS& p) { return std::int32_t(p.time - time) <= 0; };
    const auto press = std::find_if(m_dragPresses.begin(), m_dragPresses.end(), isDue);
    m_pressDragging = press != m_dragPresses.end();
    if (m_pressDragging) pointing.drag = *press;
    std::erase_if(m_dragPresses, isDue);
}

void DisplayEventSource::NoteDragPress(const DRAGPRESS& press) {
    m_dragPresses.push_back(press);
}

void DisplayEventSource::QueueKey(std::uint32_t displayId, std::uint32_t message, WPARAM wParam,
                                  LPARAM lParam) {
    KEYREC key;
    key.msg = {nullptr, message, wParam, lParam};
    key.msg.heldModifiers = GetHeldModifiers();
    key.displayId = displayId;
    key.focusThen = GetFocus();
    Queue(std::move(key));
}

void DisplayEventSource::QueueTyped(std::uint32_t displayId, WPARAM character, LPARAM lParam) {
    MSG msg{nullptr, WM_CHAR, character, lParam};
    msg.heldModifiers = GetHeldModifiers();
    // The display gives a key's text right after its press: both go to one window.
    KEYREC* last = m_input.empty() ? nullptr : std::get_if<KEYREC>(&m_input.back());
    if (last && (last->msg.message == WM_KEYDOWN || last->msg.message == WM_SYSKEYDOWN)) {
        last->typed.push_back(msg);
        return;
    }
    KEYREC typing;
    typing.displayId = displayId;
    typing.focusThen = GetFocus();
    typing.typed.push_back(msg);
    Queue(std::move(typing));
}

void DisplayEventSource::RouteMouse(const POINTED& pointed, std::uint32_t clientMessage,
                                    std::uint32_t frameMessage, bool setCursor) {
    const int x = pointed.x, y = pointed.y;
    if (HWND capture = GetCapture()) {
        int clientX = x, clientY = y;
        ScreenToClient(capture, clientX, clientY);
        PostInputMessage(capture,
                         {capture, clientMessage, pointed.keys, MakePointParam(clientX, clientY)});
        return;
    }
    HWND window = FindPointedWindow(pointed);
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
        PostInputMessage(window, {window, message, pointed.keys, MakePointParam(clientX, clientY)});
    } else {
        PostInputMessage(window, {window, message, WPARAM(hit), MakePointParam(x, y)});
    }
}

bool DisplayEventSource::Wait(READREC& record, int timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(timeout, 0));
    if (TakeRead(record)) return true;
    for (;;) {
        // What the display read since the pass began is taken before sleeping.
        ReadDisplay();
        if (TakeRead(record)) return true;
        if (timeout == 0) return false;
        int left = -1;
        if (timeout > 0) {
            left = int(std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count());
            if (left <= 0) return false;
        }
        if (Sleep(left)) return false;
    }
}

void DisplayEventSource::ReadDisplay() {
    m_inDisplay = true;
    {
        // The display's own requests as it reads the events of a window gone.
        QuietDisplayErrors quiet;
        SDL_PumpEvents();
    }
    m_inDisplay = false;
}

bool DisplayEventSource::Sleep(int timeout) {
    if (GetSeams().beforeSleep) GetSeams().beforeSleep();
    std::shared_ptr<SCREENWINDOW> screen = FindAnyScreen();
    bool queued = false;
    const int connection = screen ? FlushDisplayConnection(screen->window, queued) : -1;
    // What the flush read off the connection, or an event pushed on this thread
    // since the display was last looked at, is taken before any sleep.
    if (queued || !m_read.empty() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
    // Without a connection to wait on, or without the wake signal, the wait looks
    // again every interval.
    if (connection < 0 || m_wakeSignal < 0)
        timeout = timeout < 0 ? kPollInterval : std::min(timeout, kPollInterval);
    // A negative descriptor is left out of the wait.
    pollfd waited[] = {{m_wakeSignal, POLLIN, 0}, {connection, POLLIN, 0}};
    if (poll(waited, std::size(waited), timeout) > 0 && (waited[0].revents & POLLIN)) {
        TakeWake();
        return true;
    }
    return m_wakeSignal < 0;
}

// Read before the flag is cleared. A Wake that finds the flag set writes nothing:
// it came after its post, and its post before the clear, so the loop, which looks
// at the queue after this, sees the post. A Wake that finds it clear came after
// the read, and its signal stays for the next sleep.
void DisplayEventSource::TakeWake() {
    eventfd_t count = 0;
    eventfd_read(m_wakeSignal, &count);
    if (GetSeams().takingWake) GetSeams().takingWake();
    m_wakePending = false;
}

void DisplayEventSource::Wake() {
    // One signal at a time keeps a flood of posts to one system call each wait.
    if (m_wakeSignal < 0 || m_wakePending.exchange(true)) return;
    eventfd_write(m_wakeSignal, 1);
}

void DisplayEventSource::ReleaseMouse() {
    QuietDisplayErrors quiet;
    if (m_mouseHeld) SDL_CaptureMouse(SDL_FALSE);
    m_mouseHeld = false;
}

void DisplayEventSource::FollowCapture() {
    bool wanted = GetCapture() != nullptr;
    if (wanted == m_mouseHeld) return;
    // The offscreen display cannot; the capture still routes every event.
    QuietDisplayErrors quiet;
    SDL_CaptureMouse(wanted ? SDL_TRUE : SDL_FALSE);
    m_mouseHeld = wanted;
}

void DisplayEventSource::Gather(READREC& record) {
    const SDL_Event& event = record.event;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        GatherWindowEvent(event.window);
        break;
    case SDL_SYSWMEVENT:
    case SDL_FIRSTEVENT:
        GatherServerReport(record.report);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        QueuePointing(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        GatherKey(event.key);
        break;
    case SDL_TEXTINPUT:
        GatherText(event.text);
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPCOMPLETE:
        GatherDrop(record.event.drop);
        break;
    default:
        break;
    }
}

void DisplayEventSource::GatherServerReport(const SERVERREPORT& report) {
    if (report.removed) {
        if (REMOVALREC removal{RemoveLeftWindow(*report.removed)}; removal.removal.window)
            Queue(removal);
        return;
    }
    if (report.held) FollowHeldModifiers(*report.held);
    if (report.gone) {
        GatherGoneButton(*report.gone);
        return;
    }
    POINTING point;
    if (m_pressDragging && report.point) {
        std::tie(point.x, point.y) = *report.point;
        Queue(point);
    }
}

// A part of the window lost on the screen is drawn again at once; everything else
// waits its turn.
void DisplayEventSource::GatherWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        if (HWND window = FindWindowOfDisplay(event.windowID)) InvalidateWindow(window);
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_CLOSE:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_LEAVE:
        Queue(event);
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
        TakeMove(window, event);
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
    case SDL_WINDOWEVENT_CLOSE:
        PostMessage(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The program moved its focus as it asked for the change, and may have
        // moved it on since.
        if (event.data1 != kOwnFocusRequest) TakeFocusGained(window, event.windowID);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        TakeFocusLost(window, event.windowID);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        if (!GetCapture()) SetPointerWindow(nullptr, HTNOWHERE);
        break;
    default:
        break;
    }
}

// A window manager that reparents a window into its frame can make the display
// report a move that happened before as if it were from the frame's corner: the
// server tells where the window is, and the display's own idea is put right, as
// the manager's moves start from it.
void DisplayEventSource::TakeMove(HWND window, const SDL_WindowEvent& event) {
    int x = event.data1, y = event.data2;
    SDL_Window* made = SDL_GetWindowFromID(event.windowID);
    if (ReadScreenOrigin(made, x, y) && (x != event.data1 || y != event.data2)) {
        QuietDisplayErrors quiet;
        SDL_SetWindowPosition(made, x, y);
    }
    FollowDisplayMove(window, x, y);
}

// The layer's own focus changes reach the display after it, so a report can be
// old news: it counts only while the display's focus is still there. A popup
// never takes the keys from its owner, and a window the keys reach already
// through one of its popups or children keeps them there.
void DisplayEventSource::TakeFocusGained(HWND window, std::uint32_t displayId) {
    if (IsPopup(window) || HasFocusMovedOn(displayId)) return;
    if (GetDisplayOwner(GetFocus()) == window) return;
    FollowDisplayFocus(window);
}

// A window losing the focus to another of the program's windows hands it over
// when that window's event comes, and one that another program takes away keeps
// it until its removal gives it back; otherwise the program has lost the focus.
void DisplayEventSource::TakeFocusLost(HWND window, std::uint32_t displayId) {
    HWND focus = GetFocus();
    if (focus && GetDisplayOwner(focus) != window) return;
    if (IsFocusComing() || IsFocusInProgram(displayId)) return;
    if (IsWindowVisible(window) && IsLeavingDisplay(SDL_GetWindowFromID(displayId))) return;
    FollowDisplayFocus(nullptr);
    ReleaseMouse();
}

// A box taken away is asked to close; once its close was taken, the keys it still
// holds go back to its owner.
void DisplayEventSource::TakeRemoval(const REMOVALREC& removal) {
    if (FollowDisplayRemoval(removal.removal)) m_input.push_front(FOCUSBACKREC{removal.removal});
}

bool DisplayEventSource::SyncWithDisplay(std::uint32_t displayId) {
    if (!SyncWithServer(SDL_GetWindowFromID(displayId))) return false;
    m_inDisplay = true;
    {
        QuietDisplayErrors quiet;
        SDL_PumpEvents();
    }
    m_inDisplay = false;
    return true;
}

bool DisplayEventSource::HasFocusMovedOn(std::uint32_t displayId) {
    if (!SyncWithDisplay(displayId)) return false;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    return !focus || SDL_GetWindowID(focus) != displayId;
}

bool DisplayEventSource::IsFocusInProgram(std::uint32_t displayId) {
    return SyncWithDisplay(displayId) && SDL_GetKeyboardFocus() != nullptr;
}

void DisplayEventSource::StartDrag(const DRAGPRESS& press) {
    WINDOWRECT rect;
    if (!IsWindow(press.window) || !GetWindowRect(press.window, rect)) return;
    const bool waiting = press.kind == WindowDrag::Move;
    m_drag = {press.window, press.kind,       press.x, press.y, rect, GetSizeLimits(press.window),
              waiting,      HasServerPoints()};
    SDL_CaptureMouse(SDL_TRUE);
}

// The layer's drag follows the pointer until the left button goes up; the press
// that started it and the release reach no window.
bool DisplayEventSource::TakeDragEvent(const POINTING& pointing) {
    const SDL_Event& event = pointing.event;
    if (!m_drag.window) return event.type == SDL_FIRSTEVENT;
    const bool release = event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT;
    if (event.type == SDL_FIRSTEVENT) {
        DragTo(pointing.x, pointing.y);
    } else if (event.type == SDL_MOUSEMOTION || release) {
        int x = 0, y = 0;
        if (!m_drag.serverPoints) {
            SDL_GetGlobalMouseState(&x, &y);
            DragTo(x, y);
        }
    } else if (event.type != SDL_MOUSEBUTTONDOWN) {
        return false;
    }
    if (release) {
        m_drag = {};
        SDL_CaptureMouse(m_mouseHeld ? SDL_TRUE : SDL_FALSE);
    }
    return true;
}

void DisplayEventSource::DragTo(int x, int y) {
    SetPointer(x, y);
    if (m_drag.waiting && (std::abs(x - m_drag.startX) > kDragThreshold ||
                           std::abs(y - m_drag.startY) > kDragThreshold)) {
        m_drag.waiting = false;
        // A maximized window is restored under the press first.
        if (RestoreUnderPointer(m_drag.window, m_drag.startX))
            GetWindowRect(m_drag.window, m_drag.startRect);
    }
    if (m_drag.waiting || !IsWindow(m_drag.window)) return;
    const WINDOWRECT rect = DragRect(m_drag, x, y);
    MoveWindow(m_drag.window, rect.x, rect.y, rect.width, rect.height);
}

bool DisplayEventSource::IsFocusComing() const {
    const auto isGain = [](const SDL_WindowEvent& event) {
        return event.event == SDL_WINDOWEVENT_FOCUS_GAINED && FindWindowOfDisplay(event.windowID);
    };
    for (const DISPLAYREC& record : m_input)
        if (const SDL_WindowEvent* event = std::get_if<SDL_WindowEvent>(&record);
            event && isGain(*event))
            return true;
    for (const READREC& record : m_read)
        if (record.event.type == SDL_WINDOWEVENT && isGain(record.event.window)) return true;
    SDL_Event events[kFocusLookAhead];
    int count =
        SDL_PeepEvents(events, kFocusLookAhead, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; i++)
        if (isGain(events[i].window)) return true;
    return false;
}

// A press that starts the layer's drag starts it now, in its turn: a click made
// before it is taken first, and counted first for double clicks. The second press
// of a double click on the caption starts none and arrives as a press.
void DisplayEventSource::TakePointing(const POINTING& pointing) {
    if (const std::optional<DRAGPRESS>& press = pointing.drag;
        press && (press->kind != WindowDrag::Move ||
                  CountPress(press->window, VK_LBUTTON, press->x, press->y, press->time,
                             /*note=*/false) != 2)) {
        CountPress(press->window, VK_LBUTTON, press->x, press->y, press->time, /*note=*/true);
        StartDrag(*press);
        return;
    }
    if (TakeDragEvent(pointing)) return;
    const POINTED pointed{pointing.event, FindWindowOfDisplay(pointing.displayId), pointing.x,
                          pointing.y, pointing.keys};
    switch (pointing.event.type) {
    case SDL_MOUSEMOTION:
        RouteMouse(pointed, WM_MOUSEMOVE, WM_NCMOUSEMOVE, /*setCursor=*/true);
        break;
    case SDL_MOUSEWHEEL:
        TakeWheel(pointed);
        break;
    default:
        TakeButton(pointed);
        break;
    }
}

void DisplayEventSource::TakeButton(const POINTED& pointed) {
    const SDL_MouseButtonEvent& event = pointed.event.button;
    const BUTTONMESSAGES* button = FindButton(event.button);
    const int x = pointed.x, y = pointed.y;
    if (event.type == SDL_MOUSEBUTTONUP) {
        RouteMouse(pointed, button->up, button->frameUp, /*setCursor=*/false);
        return;
    }
    HWND target = FindPointedWindow(pointed);
    if (!GetCapture()) ActivateOnPress(target);
    bool second = target && CountPress(target, button->virtualKey, x, y, event.timestamp,
                                       /*note=*/true) == 2;
    RouteMouse(pointed, second ? button->doubleClick : button->down,
               second ? button->frameDoubleClick : button->frameDown, /*setCursor=*/true);
}

void DisplayEventSource::GatherGoneButton(const GONEBUTTON& gone) {
    if (!gone.button) return;
    SDL_Event event{};
    event.type = gone.pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = gone.time;
    event.button.button = gone.button;
    event.button.state = gone.pressed ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    // Named by no window, the point is a screen point.
    event.button.x = gone.x;
    event.button.y = gone.y;
    QueuePointing(event);
}

void DisplayEventSource::TakeWheel(const POINTED& pointed) {
    const SDL_MouseWheelEvent& event = pointed.event.wheel;
    if (event.y == 0) return;
    int notches = std::clamp(event.y, -kMaxNotches, kMaxNotches);
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    const int x = pointed.x, y = pointed.y;
    HWND target = GetCapture();
    if (!target) target = FindWindowUnder(pointed.named, x, y);
    if (!target) return;
    WPARAM wParam = WPARAM(std::uint16_t(notches * kWheelNotch)) << 16 | pointed.keys;
    PostInputMessage(target, {target, WM_MOUSEWHEEL, wParam, MakePointParam(x, y)});
}

// A key becomes its key message, and a press of a key that types a control
// character its WM_CHAR after it. Alt and Ctrl count as they were before the event,
// or as this press makes them; the messages carry the modifiers held after it, as
// the input read after it may let go of them before they are handled.
void DisplayEventSource::GatherKey(const SDL_KeyboardEvent& event) {
    const KEYSTROKE stroke =
        TranslateKey(event.keysym.sym, event.keysym.scancode, event.keysym.mod);
    const bool down = event.type == SDL_KEYDOWN;
    const bool ctrl = IsDown(VK_CONTROL) || (down && stroke.virtualKey == VK_CONTROL);
    const bool alt = IsDown(VK_MENU) || (down && stroke.virtualKey == VK_MENU);
    if (!stroke.virtualKey) return;
    SetKeyDown(ToSideKey(event.keysym.scancode, stroke.virtualKey), down);
    const bool system = IsSystemKey(stroke.virtualKey, ctrl, alt);
    const std::uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    QueueKey(event.windowID, message, WPARAM(stroke.virtualKey),
             MakeKeyParam(stroke, event.repeat != 0, !down));
    if (!down) return;
    if (int character = GetControlCharacter(stroke.virtualKey, ctrl, alt))
        QueueTyped(event.windowID, WPARAM(character),
                   MakeKeyParam(stroke, event.repeat != 0, false));
}

// Typed text: one WM_CHAR for each character Windows-1252 holds.
void DisplayEventSource::GatherText(const SDL_TextInputEvent& event) {
    if (!IsTyping(IsDown(VK_CONTROL), IsDown(VK_MENU))) return;
    char bytes[sizeof event.text];
    const int count = Utf8ToCp1252(event.text, int(SDL_strlen(event.text)), bytes);
    for (int i = 0; i < count; i++)
        QueueTyped(event.windowID, WPARAM(static_cast<unsigned char>(bytes[i])), 1);
}

// The display drops files one by one between a begin and a complete; the window
// gets them together as one drop. Paths Windows-1252 cannot hold are left out,
// since they could not be opened again.
void DisplayEventSource::GatherDrop(const SDL_DropEvent& event) {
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
    DROPREC drop{event.windowID, std::move(m_dropped)};
    m_dropped.clear();
    if (HasOwnPointer()) {
        SDL_GetGlobalMouseState(&drop.x, &drop.y);
        SetPointer(drop.x, drop.y);
    }
    GetCursorPos(drop.x, drop.y);
    if (!drop.paths.empty()) Queue(std::move(drop));
}

void DisplayEventSource::TakeDrop(DROPREC& drop) {
    const HWND named = FindWindowOfDisplay(drop.displayId);
    HWND window = FindWindowUnder(named, drop.x, drop.y);
    if (!window) window = named;
    if (!window) return;
    HDROP handle = MakeDrop(std::move(drop.paths), drop.x, drop.y);
    if (!PostMessage(window, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0)) DragFinish(handle);
}

} // namespace

std::uint32_t GetPressTime() {
    const PRESSTIME& pressTime = GetServerPressTime();
    return pressTime.known ? pressTime.time : SDL_GetTicks();
}

bool StartDisplayEvents() {
    if (!InitVideo()) return false;
    GetSource().SetReader(true);
    SDL_SetEventFilter(ReadDisplayEvent, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SetPointer(x, y);
    SetMessageSource(&GetSource());
    return true;
}

void NoteWindowDragPress(const DRAGPRESS& press) {
    GetSource().NoteDragPress(press);
}

void SetDisplayWaitSeams(const DISPLAYWAITSEAMS& seams) {
    GetSeams() = seams;
}

void StopDisplayEvents() {
    SetMessageSource(nullptr);
    GetSource().SetReader(false);
    GetSource().ReleaseMouse();
}

} // namespace platform
