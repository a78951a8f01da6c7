#include "core/threads/CRITICAL_LOCK.h"

void CRITICAL_LOCK::Init() {
    m_parent = nullptr;
    if (!m_section) m_section.emplace();
}

// A lock with a parent holds no section, so its parent is never touched here.
void CRITICAL_LOCK::Destroy() {
    m_section.reset();
}

void CRITICAL_LOCK::SetParent(CRITICAL_LOCK* parent) {
    if (parent == this) return;
    // Only a lock without a parent owns a live section.
    m_section.reset();
    m_parent = parent;
}

void CRITICAL_LOCK::Enter() {
    CRITICAL_LOCK& outermost = GetOutermost();
    if (outermost.m_section) outermost.m_section->lock();
}

void CRITICAL_LOCK::Leave() {
    CRITICAL_LOCK& outermost = GetOutermost();
    if (outermost.m_section) outermost.m_section->unlock();
}

CRITICAL_LOCK& CRITICAL_LOCK::GetOutermost() {
    CRITICAL_LOCK* lock = this;
    while (lock->m_parent)
        lock = lock->m_parent;
    return *lock;
}
