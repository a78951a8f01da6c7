#pragma once
#include "core/containers/SArray.h"
#include "graph/diagram/SDiagramUndo.h"

// Links that were broken, as pairs of box ids; undo and redo toggle each pair.
class SDiagramUndo_Link : public SDiagramUndo {
public:
    using SDiagramUndo::SDiagramUndo;
    int GetType() const override { return kLink; }
    bool Undo() override { return Toggle(); }
    bool Redo() override { return Toggle(); }

    SArray<int> firstIds;
    SArray<int> secondIds;

private:
    bool Toggle();
};
