#pragma once
#include <barrier>
#include <cstddef>

// Where a run's compile workers meet the thread that hands them their passes, so
// that the workers start once per run rather than once per pass. A worker waits
// for a pass to open, empties the pass's queue and ends its share; the handing
// thread's RunPass returns once every worker has ended the pass.
class PassGate {
public:
    explicit PassGate(int workers);

    // The handing thread: opens a pass and waits until every worker has ended it.
    void RunPass();
    // The handing thread: lets the waiting workers leave instead of a pass; once.
    void Close();
    // The handing thread, for a worker that never started.
    void Forget() { m_meeting.arrive_and_drop(); }

    // A worker: waits for the next pass; false once the gate is closed.
    bool WaitForPass();
    // A worker: its share of the open pass is done.
    void EndPass() { m_meeting.arrive_and_wait(); }

private:
    std::barrier<> m_meeting;
    // Written before the meeting that the workers leave; the barrier orders it.
    bool m_closed = false;
};
