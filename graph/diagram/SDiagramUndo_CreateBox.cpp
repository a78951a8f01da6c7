/*
 * Removes the created boxes first, then selects what was selected before.
 */
#include "graph/diagram/SDiagramUndo_CreateBox.h"

bool SDiagramUndo_CreateBox::Undo() {
    DeleteBoxes(newIds);
    RestoreSelection(selectionBefore, currentBefore);
    return true;
}
