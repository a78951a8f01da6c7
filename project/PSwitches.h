#pragma once
#include <atomic>

// The preference switches that the worker pools ask for: "no_gpu" and "no_mt",
// read once and kept until Reset. Any thread may ask; the application hands its
// switches to the pools it makes.
class PSwitches {
public:
    // True unless "no_gpu" is on.
    bool IsGpuAllowed();
    // The workers of a pool: 1 when "no_mt" is on, else one less than the cores
    // the process may run on, at least 1.
    int GetThreadCount();
    // The next question reads the preferences again.
    void Reset();

private:
    // 1 allowed, 0 forbidden, -1 not read yet.
    std::atomic<int> m_gpu = -1;
    std::atomic<int> m_multiThread = -1;
};

// The workers for a machine of that many cores.
int GetWorkerCount(int cores);
