/*
 * Builds small trees of network interfaces and checks which hardware address is reported from
 * them, both through the array and through the single-address call.
 */
#include "core/text/MacAddress.h"

#include "common/SysfsTree.h"
#include "core/text/SStringArray.h"

class MacAddress : public SysfsTree {};

TEST_F(MacAddress, NoAdapterGivesNothing) {
    SStringArray addresses;
    addresses.Add("kept");
    EXPECT_EQ(GetMacAddresses(&addresses), 0);
    EXPECT_EQ(addresses.GetCount(), 1);
    EXPECT_TRUE(GetFirstMacAddress().IsEmpty());
}

TEST_F(MacAddress, PlaceholderAddressesAreSkipped) {
    AddInterface("eth0", "44:45:53:54:00:00", Kind::Physical);
    AddInterface("eth1", "44:45:53:54:00:00", Kind::Physical);
    // A null array asks for the count alone.
    EXPECT_EQ(GetMacAddresses(nullptr), 0);
    EXPECT_TRUE(GetFirstMacAddress().IsEmpty());
    // One differing last digit is enough to be accepted, so the whole address is compared, not its
    // beginning.
    AddInterface("eth2", "44:45:53:54:00:01", Kind::Physical);
    EXPECT_TRUE(GetFirstMacAddress().Equals("44:45:53:54:00:01"));
}

TEST_F(MacAddress, OnlyTheFirstAdapterIsReportedInCapitals) {
    // eth1 is added before eth0, yet eth0 must win.
    AddInterface("eth1", "00:1a:2b:3c:4d:5f", Kind::Physical);
    AddInterface("eth0", "00:1a:2b:3c:4d:5e", Kind::Physical);
    SStringArray addresses;
    addresses.Add("kept");
    EXPECT_EQ(GetMacAddresses(&addresses), 1);
    ASSERT_EQ(addresses.GetCount(), 2);
    EXPECT_TRUE(addresses.GetAt(1).Equals("00:1A:2B:3C:4D:5E"));
    EXPECT_EQ(GetMacAddresses(nullptr), 1);
    EXPECT_TRUE(GetFirstMacAddress().Equals("00:1A:2B:3C:4D:5E"));
}
