#include "platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Sysfs.h"

namespace platform {
namespace {

// The actions of a _NET_WM_STATE request, and the source that names a program.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
constexpr long kSourceApplication = 1;
// More states than a window can have at once.
constexpr long kMaxStateAtoms = 64;
// The WM_STATE of a window that its window manager minimized.
constexpr long kIconicState = 3;

// X windows of screen windows. Xlib hands out no id again before its range runs
// out, so a set grows only by the windows it notes.
struct NOTEDWINDOWS {
    std::mutex lock;
    std::unordered_set<Window> windows;
};

// The X windows of the screen windows destroyed: a program far behind its input
// reads what the server sent one long after.
NOTEDWINDOWS& GetGoneWindows() {
    static NOTEDWINDOWS gone;
    return gone;
}

bool IsGoneWindow(Window window) {
    NOTEDWINDOWS& gone = GetGoneWindows();
    std::lock_guard lock(gone.lock);
    return gone.windows.count(window) != 0;
}

// The display's numbers of the server's buttons; none for the wheel's, whose
// turns a window gone loses.
constexpr std::uint8_t kFirstExtraButton = 8;
std::uint8_t ToDisplayButton(unsigned int button) {
    switch (button) {
    case Button1:
        return SDL_BUTTON_LEFT;
    case Button2:
        return SDL_BUTTON_MIDDLE;
    case Button3:
        return SDL_BUTTON_RIGHT;
    default:
        return button >= kFirstExtraButton && button < kFirstExtraButton + 2
                   ? std::uint8_t(SDL_BUTTON_X1 + (button - kFirstExtraButton))
                   : 0;
    }
}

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

void NoteXWindow(NOTEDWINDOWS& noted, SDL_Window* window) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return;
    std::lock_guard lock(noted.lock);
    noted.windows.insert(found.window);
}

constexpr int kErrorTextSize = 256;
// Error codes and request codes are bytes: a kind is one of 256 x 256.
constexpr std::size_t kErrorKinds = 256 * 256;

// The requests sent on one connection while a trap was set there: from first up
// to end, which is 0 while the trap is set. An error names the serial of its
// request, and comes in when the server reads the request, maybe long after.
struct TRAPPEDRANGE {
    std::uint64_t id = 0;
    Display* display = nullptr;
    unsigned long first = 0;
    unsigned long end = 0;
};

struct DISPLAYTRAPS {
    std::mutex lock;
    std::vector<TRAPPEDRANGE> ranges;
    std::uint64_t lastId = 0;
    // The connection of the program's screen windows.
    Display* program = nullptr;
};

DISPLAYTRAPS& GetDisplayTraps() {
    static DISPLAYTRAPS traps;
    return traps;
}

// Drops the ranges ended whose every request the server has read: no error of
// theirs can come any more. Expects the lock held.
void DropAnsweredRanges(DISPLAYTRAPS& traps, Display* display) {
    const unsigned long read = LastKnownRequestProcessed(display);
    std::erase_if(traps.ranges, [&](const TRAPPEDRANGE& range) {
        return range.display == display && range.end != 0 && range.end <= read;
    });
}

// Answers the trap's id; 0 without a connection.
std::uint64_t SetTrap(Display* display) {
    if (!display) return 0;
    DISPLAYTRAPS& traps = GetDisplayTraps();
    std::lock_guard lock(traps.lock);
    DropAnsweredRanges(traps, display);
    traps.ranges.push_back({++traps.lastId, display, NextRequest(display), 0});
    return traps.lastId;
}

void EndTrap(std::uint64_t id) {
    DISPLAYTRAPS& traps = GetDisplayTraps();
    std::lock_guard lock(traps.lock);
    const auto range = std::find_if(traps.ranges.begin(), traps.ranges.end(),
                                    [id](const TRAPPEDRANGE& r) { return r.id == id; });
    if (range == traps.ranges.end()) return;
    range->end = NextRequest(range->display);
    if (range->end == range->first) traps.ranges.erase(range);
}

// The X windows the program destroyed itself, each with the serial of the first
// request sent after its end: a request from there on that names it is a fault of
// the program's, never a race with another program.
struct DESTROYEDWINDOWS {
    std::mutex lock;
    std::unordered_map<Window, unsigned long> after;
};

DESTROYEDWINDOWS& GetDestroyedWindows() {
    static DESTROYEDWINDOWS destroyed;
    return destroyed;
}

bool IsAfterOwnDestroy(const XErrorEvent& error) {
    DESTROYEDWINDOWS& destroyed = GetDestroyedWindows();
    std::lock_guard lock(destroyed.lock);
    const auto found = destroyed.after.find(error.resourceid);
    return found != destroyed.after.end() && error.serial >= found->second;
}

// Whether the error's request was sent while a trap was set on its connection, and
// did not name a window the program had destroyed itself.
bool IsTrapped(const XErrorEvent& error) {
    if (IsAfterOwnDestroy(error)) return false;
    DISPLAYTRAPS& traps = GetDisplayTraps();
    std::lock_guard lock(traps.lock);
    const bool trapped =
        std::any_of(traps.ranges.begin(), traps.ranges.end(), [&](const TRAPPEDRANGE& range) {
            return range.display == error.display && error.serial >= range.first &&
                   (range.end == 0 || error.serial < range.end);
        });
    DropAnsweredRanges(traps, error.display);
    return trapped;
}

// A trap on a connection of the layer's own.
class ConnectionTrap {
public:
    explicit ConnectionTrap(Display* display) : m_id(SetTrap(display)) {}
    ~ConnectionTrap() { EndTrap(m_id); }
    ConnectionTrap(const ConnectionTrap&) = delete;
    ConnectionTrap& operator=(const ConnectionTrap&) = delete;

private:
    std::uint64_t m_id;
};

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
    if (IsTrapped(*error) || !IsNewKind(*error)) return 0;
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

// The one item of a property of the type, of 32 bits; 0 when it is missing. A
// window gone meanwhile is an X error, which the caller ignores.
unsigned long ReadItemProperty(Display* display, Window window, Atom property, Atom itemType) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long item = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, itemType, &type, &format, &count,
                           &after, &data) == Success &&
        type == itemType && format == 32 && count == 1 && data)
        item = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return item;
}

