#pragma once
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "dialog/DialogBox.h"

// Where a box lies in its tree: the array that holds it, its position there, the
// box or root that holds the array, and its level (1 below the root).
struct BOX_PLACE {
    SJsonArray* array = nullptr;
    int position = -1;
    SJsonObj* parent = nullptr;
    int level = 0;
};

// Calls visit(box, place) for every box below the start, depth first in document
// order, through the arrays "sentences" only; stops, answering false, when visit
// answers false. Walks without recursion and changes nothing; visit must not
// change the tree either.
template <class VISIT> bool WalkBoxes(SJsonObj* start, VISIT&& visit) {
    struct OPEN {
        SJsonObj* parent;
        SJsonArray* array;
        int next;
    };
    std::vector<OPEN> path;
    if (SJsonArray* top = ReadBoxChildren(start)) path.push_back({start, top, 0});
    while (!path.empty()) {
        OPEN& open = path.back();
        if (open.next >= open.array->GetCount()) {
            path.pop_back();
            continue;
        }
        const BOX_PLACE place{open.array, open.next, open.parent, int(path.size())};
        open.next++;
        SJsonObj* box = SJsonItem::AsObj(place.array->GetItemAt(place.position));
        if (!box) continue;
        if (!visit(box, place)) return false;
        if (SJsonArray* children = ReadBoxChildren(box)) path.push_back({box, children, 0});
    }
    return true;
}
