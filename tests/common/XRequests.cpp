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