// The window a property of type WINDOW names; 0 for none.
Window ReadWindowProperty(Display* display, Window window, Atom property) {
    return Window(ReadItemProperty(display, window, property, XA_WINDOW));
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

// Whether a window manager runs on the display now.
bool IsManagerRunning(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    // A manager that ended leaves its root property naming a window that is gone:
    // the window must name itself.
    XSync(display, False);
    ConnectionTrap trap(display);
    const Window named = ReadWindowProperty(display, DefaultRootWindow(display), check);
    const bool running = named && ReadWindowProperty(display, named, check) == named;
    XSync(display, False);
    return running;
}

// How far up the parents of a window's process are followed to find this one.
constexpr int kMaxProcessDepth = 32;

// The parent of a process, from its stat line "pid (name) state parent ...", whose
// name may hold anything; 0 when it is not known.
long ReadParentProcess(long process) {
    const std::string line = ReadFirstLine("/proc/" + std::to_string(process) + "/stat");
    const std::size_t nameEnd = line.rfind(')');
    char state = 0;
    long parent = 0;
    if (nameEnd == std::string::npos ||
        std::sscanf(line.c_str() + nameEnd + 1, " %c %ld", &state, &parent) != 2)
        return 0;
    return parent;
}

// Whether this process started the process, itself or through others.
bool IsStartedHere(long process) {
    const long self = long(getpid());
    for (int depth = 0; depth < kMaxProcessDepth && process > 1; depth++) {
        process = ReadParentProcess(process);
        if (process == self) return true;
    }
    return false;
}

// The process that shows a window, as it names itself; 0 for none.
long ReadWindowProcess(Display* display, Window window, Atom property) {
    return long(ReadItemProperty(display, window, property, XA_CARDINAL));
}

// The windows of the programs this one started, led on a connection of its own.
struct CHILDLEAD {
    Display* display = nullptr;
    // The program's window they belong over; 0 for the screen.
    Window owner = 0;
    Atom processProperty = None;
    std::vector<Window> led;
};

// The program's window a person works in: the one with the keyboard, else the one
// under the pointer.
SDL_Window* FindWorkWindow() {
    SDL_Window* window = SDL_GetKeyboardFocus();
    return window ? window : SDL_GetMouseFocus();
}

// A lead on the display of the program's windows where no manager runs; false
// under a manager or on another display. Top-level windows mapped from now on are
// told to the lead.
bool OpenChildLead(CHILDLEAD& lead) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return false;
    XWINDOW owner;
    const bool owned = FindXWindow(FindWorkWindow(), owner);
    lead.display = XOpenDisplay(owned ? DisplayString(owner.display) : nullptr);
    if (!lead.display) return false;
    if (IsManagerRunning(lead.display)) {
        XCloseDisplay(lead.display);
        return false;
    }
    lead.owner = owned ? owner.window : 0;
    lead.processProperty = XInternAtom(lead.display, "_NET_WM_PID", False);
    XSelectInput(lead.display, DefaultRootWindow(lead.display), SubstructureNotifyMask);
    XSync(lead.display, False);
    return true;
}

