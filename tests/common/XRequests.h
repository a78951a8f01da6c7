#pragma once

// Requests of the test's own connection to the X server of DISPLAY, kept out of
// the test files: Xlib's macros would clash with their names.

// Maps, then unmaps, a window that is gone, each request the given number of
// times, and waits for the server's answers: the process's X error handler meets
// one BadWindow for each. False without a server.
bool AskAboutAGoneWindow(int maps, int unmaps);

// Destroys, or only unmaps, the window of that X id as another program would, and
// waits until the server has done it. False without a server.
bool RemoveXWindow(unsigned long window, bool destroy);

// Asks the window manager to show the desktop, hiding every window, or to show the
// windows again. False without a server.
bool ShowXDesktop(bool showing);
