#pragma once
#include <cstdint>

#include "platform/Messages.h"

// Message queues, one per thread, made when a thread first needs one. Posting
// queues a message and returns; sending to a window of the calling thread calls
// its procedure at once, and sending to another thread's window waits until that
// thread answers it, meanwhile answering what other threads send to this one.
// A thread answers sent messages whenever it takes messages or waits for an
// answer itself. When a thread ends, its windows end with it, without messages,
// and sends still waiting for it answer 0.

// Flags of PeekMessage.
constexpr std::uint32_t PM_NOREMOVE = 0x0000;
constexpr std::uint32_t PM_REMOVE = 0x0001;
constexpr std::uint32_t PM_QS_INPUT = 0x1C070000; // keyboard and mouse messages only

// Filter of GetMessage and PeekMessage: messages to the thread itself only.
inline const HWND HWND_THREAD_ONLY = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

namespace platform {

// A queue holds at most this many posted messages; posting to a full one fails.
constexpr int kMaxPostedMessages = 10000;
// Timers fire at most this often.
constexpr std::uint32_t kMinTimerInterval = 10;

// Posting. A null window posts to the calling thread itself. False when the
// window or thread has no queue or the queue is full.
bool PostMessage(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
bool PostThreadMessage(std::uint32_t threadId, std::uint32_t message, WPARAM wParam, LPARAM lParam);
// Posts the message unless the same one (window, number and parameters) still
// waits in the window's queue, which answers true too: for notices that
// something changed, of which one not yet taken says all.
bool PostMessageOnce(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
// GetMessage answers WM_QUIT with this code once the queue holds no posted message.
void PostQuitMessage(int exitCode);

// The window procedure's answer, or 0 when the window does not exist or its
// thread ended before it answered.
LRESULT SendMessage(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);

// Taking messages. The window filter takes that window's messages only (null:
// every window of the thread and the thread's own; HWND_THREAD_ONLY: the
// thread's own); the range first..last takes those numbers only (0..0: all).
// Sent messages are answered on the way, before posted ones; then come posted
// messages in order, the source's input (MessageSource::TakeInput), WM_QUIT,
// WM_PAINT of an invalid shown window (WindowPosition.h), and due timers.
// Waits for a message: 1, or 0 for WM_QUIT, or -1 when the window filter is
// not a window of this thread.
int GetMessage(MSG& msg, HWND window = nullptr, std::uint32_t first = 0, std::uint32_t last = 0);
// Does not wait: true when a message was found; PM_REMOVE takes it off the queue.
bool PeekMessage(MSG& msg, HWND window = nullptr, std::uint32_t first = 0, std::uint32_t last = 0,
                 std::uint32_t flags = PM_REMOVE);
// Calls the procedure of the message's window, when it is a window of this
// thread, and answers its result; 0 otherwise.
LRESULT DispatchMessage(const MSG& msg);
// Lets the thread's message source take what has arrived, waiting up to timeout
// milliseconds for it when nothing has; the key and mouse state follow what it
// takes, and nothing is dispatched. For loops that poll the mouse while a button
// is held. Returns at once on a thread without a source.
void WaitForInput(int timeout);

// Timers post WM_TIMER to a window of the calling thread every interval
// (clamped to kMinTimerInterval and up). Setting a timer the window has already
// restarts it. False when the window is not this thread's.
bool SetTimer(HWND window, std::uintptr_t id, std::uint32_t interval);
bool KillTimer(HWND window, std::uintptr_t id);

// Milliseconds of the message clock.
std::uint32_t GetMessageClock();

// Lets the calling thread's message source post what has arrived, waiting at
// most timeout milliseconds when nothing has; without a source, waits as long
// for a message to be posted. Takes no message: loops that poll the mouse call
// it between passes.
void WaitForEvents(int timeout);

// A source of messages beside the queue, such as the window system's events.
// Set on a thread, it is pumped whenever that thread looks for messages.
class MessageSource {
public:
    virtual ~MessageSource() = default;
    // Gathers what has arrived, in its order, for TakeInput. When nothing has,
    // waits for it, for Wake or for timeout milliseconds (-1: no limit).
    virtual void Pump(int timeout) = 0;
    // Acts on the oldest event gathered: posts its messages, addressed now, so that
    // a key goes where the focus is when the thread takes it. False when none waits.
    virtual bool TakeInput() = 0;
    // Makes the current or the next Pump return; called from any thread.
    virtual void Wake() = 0;
};
// Sets the calling thread's source; null removes it. The source must outlive
// the setting.
void SetMessageSource(MessageSource* source);

} // namespace platform