// A window shown by a process started here goes over the owner, kept on the
// screen, and takes the keyboard. Menus and other windows that place themselves
// are left alone.
void LeadWindow(CHILDLEAD& lead, Window window) {
    Display* display = lead.display;
    XWindowAttributes shown;
    if (!XGetWindowAttributes(display, window, &shown) || shown.override_redirect ||
        shown.map_state != IsViewable ||
        !IsStartedHere(ReadWindowProcess(display, window, lead.processProperty)))
        return;
    const Window root = DefaultRootWindow(display);
    const int screenWidth = WidthOfScreen(shown.screen),
              screenHeight = HeightOfScreen(shown.screen);
    int x = 0, y = 0, width = screenWidth, height = screenHeight;
    XWindowAttributes owner;
    Window child = 0;
    if (lead.owner && XGetWindowAttributes(display, lead.owner, &owner) &&
        XTranslateCoordinates(display, lead.owner, root, 0, 0, &x, &y, &child)) {
        width = owner.width;
        height = owner.height;
    }
    x = std::clamp(x + (width - shown.width) / 2, 0, std::max(screenWidth - shown.width, 0));
    y = std::clamp(y + (height - shown.height) / 2, 0, std::max(screenHeight - shown.height, 0));
    XMoveWindow(display, window, x, y);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    lead.led.push_back(window);
}

// The owner takes the keyboard back from the windows led, gone or going, unless
// something else took it meanwhile.
void GiveBackKeyboard(CHILDLEAD& lead) {
    if (lead.led.empty() || !lead.owner) return;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(lead.display, &focus, &revert);
    const bool free = focus == None || focus == PointerRoot ||
                      focus == DefaultRootWindow(lead.display) ||
                      std::find(lead.led.begin(), lead.led.end(), focus) != lead.led.end();
    if (free) XSetInputFocus(lead.display, lead.owner, RevertToParent, CurrentTime);
    XSync(lead.display, False);
}

// Until stop is readable: the windows shown already, then each one mapped.
void FollowChildWindows(CHILDLEAD& lead, int stop) {
    // The windows led may go at any moment.
    ConnectionTrap trap(lead.display);
    Display* display = lead.display;
    const Window root = DefaultRootWindow(display);
    Window rootFound = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootFound, &parent, &children, &count))
        for (unsigned int i = 0; i < count; i++)
            LeadWindow(lead, children[i]);
    if (children) XFree(children);
    pollfd sources[] = {{ConnectionNumber(display), POLLIN, 0}, {stop, POLLIN, 0}};
    for (;;) {
        // Each round trip may queue events: the queue is empty before the wait.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root)
                LeadWindow(lead, event.xmap.window);
        }
        if (poll(sources, 2, -1) < 0 && errno != EINTR) break;
        if (sources[1].revents) break;
    }
    GiveBackKeyboard(lead);
}

// The window's parent and the screen's root; false when the server knows no such window.
bool ReadParent(Display* display, Window window, Window& root, Window& parent) {
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return true;
}

