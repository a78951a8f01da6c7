#pragma once
#include "common/TempTree.h"
#include "platform/NetworkAdapters.h"

#include <string>

// A temporary tree that the network layer reads in place of /sys.
class SysfsTree : public TempTree {
protected:
    enum class Kind { Physical, Virtual, Loopback };

    void SetUp() override {
        TempTree::SetUp();
        MakeFolder("sys/class/net");
        m_savedRoot = platform::SetSysfsRoot(Os("sys"));
    }
    void TearDown() override {
        platform::SetSysfsRoot(m_savedRoot);
        TempTree::TearDown();
    }

    // An interface as the kernel shows it: its address, its flags, and a link to
    // its device when it has one.
    void AddInterface(const std::string& name, const std::string& address, Kind kind) {
        std::string folder = "sys/class/net/" + name;
        MakeFolder(folder);
        MakeFile(folder + "/address", address + "\n");
        MakeFile(folder + "/flags", kind == Kind::Loopback ? "0x9\n" : "0x1003\n");
        if (kind == Kind::Physical) MakeFolder(folder + "/device");
    }

private:
    std::string m_savedRoot;
};
