/*
 * Restores a recorded selection by box ids.
 */
#include "graph/SGraphUndo_SelectBox.h"

#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"

bool SGraphUndo_SelectBox::Select(const SArray<int>& ids, int currentId) {
    SArray<SGraphBox*> found;
    // This lookup is only a check, so a missing box leaves the selection unchanged.
    if (!GetBoard()->FindBoxesByIds(ids, found)) return false;
    RestoreSelection(ids, currentId);
    return true;
}