// Whether the window is a child of the root, as no window manager holds it.
bool IsTopLevel(Display* display, Window window) {
    Window root = 0, parent = 0;
    return ReadParent(display, window, root, parent) && parent == root;
}

// Whether the window manager keeps the window minimized (its WM_STATE is iconic).
bool IsIconic(Display* display, Window window) {
    const Atom state = XInternAtom(display, "WM_STATE", True);
    if (state == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(display, window, state, 0, 1, False, state, &type, &format, &count,
                           &after, &data) == Success &&
        type == state && format == 32 && count == 1 && data)
        iconic = *reinterpret_cast<long*>(data) == kIconicState;
    if (data) XFree(data);
    return iconic;
}

} // namespace

bool HasWindowManager(SDL_Window* window) {
    XWINDOW x;
    return FindXWindow(window, x) && IsManagerRunning(x.display);
}

bool ReadScreenOrigin(SDL_Window* window, int& x, int& y) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return false;
    ConnectionTrap trap(found.display);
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
    // The owner may be gone already.
    ConnectionTrap trap(found.display);
    const Atom type = XInternAtom(found.display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(found.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(found.display, found.window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    if (owner) SDL_SetWindowModalFor(window, owner);
    XFlush(found.display);
}

// The program's requests that may give a window the keyboard, whose reports may
// still come, the newest last: the server stamps the report of a change with the
// serial of the request that made it.
struct KEYBOARDREQUESTS {
    Display* display = nullptr;
    Window window = 0;
    unsigned long first = 0, end = 0;
};
constexpr std::size_t kKeyboardRequestsKept = 32;

std::deque<KEYBOARDREQUESTS>& GetKeyboardRequests() {
    static std::deque<KEYBOARDREQUESTS> requests;
    return requests;
}

OwnKeyboardChange::OwnKeyboardChange(SDL_Window* window) : m_window(window) {
    XWINDOW found;
    if (FindXWindow(window, found)) m_first = NextRequest(found.display);
}

OwnKeyboardChange::~OwnKeyboardChange() {
    XWINDOW found;
    if (!m_first || !FindXWindow(m_window, found)) return;
    const unsigned long end = NextRequest(found.display);
    if (end == m_first) return;
    std::deque<KEYBOARDREQUESTS>& requests = GetKeyboardRequests();
    requests.push_back({found.display, found.window, m_first, end});
    if (requests.size() > kKeyboardRequestsKept) requests.pop_front();
}

bool RequestKeyboard(SDL_Window* window) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return false;
    // Another program may destroy the window meanwhile.
    ConnectionTrap trap(found.display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(found.display, found.window, &attributes) ||
        attributes.map_state != IsViewable)
        return true;
    {
        OwnKeyboardChange own(window);
        XSetInputFocus(found.display, found.window, RevertToNone, CurrentTime);
    }
    XFlush(found.display);
    return true;
}

// Whether the display takes the report of a focus change: it leaves out those of
// a grab's start and end (a manager's hot key) and of the focus within a window.
bool IsTakenFocusChange(const XFocusChangeEvent& event) {
    return event.mode != NotifyGrab && event.mode != NotifyUngrab &&
           event.detail != NotifyInferior && event.detail != NotifyPointer;
}

// An idle program sends nothing, so the reports of the manager's later changes
// carry the serial of the program's last request: a request's range stands for one
// report that gives its window the keyboard, and none once the window lost it
// since the request (it had it already, and no report came).
bool ReadKeyboardGiven(const SDL_SysWMmsg& message, unsigned long& xwindow, bool& ownRequest) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    std::deque<KEYBOARDREQUESTS>& requests = GetKeyboardRequests();
    const XFocusChangeEvent& focus = event.xfocus;
    if (event.type == FocusOut && IsTakenFocusChange(focus)) {
        std::erase_if(requests, [&](const KEYBOARDREQUESTS& r) {
            return r.display == focus.display && r.window == focus.window && r.first <= focus.serial;
        });
        return false;
    }
    if (event.type != FocusIn) return false;
    xwindow = focus.window;
    const unsigned long serial = focus.serial;
    const auto own = [&](const KEYBOARDREQUESTS& r) {
        return r.display == focus.display && r.window == xwindow && serial >= r.first &&
               serial < r.end;
    };
    // Another program's report, sent as if from the server, is never the program's own.
    const auto request = focus.send_event || !IsTakenFocusChange(focus)
                             ? requests.end()
                             : std::find_if(requests.begin(), requests.end(), own);
    ownRequest = request != requests.end();
    if (ownRequest) requests.erase(request);
    // Reports come in the order of the requests: those of requests before this
    // serial came already.
    std::erase_if(requests, [&](const KEYBOARDREQUESTS& r) {
        return r.display == focus.display && r.end <= serial;
    });
    return true;
}

