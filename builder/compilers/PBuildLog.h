#pragma once
#include "builder/Forward.h"
#include "roles/PScenarioCheckHost.h"

// The build log as the scenario's box lookups and the script compiler write to it.
class PBuildLog : public PScenarioCheckHost {
public:
    explicit PBuildLog(PBuilder& builder) : m_builder(builder) {}
    void Log(const char* line) override;
    // A build brings no box up.
    void ShowFailedBox(int) override {}

private:
    PBuilder& m_builder;
};
