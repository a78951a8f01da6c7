#pragma once
#include <set>

#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"

// Whether every box and plug has its own id, none 0: only then does a link stored
// by id find the holder it was saved from.
inline bool HasDistinctIds(const SDiagramBoard& board) {
    std::set<int> ids;
    const SArray<SDiagramBox*>& boxes = board.GetBoxArray();
    for (int i = 0; i < boxes.GetCount(); i++)
        if (boxes[i]->id == 0 || !ids.insert(boxes[i]->id).second) return false;
    return true;
}

inline bool HasDistinctIds(const SGraphBoard& board) {
    std::set<int> ids;
    bool distinct = true;
    auto take = [&](int id) { distinct = distinct && id != 0 && ids.insert(id).second; };
    for (int i = 0; i < board.GetBoxCount(); i++) {
        take(board.GetBox(i)->id);
        board.GetBox(i)->ForEachPlug([&](SGraphPlug* plug) { take(plug->id); });
    }
    return distinct;
}
