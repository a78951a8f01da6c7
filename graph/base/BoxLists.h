#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/base/GraphJson.h"

// What graph and diagram boards share about their lists of boxes and their ids.

// The next id to hand out, above 0. A counter at the top of the range is spent:
// it stays there, where it can still be stored, and hands out 0, so that no id is
// given twice.
inline int TakeNextId(int& nextId) {
    nextId = std::max(nextId, 1);
    return nextId < INT_MAX ? nextId++ : 0;
}

// How many ids the counter has left.
inline int64_t CountIdsLeft(int nextId) {
    return int64_t(INT_MAX) - nextId;
}

// Keeps the counter above an id read from a document.
inline void RaiseNextId(int& nextId, int loadedId) {
    if (loadedId >= nextId) nextId = loadedId < INT_MAX ? loadedId + 1 : INT_MAX;
}

// The first box of the id in board order; null for 0 or an id no box has.
template <class BOX> BOX* FindBoxWithId(const SArray<BOX*>& boxes, int id) {
    for (int i = 0; id != 0 && i < boxes.GetCount(); i++)
        if (boxes[i]->id == id) return boxes[i];
    return nullptr;
}

// Appends the box of each id in order; false at the first id no box has.
template <class BOX>
bool FindBoxesWithIds(const SArray<BOX*>& boxes, const SArray<int>& ids, SArray<BOX*>& out) {
    for (int i = 0; i < ids.GetCount(); i++) {
        BOX* box = FindBoxWithId(boxes, ids[i]);
        if (!box) return false;
        out.Add(box);
    }
    return true;
}

// The smallest rectangle holding the rectangle of every box; empty for none.
template <class BOX, class RECT_OF> REC2 GetBoundsOf(const SArray<BOX*>& list, RECT_OF rectOf) {
    REC2 bounds;
    if (list.GetCount() == 0) return bounds;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int i = 0; i < list.GetCount(); i++) {
        const REC2& r = rectOf(*list[i]);
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.w);
        bottom = std::max(bottom, r.y + r.h);
    }
    return bounds.Set(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// Loads the saved boxes whose ids are not on the board and runs the link passes;
// false, with the loaded boxes taken off again, when one does not load or link.
template <class BOARD, class BOX>
bool LoadMissingBoxes(BOARD& board, const SJsonArray& saved, int passes, SArray<BOX*>& loaded) {
    SJsonArray missing;
    for (int i = 0; i < saved.GetCount(); i++) {
        const SJsonObj* box = SJsonItem::AsObj(saved.GetItemAt(i));
        if (box && !FindBoxWithId(board.GetBoxArray(), box->GetInt("id")))
            missing.Add(box->Clone());
    }
    bool ok = board.LoadBoxes(&missing, nullptr, &loaded);
    for (int pass = 0; ok && pass < passes; pass++)
        ok = board.ResolveLinks(pass);
    if (ok) return true;
    for (int i = 0; i < loaded.GetCount(); i++)
        board.RemoveBox(loaded[i]);
    loaded.RemoveAll();
    return false;
}

// Makes a box of each item's "type" through the board's view, loads it with the
// offset, lays it out and appends it; false at an unknown type or a failed load.
template <class BOARD, class BOX>
bool LoadBoxList(BOARD& board, const SJsonArray* array, const VEC2* offset, SArray<BOX*>& boxes,
                 SArray<BOX*>* loaded) {
    for (int i = 0; array && i < array->GetCount(); i++) {
        const SJsonObj& item = ObjectOrEmpty(array->GetItemAt(i));
        // A type past the int range names no box, rather than the one of its low bits.
        int64_t type = ReadJsonInt64(item, "type");
        if (type < INT_MIN || type > INT_MAX) return false;
        std::unique_ptr<BOX> box = board.view->CreateBox(int(type));
        if (!box) return false;
        box->board = &board;
        box->view = board.view;
        if (!box->Load(item, offset)) return false;
        box->UpdateLayout();
        boxes.Add(box.get());
        if (loaded) loaded->Add(box.get());
        box.release();
    }
    return true;
}

// Fills a CreateBox record with the new boxes, saved with their links both
// ways, and the selection before; false when a box does not save.
template <class RECORD, class BOARD, class BOX>
bool FillCreateRecord(RECORD& record, const BOARD& board, const SArray<BOX*>& created) {
    if (!SaveBoxArray(record.boxes, created, /*withSources=*/true)) return false;
    record.currentBefore = board.currentBox ? board.currentBox->id : 0;
    for (int i = 0; i < board.selection.GetCount(); i++)
        record.selectionBefore.Add(board.selection[i]->id);
    for (int i = 0; i < created.GetCount(); i++)
        record.newIds.Add(created[i]->id);
    return true;
}
