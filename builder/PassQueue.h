#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "builder/ITEM_STREAMS.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"

// The asset names of a run's passes, handed to its compile workers one at a time,
// and the items they make, which the game data writer takes as they come.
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

    // A worker: the next name and its place in the queue (from 0, over every pass),
    // waiting until the queue is open and at the end of a pass until its compiles
    // are done; false once no name is left or the queue was stopped.
    bool Pop(SString& name, size_t& place);
    // A worker: the name at the place is compiled into the item.
    void EndItem(size_t place, ITEM_STREAMS item);
    // The writer: waits until the name at the first place is compiled, then takes
    // its item and those of the places after it that are compiled too, in order;
    // the count taken, 0 when the queue was stopped before the first.
    size_t TakeCompiled(std::span<const size_t> places, std::vector<ITEM_STREAMS>& items);
    // No name is handed out any more, and the workers waiting at the end of a
    // pass and the writer waiting for an item leave: a compile failed or the build
    // was aborted.
    void Stop();

private:
    std::mutex m_lock;
    std::condition_variable m_passDone;
    std::condition_variable m_itemDone;
    std::vector<SString> m_names;
    // Per place, the compiled item until the writer takes it.
    std::vector<ITEM_STREAMS> m_items;
    std::vector<bool> m_compiled;
    // The place the writer waits for, told alone when it is compiled.
    size_t m_awaited = SIZE_MAX;
    // Per pass, the index after its last name.
    std::vector<size_t> m_passEnds;
    size_t m_next = 0;
    size_t m_pass = 0;
    // Names of the open pass taken and not compiled yet.
    int m_busy = 0;
    bool m_open = false;
    bool m_stopped = false;
};
