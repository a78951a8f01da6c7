/*
 * Keeps one record per registered thread in a map behind a recursive lock. The free functions
 * forward to the current map and do nothing when there is none.
 */
#include "core/threads/SThreadMap.h"

SThreadMap* ThreadMap = nullptr;

SThreadMap::SThreadMap() {
    ThreadMap = this;
}

SThreadMap::~SThreadMap() {
    if (ThreadMap == this) ThreadMap = nullptr;
}

void SThreadMap::Register(uint32_t threadId) {
    std::lock_guard lock(m_lock);
    // The lookup inserts an empty pointer for a new thread; a filled one means the thread is
    // already entered.
    std::unique_ptr<STHREADREC>& record = m_records[threadId];
    if (record) return;
    record = std::make_unique<STHREADREC>();
    record->threadId = threadId;
}

void SThreadMap::Unregister(uint32_t threadId) {
    std::lock_guard lock(m_lock);
    m_records.erase(threadId);
}

void SThreadMap::RemoveAll() {
    std::lock_guard lock(m_lock);
    m_records.clear();
}

int SThreadMap::GetCount() const {
    std::lock_guard lock(m_lock);
    return int(m_records.size());
}

bool SThreadMap::Update(uint32_t threadId, const std::function<void(STHREADREC&)>& action) {
    std::lock_guard lock(m_lock);
    auto found = m_records.find(threadId);
    if (found == m_records.end()) return false;
    action(*found->second);
    return true;
}

// The lock is recursive, so the action may call back into the map, but it must not remove records,
// as that would invalidate the loop.
void SThreadMap::UpdateAll(const std::function<void(STHREADREC&)>& action) {
    std::lock_guard lock(m_lock);
    for (auto& [threadId, record] : m_records)
        action(*record);
}

void RegisterThread(uint32_t threadId) {
    if (ThreadMap) ThreadMap->Register(threadId);
}

void UnregisterThread(uint32_t threadId) {
    if (ThreadMap) ThreadMap->Unregister(threadId);
}
