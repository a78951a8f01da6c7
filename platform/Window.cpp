#include "platform/Window.h"

#include "platform/MessageLoop.h"
#include "platform/MessageSystem.h"

namespace platform {

bool RegisterWindowClass(const char* className, WNDPROC procedure) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.AddClass(className, procedure);
}

bool UnregisterWindowClass(const char* className) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.RemoveClass(className);
}

HWND CreateWindow(const char* className, const char* name, std::uint32_t style, HWND parent) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    WNDPROC procedure = system.FindClass(className);
    if (!procedure) return nullptr;
    if (parent && parent != HWND_MESSAGE && !system.FindWindow(parent)) return nullptr;
    THREADQUEUE& queue = system.GetCurrentQueue();
    WINDOWREC record;
    record.procedure = procedure;
    record.threadId = queue.threadId;
    record.parent = parent;
    record.style = style;
    record.text = name ? name : "";
    HWND window = system.AddWindow(std::move(record));
    lock.unlock();

    CREATESTRUCT create{parent, style, name, className};
    if (procedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

bool DestroyWindow(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    WINDOWREC* record = system.FindOwnWindow(window);
    if (!record || record->destroying) return false;
    record->destroying = true;
    WNDPROC procedure = record->procedure;
    std::vector<HWND> children = system.FindChildren(window);
    lock.unlock();

    procedure(window, WM_DESTROY, 0, 0);
    for (HWND child : children)
        DestroyWindow(child);

    lock.lock();
    system.RemoveWindow(window);
    return true;
}

bool IsWindow(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.FindWindow(window) != nullptr;
}

std::uint32_t GetWindowThreadId(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    return record ? record->threadId : 0;
}

bool SetWindowText(HWND window, const char* text) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (!record) return false;
    record->text = text ? text : "";
    return true;
}

std::string GetWindowText(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    return record ? record->text : std::string();
}

HWND SetCapture(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    HWND previous = system.GetCapture();
    if (!system.FindWindow(window)) return previous;
    system.SetCapture(window);
    lock.unlock();
    if (previous && previous != window)
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

bool ReleaseCapture() {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    HWND previous = system.GetCapture();
    system.SetCapture(nullptr);
    lock.unlock();
    if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture() {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.GetCapture();
}

LRESULT DefWindowProc(HWND window, std::uint32_t message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

} // namespace platform
