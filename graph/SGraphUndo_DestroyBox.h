#pragma once
#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "graph/SGraphUndo.h"

// Deleted boxes: undo recreates them with their links.
class SGraphUndo_DestroyBox : public SGraphUndo {
public:
    using SGraphUndo::SGraphUndo;
    int GetType() const override { return kDestroyBox; }
    bool Undo() override;
    bool Redo() override;

    SJsonArray boxes;
    SArray<int> ids;
};
