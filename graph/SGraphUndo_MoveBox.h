/*
 * Holds two sets of positions for one list of boxes. Entry i of either array belongs to ids[i],
 * and Place serves both directions.
 */
#pragma once
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "graph/SGraphUndo.h"

// Boxes moved: their positions before and after.
class SGraphUndo_MoveBox : public SGraphUndo {
public:
    using SGraphUndo::SGraphUndo;
    int GetType() const override { return kMoveBox; }
    bool Undo() override { return Place(before); }
    bool Redo() override { return Place(after); }

    SArray<int> ids;
    SArray<VEC2> before;
    SArray<VEC2> after;

private:
    bool Place(const SArray<VEC2>& positions);
};
