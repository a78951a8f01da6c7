#pragma once
#include "core/containers/SArray.h"

// A change of the selection, over the undo record type of a graph or diagram
// view. The ids of the selection and of the current box before and after are
// kept; a box missing on the board leaves the selection as it is.
template <class UNDO, class BOX> class SelectBoxUndo : public UNDO {
public:
    using UNDO::UNDO;
    int GetType() const override { return UNDO::kSelectBox; }
    bool Undo() override { return Select(idsBefore, currentBefore); }
    bool Redo() override { return Select(idsAfter, currentAfter); }

    // Notes the board's selection as it is before the change.
    template <class BOARD> void TakeBefore(const BOARD& board) {
        TakeFrom(board, idsBefore, currentBefore);
    }
    // Notes the board's selection as the change left it.
    template <class BOARD> void TakeAfter(const BOARD& board) {
        TakeFrom(board, idsAfter, currentAfter);
    }

    SArray<int> idsBefore;
    int currentBefore = 0;
    SArray<int> idsAfter;
    int currentAfter = 0;

private:
    template <class BOARD>
    static void TakeFrom(const BOARD& board, SArray<int>& ids, int& current) {
        for (int i = 0; i < board.selection.GetCount(); i++)
            ids.Add(board.selection[i]->id);
        current = board.currentBox ? board.currentBox->id : 0;
    }

    bool Select(const SArray<int>& ids, int currentId) {
        SArray<BOX*> found;
        if (!this->GetBoard()->FindBoxesByIds(ids, found)) return false;
        this->RestoreSelection(ids, currentId);
        return true;
    }
};

// The selection becomes the list, in its order; the current box is the preferred
// one when it is listed, else the first. The list may be the selection itself.
template <class BOARD, class BOX>
void AssignSelection(BOARD& board, const SArray<BOX*>& list, BOX* preferred) {
    SArray<BOX*> copy(list);
    board.selection.RemoveAll();
    for (int i = 0; i < copy.GetCount(); i++)
        board.selection.Add(copy[i]);
    board.currentBox = board.selection.GetCount() == 0        ? nullptr
                       : board.selection.Find(preferred) >= 0 ? preferred
                                                              : board.selection[0];
}

// The boxes left of x (or at x and right of it), in board order.
template <class BOX> SArray<BOX*> GetBoxesOnSide(const SArray<BOX*>& boxes, int x, bool leftSide) {
    SArray<BOX*> side;
    for (int i = 0; i < boxes.GetCount(); i++)
        if ((boxes[i]->x < x) == leftSide) side.Add(boxes[i]);
    return side;
}

// Adds the boxes not selected yet; the first of them becomes the current box.
template <class BOARD, class BOX> void AddToSelection(BOARD& board, const SArray<BOX*>& list) {
    for (int i = 0; i < list.GetCount(); i++)
        if (board.selection.Find(list[i]) < 0) board.selection.Add(list[i]);
    if (list.GetCount() > 0) board.currentBox = list[0];
}
