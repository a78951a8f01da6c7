#pragma once
#include <stdlib.h>

#include <string>

#include "BenchScratch.h"
#include "assets/PAssetHost.h"
#include "assets/PAssetPipeline.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"
#include "project/Preferences.h"

// The share of the ideal that the cores of an 8-core virtual machine give work
// bound by the processor alone: seven processes that share nothing run at
// 0.58-0.72 of one's speed there.
constexpr double kCoreShare = 0.65;

// Reads the switches' worker count with the preferences of a scratch folder,
// "no_mt" set as asked.
inline int ReadWorkers(PSwitches& switches, const SCRATCH& scratch, bool single) {
    const char* before = getenv("XDG_CONFIG_HOME");
    const std::string kept = before ? before : "";
    setenv("XDG_CONFIG_HOME", scratch.folder.c_str(), 1);
    SetSetting("no_mt", single ? "1" : "0", /*compressed=*/false);
    int workers = switches.GetThreadCount();
    if (before)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    return workers;
}

// A project with two pipelines over it: one with every worker, one with one.
struct PIPELINE_PAIR {
    explicit PIPELINE_PAIR(const char* settingsName) : settings(settingsName) {
        ReadWorkers(allSwitches, settings, /*single=*/false);
        ReadWorkers(singleSwitches, settings, /*single=*/true);
    }

    SCRATCH settings;
    PProjectModel project;
    PAssetHost host;
    PSwitches allSwitches;
    PSwitches singleSwitches;
    PAssetPipeline pipeline{project, host, allSwitches};
    PAssetPipeline singlePipeline{project, host, singleSwitches};
};
