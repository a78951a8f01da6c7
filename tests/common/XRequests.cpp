#include "common/XRequests.h"

#include <X11/Xlib.h>

bool AskAboutAGoneWindow(int maps, int unmaps) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    for (int i = 0; i < maps; i++)
        XMapWindow(display, gone);
    for (int i = 0; i < unmaps; i++)
        XUnmapWindow(display, gone);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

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

bool ShowXDesktop(bool showing) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window root = DefaultRootWindow(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = XInternAtom(display, "_NET_SHOWING_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = showing ? 1 : 0;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
