/*
 * Answers both questions from one cached integer each, filled from the preferences on first use
 * and emptied to -1 by Reset.
 */
#include "project/PSwitches.h"

#include "platform/Processors.h"
#include "project/Preferences.h"

namespace {

// 0 when the switch is on, else 1.
int ReadAllowed(const char* name) {
    return IsSwitchOn(GetSetting(name, /*compressed=*/false)) ? 0 : 1;
}

// Threads that both find -1 each read the setting and store their result; neither waits.
int ReadOnce(std::atomic<int>& cache, const char* name) {
    int value = cache.load();
    if (value < 0) {
        value = ReadAllowed(name);
        cache.store(value);
    }
    return value;
}

} // namespace

bool PSwitches::IsGpuAllowed() {
    return ReadOnce(m_gpu, "no_gpu") != 0;
}

int PSwitches::GetThreadCount() {
    if (ReadOnce(m_multiThread, "no_mt") == 0) return 1;
    return GetWorkerCount(platform::GetProcessCoreCount());
}

void PSwitches::Reset() {
    m_gpu.store(-1);
    m_multiThread.store(-1);
}

int GetWorkerCount(int cores) {
    // 8 cores give 7 workers; 1, 0 or a negative count gives 1.
    return cores >= 2 ? cores - 1 : 1;
}
