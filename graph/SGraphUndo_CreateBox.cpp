/*
 * Undo deletes the new boxes before restoring the old selection; redo recreates them.
 */
#include "graph/SGraphUndo_CreateBox.h"

bool SGraphUndo_CreateBox::Undo() {
    DeleteBoxes(newIds);
    RestoreSelection(selectionBefore, currentBefore);
    return true;
}

bool SGraphUndo_CreateBox::Redo() {
    return RecreateBoxes(boxes);
}
