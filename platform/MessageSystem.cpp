#include "platform/MessageSystem.h"

#include <SDL.h>
#include <algorithm>
#include <memory>

#include "platform/Threads.h"
#include "platform/Window.h"
#include "platform/WindowLayer.h"

namespace platform {
namespace {

// Ends the thread's queue when the thread ends, and frees what the display keeps
// for the thread (such as its last error), which only the thread itself can free.
struct QUEUEOWNER {
    std::unique_ptr<THREADQUEUE> queue;
    ~QUEUEOWNER() {
        if (!queue) return;
        MessageSystem::Get().EndThread(*queue);
        SDL_TLSCleanup();
    }
};

thread_local QUEUEOWNER CurrentQueue;

} // namespace

void THREADQUEUE::Notify() {
    wake.notify_all();
    if (source) source->Wake();
}

// Never destroyed: threads may still post while the process ends.
MessageSystem& MessageSystem::Get() {
    static MessageSystem* system = new MessageSystem;
    return *system;
}

WNDPROC MessageSystem::FindClass(const char* className) const {
    auto found = m_classes.find(className ? className : "");
    return found == m_classes.end() ? nullptr : found->second;
}

bool MessageSystem::AddClass(const char* className, WNDPROC procedure) {
    if (!className || !*className || !procedure) return false;
    return m_classes.try_emplace(className, procedure).second;
}

bool MessageSystem::RemoveClass(const char* className) {
    return className && m_classes.erase(className) > 0;
}

THREADQUEUE& MessageSystem::GetCurrentQueue() {
    if (!CurrentQueue.queue) {
        CurrentQueue.queue = std::make_unique<THREADQUEUE>();
        CurrentQueue.queue->threadId = GetCurrentThreadId();
        m_queues[CurrentQueue.queue->threadId] = CurrentQueue.queue.get();
    }
    return *CurrentQueue.queue;
}

THREADQUEUE* MessageSystem::FindQueue(std::uint32_t threadId) {
    auto found = m_queues.find(threadId);
    return found == m_queues.end() ? nullptr : found->second;
}

HWND MessageSystem::AddWindow(WINDOWREC record) {
    // Handles are never reused, so a stale one finds no window.
    HWND window = reinterpret_cast<HWND>(++m_lastHandle);
    m_windows.emplace(window, std::move(record));
    return window;
}

WINDOWREC* MessageSystem::FindWindow(HWND window) {
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : &found->second;
}

WINDOWREC* MessageSystem::FindOwnWindow(HWND window) {
    WINDOWREC* record = FindWindow(window);
    return record && record->threadId == GetCurrentThreadId() ? record : nullptr;
}

std::vector<HWND> MessageSystem::FindChildren(HWND window) const {
    std::vector<HWND> children;
    for (const auto& [handle, record] : m_windows)
        if (record.parent == window) children.push_back(handle);
    return children;
}

void MessageSystem::RemoveWindow(HWND window) {
    WINDOWREC* record = FindWindow(window);
    if (!record) return;
    if (THREADQUEUE* queue = FindQueue(record->threadId)) {
        std::erase_if(queue->posted, [&](const MSG& msg) { return msg.hwnd == window; });
        std::erase_if(queue->timers, [&](const TIMERREC& timer) { return timer.window == window; });
    }
    if (m_capture == window) m_capture = nullptr;
    if (m_focus == window) m_focus = nullptr;
    m_windows.erase(window);
}

HWND MessageSystem::FindScreenWindow(std::uint32_t displayId) const {
    for (const auto& [handle, record] : m_windows)
        if (record.screen && record.screen->displayId == displayId) return handle;
    return nullptr;
}

std::vector<HWND> MessageSystem::GetScreenWindows() const {
    std::vector<HWND> windows;
    for (const auto& [handle, record] : m_windows)
        if (record.screen) windows.push_back(handle);
    return windows;
}

HWND GetPlacingParent(const WINDOWREC& record) {
    if (!record.parent || record.parent == HWND_MESSAGE || (record.style & WS_POPUP))
        return nullptr;
    return record.parent;
}

void MessageSystem::GetScreenOrigin(HWND window, int& x, int& y) {
    x = y = 0;
    // Parents always exist longer than their children; the bound guards a cycle.
    for (int depth = 0; depth < kMaxWindowDepth; depth++) {
        const WINDOWREC* record = FindWindow(window);
        if (!record) return;
        x += record->rect.x;
        y += record->rect.y;
        window = GetPlacingParent(*record);
        if (!window) return;
    }
}

HWND MessageSystem::FindInvalidWindow(std::uint32_t threadId, HWND filter) const {
    for (const auto& [handle, record] : m_windows)
        if (record.threadId == threadId && record.invalid && record.visible && !record.destroying &&
            (!filter || filter == handle))
            return handle;
    return nullptr;
}

bool MessageSystem::Post(THREADQUEUE& queue, MSG msg) {
    if (queue.posted.size() >= size_t(kMaxPostedMessages)) return false;
    msg.time = GetMessageClock();
    queue.posted.push_back(msg);
    queue.Notify();
    return true;
}

void MessageSystem::AnswerSent(std::unique_lock<std::mutex>& lock, THREADQUEUE& queue) {
    while (!queue.sent.empty()) {
        SENTMESSAGE* sent = queue.sent.front();
        queue.sent.pop_front();
        LRESULT result = 0;
        if (WINDOWREC* record = FindOwnWindow(sent->msg.hwnd)) {
            WNDPROC procedure = record->procedure;
            lock.unlock();
            result =
                procedure(sent->msg.hwnd, sent->msg.message, sent->msg.wParam, sent->msg.lParam);
            lock.lock();
        }
        sent->result = result;
        sent->done = true;
        sent->sender->Notify();
    }
}

void MessageSystem::EndThread(THREADQUEUE& queue) {
    std::lock_guard lock(m_lock);
    m_queues.erase(queue.threadId);
    for (SENTMESSAGE* sent : queue.sent) {
        sent->done = true;
        sent->sender->Notify();
    }
    queue.sent.clear();
    if (m_capture && FindWindow(m_capture)->threadId == queue.threadId) m_capture = nullptr;
    if (m_focus && FindWindow(m_focus)->threadId == queue.threadId) m_focus = nullptr;
    std::erase_if(m_windows,
                  [&](const auto& entry) { return entry.second.threadId == queue.threadId; });
}

} // namespace platform
