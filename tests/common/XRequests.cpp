/*
 * Makes an X server or its window manager act on windows, pointer and focus, so that the window
 * layer meets real X traffic. Functions that take an SDL window find its X window through SDL, and
 * use SDL's own connection where errors or events must turn up there. The others open a second
 * connection, as a separate client would, and close it again. XSync before returning means the
 * server has handled the requests, not that the program has taken the resulting events. The last
 * functions skip the server and push hand-made X events into SDL's queue.
 */
#include "common/XRequests.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// Answers false for a null window or a video driver other than X11. The version must be filled in
// first, because SDL checks it to know the layout of the structure it fills.
bool FindX(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display && xwindow;
}

// The close request (WM_DELETE_WINDOW) a window manager sends the window.
XEvent MakeCloseRequest(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    return event;
}

} // namespace

bool AskAboutAGoneWindow(SDL_Window* connectionOf, int maps, int unmaps) {
    Display* display = nullptr;
    Window own = 0;
    if (!FindX(connectionOf, display, own)) return false;
    // A window made and destroyed at once gives an id that was valid but names nothing, so each
    // map and unmap below draws an error from the server. XSync brings those errors in on SDL's
    // connection before the return.
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    for (int i = 0; i < maps; i++)
        XMapWindow(display, gone);
    for (int i = 0; i < unmaps; i++)
        XUnmapWindow(display, gone);
    XSync(display, False);
    return true;
}

// The request travels on SDL's connection, so if the window is already gone the error arrives
// there too.
bool MoveXWindowOver(SDL_Window* connectionOf, unsigned long window) {
    Display* display = nullptr;
    Window own = 0;
    if (!FindX(connectionOf, display, own)) return false;
    XMoveWindow(display, window, 1, 1);
    XSync(display, False);
    return true;
}

// X lets one client unmap or destroy another's window, so the owner learns of it only through
// events. True means that the server was reached.
bool RemoveXWindow(unsigned long window, bool destroy) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    if (destroy)
        XDestroyWindow(display, window);
    else
        XUnmapWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

namespace {

// A client message of the type to the window manager, about the window (the root
// for the whole desktop), as EWMH asks: sent to the root. False without a server.
bool SendManagerMessage(const char* type, unsigned long window, long first, long second) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window root = DefaultRootWindow(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window ? window : root;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    // Window managers select these substructure masks on the root, which is how the message
    // reaches them; the window concerned is named only inside the event.
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace

bool ShowXDesktop(bool showing) {
    return SendManagerMessage("_NET_SHOWING_DESKTOP", 0, showing ? 1 : 0, 0);
}

bool SendCloseRequest(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event = MakeCloseRequest(display, window);
    // With an empty event mask the server delivers the event to the client that created the
    // window, so no window manager takes part.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

// Unlike SendCloseRequest, this leaves it to the window manager how the window is closed; true
// says only that the message was sent.
bool AskManagerToClose(unsigned long window) {
    // From a pager, at no time in particular.
    constexpr long kFromPager = 2;
    return SendManagerMessage("_NET_CLOSE_WINDOW", window, CurrentTime, kFromPager);
}

// Points are in the screen's coordinates, and each becomes a motion of its own, in order; the
// pointer stays at the last one.
bool MovePointerThrough(const std::vector<std::pair<int, int>>& points) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    for (const auto& [x, y] : points)
        XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool TurnWheel(int steps, bool down) {
    // The server's buttons 4 and 5 are the wheel's turns away and toward the person.
    constexpr unsigned int kWheelAway = 4, kWheelToward = 5;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // One notch is a press and a release, so three steps make six events; zero steps send nothing
    // and still answer true.
    for (int step = 0; step < steps; step++) {
        XTestFakeButtonEvent(display, down ? kWheelToward : kWheelAway, True, CurrentTime);
        XTestFakeButtonEvent(display, down ? kWheelToward : kWheelAway, False, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool GiveKeyboardAwayAndBack(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // Left alone by a window manager, in a corner of the screen.
    XSetWindowAttributes unmanaged{};
    unmanaged.override_redirect = True;
    const Window other =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect, &unmanaged);
    XMapWindow(display, other);
    // A window must be viewable to take the focus, so the map is completed first.
    XSync(display, False);
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    // The given window must be viewable too. If it had the focus, it sees it leave and return.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    XDestroyWindow(display, other);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool PutBackCloseRequest(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!FindX(window, display, xwindow)) return false;
    XEvent event = MakeCloseRequest(display, xwindow);
    // The event goes to the head of the connection's local queue without passing through the
    // server, so it is the next one read there.
    XPutBackEvent(display, &event);
    return true;
}

bool NudgeDisplay(SDL_Window* window) {
    Display* own = nullptr;
    Window xwindow = 0;
    if (!FindX(window, own, xwindow)) return false;
    // A second connection sends the exposure, so it reaches SDL's connection through the server as
    // new input; SDL's own is used only to learn the window's id.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event{};
    event.xexpose.type = Expose;
    event.xexpose.window = xwindow;
    event.xexpose.width = 1;
    event.xexpose.height = 1;
    XSendEvent(display, xwindow, False, ExposureMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

namespace {

// Pushed, so that the layer's filter sees it as it sees the display's own; the
// display keeps a copy of the message with the event.
void PushServerEvent(const XEvent& serverEvent) {
    SDL_SysWMmsg message{};
    message.subsystem = SDL_SYSWM_X11;
    message.msg.x11.event = serverEvent;
    SDL_Event event{};
    event.type = SDL_SYSWMEVENT;
    event.syswm.msg = &message;
    SDL_PushEvent(&event);
}

} // namespace

void PushServerKeyPress(bool shift, bool control, bool alt) {
    XEvent event{};
    event.type = KeyPress;
    // Only the modifier state is filled in, and the key code stays 0; shift with control gives 1 |
    // 4 = 5.
    event.xkey.state = (shift ? ShiftMask : 0) | (control ? ControlMask : 0) | (alt ? Mod1Mask : 0);
    PushServerEvent(event);
}

void PushServerButton(bool press, std::uint32_t time) {
    XEvent event{};
    event.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.button = Button1;
    event.xbutton.time = time;
    PushServerEvent(event);
}
