/*
 * Checks the stored preferences, the switches read from them, and the count of processor cores
 * from which the number of worker threads follows. A PSwitches object keeps what it has read until
 * Reset, so a test that stores a new value needs a new object or a Reset to see it. The topology
 * tests point the sysfs root at a folder of their own and put the former root back at the end.
 */
#include "project/Preferences.h"

#include "project/PSwitches.h"
#include "common/UserFoldersTree.h"
#include "core/desktop/SRegistry.h"
#include "platform/Processors.h"
#include "platform/Sysfs.h"

#include <thread>
#include <vector>

class PreferencesTest : public UserFoldersTree {};

TEST_F(PreferencesTest, SwitchTextsOnlyOneAndTrueTurnOn) {
    struct CASE {
        // The text must match as a whole: blanks are not trimmed, and "11" or "Truex" does not
        // pass for what it begins with.
        const char* stored;
        bool on;
    } cases[] = {{"1", true},   {"True", true},   {"TRUE", true}, {"tRuE", true},
                 {"0", false},  {"2", false},     {"yes", false}, {"", false},
                 {" 1", false}, {"True ", false}, {"11", false},  {"Truex", false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(IsSwitchOn(SString(c.stored)), c.on);
        SetSetting("no_gpu", c.stored, false);
        // Made anew for each case, since an older object would answer from its cache. The switch
        // forbids the GPU, so on means not allowed.
        PSwitches switches;
        EXPECT_EQ(switches.IsGpuAllowed(), !c.on);
    }
}

TEST_F(PreferencesTest, SwitchesAreCachedUntilReset) {
    PSwitches switches;
    SetSetting("no_mt", "1", false);
    SetSetting("no_gpu", "0", false);
    // These first questions fill the cache, so the settings stored next go unnoticed until the
    // reset.
    EXPECT_EQ(switches.GetThreadCount(), 1);
    EXPECT_TRUE(switches.IsGpuAllowed());
    SetSetting("no_mt", "0", false);
    SetSetting("no_gpu", "True", false);
    EXPECT_EQ(switches.GetThreadCount(), 1) << "cached";
    EXPECT_TRUE(switches.IsGpuAllowed()) << "cached";
    switches.Reset();
    // With no_mt off the count depends on the machine, so the expected number is worked out here.
    EXPECT_EQ(switches.GetThreadCount(), GetWorkerCount(platform::GetProcessCoreCount()));
    EXPECT_FALSE(switches.IsGpuAllowed());
}

TEST_F(PreferencesTest, WorkersAreOneLessThanTheCores) {
    // Pairs of cores and expected workers: 8 cores give 7, but 0 and 1 still give one worker.
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {8, 7}, {64, 63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(GetWorkerCount(c[0]), c[1]);
    }
}

TEST_F(PreferencesTest, CoresAreDistinctPackageAndCorePairs) {
    // Only EXPECT checks stand before the root is put back; a failed ASSERT would leave the test
    // early and keep this tree as the root.
    const std::string saved = platform::SetSysfsRoot(Os("sys"));
    // cpu: package, core. Two packages of two cores, each with two threads.
    const int topology[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int cpu = 0; cpu < 8; cpu++) {
        const std::string folder = "sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology";
        MakeFolder(folder);
        MakeFile(folder + "/physical_package_id", std::to_string(topology[cpu][0]) + "\n");
        MakeFile(folder + "/core_id", std::to_string(topology[cpu][1]) + "\n");
    }
    struct CASE {
        std::vector<int> cpus;
        // Cpus 0 and 4 share package 0, core 0 and count once; 0 and 2 have the same core number
        // in different packages and count twice. One cpu that cannot be read makes the whole
        // answer 0, not a partial count.
        int cores;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7}, 4},
        {{0, 4}, 1},
        {{0, 1}, 2},
        {{0, 2}, 2},
        {{0}, 1},
        {{}, 0},
        {{0, 9}, 0}, // cpu 9 unreadable
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.cpus.size());
        EXPECT_EQ(platform::CountProcessorCores(c.cpus), c.cores);
    }
    MakeFile("sys/devices/system/cpu/cpu3/topology/core_id", "x\n");
    EXPECT_EQ(platform::CountProcessorCores({0, 3}), 0) << "junk in the topology";
    platform::SetSysfsRoot(saved);
}

TEST_F(PreferencesTest, CoreCountFallsBackWithoutSysfs) {
    // With no topology to read, the count is the number of hardware threads, or 1 where the
    // standard library answers 0 for unknown.
    const std::string saved = platform::SetSysfsRoot(Os("nothing"));
    EXPECT_GE(platform::GetProcessCoreCount(), 1);
    EXPECT_EQ(platform::GetProcessCoreCount(), int(std::thread::hardware_concurrency()) > 0
                                                   ? int(std::thread::hardware_concurrency())
                                                   : 1);
    platform::SetSysfsRoot(saved);
}

TEST_F(PreferencesTest, CompressedAndScrambledValuesComeBack) {
    // The 2000 paths make a text of some 53,000 characters, to try the round trip on a long value
    // as well.
    const std::string many = [] {
        std::string text;
        for (int i = 0; i < 2000; i++)
            text += "\\Games\\Quest " + std::to_string(i) + "\\Q.varnok|";
        return text;
    }();
    for (const char* text : {"", "a", "\\Caf\xE9\\Caf\xE9.varnok", many.c_str()}) {
        SCOPED_TRACE(std::string(text).substr(0, 20));
        SetSetting("recent", text, true);
        EXPECT_STREQ(GetSetting("recent", true).GetText(), text);
        SetScrambledSetting("openai_key", text);
        EXPECT_STREQ(GetScrambledSetting("openai_key").GetText(), text);
    }
    // The round trips above would also pass for plain storage, so the raw value is read here to
    // show that it differs.
    SetScrambledSetting("openai_key", "sk-secret");
    EXPECT_STRNE(GetSetting("openai_key", false).GetText(), "sk-secret") << "stored in clear";
    EXPECT_TRUE(GetSetting("missing", true).IsEmpty());
    EXPECT_TRUE(GetSetting("missing", false).IsEmpty());
}
