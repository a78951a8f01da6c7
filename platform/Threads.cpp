/*
 * Takes the caller's identifier from the kernel's gettid, not from pthreads.
 */
#include "platform/Threads.h"

#include <unistd.h>

uint32_t GetCurrentThreadId() {
    return static_cast<uint32_t>(gettid());
}
