#pragma once
#include "roles/PBox.h"
#include "roles/ScenarioTypes.h"

// The closing box of a sequence; its start box carries the same name.
class PBoxSequenceEnd : public PBox {
public:
    PBoxSequenceEnd() : PBox(kSequenceOutline, kSequenceBody, nullptr) {}
    int GetType() const override { return kBoxSequenceEnd; }
    void DrawSideBand(SGpu* gpu) override { DrawBand(gpu, /*rightEdge=*/true); }
};
