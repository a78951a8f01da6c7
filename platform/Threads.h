#pragma once
#include <cstdint>

// The system-wide identifier of the calling thread.
uint32_t GetCurrentThreadId();
