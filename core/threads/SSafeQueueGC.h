#pragma once
#include <type_traits>

#include "core/threads/SSafeQueue.h"

// A queue of pointers that, when told to own its items, deletes the objects still
// queued when it is cleared or destroyed.
template <class T>
requires std::is_pointer_v<T>
class SSafeQueueGC : public SSafeQueue<T> {
public:
    explicit SSafeQueueGC(bool ownsItems) : m_ownsItems(ownsItems) {}
    ~SSafeQueueGC() override {
        if (m_ownsItems) DeleteItems(this->m_items);
    }

    void Clear() override {
        std::deque<T> taken = this->TakeAll();
        if (m_ownsItems) DeleteItems(taken);
    }
    bool OwnsItems() const { return m_ownsItems; }

private:
    static void DeleteItems(std::deque<T>& items) {
        for (T item : items)
            delete item;
        items.clear();
    }

    bool m_ownsItems;
};
