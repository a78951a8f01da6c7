// Destroys, or only unmaps, a window of the X server of DISPLAY from a connection
// of its own, as another program would, or asks the window manager to close it as
// a task bar does: for the screen tests.
// Usage: RemoveXWindow destroy|unmap|close <window id>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/XRequests.h"

int main(int argc, char** argv) {
    const bool destroy = argc == 3 && std::strcmp(argv[1], "destroy") == 0;
    const bool unmap = argc == 3 && std::strcmp(argv[1], "unmap") == 0;
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    char* end = nullptr;
    const unsigned long window = argc == 3 ? std::strtoul(argv[2], &end, 0) : 0;
    if ((!destroy && !unmap && !close) || window == 0 || *end != '\0') {
        std::fprintf(stderr, "usage: RemoveXWindow destroy|unmap|close <window id>\n");
        return 2;
    }
    if (!(close ? AskManagerToClose(window) : RemoveXWindow(window, destroy))) {
        std::fprintf(stderr, "RemoveXWindow: no X server at DISPLAY; start one first\n");
        return 1;
    }
    return 0;
}
