#include "graph/diagram/SDiagramUndo.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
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
    for (int i = 0; i < found.GetCount(); i++)
        board->RemoveBox(found[i]);
}

bool SDiagramUndo::RecreateBoxes(const SJsonArray& saved) const {
    SDiagramBoard* board = GetBoard();
    SJsonArray missing;
    for (int i = 0; i < saved.GetCount(); i++) {
        const SJsonObj* box = SJsonItem::AsObj(saved.GetItemAt(i));
        if (box && !board->FindBoxById(box->GetInt("id"))) missing.Add(box->Clone());
    }
    SArray<SDiagramBox*> loaded;
    bool ok = board->LoadBoxes(&missing, nullptr, &loaded);
    for (int pass = 0; ok && pass < view->passCount; pass++)
        ok = board->ResolveLinks(pass);
    if (!ok) {
        for (int i = 0; i < loaded.GetCount(); i++)
            board->RemoveBox(loaded[i]);
        return false;
    }
    board->SetSelection(loaded, nullptr, /*record=*/false);
    return true;
}

void SDiagramUndo::RestoreSelection(const SArray<int>& ids, int currentId) const {
    SDiagramBoard* board = GetBoard();
    SArray<SDiagramBox*> found;
    board->FindBoxesByIds(ids, found);
    board->SetSelection(found, board->FindBoxById(currentId), /*record=*/false);
}
