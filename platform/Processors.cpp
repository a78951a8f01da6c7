/*
 * Counts the cores the process may run on: the affinity mask gives its logical processors, and
 * their sysfs topology files fold these into distinct cores. A failure at either step yields 0
 * cores, and GetProcessCoreCount then falls back to the logical count.
 */
#include "platform/Processors.h"

#include <charconv>
#include <sched.h>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "platform/Sysfs.h"

namespace platform {
namespace {

// A topology number; -1 when the file is missing or holds no number.
long ReadNumber(const std::string& path) {
    const std::string line = ReadFirstLine(path);
    long value = -1;
    const char* end = line.data() + line.size();
    auto [stop, error] = std::from_chars(line.data(), end, value);
    // The whole line must be the number: "3x" stops before the end and gives -1.
    return error == std::errc() && stop == end && value >= 0 ? value : -1;
}

} // namespace

std::vector<int> GetProcessCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

int CountProcessorCores(const std::vector<int>& cpus) {
    const std::string root = GetSysfsRoot() + "/devices/system/cpu/cpu";
    std::set<std::pair<long, long>> cores;
    for (int cpu : cpus) {
        const std::string topology = root + std::to_string(cpu) + "/topology/";
        const long package = ReadNumber(topology + "physical_package_id");
        const long core = ReadNumber(topology + "core_id");
        if (package < 0 || core < 0) return 0;
        // Core ids may repeat in another package, so the pair is the key; two logical processors
        // with (0, 2) count once.
        cores.insert({package, core});
    }
    return int(cores.size());
}

int GetProcessCoreCount() {
    const std::vector<int> cpus = GetProcessCpus();
    int cores = cpus.empty() ? 0 : CountProcessorCores(cpus);
    if (cores == 0) cores = int(std::thread::hardware_concurrency());
    // hardware_concurrency may itself return 0.
    return cores < 1 ? 1 : cores;
}

} // namespace platform
