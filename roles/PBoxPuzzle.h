#pragma once
#include "roles/PBox.h"
#include "roles/ScenarioTypes.h"

// A puzzle: the author names it, and it shows how many places resolve it.
class PBoxPuzzle : public PBox {
public:
    static constexpr int kNotCounted = -1;

    PBoxPuzzle() : PBox(kPuzzleOutline, kPuzzleBody, nullptr) {}
    int GetType() const override { return kBoxPuzzle; }
    // The count, orange when nothing resolves the puzzle.
    void Draw(SGpu* gpu) override;

    // Set by the puzzle statistics; never stored.
    int successCount = kNotCounted;
};
