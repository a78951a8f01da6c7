#pragma once
#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "graph/SGraphUndo.h"

// New boxes: undo deletes them and gives back the selection before.
class SGraphUndo_CreateBox : public SGraphUndo {
public:
    using SGraphUndo::SGraphUndo;
    int GetType() const override { return kCreateBox; }
    bool Undo() override;
    bool Redo() override;

    int currentBefore = 0;
    SArray<int> selectionBefore;
    SArray<int> newIds;
    SJsonArray boxes;
};
