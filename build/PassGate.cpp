/*
 * Runs each pass as two meetings on one barrier: the first opens it, the second, matched by the
 * workers' EndPass, ends it.
 */
#include "build/PassGate.h"

// The handing thread counts too: four workers make a barrier of five.
PassGate::PassGate(int workers) : m_meeting(std::ptrdiff_t(workers) + 1) {}

void PassGate::RunPass() {
    m_meeting.arrive_and_wait();
    m_meeting.arrive_and_wait();
}

void PassGate::Close() {
    if (m_closed) return;
    m_closed = true;
    m_meeting.arrive_and_wait();
}

bool PassGate::WaitForPass() {
    m_meeting.arrive_and_wait();
    return !m_closed;
}
