#pragma once
#include "roles/PBox.h"
#include "roles/ScenarioTypes.h"

// An end of the game: one input, the fixed name "end".
class PBoxEnd : public PBox {
public:
    PBoxEnd() : PBox(kLogicOutline, kLogicBody, "end") {}
    int GetType() const override { return kBoxEnd; }
};
