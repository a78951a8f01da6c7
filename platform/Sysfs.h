#pragma once
#include <string>

// The kernel's sysfs tree, which the network and processor readers read.
namespace platform {

// The root read, "/sys" until a test sets another; answers the previous one.
std::string SetSysfsRoot(std::string root);
std::string GetSysfsRoot();
// The first line of a file, without its line break; "" when it cannot be read.
std::string ReadFirstLine(const std::string& path);

} // namespace platform
