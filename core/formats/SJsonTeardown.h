#pragma once
#include "core/formats/Forward.h"

// Deletes the items of large JSON containers on a thread of its own, so that
// dropping a big document (closing a project, reading a new one over it) does
// not hold up the thread that drops it. While any container with a hook
// function lives, every deletion stays on the caller's thread: hooks are the
// program's own code and run where the program expects them.
class SJsonTeardown {
public:
    // Containers with fewer items delete them in place.
    static constexpr int kMinItems = 512;

    // Takes over the deletion of the items when they are many enough, no
    // hooked container lives and the backlog has room; false leaves them to the caller.
    static bool Hand(SJsonItem* const* items, int count);
    // Containers with a hook function: one more or one less.
    static void CountHooks(int change);
    // Waits until every item handed over so far is deleted.
    static void Drain();

private:
    class _Worker;
    // Made on first use, joined at process exit once what it holds is deleted.
    static _Worker& GetWorker();
    static void DeleteInPlace(SJsonItem* const* items, int count);
};
