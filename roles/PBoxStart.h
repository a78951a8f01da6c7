#pragma once
#include "roles/PBox.h"
#include "roles/ScenarioTypes.h"

// The scenario's start: one output, the fixed name "start".
class PBoxStart : public PBox {
public:
    PBoxStart() : PBox(kLogicOutline, kLogicBody, "start") {}
    int GetType() const override { return kBoxStart; }
};
