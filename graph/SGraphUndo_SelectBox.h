#pragma once
#include "core/containers/SArray.h"
#include "graph/SGraphUndo.h"

// A change of the selection.
class SGraphUndo_SelectBox : public SGraphUndo {
public:
    using SGraphUndo::SGraphUndo;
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
