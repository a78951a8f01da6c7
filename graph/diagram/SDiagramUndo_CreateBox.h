#pragma once
#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "graph/diagram/SDiagramUndo.h"

// New boxes: undo deletes them and gives back the selection before.
class SDiagramUndo_CreateBox : public SDiagramUndo {
public:
    using SDiagramUndo::SDiagramUndo;
    int GetType() const override { return kCreateBox; }
    bool Undo() override;
    bool Redo() override { return RecreateBoxes(boxes); }

    int currentBefore = 0;
    SArray<int> selectionBefore;
    SArray<int> newIds;
    SJsonArray boxes;
};
