/*
 * Writes recorded positions back to boxes, changing none if an id is missing.
 */
#include "graph/SGraphUndo_MoveBox.h"

#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"

bool SGraphUndo_MoveBox::Place(const SArray<VEC2>& positions) {
    SArray<SGraphBox*> found;
    if (!GetBoard()->FindBoxesByIds(ids, found)) return false;
    for (int i = 0; i < found.GetCount() && i < positions.GetCount(); i++) {
        found[i]->x = positions[i].x;
        found[i]->y = positions[i].y;
        // The layout follows the position, so it is refreshed after both coordinates.
        found[i]->UpdateLayout();
    }
    return true;
}
