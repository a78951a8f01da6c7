#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Sysfs.h"

// The hardware addresses of the machine's network interfaces, read from sysfs.
namespace platform {

using HardwareAddress = std::array<uint8_t, 6>;

// The 6-byte addresses of the interfaces under class/net, leaving out loopback
// and interfaces without one (all zero, or of another length). Interfaces of a
// physical device come first, since a virtual one (a bridge, a container's link)
// may get a new address at each start; each group is in the order of the names.
std::vector<HardwareAddress> ListHardwareAddresses();

} // namespace platform
