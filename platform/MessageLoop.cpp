#include "platform/MessageLoop.h"

#include <algorithm>
#include <optional>

#include "platform/MessageSystem.h"
#include "platform/Threads.h"
#include "platform/Window.h"
#include "platform/WindowLayer.h"

namespace platform {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Which messages GetMessage and PeekMessage take.
struct FILTER {
    HWND window = nullptr;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool inputOnly = false;

    bool Matches(HWND target, std::uint32_t message) const {
        if (window == HWND_THREAD_ONLY ? target != nullptr : window && target != window)
            return false;
        if (inputOnly && !IsInput(message)) return false;
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
    static bool IsInput(std::uint32_t message) {
        return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
               (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
    }
};

// A filter window must be one of the calling thread's.
bool IsFilterValid(MessageSystem& system, HWND window) {
    return !window || window == HWND_THREAD_ONLY || system.FindOwnWindow(window);
}

TIMERREC* FindNextTimer(THREADQUEUE& queue, const FILTER& filter) {
    TIMERREC* next = nullptr;
    for (TIMERREC& timer : queue.timers)
        if (filter.Matches(timer.window, WM_TIMER) && (!next || timer.due < next->due))
            next = &timer;
    return next;
}

// The first posted message the filter takes.
bool TakePostedMessage(THREADQUEUE& queue, MSG& msg, const FILTER& filter, bool remove) {
    auto posted = std::find_if(queue.posted.begin(), queue.posted.end(),
                               [&](const MSG& m) { return filter.Matches(m.hwnd, m.message); });
    if (posted == queue.posted.end()) return false;
    msg = *posted;
    if (remove) queue.posted.erase(posted);
    return true;
}

// Hands on the source's oldest input; false when none waits or the thread has no
// source.
bool TakeSourceInput(std::unique_lock<std::mutex>& lock, THREADQUEUE& queue) {
    MessageSource* source = queue.source;
    if (!source) return false;
    lock.unlock();
    const bool taken = source->TakeInput();
    lock.lock();
    return taken;
}

// Posted messages in order, then input, then WM_QUIT, then WM_PAINT of an invalid
// window. Input comes after what is posted and one piece at a time, as handling a
// key may post what moves the focus for the next (a shortcut that opens a box):
// keys typed ahead follow it. WM_PAINT stays until the window is valid.
bool TakeQueuedMessage(MessageSystem& system, std::unique_lock<std::mutex>& lock,
                       THREADQUEUE& queue, MSG& msg, const FILTER& filter, bool remove) {
    do {
        if (TakePostedMessage(queue, msg, filter, remove)) return true;
    } while (TakeSourceInput(lock, queue));
    if (queue.quit && filter.Matches(nullptr, WM_QUIT)) {
        msg = {nullptr, WM_QUIT, WPARAM(queue.exitCode), 0, GetMessageClock()};
        if (remove) queue.quit = false;
        return true;
    }
    if (!filter.inputOnly && filter.window != HWND_THREAD_ONLY &&
        filter.Matches(filter.window, WM_PAINT)) {
        if (HWND invalid = system.FindInvalidWindow(queue.threadId, filter.window)) {
            msg = {invalid, WM_PAINT, 0, 0, GetMessageClock()};
            return true;
        }
    }
    return false;
}

// The timer due first.
bool TakeTimerMessage(THREADQUEUE& queue, MSG& msg, const FILTER& filter, bool remove) {
    TIMERREC* timer = FindNextTimer(queue, filter);
    MessageTime now = steady_clock::now();
    if (!timer || timer->due > now) return false;
    msg = {timer->window, WM_TIMER, timer->id, 0, GetMessageClock()};
    if (remove) timer->due = now + milliseconds(timer->interval);
    return true;
}

// Milliseconds until the next timer of the filter is due; -1 for none.
int GetWaitTime(THREADQUEUE& queue, const FILTER& filter) {
    TIMERREC* timer = FindNextTimer(queue, filter);
    if (!timer) return -1;
    auto wait = std::chrono::ceil<milliseconds>(timer->due - steady_clock::now()).count();
    return int(std::clamp<decltype(wait)>(wait, 0, 0x7FFFFFFF));
}

// Lets the thread's message source post what has arrived, waiting at most
// timeout milliseconds; false when the thread has no source.
bool PumpSource(std::unique_lock<std::mutex>& lock, THREADQUEUE& queue, int timeout) {
    MessageSource* source = queue.source;
    if (!source) return false;
    lock.unlock();
    source->Pump(timeout);
    lock.lock();
    return true;
}

// What the source has gathered comes before a due timer: a timer whose handler
// takes longer than its interval is due again on every call and would otherwise
// keep input (a key, a click on the close button) waiting for good.
bool TakeMessage(MessageSystem& system, std::unique_lock<std::mutex>& lock, THREADQUEUE& queue,
                 MSG& msg, const FILTER& filter, bool remove) {
    if (TakeQueuedMessage(system, lock, queue, msg, filter, remove)) return true;
    if (GetWaitTime(queue, filter) != 0) return false;
    if (PumpSource(lock, queue, 0)) {
        if (!filter.inputOnly) system.AnswerSent(lock, queue);
        if (TakeQueuedMessage(system, lock, queue, msg, filter, remove)) return true;
    }
    return TakeTimerMessage(queue, msg, filter, remove);
}

// Posts to the window's queue, or to the calling thread's for a null window.
bool PostRecord(const MSG& msg) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    THREADQUEUE* queue = nullptr;
    if (!msg.hwnd) {
        queue = &system.GetCurrentQueue();
    } else if (WINDOWREC* record = system.FindWindow(msg.hwnd)) {
        queue = system.FindQueue(record->threadId);
    }
    return queue && system.Post(*queue, msg);
}

} // namespace

bool PostMessage(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return PostRecord({window, message, wParam, lParam});
}

bool PostInputMessage(HWND window, MSG msg) {
    msg.hwnd = window;
    return PostRecord(msg);
}

bool PostMessageOnce(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    THREADQUEUE* queue = record ? system.FindQueue(record->threadId) : nullptr;
    if (!queue) return false;
    bool waiting = std::any_of(queue->posted.begin(), queue->posted.end(), [&](const MSG& msg) {
        return msg.hwnd == window && msg.message == message && msg.wParam == wParam &&
               msg.lParam == lParam;
    });
    return waiting || system.Post(*queue, {window, message, wParam, lParam});
}

bool PostThreadMessage(std::uint32_t threadId, std::uint32_t message, WPARAM wParam,
                       LPARAM lParam) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    THREADQUEUE* queue = system.FindQueue(threadId);
    return queue && system.Post(*queue, {nullptr, message, wParam, lParam});
}

