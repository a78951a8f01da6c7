#pragma once

// The display's events. The thread that starts them (the program's main thread)
// reads them whenever it looks for messages and keeps them in the order the server
// sent them, one stream; each is acted on when the thread takes it, after the
// messages the one before it led to, and becomes the messages of the window it
// concerns, posted to the queue of that window's thread. No event is left out: each
// leaves the display's own bounded queue as it is read, and a move or a wheel's turn
// joins only the newest one waiting of its window. Only the state of the keys,
// the buttons and the pointer follows an event as it is read, and a screen window
// another program took away leaves the display at once:
// - the window's moves, sizes, maximizing, minimizing and restoring by the user or
//   the window manager (WindowPosition.h), WM_CLOSE, and repaints of what the
//   display lost; a window that another program takes away counts as closed
//   (WindowRemoval.h);
// - focus changes the layer did not make (Focus.h);
// - the mouse as Windows delivers it: each event is hit-tested with WM_NCHITTEST
//   and becomes a client message (the point in client coordinates, the MK_ flags
//   in wParam) or a WM_NC message (the hit-test code in wParam, the screen point in
//   lParam), after WM_SETCURSOR for moves and presses; a second quick press of a
//   button makes its double-click message; the wheel turns the window under the
//   pointer; while a window holds the capture every mouse message goes to it, in
//   its client coordinates, also outside every window; otherwise an event reaches
//   the screen window under the pointer, or nothing;
// - keys as WM_KEYDOWN and WM_KEYUP, or WM_SYSKEYDOWN and WM_SYSKEYUP (Messages.h),
//   through one table (KeyTranslation.h), to the window with the focus (else the
//   one the display names), with WM_CHAR after the press of a key that types a
//   control character; typed text as one WM_CHAR per Windows-1252 character; the
//   keys held (Input.h), which no longer count once the program loses the focus;
// - files dropped at once as one WM_DROPFILES (DropFiles.h) to the window under
//   the pointer.
namespace platform {

// False without a display.
bool StartDisplayEvents();
// The calling thread no longer takes the display's events.
void StopDisplayEvents();

// Steps of the display's wait where a test may act, to show that no interleaving
// there loses an event or a wake: each is called on the waiting thread when set.
struct DISPLAYWAITSEAMS {
    // After the last look at the queues, before the connection is flushed and the
    // thread sleeps.
    void (*beforeSleep)() = nullptr;
    // Between the two steps of taking a wake signal.
    void (*takingWake)() = nullptr;
};
void SetDisplayWaitSeams(const DISPLAYWAITSEAMS& seams);

} // namespace platform
