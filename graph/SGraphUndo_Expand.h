/*
 * Holds two sets of expanded flags for one list of boxes. Entry i of either array belongs to
 * ids[i], and Apply serves both directions.
 */
#pragma once
#include "core/containers/SArray.h"
#include "graph/SGraphUndo.h"

// Boxes expanded or collapsed: their states before and after.
class SGraphUndo_Expand : public SGraphUndo {
public:
    using SGraphUndo::SGraphUndo;
    int GetType() const override { return kExpand; }
    bool Undo() override { return Apply(before); }
    bool Redo() override { return Apply(after); }

    SArray<int> ids;
    SArray<bool> before;
    SArray<bool> after;

private:
    bool Apply(const SArray<bool>& states);
};
