#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "core/text/Forward.h"
#include "core/text/SString.h"

// The asset names of a run's passes, handed to its compile workers one at a time.
// A worker takes a name of the next pass only once every name of the open pass is
// compiled, so that a failed pass stops the run before the next kinds; a worker
// takes names as soon as it runs, without waiting for the others to start.
class PassQueue {
public:
    // Before the queue opens: passes open in the order added; an empty one is
    // passed over. Workers may already wait for names meanwhile.
    void AddPass(const SStringArray& names);
    bool IsEmpty();
    // Names are handed out from now on.
    void Open();

    // A worker: the next name, waiting until the queue is open and at the end of a
    // pass until its compiles are done; false once no name is left or the queue
    // was stopped.
    bool Pop(SString& name);
    // A worker: the name it took is compiled.
    void EndItem();
    // No name is handed out any more, and the workers waiting at the end of a
    // pass leave: a compile failed or the build was aborted.
    void Stop();

private:
    std::mutex m_lock;
    std::condition_variable m_passDone;
    std::vector<SString> m_names;
    // Per pass, the index after its last name.
    std::vector<size_t> m_passEnds;
    size_t m_next = 0;
    size_t m_pass = 0;
    // Names of the open pass taken and not compiled yet.
    int m_busy = 0;
    bool m_open = false;
    bool m_stopped = false;
};
