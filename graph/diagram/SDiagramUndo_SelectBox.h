#pragma once
#include "core/containers/SArray.h"
#include "graph/diagram/SDiagramUndo.h"

// A change of the selection.
class SDiagramUndo_SelectBox : public SDiagramUndo {
public:
    using SDiagramUndo::SDiagramUndo;
    int GetType() const override { return kSelectBox; }
    bool Undo() override { return Select(idsBefore, currentBefore); }
    bool Redo() override { return Select(idsAfter, currentAfter); }

    SArray<int> idsBefore;
    int currentBefore = 0;
    SArray<int> idsAfter;
    int currentAfter = 0;

private:
    bool Select(const SArray<int>& ids, int currentId);
};
