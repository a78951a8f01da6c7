#include "core/threads/CRITICAL_LOCK.h"

// A parent whose chain leads back here would make the chain endless.
void CRITICAL_LOCK::SetParent(CRITICAL_LOCK* parent) {
    for (CRITICAL_LOCK* lock = parent; lock; lock = lock->m_parent)
        if (lock == this) return;
    m_parent = parent;
}

void CRITICAL_LOCK::Enter() {
    GetOutermost().m_section.lock();
}

void CRITICAL_LOCK::Leave() {
    GetOutermost().m_section.unlock();
}

CRITICAL_LOCK& CRITICAL_LOCK::GetOutermost() {
    CRITICAL_LOCK* lock = this;
    while (lock->m_parent)
        lock = lock->m_parent;
    return *lock;
}
