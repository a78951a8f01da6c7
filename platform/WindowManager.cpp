#include "platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <bitset>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace {

// The actions of a _NET_WM_STATE request, and the source that names a program.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
constexpr long kSourceApplication = 1;
// More states than a window can have at once.
constexpr long kMaxStateAtoms = 64;

struct XWINDOW {
    Display* display = nullptr;
    Window window = 0;
};

bool FindXWindow(SDL_Window* window, XWINDOW& found) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    found = {info.info.x11.display, info.info.x11.window};
    return found.display && found.window;
}

constexpr int kErrorTextSize = 256;
// Error codes and request codes are bytes: a kind is one of 256 x 256.
constexpr std::size_t kErrorKinds = 256 * 256;

thread_local int quietErrors = 0;

// Whether no error of this kind was written before.
bool IsNewKind(const XErrorEvent& error) {
    static std::mutex lock;
    static std::bitset<kErrorKinds> written;
    const std::size_t kind = std::size_t(error.error_code) << 8 | error.request_code;
    std::lock_guard hold(lock);
    if (written.test(kind)) return false;
    written.set(kind);
    return true;
}

int ReportError(Display* display, XErrorEvent* error) {
    if (quietErrors > 0 || !IsNewKind(*error)) return 0;
    char text[kErrorTextSize] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    const std::string number = std::to_string(error->request_code);
    char request[kErrorTextSize] = "";
    XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), request,
                          sizeof request);
    std::fprintf(stderr,
                 "VarnokStudio: the X server refused a request (%s, request %s): the program "
                 "goes on, and errors of this kind are not written again.\n",
                 text, request);
    return 0;
}

// The window a property of type WINDOW names; 0 for none. A window gone meanwhile
// is an X error, which the caller ignores.
Window ReadWindowProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        named = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return named;
}

// The atoms of a property of type ATOM; none when it is missing.
std::vector<Atom> ReadAtomsProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(display, window, property, 0, kMaxStateAtoms, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const Atom* read = reinterpret_cast<Atom*>(data);
        atoms.assign(read, read + count);
    }
    if (data) XFree(data);
    return atoms;
}

} // namespace

bool HasWindowManager(SDL_Window* window) {
    XWINDOW x;
    if (!FindXWindow(window, x)) return false;
    const Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    // A manager that ended leaves its root property naming a window that is gone:
    // the window must name itself.
    XSync(x.display, False);
    QuietDisplayErrors quiet;
    const Window named = ReadWindowProperty(x.display, DefaultRootWindow(x.display), check);
    const bool running = named && ReadWindowProperty(x.display, named, check) == named;
    XSync(x.display, False);
    return running;
}

bool ReadScreenOrigin(SDL_Window* window, int& x, int& y) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return false;
    Window child = 0;
    return XTranslateCoordinates(found.display, found.window, DefaultRootWindow(found.display), 0,
                                 0, &x, &y, &child) != 0;
}

void NameFrameHints() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return;
    // Atoms belong to the server: any connection can name one for every other.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XCloseDisplay(display);
}

void MarkDialog(SDL_Window* window, SDL_Window* owner) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return;
    const Atom type = XInternAtom(found.display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(found.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(found.display, found.window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    if (owner) SDL_SetWindowModalFor(window, owner);
    XFlush(found.display);
}

void MarkModal(SDL_Window* window, bool modal) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return;
    const Atom state = XInternAtom(found.display, "_NET_WM_STATE", False);
    const Atom modalState = XInternAtom(found.display, "_NET_WM_STATE_MODAL", False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(found.display, found.window, &attributes) &&
        attributes.map_state != IsUnmapped) {
        // A shown window's state is the manager's: it is asked to change it.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = found.window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = modal ? kStateAdd : kStateRemove;
        event.xclient.data.l[1] = long(modalState);
        event.xclient.data.l[3] = kSourceApplication;
        XSendEvent(found.display, DefaultRootWindow(found.display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        // A hidden one's is its property, which the manager reads as it maps it.
        std::vector<Atom> atoms = ReadAtomsProperty(found.display, found.window, state);
        const auto at = std::find(atoms.begin(), atoms.end(), modalState);
        if ((at != atoms.end()) == modal) return;
        if (modal)
            atoms.push_back(modalState);
        else
            atoms.erase(at);
        XChangeProperty(found.display, found.window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(atoms.data()), int(atoms.size()));
    }
    XFlush(found.display);
}

bool SyncWithServer(SDL_Window* window) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return false;
    XSync(found.display, False);
    return true;
}

void ReportDisplayErrors() {
    XSetErrorHandler(ReportError);
}

QuietDisplayErrors::QuietDisplayErrors() {
    quietErrors++;
}

QuietDisplayErrors::~QuietDisplayErrors() {
    quietErrors--;
}

bool ReadButtonTime(const SDL_SysWMmsg& message, std::uint32_t& time) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    if (event.type != ButtonPress && event.type != ButtonRelease) return false;
    time = std::uint32_t(event.xbutton.time);
    return true;
}

int FlushDisplayConnection(SDL_Window* window, bool& queued) {
    queued = false;
    XWINDOW found;
    if (!FindXWindow(window, found)) return -1;
    XFlush(found.display);
    queued = XEventsQueued(found.display, QueuedAlready) > 0;
    return ConnectionNumber(found.display);
}

} // namespace platform
