#include "graph/SGraphUndo.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGuiGraph.h"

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
    SGraphBoard* board = GetBoard();
    SJsonArray missing;
    for (int i = 0; i < saved.GetCount(); i++) {
        const SJsonObj* box = SJsonItem::AsObj(saved.GetItemAt(i));
        if (box && !board->FindBoxById(box->GetInt("id"))) missing.Add(box->Clone());
    }
    SArray<SGraphBox*> loaded;
    bool ok = board->LoadBoxes(&missing, nullptr, &loaded);
    for (int pass = 0; ok && pass < view->linkPasses; pass++)
        ok = board->ResolveLinks(pass);
    if (!ok) {
        for (int i = 0; i < loaded.GetCount(); i++)
            board->RemoveBox(loaded[i]);
        return false;
    }
    board->SetSelection(loaded, nullptr, /*record=*/false);
    return true;
}

void SGraphUndo::RestoreSelection(const SArray<int>& ids, int currentId) const {
    SGraphBoard* board = GetBoard();
    SArray<SGraphBox*> found;
    board->FindBoxesByIds(ids, found);
    board->SetSelection(found, board->FindBoxById(currentId), /*record=*/false);
}
