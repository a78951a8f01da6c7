#pragma once
#include <mutex>

// A recursive lock embedded in its owner, locking from its construction. A lock
// given a parent has no effect of its own: every operation acts on the outermost
// lock of the parent chain, so locks that share a parent form one lock. A lock
// is re-parented only while no thread holds it.
class CRITICAL_LOCK {
public:
    class Guard;

    CRITICAL_LOCK() = default;
    CRITICAL_LOCK(const CRITICAL_LOCK&) = delete;
    CRITICAL_LOCK& operator=(const CRITICAL_LOCK&) = delete;

    // Makes the lock stand for itself again, dropping any parent.
    void Init() { SetParent(nullptr); }
    // Makes the lock stand for parent (null: for itself).
    void SetParent(CRITICAL_LOCK* parent);

    // Recursive: the thread that holds the lock may enter it again.
    void Enter();
    void Leave();

    // True when the lock acts through its own section rather than a parent's.
    bool IsInitialised() const { return m_parent == nullptr; }

private:
    CRITICAL_LOCK& GetOutermost();

    std::recursive_mutex m_section;
    CRITICAL_LOCK* m_parent = nullptr;
};

// Holds a lock for a scope.
class CRITICAL_LOCK::Guard {
public:
    explicit Guard(CRITICAL_LOCK& lock) : m_lock(lock) { m_lock.Enter(); }
    ~Guard() { m_lock.Leave(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    CRITICAL_LOCK& m_lock;
};
