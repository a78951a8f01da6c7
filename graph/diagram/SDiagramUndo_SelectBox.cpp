/*
 * Restores a recorded selection, but refuses and changes nothing if one of its boxes is missing.
 */
#include "graph/diagram/SDiagramUndo_SelectBox.h"

#include "graph/diagram/SDiagramBoard.h"

bool SDiagramUndo_SelectBox::Select(const SArray<int>& ids, int currentId) {
    SArray<SDiagramBox*> found;
    if (!GetBoard()->FindBoxesByIds(ids, found)) return false;
    RestoreSelection(ids, currentId);
    return true;
}
