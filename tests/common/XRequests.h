#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Requests of the test's own connection to the X server of DISPLAY, kept out of
// the test files: Xlib's macros would clash with their names.

struct SDL_Window;

// Over the connection of the screen window, as the program would: makes and
// destroys a window, maps, then unmaps it, each request the given number of
// times, and waits for the server's answers: the process's X error handler meets
// one BadWindow for each. False on a display other than X.
bool AskAboutAGoneWindow(SDL_Window* connectionOf, int maps, int unmaps);
// Over the connection of the screen window, moves the window of that X id and
// waits for the server's answer. False on a display other than X.
bool MoveXWindowOver(SDL_Window* connectionOf, unsigned long window);

// Destroys, or only unmaps, the window of that X id as another program would, and
// waits until the server has done it. False without a server.
bool RemoveXWindow(unsigned long window, bool destroy);

// Asks the window manager to show the desktop, hiding every window, or to show the
// windows again. False without a server.
bool ShowXDesktop(bool showing);

// Asks the window of that X id to close (WM_DELETE_WINDOW), as a window manager
// does, and waits until the server has sent it. False without a server.
bool SendCloseRequest(unsigned long window);
// Asks the window manager to close the window of that X id (_NET_CLOSE_WINDOW to
// the root), as a task bar or pager does. False without a server.
bool AskManagerToClose(unsigned long window);

// Moves the pointer, as a hand moves it, to each screen point in turn (x, y
// pairs), and waits until the server has done it. False without a server.
bool MovePointerThrough(const std::vector<std::pair<int, int>>& points);
// Turns the wheel that many steps toward the person (down) or away, at the
// pointer, as a device does, and waits until the server has done it. False
// without a server.
bool TurnWheel(int steps, bool down);
// Gives the keyboard to a window of a connection of its own, then back to the
// window of that X id, as a window manager does on Alt+Tab away and back, and
// waits until the server has done it. False without a server.
bool GiveKeyboardAwayAndBack(unsigned long window);

// Puts a close request (WM_DELETE_WINDOW) for the screen window in front of its
// display connection's own queue, as if the connection had read it off the socket:
// nothing waits on the socket for it. False on a display other than X.
bool PutBackCloseRequest(SDL_Window* window);
// Tells the screen window, over a connection of the test's own, that a corner of
// it needs painting again: the display reports it, which ends any wait of the
// program's loop. False on a display other than X.
bool NudgeDisplay(SDL_Window* window);

// Puts the server's own press of a key in the display's queue, as the display passes
// it on before the key's event: with Shift, Ctrl and Alt held as given.
void PushServerKeyPress(bool shift, bool control, bool alt);
// Puts the server's own press or release of the left button in the display's queue,
// as the display passes it on before the button's event, at the server's time.
void PushServerButton(bool press, std::uint32_t time);
