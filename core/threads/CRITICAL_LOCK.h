#pragma once
#include <mutex>
#include <optional>

// A recursive lock embedded in its owner. A lock given a parent has no effect of
// its own: every operation acts on the outermost lock of the parent chain, so
// locks that share a parent form one lock. Operations on a chain whose outermost
// lock was never initialised do nothing.
class CRITICAL_LOCK {
public:
    class Guard;

    CRITICAL_LOCK() = default;
    ~CRITICAL_LOCK() { Destroy(); }
    CRITICAL_LOCK(const CRITICAL_LOCK&) = delete;
    CRITICAL_LOCK& operator=(const CRITICAL_LOCK&) = delete;

    // Gives the lock its own section and no parent.
    void Init();
    // Frees the own section; a lock with a parent leaves the parent alone.
    void Destroy();
    // Makes the lock stand for parent (null: for itself again, uninitialised).
    void SetParent(CRITICAL_LOCK* parent);

    // Recursive: the thread that holds the lock may enter it again.
    void Enter();
    void Leave();

    bool IsInitialised() const { return m_section.has_value(); }

private:
    CRITICAL_LOCK& GetOutermost();

    std::optional<std::recursive_mutex> m_section;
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
