/*
 * Shared steps for replaying records. Boxes are looked up by id each time, because a box that was
 * deleted and created again is a new object and an old pointer would dangle.
 */
#include "graph/diagram/SDiagramUndo.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/base/BoxLists.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"
#include "graph/diagram/SGuiDiagram.h"

SDiagramBoard* SDiagramUndo::GetBoard() const {
    return view->GetBoard();
}

void SDiagramUndo::DeleteBoxes(const SArray<int>& ids) const {
    SDiagramBoard* board = GetBoard();
    SArray<SDiagramBox*> found;
    board->FindBoxesByIds(ids, found);
    // RemoveBox runs no hooks and leaves no record; it also drops the box's links.
    for (int i = 0; i < found.GetCount(); i++)
        board->RemoveBox(found[i]);
}

bool SDiagramUndo::RecreateBoxes(const SJsonArray& saved) const {
    SArray<SDiagramBox*> loaded;
    if (!LoadMissingBoxes(*GetBoard(), saved, view->passCount, loaded)) return false;
    // Selection changes made during replay are not recorded.
    GetBoard()->SetSelection(loaded, nullptr, /*record=*/false);
    return true;
}

void SDiagramUndo::RestoreSelection(const SArray<int>& ids, int currentId) const {
    SDiagramBoard* board = GetBoard();
    SArray<SDiagramBox*> found;
    board->FindBoxesByIds(ids, found);
    board->SetSelection(found, board->FindBoxById(currentId), /*record=*/false);
}