void LeaveKeysOnMap(SDL_Window* window) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return;
    ConnectionTrap trap(found.display);
    const Atom userTime = XInternAtom(found.display, "_NET_WM_USER_TIME", False);
    // A user time of 0 tells the manager the window does not want the keys.
    long never = 0;
    XChangeProperty(found.display, found.window, userTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&never), 1);
}

void MarkModal(SDL_Window* window, bool modal) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return;
    ConnectionTrap trap(found.display);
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

void LeadChildWindowsWhile(const std::function<void()>& wait) {
    CHILDLEAD lead;
    int stop[2] = {-1, -1};
    if (!OpenChildLead(lead)) {
        wait();
        return;
    }
    if (pipe2(stop, O_CLOEXEC) != 0) {
        XCloseDisplay(lead.display);
        wait();
        return;
    }
    std::thread follow(FollowChildWindows, std::ref(lead), stop[0]);
    wait();
    const char done = 0;
    ssize_t written = 0;
    do
        written = write(stop[1], &done, 1);
    while (written < 0 && errno == EINTR);
    follow.join();
    close(stop[0]);
    close(stop[1]);
    XCloseDisplay(lead.display);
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
    DISPLAYTRAPS& traps = GetDisplayTraps();
    Display* program = nullptr;
    {
        std::lock_guard lock(traps.lock);
        program = traps.program;
    }
    m_trap = SetTrap(program);
}

QuietDisplayErrors::~QuietDisplayErrors() {
    EndTrap(m_trap);
}

bool ReadButtonTime(const SDL_SysWMmsg& message, std::uint32_t& time) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    if (event.type != ButtonPress && event.type != ButtonRelease) return false;
    time = std::uint32_t(event.xbutton.time);
    return true;
}

bool ReadHeldModifiers(const SDL_SysWMmsg& message, bool& shift, bool& control, bool& alt) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    // A key's release is left out: the key let go may be a modifier, which its own
    // state still counts held.
    if (event.type != KeyPress) return false;
    shift = (event.xkey.state & ShiftMask) != 0;
    control = (event.xkey.state & ControlMask) != 0;
    alt = (event.xkey.state & Mod1Mask) != 0;
    return true;
}

bool ReadWindowRemoval(const SDL_SysWMmsg& message, unsigned long& xwindow) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    // A withdrawal sends the window manager a report of its own.
    if (event.xany.send_event) return false;
    if (event.type == UnmapNotify && event.xunmap.event == event.xunmap.window) {
        xwindow = event.xunmap.window;
        return true;
    }
    if (event.type == DestroyNotify && event.xdestroywindow.event == event.xdestroywindow.window) {
        xwindow = event.xdestroywindow.window;
        return true;
    }
    if (event.type == ReparentNotify && event.xreparent.event == event.xreparent.window) {
        xwindow = event.xreparent.window;
        return true;
    }
    return false;
}

bool IsXWindow(SDL_Window* window, unsigned long xwindow) {
    XWINDOW found;
    return FindXWindow(window, found) && found.window == xwindow;
}

bool HasLeftDisplay(SDL_Window* window, bool shown) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return false;
    // Errors of requests made before are written as ever; those of the questions
    // about a window that may be gone are expected.
    XSync(found.display, False);
    ConnectionTrap trap(found.display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(found.display, found.window, &attributes)) return true;
    return shown && attributes.map_state == IsUnmapped && IsTopLevel(found.display, found.window) &&
           !IsIconic(found.display, found.window);
}

