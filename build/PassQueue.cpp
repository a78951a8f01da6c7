/*
 * Hands out names pass by pass under one lock. Each successful Pop must be matched by an EndItem,
 * because the next pass opens only when no name is still being compiled.
 */
#include "build/PassQueue.h"

#include "core/text/SStringArray.h"

void PassQueue::AddPass(const SStringArray& names) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (int i = 0; i < names.GetCount(); i++)
        m_names.push_back(names.GetAt(i));
    m_passEnds.push_back(m_names.size());
}

bool PassQueue::Pop(SString& name) {
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        if (m_stopped) return false;
        if (!m_open) {
            m_passDone.wait(guard);
            // Conditions are checked again after each wait, so a spurious wakeup does no harm.
            continue;
        }
        // The open pass is over once its names are all taken and compiled.
        while (m_pass < m_passEnds.size() && m_next == m_passEnds[m_pass] && m_busy == 0)
            m_pass++;
        if (m_pass == m_passEnds.size()) return false;
        // With pass ends 2, 2 and 3, once two names are compiled the loop above skips the empty
        // pass and name 2 is handed out.
        if (m_next < m_passEnds[m_pass]) {
            name = m_names[m_next++];
            m_busy++;
            return true;
        }
        m_passDone.wait(guard);
    }
}

bool PassQueue::IsEmpty() {
    std::lock_guard<std::mutex> guard(m_lock);
    // Tells whether names were ever added, since taken ones stay in the list.
    return m_names.empty();
}

void PassQueue::EndItem() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (--m_busy == 0) m_passDone.notify_all();
}

void PassQueue::Open() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_open = true;
    m_passDone.notify_all();
}

void PassQueue::Stop() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stopped = true;
    m_passDone.notify_all();
}
