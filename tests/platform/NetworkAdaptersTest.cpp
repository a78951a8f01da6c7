/*
 * Checks which interfaces ListHardwareAddresses reports and in what order, by laying out a sysfs
 * tree in the fixture and comparing the whole list it gives.
 */
#include "platform/NetworkAdapters.h"

#include "common/SysfsTree.h"

#include <filesystem>

using namespace platform;

class NetworkAdapters : public SysfsTree {};

TEST_F(NetworkAdapters, PhysicalInterfacesComeFirstThenEachGroupByName) {
    // Added out of order, so the result has to come from sorting: eno1, enp3s0 and wlan0, then br0
    // and docker0. eno1 has the highest address of all and br0 a higher one than docker0, so
    // sorting by address would fail.
    AddInterface("wlan0", "00:00:00:00:00:03", Kind::Physical);
    AddInterface("docker0", "02:42:00:00:00:01", Kind::Virtual);
    AddInterface("enp3s0", "00:00:00:00:00:02", Kind::Physical);
    AddInterface("br0", "02:42:00:00:00:02", Kind::Virtual);
    AddInterface("eno1", "0a:Bc:De:f0:12:34", Kind::Physical);
    EXPECT_EQ(ListHardwareAddresses(),
              (std::vector<HardwareAddress>{{0x0A, 0xBC, 0xDE, 0xF0, 0x12, 0x34},
                                            {0, 0, 0, 0, 0, 2},
                                            {0, 0, 0, 0, 0, 3},
                                            {0x02, 0x42, 0, 0, 0, 2},
                                            {0x02, 0x42, 0, 0, 0, 1}}));
}

TEST_F(NetworkAdapters, InterfacesWithoutAUsableAddressAreLeftOut) {
    // lo1 has a well-formed address, so only its kind keeps it out. odd0, sign0 and sep0 have the
    // usual length, so the characters have to be checked too; a number parser that accepts a sign
    // would take +a for 10.
    struct Case {
        const char* name;
        const char* address;
        Kind kind;
    } cases[] = {
        {"lo", "00:00:00:00:00:00", Kind::Loopback},
        {"lo1", "02:00:00:00:00:01", Kind::Loopback},
        {"tun0", "00:00:00:00:00:00", Kind::Virtual},
        {"ipip0", "0a:00:00:01", Kind::Virtual},
        {"ib0", "80:00:00:48:fe:80:00:00:00:00:00:00:00:02:c9:03:00:0f:4e:f1", Kind::Physical},
        {"odd0", "0a:00:00:00:00:0g", Kind::Physical},
        {"sign0", "+a:00:00:00:00:01", Kind::Physical},
        {"sep0", "0a-00-00-00-00-01", Kind::Physical},
    };
    for (const Case& c : cases)
        AddInterface(c.name, c.address, c.kind);
    // A folder without an address file is skipped like one with a bad address.
    MakeFolder("sys/class/net/empty0");
    EXPECT_TRUE(ListHardwareAddresses().empty());
}

TEST_F(NetworkAdapters, InterfaceLinksAreFollowed) {
    MakeFolder("sys/devices/virtual/net/veth1");
    MakeFile("sys/devices/virtual/net/veth1/address", "52:54:00:12:34:56\n");
    MakeFile("sys/devices/virtual/net/veth1/flags", "0x1003\n");
    // The target is relative to sys/class/net, so two steps up lead to sys.
    std::filesystem::create_directory_symlink("../../devices/virtual/net/veth1",
                                              Os("sys/class/net/veth1"));
    EXPECT_EQ(ListHardwareAddresses(),
              (std::vector<HardwareAddress>{{0x52, 0x54, 0x00, 0x12, 0x34, 0x56}}));
}

TEST_F(NetworkAdapters, NoNetworkClassGivesNothing) {
    std::filesystem::remove_all(Os("sys/class"));
    EXPECT_TRUE(ListHardwareAddresses().empty());
}
