#pragma once
#include <cstdint>
#include <functional>

struct SDL_SysWMmsg;
struct SDL_Window;

// What the desktop's window manager does with the screen windows, as X tells it,
// and the X connection beneath the display. Inside the window layer only. On
// displays that are not X every answer is "not known" and every request does
// nothing.
namespace platform {

// Whether a window manager runs on the display of the window now; one may start
// or end while the program runs.
bool HasWindowManager(SDL_Window* window);
// Where the window's client area is on the screen, asked of the X server. A
// managing window manager reparents the window into its frame, and the display's
// moves it reported meanwhile may name the frame's place twice over.
bool ReadScreenOrigin(SDL_Window* window, int& x, int& y);
// Names the frame hints on the display before the first window is made: SDL asks
// a borderless window's manager for no frame only when the display knows the name
// already, which it does when a manager that reads them runs. Without it a manager
// started later frames the window.
void NameFrameHints();
// Makes a hidden window a dialog of its owner: the window manager keeps it above
// the owner, places it by it and gives it no task-bar entry of its own.
void MarkDialog(SDL_Window* window, SDL_Window* owner);
// Asks the X server to give the window the keyboard, and notes the request: the
// server's report of the change comes behind the input sent before the request,
// when the program may have moved the keyboard on. False where the display is not
// X; a window not viewable is left as it is.
bool RequestKeyboard(SDL_Window* window);
// Notes the requests sent while it lives as the program's own that may give the
// window the keyboard, as showing it may.
class OwnKeyboardChange {
public:
    explicit OwnKeyboardChange(SDL_Window* window);
    ~OwnKeyboardChange();
    OwnKeyboardChange(const OwnKeyboardChange&) = delete;
    OwnKeyboardChange& operator=(const OwnKeyboardChange&) = delete;

private:
    SDL_Window* m_window;
    unsigned long m_first = 0;
};
// The X window the message reports given the keyboard, and whether the change was
// one the program asked for itself; false for other messages.
bool ReadKeyboardGiven(const SDL_SysWMmsg& message, unsigned long& xwindow, bool& ownRequest);
// Asks the window manager not to give the window the keys as it maps it: the
// program gives a dialog the keys itself as it shows it, in its turn, where a
// manager could give them after the person, typing ahead, has clicked back into the
// owner. Each show asks again, as the display notes the time of each key or click
// the window takes.
void LeaveKeysOnMap(SDL_Window* window);
// Tells the window manager that a dialog is modal, or no longer: it then keeps
// the dialog above its owner and gives it the focus a click on the owner would
// give the owner. A hidden window takes the state when it is next shown.
void MarkModal(SDL_Window* window, bool modal);
// Runs wait, which waits for a program this one started (a file chooser). Where no
// window manager runs, nobody places that program's windows or gives them the
// keyboard: meanwhile each top-level window a process started by this one shows is
// centred over the program's window that has the keyboard, and given the keyboard,
// which goes back to that window at the end. Under a manager, which does both, or
// on displays that are not X, it only runs wait.
void LeadChildWindowsWhile(const std::function<void()>& wait);
// Waits until the X server has done everything asked of it so far and sent its
// events; false on other displays.
bool SyncWithServer(SDL_Window* window);

// Xlib's own handler ends the process at the first protocol error, and a window
// may be gone by the time a request naming it reaches the server. From this call
// on, each kind of error (its code and request) is written once to standard
// error and the program goes on. Called before the display opens, as the display
// passes errors on to the handler it finds then.
void ReportDisplayErrors();
// Set around requests about windows that another program may destroy meanwhile:
// the errors of the requests sent on the connection of the program's windows
// while one lives are expected, and not written, whenever the server answers
// them. Errors of every other request are written, those naming a window the
// program destroyed itself among them. Only the main thread makes requests there.
class QuietDisplayErrors {
public:
    QuietDisplayErrors();
    ~QuietDisplayErrors();
    QuietDisplayErrors(const QuietDisplayErrors&) = delete;
    QuietDisplayErrors& operator=(const QuietDisplayErrors&) = delete;

private:
    std::uint64_t m_trap = 0;
};
// The X server's time of a button's press or release the message carries; false
// for other messages.
bool ReadButtonTime(const SDL_SysWMmsg& message, std::uint32_t& time);
// Which of Shift, Ctrl and Alt the server held down as the message's key press
// came, not counting that key itself; false for other messages.
bool ReadHeldModifiers(const SDL_SysWMmsg& message, bool& shift, bool& control, bool& alt);
// The X window that the display's message reports unmapped, reparented or
// destroyed, as the server tells the window itself; false for other messages, and
// for reports that another program sent.
bool ReadWindowRemoval(const SDL_SysWMmsg& message, unsigned long& xwindow);
bool IsXWindow(SDL_Window* window, unsigned long xwindow);
// Whether the window has left the display for good: destroyed, or, when the
// program shows it, unmapped by another program. A window manager that hides a
// window (minimized, on another desktop, the desktop shown) keeps it in its frame
// or marks it iconic; one lets go of a window that another program unmapped.
bool HasLeftDisplay(SDL_Window* window, bool shown);
// Whether another program is taking the window, which the program shows, off the
// display: gone, or unmapped while its frame still shows or after the manager let
// go of it. The server takes the window's focus away as it is unmapped, before the
// manager lets go of it; a manager's own hide unmaps the frame too, or marks the
// window iconic.
bool IsLeavingDisplay(SDL_Window* window);
// Destroys a window that left the display. SDL first hides a window it counts as
// shown, and waits for the server's UnmapNotify, which a window gone may never
// get: one stands in for it. The errors of the requests about it are expected.
void DestroyLeftWindow(SDL_Window* window);
// The screen point of the pointer's move, press or release the message carries;
// false for other messages.
bool ReadPointerPoint(const SDL_SysWMmsg& message, int& x, int& y);
// A move, press or release of the pointer as the server sent it: the display's
// event it becomes (SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP),
// the X window it went to, and its screen point.
struct SERVERPOINTER {
    std::uint32_t type = 0;
    unsigned long xwindow = 0;
    int x = 0, y = 0;
};
// False for other messages.
bool ReadServerPointer(const SDL_SysWMmsg& message, SERVERPOINTER& pointer);
// Notes the connection of a screen window just made, where QuietDisplayErrors
// sets its traps.
void NoteWindowMade(SDL_Window* window);
// Notes the X window of a screen window about to be destroyed. Input the server
// sent it before it learned so still comes, and the display drops what it can no
// longer address.
void NoteWindowGone(SDL_Window* window);
// Destroys a window of the program's own, noting it gone: from then on a request
// that names it is written as an error, trapped or not.
void DestroyOwnWindow(SDL_Window* window);
// Whether the message is a key the server sent a window noted gone.
bool IsGoneKey(const SDL_SysWMmsg& message);
// The key's message comes again for the display to read in its place, addressed
// to the live window; false without one.
bool ReaddressKey(const SDL_SysWMmsg& message, SDL_Window* live);
// A press or release of a button the server sent a window noted gone: the
// display's button, the screen point and the server's time.
struct GONEBUTTON {
    std::uint8_t button = 0;
    bool pressed = false;
    int x = 0, y = 0;
    std::uint32_t time = 0;
};
bool ReadGoneButton(const SDL_SysWMmsg& message, GONEBUTTON& button);
// Sends what the program asked of the display of the window and answers the
// descriptor its input arrives on, for a wait beside other sources; -1 when the
// display is not X. Sending may read events off the connection into the
// display's own queue: queued tells whether one waits there, where a wait on the
// descriptor would not see it.
int FlushDisplayConnection(SDL_Window* window, bool& queued);

} // namespace platform
