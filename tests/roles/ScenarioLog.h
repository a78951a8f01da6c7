#pragma once
#include <string>
#include <vector>

#include "roles/PScenarioCheckHost.h"

// The log lines that box lookups and compilers write, in order; no box is shown.
class ScenarioLog : public PScenarioCheckHost {
public:
    void Log(const char* line) override { lines.emplace_back(line); }
    void ShowFailedBox(int) override {}
    std::vector<std::string> lines;
};
