/*
 * Shared steps for replaying records, which find boxes by id on the view's current board. A record
 * can thus outlive the box objects it was made from.
 */
#include "graph/SGraphUndo.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGuiGraph.h"
#include "graph/base/BoxLists.h"

SGraphBoard* SGraphUndo::GetBoard() const {
    return view->GetBoard();
}

void SGraphUndo::DeleteBoxes(const SArray<int>& ids) const {
    SGraphBoard* board = GetBoard();
    SArray<SGraphBox*> found;
    board->FindBoxesByIds(ids, found);
    for (int i = 0; i < found.GetCount(); i++)
        board->RemoveBox(found[i]);
}

bool SGraphUndo::RecreateBoxes(const SJsonArray& saved) const {
    SArray<SGraphBox*> loaded;
    if (!LoadMissingBoxes(*GetBoard(), saved, view->linkPasses, loaded)) return false;
    // The selection is set without recording, because replaying an edit must not push a new record
    // onto the stack being replayed. Recreated boxes are selected with no current box.
    GetBoard()->SetSelection(loaded, nullptr, /*record=*/false);
    return true;
}

void SGraphUndo::RestoreSelection(const SArray<int>& ids, int currentId) const {
    SGraphBoard* board = GetBoard();
    SArray<SGraphBox*> found;
    board->FindBoxesByIds(ids, found);
    board->SetSelection(found, board->FindBoxById(currentId), /*record=*/false);
}