void PostQuitMessage(int exitCode) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    THREADQUEUE& queue = system.GetCurrentQueue();
    queue.quit = true;
    queue.exitCode = exitCode;
    queue.Notify();
}

LRESULT SendMessage(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (!record) return 0;
    if (record->threadId == GetCurrentThreadId()) {
        WNDPROC procedure = record->procedure;
        lock.unlock();
        return procedure(window, message, wParam, lParam);
    }
    THREADQUEUE* target = system.FindQueue(record->threadId);
    if (!target) return 0;
    THREADQUEUE& own = system.GetCurrentQueue();
    SENTMESSAGE sent{{window, message, wParam, lParam, GetMessageClock()}, &own};
    target->sent.push_back(&sent);
    target->Notify();
    // Answering what others send meanwhile keeps two threads that send to each
    // other from waiting forever.
    for (;;) {
        system.AnswerSent(lock, own);
        if (sent.done) return sent.result;
        own.wake.wait(lock);
    }
}

int GetMessage(MSG& msg, HWND window, std::uint32_t first, std::uint32_t last) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    THREADQUEUE& queue = system.GetCurrentQueue();
    if (!IsFilterValid(system, window)) return -1;
    const FILTER filter{window, first, last};
    for (;;) {
        system.AnswerSent(lock, queue);
        if (TakeMessage(system, lock, queue, msg, filter, /*remove=*/true))
            return msg.message == WM_QUIT ? 0 : 1;
        int wait = GetWaitTime(queue, filter);
        if (PumpSource(lock, queue, wait)) continue;
        if (wait < 0)
            queue.wake.wait(lock);
        else
            queue.wake.wait_for(lock, milliseconds(wait));
    }
}

bool PeekMessage(MSG& msg, HWND window, std::uint32_t first, std::uint32_t last,
                 std::uint32_t flags) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    THREADQUEUE& queue = system.GetCurrentQueue();
    if (!IsFilterValid(system, window)) return false;
    const FILTER filter{window, first, last, (flags & PM_QS_INPUT) == PM_QS_INPUT};
    const bool remove = (flags & PM_REMOVE) != 0;
    // Looking at input alone leaves what other threads send waiting, as Windows does.
    if (!filter.inputOnly) system.AnswerSent(lock, queue);
    if (TakeMessage(system, lock, queue, msg, filter, remove)) return true;
    if (!PumpSource(lock, queue, 0)) return false;
    if (!filter.inputOnly) system.AnswerSent(lock, queue);
    return TakeMessage(system, lock, queue, msg, filter, remove);
}

void WaitForEvents(int timeout) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    THREADQUEUE& queue = system.GetCurrentQueue();
    if (PumpSource(lock, queue, timeout)) return;
    queue.wake.wait_for(lock, milliseconds(timeout));
}

LRESULT DispatchMessage(const MSG& msg) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    WINDOWREC* record = system.FindOwnWindow(msg.hwnd);
    if (!record) return 0;
    WNDPROC procedure = record->procedure;
    lock.unlock();
    // A key message is handled with the modifiers of its own moment; any other
    // message, dispatched while one is handled, with those held now.
    const std::uint8_t outer = ExchangeDispatchedModifiers(msg.heldModifiers);
    const LRESULT result = procedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    ExchangeDispatchedModifiers(outer);
    return result;
}

void WaitForInput(int timeout) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    PumpSource(lock, system.GetCurrentQueue(), timeout);
}

bool SetTimer(HWND window, std::uintptr_t id, std::uint32_t interval) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    if (!system.FindOwnWindow(window)) return false;
    THREADQUEUE& queue = system.GetCurrentQueue();
    interval = std::clamp<std::uint32_t>(interval, kMinTimerInterval, 0x7FFFFFFF);
    MessageTime due = steady_clock::now() + milliseconds(interval);
    auto same = [&](const TIMERREC& timer) { return timer.window == window && timer.id == id; };
    auto timer = std::find_if(queue.timers.begin(), queue.timers.end(), same);
    if (timer != queue.timers.end())
        *timer = {window, id, interval, due};
    else
        queue.timers.push_back({window, id, interval, due});
    return true;
}

bool KillTimer(HWND window, std::uintptr_t id) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    if (!system.FindOwnWindow(window)) return false;
    return std::erase_if(system.GetCurrentQueue().timers, [&](const TIMERREC& timer) {
               return timer.window == window && timer.id == id;
           }) > 0;
}

std::uint32_t GetMessageClock() {
    static const MessageTime origin = steady_clock::now();
    return std::uint32_t(
        std::chrono::duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

void SetMessageSource(MessageSource* source) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    system.GetCurrentQueue().source = source;
}

} // namespace platform
