#pragma once
#include <vector>

// The processors of the machine, read from sysfs (Sysfs.h).
namespace platform {

// The numbers of the logical processors the process may run on.
std::vector<int> GetProcessCpus();
// The processor cores among the logical processors: the distinct (package, core)
// pairs of their topology; 0 when the topology of one cannot be read.
int CountProcessorCores(const std::vector<int>& cpus);
// The cores the process may run on, or the count of logical processors when the
// topology cannot be read; at least 1.
int GetProcessCoreCount();

} // namespace platform
