#include "graph/SGraphUndo_DestroyBox.h"

#include "graph/SGraphBoard.h"
#include "graph/SGuiGraph.h"

bool SGraphUndo_DestroyBox::Undo() {
    return RecreateBoxes(boxes);
}

bool SGraphUndo_DestroyBox::Redo() {
    DeleteBoxes(ids);
    GetBoard()->ClearSelection(/*record=*/false);
    return true;
}