bool IsLeavingDisplay(SDL_Window* window) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return false;
    ConnectionTrap trap(found.display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(found.display, found.window, &attributes)) return true;
    if (attributes.map_state != IsUnmapped || IsIconic(found.display, found.window)) return false;
    Window root = 0, parent = 0;
    if (!ReadParent(found.display, found.window, root, parent)) return true;
    XWindowAttributes frame;
    return parent == root ||
           (XGetWindowAttributes(found.display, parent, &frame) && frame.map_state == IsViewable);
}

void DestroyLeftWindow(SDL_Window* window) {
    NoteWindowGone(window);
    XWINDOW found;
    if (!FindXWindow(window, found)) {
        SDL_DestroyWindow(window);
        return;
    }
    ConnectionTrap trap(found.display);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) {
        XEvent event{};
        event.xunmap.type = UnmapNotify;
        event.xunmap.display = found.display;
        event.xunmap.event = event.xunmap.window = found.window;
        XPutBackEvent(found.display, &event);
    }
    SDL_DestroyWindow(window);
    XSync(found.display, False);
}

void NoteWindowMade(SDL_Window* window) {
    XWINDOW found;
    if (!FindXWindow(window, found)) return;
    DISPLAYTRAPS& traps = GetDisplayTraps();
    std::lock_guard lock(traps.lock);
    traps.program = found.display;
}

void NoteWindowGone(SDL_Window* window) {
    NoteXWindow(GetGoneWindows(), window);
}

void DestroyOwnWindow(SDL_Window* window) {
    NoteWindowGone(window);
    XWINDOW found;
    const bool x = FindXWindow(window, found);
    {
        // Another program may have destroyed it before.
        QuietDisplayErrors quiet;
        SDL_DestroyWindow(window);
    }
    if (!x) return;
    DESTROYEDWINDOWS& destroyed = GetDestroyedWindows();
    std::lock_guard lock(destroyed.lock);
    destroyed.after[found.window] = NextRequest(found.display);
}

bool IsGoneKey(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    if (event.type != KeyPress && event.type != KeyRelease) return false;
    // One readdressed already is never again, were its window's id handed out anew.
    return !event.xkey.send_event && IsGoneWindow(event.xkey.window);
}

bool ReaddressKey(const SDL_SysWMmsg& message, SDL_Window* live) {
    XWINDOW found;
    if (message.subsystem != SDL_SYSWM_X11 || !FindXWindow(live, found)) return false;
    // The display reads back first what is put back, so the key keeps its place.
    XEvent readdressed = message.msg.x11.event;
    readdressed.xkey.window = found.window;
    readdressed.xkey.send_event = True;
    XPutBackEvent(found.display, &readdressed);
    return true;
}

bool ReadGoneButton(const SDL_SysWMmsg& message, GONEBUTTON& button) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    if (event.type != ButtonPress && event.type != ButtonRelease) return false;
    if (!IsGoneWindow(event.xbutton.window)) return false;
    button = {ToDisplayButton(event.xbutton.button), event.type == ButtonPress,
              event.xbutton.x_root, event.xbutton.y_root, std::uint32_t(event.xbutton.time)};
    return true;
}

bool ReadPointerPoint(const SDL_SysWMmsg& message, int& x, int& y) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    if (event.type == MotionNotify) {
        x = event.xmotion.x_root;
        y = event.xmotion.y_root;
        return true;
    }
    if (event.type != ButtonPress && event.type != ButtonRelease) return false;
    x = event.xbutton.x_root;
    y = event.xbutton.y_root;
    return true;
}

bool ReadServerPointer(const SDL_SysWMmsg& message, SERVERPOINTER& pointer) {
    if (!ReadPointerPoint(message, pointer.x, pointer.y)) return false;
    const XEvent& event = message.msg.x11.event;
    if (event.type == MotionNotify) {
        pointer.type = SDL_MOUSEMOTION;
        pointer.xwindow = event.xmotion.window;
    } else {
        pointer.type = event.type == ButtonPress ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        pointer.xwindow = event.xbutton.window;
    }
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
