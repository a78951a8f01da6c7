/*
 * Undo rebuilds the boxes from JSON and redo deletes them by id; both then arrange the tree
 * without recording.
 */
#include "graph/SGraphUndo_DestroyBox.h"

#include "graph/SGraphBoard.h"
#include "graph/SGuiGraph.h"

bool SGraphUndo_DestroyBox::Undo() {
    if (!RecreateBoxes(boxes)) return false;
    SGraphBoard* board = GetBoard();
    // RecreateBoxes has just selected the loaded boxes.
    if (board->selection.GetCount() > 0) board->ArrangeTree(board->selection[0], false, false);
    return true;
}

bool SGraphUndo_DestroyBox::Redo() {
    DeleteBoxes(ids);
    GetBoard()->DropSelection();
    GetBoard()->ArrangeTree(nullptr, /*record=*/false, /*chain=*/false);
    return true;
}
