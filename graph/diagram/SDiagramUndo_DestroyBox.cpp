/*
 * Redo deletes the boxes by id again and leaves nothing selected.
 */
#include "graph/diagram/SDiagramUndo_DestroyBox.h"

#include "graph/diagram/SDiagramBoard.h"

bool SDiagramUndo_DestroyBox::Redo() {
    DeleteBoxes(ids);
    GetBoard()->SetSelection(SArray<SDiagramBox*>(), nullptr, /*record=*/false);
    return true;
}
