#pragma once
#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "graph/diagram/SDiagramUndo.h"

// Deleted boxes; their links are in the Link records of the same group.
class SDiagramUndo_DestroyBox : public SDiagramUndo {
public:
    using SDiagramUndo::SDiagramUndo;
    int GetType() const override { return kDestroyBox; }
    bool Undo() override { return RecreateBoxes(boxes); }
    bool Redo() override;

    SJsonArray boxes;
    SArray<int> ids;
};
