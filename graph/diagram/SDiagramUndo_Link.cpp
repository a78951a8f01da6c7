/*
 * Flips each recorded pair between linked and unlinked, so one method serves undo and redo. It
 * relies on the boxes being back on the board; a pair that makes no link is skipped.
 */
#include "graph/diagram/SDiagramUndo_Link.h"

#include <algorithm>

#include "graph/diagram/SDiagramBoard.h"

bool SDiagramUndo_Link::Toggle() {
    SDiagramBoard* board = GetBoard();
    int pairs = std::min(firstIds.GetCount(), secondIds.GetCount());
    for (int i = 0; i < pairs; i++) {
        SDiagramBox* p = board->FindBoxById(firstIds[i]);
        SDiagramBox* q = board->FindBoxById(secondIds[i]);
        if (DIAGRAMCTRL_LINK::Make(p, q).IsEmpty()) continue;
        if (board->IsLinked(p, q))
            board->RemoveLink(p, q);
        else
            board->Link(p, q);
    }
    return true;
}
