/*
 * Hands out names pass by pass and collects the finished items for one writer. Pop counts a name
 * as busy until EndItem; when none is busy, the workers waiting at the end of a pass wake and Pop
 * moves on. A place is the same index in m_names, m_items and m_compiled, so AddPass grows them
 * together.
 */
#include "builder/PassQueue.h"

#include "core/text/SStringArray.h"

void PassQueue::AddPass(const SStringArray& names) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (int i = 0; i < names.GetCount(); i++)
        m_names.push_back(names.GetAt(i));
    // Passes of 3 and 2 names give the ends 3 and 5.
    m_passEnds.push_back(m_names.size());
    m_items.resize(m_names.size());
    m_compiled.resize(m_names.size());
}

bool PassQueue::Pop(SString& name, size_t& place) {
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        if (m_stopped) return false;
        if (!m_open) {
            m_passDone.wait(guard);
            continue;
        }
        // The open pass is over once its names are all taken and compiled.
        while (m_pass < m_passEnds.size() && m_next == m_passEnds[m_pass] && m_busy == 0)
            m_pass++;
        if (m_pass == m_passEnds.size()) return false;
        if (m_next < m_passEnds[m_pass]) {
            place = m_next;
            name = m_names[m_next++];
            m_busy++;
            return true;
        }
        m_passDone.wait(guard);
    }
}

bool PassQueue::IsEmpty() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_names.empty();
}

void PassQueue::EndItem(size_t place, ITEM_STREAMS item) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_items[place] = std::move(item);
    m_compiled[place] = true;
    // Only the awaited place wakes the writer, which could not go on with any other.
    if (place == m_awaited) m_itemDone.notify_one();
    if (--m_busy == 0) m_passDone.notify_all();
}

size_t PassQueue::TakeCompiled(std::span<const size_t> places, std::vector<ITEM_STREAMS>& items) {
    std::unique_lock<std::mutex> guard(m_lock);
    auto compiled = [&](size_t taken) {
        return taken < places.size() && places[taken] < m_names.size() && m_compiled[places[taken]];
    };
    if (places.empty() || places[0] >= m_names.size()) return 0;
    m_awaited = places[0];
    m_itemDone.wait(guard, [&] { return compiled(0) || m_stopped; });
    m_awaited = SIZE_MAX;
    size_t taken = 0;
    // Stops at the first gap: of places 4, 5 and 7 with 7 not compiled, it takes two. The items
    // are moved out while their compiled marks stay, so a place should be asked for only once.
    for (; compiled(taken); taken++)
        items.push_back(std::move(m_items[places[taken]]));
    return taken;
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
    m_itemDone.notify_all();
}
