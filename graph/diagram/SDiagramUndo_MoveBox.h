#pragma once
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "graph/diagram/SDiagramUndo.h"

// Boxes moved by a drag: their positions at the start and at the end.
class SDiagramUndo_MoveBox : public SDiagramUndo {
public:
    using SDiagramUndo::SDiagramUndo;
    int GetType() const override { return kMoveBox; }
    bool Undo() override { return Place(start); }
    bool Redo() override { return Place(end); }

    SArray<int> ids;
    SArray<VEC2> start;
    SArray<VEC2> end;

private:
    bool Place(const SArray<VEC2>& positions);
};
