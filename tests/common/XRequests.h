#pragma once

// Requests of the test's own connection to the X server of DISPLAY, kept out of
// the test files: Xlib's macros would clash with their names.

// Maps, then unmaps, a window that is gone, each request the given number of
// times, and waits for the server's answers: the process's X error handler meets
// one BadWindow for each. False without a server.
bool AskAboutAGoneWindow(int maps, int unmaps);
