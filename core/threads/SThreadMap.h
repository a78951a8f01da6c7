#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/Messages.h"

// A thread that runs framework code, with the handles of the windows it made: its framework
// windows and its hidden message windows. The windows' own maps find the objects.
struct STHREADREC {
    uint32_t threadId = 0;
    std::set<HWND> guiWindows;
    std::set<HWND> messageWindows;
};

// The record of every thread that runs framework code, under one lock. The framework owns the
// one instance; it is current from its construction to its destruction.
class SThreadMap {
public:
    SThreadMap();
    ~SThreadMap();
    SThreadMap(const SThreadMap&) = delete;
    SThreadMap& operator=(const SThreadMap&) = delete;

    // Enters a record for the thread; a thread already entered keeps its record.
    void Register(uint32_t threadId);
    // Drops the thread's record with its window lists.
    void Unregister(uint32_t threadId);
    void RemoveAll();
    int GetCount() const;
    // Runs the action on the thread's record under the lock; false when the thread has none.
    bool Update(uint32_t threadId, const std::function<void(STHREADREC&)>& action);
    // Runs the action on every record under the lock.
    void UpdateAll(const std::function<void(STHREADREC&)>& action);

private:
    mutable std::recursive_mutex m_lock;
    std::map<uint32_t, std::unique_ptr<STHREADREC>> m_records;
};

// The current thread map; null before the framework starts.
extern SThreadMap* ThreadMap;

// Enter and drop the calling thread's record in the current map, when there is one.
void RegisterThread(uint32_t threadId);
void UnregisterThread(uint32_t threadId);
