#pragma once
#include "FuzzCheck.h"
#include "GraphMeasureFixed.h"
#include "core/formats/SJsonObj.h"
#include "roles/PScenarioCheckHost.h"
#include "roles/PScenarioView.h"

// A small scenario to name boxes against: start 1, puzzle 7 "#door", sequence
// start 9 and sequence end 11 both "#intro".
class FuzzScenario {
public:
    FuzzScenario() {
        m_view.SetMeasure(&m_measure);
        SJsonObj scenario;
        FuzzCheck(scenario.Parse(kScenario, nullptr) && m_view.Load(scenario, nullptr),
                  "the scenario loads");
    }
    const PScenarioBoard* GetBoard() const { return m_view.GetScenarioBoard(); }

private:
    static constexpr const char* kScenario =
        R"({"board":{"boxes":[{"type":257,"id":1,"name":"start","plugs":[]},)"
        R"({"type":256,"id":7,"name":"#door","plugs":[]},)"
        R"({"type":258,"id":9,"name":"#intro","plugs":[]},)"
        R"({"type":262,"id":11,"name":"#intro","plugs":[]}]}})";

    GraphMeasureFixed m_measure;
    PScenarioView m_view;
};

// Counts the log lines.
class FuzzLog : public PScenarioCheckHost {
public:
    void Log(const char*) override { lines++; }
    void ShowFailedBox(int) override {}
    int lines = 0;
};
