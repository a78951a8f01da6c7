#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MessageLoop.h"

// Inside the window and message layer: the windows, classes and queues of the
// process, all under one lock. Window procedures are always called without it.
namespace platform {

using MessageTime = std::chrono::steady_clock::time_point;

struct THREADQUEUE;
struct SCREENWINDOW;

// A message sent from another thread; its sender waits until it is done.
struct SENTMESSAGE {
    MSG msg;
    THREADQUEUE* sender = nullptr;
    LRESULT result = 0;
    bool done = false;
};

struct TIMERREC {
    HWND window = nullptr;
    std::uintptr_t id = 0;
    std::uint32_t interval = 0;
    MessageTime due;
};

// The queue of one thread.
struct THREADQUEUE {
    std::uint32_t threadId = 0;
    std::deque<MSG> posted;
    std::deque<SENTMESSAGE*> sent;
    std::vector<TIMERREC> timers;
    bool quit = false;
    int exitCode = 0;
    MessageSource* source = nullptr;
    std::condition_variable wake;

    // Wakes the thread where it waits for messages.
    void Notify();
};

struct WINDOWREC {
    WNDPROC procedure = nullptr;
    std::uint32_t threadId = 0;
    HWND parent = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string text;
    bool destroying = false;
    // Shown of the program's own accord (MarkShownUnasked).
    bool unasked = false;
    std::shared_ptr<SCREENWINDOW> screen; // null: the window is not on the display
    // In the parent's client coordinates; on the screen for a window without parent.
    WINDOWRECT rect;
    // Where a maximized or minimized window goes back to.
    WINDOWRECT restoredRect;
    bool visible = false;
    bool maximized = false;
    bool minimized = false;
    bool maximizedBeforeMinimized = false;
    // Needs painting: WM_PAINT comes once no posted message waits.
    bool invalid = false;
};

// The window whose client area the window is placed in: its parent, unless it has
// none (or HWND_MESSAGE) or is a popup the parent only owns, which is placed on the
// screen as a top-level window.
HWND GetPlacingParent(const WINDOWREC& record);

// Windows nest at most this deep.
constexpr int kMaxWindowDepth = 64;

class MessageSystem {
public:
    static MessageSystem& Get();

    std::mutex& GetLock() { return m_lock; }

    // Everything below expects the lock held.
    WNDPROC FindClass(const char* className) const;
    bool AddClass(const char* className, WNDPROC procedure);
    bool RemoveClass(const char* className);

    // The calling thread's queue, made on first use and ended with the thread.
    THREADQUEUE& GetCurrentQueue();
    THREADQUEUE* FindQueue(std::uint32_t threadId);

    HWND AddWindow(WINDOWREC record);
    WINDOWREC* FindWindow(HWND window);
    // The window's record when it belongs to the calling thread.
    WINDOWREC* FindOwnWindow(HWND window);
    std::vector<HWND> FindChildren(HWND window) const;
    // Forgets the window with its queued messages, timers, capture and focus.
    void RemoveWindow(HWND window);
    // The window whose screen window has that display identifier, or null.
    HWND FindScreenWindow(std::uint32_t displayId) const;
    // Every window that has a screen window.
    std::vector<HWND> GetScreenWindows() const;
    // The window's client origin on the screen, through its parents.
    void GetScreenOrigin(HWND window, int& x, int& y);
    // A shown, invalid window of the thread that the filter takes, or null.
    HWND FindInvalidWindow(std::uint32_t threadId, HWND filter) const;

    // The window that holds the mouse capture, or null.
    HWND GetCapture() const { return m_capture; }
    void SetCapture(HWND window) { m_capture = window; }
    // The window with the keyboard focus, or null.
    HWND GetFocus() const { return m_focus; }
    void SetFocus(HWND window) { m_focus = window; }

    // Queues a message; false when the queue is full.
    bool Post(THREADQUEUE& queue, MSG msg);
    // Answers the messages that other threads sent to this thread, unlocking
    // around each window procedure.
    void AnswerSent(std::unique_lock<std::mutex>& lock, THREADQUEUE& queue);

    // The thread of the queue has ended: its senders get 0, its windows go.
    void EndThread(THREADQUEUE& queue);

private:
    MessageSystem() = default;

    std::mutex m_lock;
    std::map<std::string, WNDPROC> m_classes;
    std::map<HWND, WINDOWREC> m_windows;
    std::map<std::uint32_t, THREADQUEUE*> m_queues;
    std::uintptr_t m_lastHandle = 0;
    HWND m_capture = nullptr;
    HWND m_focus = nullptr;
};

} // namespace platform
