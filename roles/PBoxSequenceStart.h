#pragma once
#include "roles/PBox.h"
#include "roles/ScenarioTypes.h"

// The opening box of a sequence; its end box carries the same name.
class PBoxSequenceStart : public PBox {
public:
    PBoxSequenceStart() : PBox(kSequenceOutline, kSequenceBody, nullptr) {}
    int GetType() const override { return kBoxSequenceStart; }
    void DrawSideBand(SGpu* gpu) override { DrawBand(gpu, /*rightEdge=*/false); }
};
