/*
 * Keeps one process-wide sysfs root behind a lock, and reads first lines from files whose path the
 * caller gives in full.
 */
#include "platform/Sysfs.h"

#include <fstream>
#include <mutex>

namespace platform {
namespace {

struct SYSFSROOT {
    std::mutex lock;
    std::string path = "/sys";
};

SYSFSROOT& Root() {
    static SYSFSROOT root;
    return root;
}

} // namespace

std::string SetSysfsRoot(std::string root) {
    std::lock_guard guard(Root().lock);
    // The swap leaves the old root in the parameter, ready to be returned.
    std::swap(Root().path, root);
    return root;
}

std::string GetSysfsRoot() {
    std::lock_guard guard(Root().lock);
    return Root().path;
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

} // namespace platform
