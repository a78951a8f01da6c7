#pragma once
#include <vector>

#include "project/PScenarioScripts.h"

// The scenario's boxes as a board would list them.
class TwoBoxes : public PScenarioScripts {
public:
    void ListBoxScripts(std::vector<SCENARIO_BOX_SCRIPTS>& boxes) const override {
        boxes.push_back({7, SString("#door"), SString("aa in"), SString("")});
        boxes.push_back({9, SString("#hall"), SString(""), SString("leave AA")});
    }
};
