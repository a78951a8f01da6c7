#pragma once
#include "core/containers/SArray.h"
#include "graph/SGraphUndo.h"

// Links made or removed, as pairs of plug ids; undo and redo toggle each pair.
class SGraphUndo_Link : public SGraphUndo {
public:
    using SGraphUndo::SGraphUndo;
    int GetType() const override { return kLink; }
    bool Undo() override { return Toggle(); }
    bool Redo() override { return Toggle(); }

    SArray<int> sourceIds;
    SArray<int> targetIds;

private:
    bool Toggle();
};
