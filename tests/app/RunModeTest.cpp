#include "app/RunMode.h"

#include <gtest/gtest.h>

#include <string>

TEST(RunMode, FirstTwoArgumentsChooseWhatRuns) {
    struct CASE {
        const char* first;
        const char* second;
        RunKind kind;
        const char* job; // the one-shot switch, or null
    } cases[] = {
        {"", "", RunKind::Editor, nullptr},
        {nullptr, nullptr, RunKind::Editor, nullptr},
        {"Quest.varnok", "", RunKind::Editor, nullptr},
        {"Quest.varnok", "-build", RunKind::HeadlessBuild, nullptr},
        {"", "-build", RunKind::HeadlessBuild, nullptr},
        // Switches compare exactly and count only in their place; anything else that
        // looks like a switch is refused.
        {"Quest.varnok", "-BUILD", RunKind::Refused, nullptr},
        {"-build", "", RunKind::Refused, nullptr},
        {"-Clean", "folder", RunKind::Refused, nullptr},
        {"Quest.varnok", "-clean", RunKind::Refused, nullptr},
        {"-", "", RunKind::Refused, nullptr},
        {"-Quest", "-build", RunKind::Refused, nullptr},
        {"-extension", "", RunKind::Extension, nullptr},
        {"-extension", "-build", RunKind::Extension, nullptr},
        {"-clean", "-build", RunKind::OneShot, "-clean"},
        {"-unityImport", "", RunKind::OneShot, "-unityImport"},
        {"-unityBuild", "a", RunKind::OneShot, "-unityBuild"},
        {"-unityRun", "", RunKind::OneShot, "-unityRun"},
        {"-unityVersion", "", RunKind::OneShot, "-unityVersion"},
        {"-obfuscate", "", RunKind::OneShot, "-obfuscate"},
        {"-replace", "", RunKind::OneShot, "-replace"},
        {"-json", "", RunKind::OneShot, "-json"},
        {"-updateVersion", "", RunKind::OneShot, "-updateVersion"},
        {"-makeLibraryCatalog", "", RunKind::OneShot, "-makeLibraryCatalog"},
        {"-unity", "", RunKind::Refused, nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.first ? c.first : "(null)") + " " + (c.second ? c.second : ""));
        const RUNMODE mode = ReadRunMode(c.first, c.second);
        EXPECT_EQ(mode.kind, c.kind);
        if (c.kind == RunKind::Refused) {
            const bool firstRefused = c.first && c.first[0] == '-';
            EXPECT_STREQ(mode.refused, firstRefused ? c.first : c.second);
        }
        if (c.job) {
            ASSERT_GE(mode.job, 0);
            EXPECT_STREQ(kOneShotSwitches[mode.job], c.job);
        } else {
            EXPECT_EQ(mode.job, -1);
        }
    }
}

TEST(RunMode, InfoSwitchesComeBeforeEverythingElse) {
    struct CASE {
        const char* first;
        InfoSwitch answer;
    } cases[] = {
        {"--help", InfoSwitch::Help},       {"-h", InfoSwitch::Help},
        {"--version", InfoSwitch::Version}, {"--build", InfoSwitch::Unknown},
        {"--", InfoSwitch::Unknown},        {"--HELP", InfoSwitch::Unknown},
        {"-help", InfoSwitch::None},        {"-H", InfoSwitch::None},
        {"-build", InfoSwitch::None},       {"-clean", InfoSwitch::None},
        {"Quest.varnok", InfoSwitch::None}, {"", InfoSwitch::None},
        {nullptr, InfoSwitch::None},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.first ? c.first : "(null)");
        EXPECT_EQ(ReadInfoSwitch(c.first), c.answer);
    }
}

TEST(RunMode, TheUsageNamesEveryOneShotSwitchOnALineOfItsOwn) {
    const std::string usage = kUsageText;
    for (const char* name : kOneShotSwitches) {
        SCOPED_TRACE(name);
        EXPECT_NE(usage.find(std::string("\n  ") + name + " "), std::string::npos);
    }
    EXPECT_NE(usage.find("\n  -extension "), std::string::npos);
    EXPECT_NE(usage.find(" -build "), std::string::npos);
}
