/*
 * Puts moved boxes at their recorded start or end positions. If an id is missing from the board,
 * it returns false before moving any box.
 */
#include "graph/diagram/SDiagramUndo_MoveBox.h"

#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"

bool SDiagramUndo_MoveBox::Place(const SArray<VEC2>& positions) {
    SArray<SDiagramBox*> found;
    if (!GetBoard()->FindBoxesByIds(ids, found)) return false;
    for (int i = 0; i < found.GetCount() && i < positions.GetCount(); i++) {
        found[i]->x = positions[i].x;
        found[i]->y = positions[i].y;
        found[i]->UpdateLayout();
    }
    return true;
}
