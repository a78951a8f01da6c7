#pragma once
#include "roles/PBox.h"
#include "roles/ScenarioTypes.h"

// A logical OR: inputs 0 and 1 pass to outputs 2 and 3, output 4 joins neither.
class PBoxOr : public PBox {
public:
    PBoxOr() : PBox(kLogicOutline, kLogicBody, "or") {}
    int GetType() const override { return kBoxOr; }
    // The dashed lines from each input to its output.
    void Draw(SGpu* gpu) override;
};
