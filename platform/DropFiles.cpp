/*
 * Keeps the dropped files that windows have yet to read, oldest first, in one list shared by all
 * threads under one lock. MakeDrop adds a drop and gives out its number in the form of a handle;
 * the query functions look that number up, and DragFinish removes its drop. A finished or
 * forgotten handle finds nothing, which gives a count of 0, an empty path or false.
 */
#include "platform/DropFiles.h"

#include <cstdint>
#include <deque>
#include <mutex>

namespace platform {
namespace {

struct DROP {
    std::uintptr_t id = 0;
    std::vector<std::string> paths;
    int x = 0;
    int y = 0;
};

struct DROPS {
    std::mutex lock;
    std::deque<DROP> pending; // oldest first
    std::uintptr_t lastId = 0;
};

// Created on first use and never destroyed, so that a thread still running at exit can use it.
DROPS& GetDrops() {
    static DROPS* drops = new DROPS;
    return *drops;
}

// The drop of a handle; expects the lock held.
DROP* Find(DROPS& drops, HDROP drop) {
    for (DROP& pending : drops.pending)
        if (pending.id == reinterpret_cast<std::uintptr_t>(drop)) return &pending;
    return nullptr;
}

} // namespace

int DragQueryFileCount(HDROP drop) {
    DROPS& drops = GetDrops();
    std::lock_guard lock(drops.lock);
    DROP* found = Find(drops, drop);
    return found ? int(found->paths.size()) : 0;
}

std::string DragQueryFile(HDROP drop, int index) {
    DROPS& drops = GetDrops();
    std::lock_guard lock(drops.lock);
    DROP* found = Find(drops, drop);
    if (!found || index < 0 || index >= int(found->paths.size())) return {};
    return found->paths[size_t(index)];
}

bool DragQueryPoint(HDROP drop, int& x, int& y) {
    DROPS& drops = GetDrops();
    std::lock_guard lock(drops.lock);
    DROP* found = Find(drops, drop);
    if (!found) return false;
    x = found->x;
    y = found->y;
    return true;
}

void DragFinish(HDROP drop) {
    DROPS& drops = GetDrops();
    std::lock_guard lock(drops.lock);
    std::erase_if(drops.pending, [drop](const DROP& pending) {
        return pending.id == reinterpret_cast<std::uintptr_t>(drop);
    });
}

HDROP MakeDrop(std::vector<std::string> paths, int x, int y) {
    DROPS& drops = GetDrops();
    std::lock_guard lock(drops.lock);
    // Room is made before the new drop goes in: with 16 waiting, the oldest is forgotten and 16
    // remain.
    while (drops.pending.size() >= size_t(kMaxPendingDrops))
        drops.pending.pop_front();
    // Handles are never 0 and never used twice.
    drops.pending.push_back({++drops.lastId, std::move(paths), x, y});
    // The handle is only a number to look up, not an address to follow.
    return reinterpret_cast<HDROP>(drops.lastId);
}

} // namespace platform
