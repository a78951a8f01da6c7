#pragma once
#include <atomic>
#include <memory>

// An owning pointer that threads may read while one of them sets it: a value made on first use
// and then shared. Setting again or resetting is for the owner alone, while no one reads.
template <class T> class AtomicOwner {
public:
    AtomicOwner() = default;
    ~AtomicOwner() { delete m_pointer.load(std::memory_order_relaxed); }
    AtomicOwner(const AtomicOwner&) = delete;
    AtomicOwner& operator=(const AtomicOwner&) = delete;

    T* Get() const { return m_pointer.load(std::memory_order_acquire); }
    void Set(std::unique_ptr<T> value) {
        delete m_pointer.exchange(value.release(), std::memory_order_acq_rel);
    }
    void Reset() { Set(nullptr); }

private:
    std::atomic<T*> m_pointer{nullptr};
};
