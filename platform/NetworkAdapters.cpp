#include "platform/NetworkAdapters.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <dirent.h>
#include <net/if.h>
#include <sys/stat.h>
#include <tuple>

namespace platform {
namespace {

bool IsLoopback(const std::string& interface) {
    unsigned long flags = std::strtoul(ReadFirstLine(interface + "/flags").c_str(), nullptr, 16);
    return (flags & IFF_LOOPBACK) != 0;
}

// "aa:bb:cc:dd:ee:ff"; false for any other form and for the all-zero address.
bool ParseAddress(const std::string& text, HardwareAddress& address) {
    if (text.size() != 17) return false;
    for (size_t i = 0; i < address.size(); ++i) {
        const char* digits = text.data() + i * 3;
        auto [end, error] = std::from_chars(digits, digits + 2, address[i], 16);
        if (error != std::errc() || end != digits + 2 || (i < 5 && digits[2] != ':')) return false;
    }
    return std::any_of(address.begin(), address.end(), [](uint8_t byte) { return byte != 0; });
}

struct Interface {
    bool isVirtual;
    std::string name;
    HardwareAddress address;
    bool operator<(const Interface& other) const {
        return std::tie(isVirtual, name) < std::tie(other.isVirtual, other.name);
    }
};

} // namespace

std::vector<HardwareAddress> ListHardwareAddresses() {
    std::string folder = GetSysfsRoot() + "/class/net";
    std::vector<Interface> interfaces;
    DIR* listing = opendir(folder.c_str());
    if (!listing) return {};
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        std::string path = folder + "/" + name;
        Interface found{false, name, {}};
        if (name[0] == '.' || IsLoopback(path) ||
            !ParseAddress(ReadFirstLine(path + "/address"), found.address))
            continue;
        struct stat status;
        found.isVirtual = stat((path + "/device").c_str(), &status) != 0;
        interfaces.push_back(found);
    }
    closedir(listing);
    std::sort(interfaces.begin(), interfaces.end());
    std::vector<HardwareAddress> addresses;
    for (const Interface& interface : interfaces)
        addresses.push_back(interface.address);
    return addresses;
}

} // namespace platform
