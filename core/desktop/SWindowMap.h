#pragma once
#include <map>
#include <mutex>

#include "platform/Messages.h"

// Window handles and the objects that own them, under a re-entrant lock: a caller may hold the
// lock across several calls, and look windows up while it holds it.
template <class T> class SWindowMap {
public:
    std::recursive_mutex& GetLock() const { return m_lock; }

    void Add(HWND window, T* object) {
        std::lock_guard lock(m_lock);
        m_objects[window] = object;
    }
    // Removes the window when it leads to the object; false when it does not.
    bool Remove(HWND window, const T* object) {
        std::lock_guard lock(m_lock);
        auto found = m_objects.find(window);
        if (found == m_objects.end() || found->second != object) return false;
        m_objects.erase(found);
        return true;
    }
    // The window that leads to the object; null for none.
    HWND FindWindow(const T* object) const {
        std::lock_guard lock(m_lock);
        for (const auto& [window, found] : m_objects)
            if (found == object) return window;
        return nullptr;
    }
    // Calls the action on every window and object, in the order of the handles,
    // under the lock.
    template <class Action> void ForEach(Action action) const {
        std::lock_guard lock(m_lock);
        for (const auto& [window, object] : m_objects)
            action(window, object);
    }
    T* Find(HWND window) const {
        std::lock_guard lock(m_lock);
        auto found = m_objects.find(window);
        return found == m_objects.end() ? nullptr : found->second;
    }
    int GetCount() const {
        std::lock_guard lock(m_lock);
        return int(m_objects.size());
    }
    void RemoveAll() {
        std::lock_guard lock(m_lock);
        m_objects.clear();
    }

private:
    mutable std::recursive_mutex m_lock;
    std::map<HWND, T*> m_objects;
};
