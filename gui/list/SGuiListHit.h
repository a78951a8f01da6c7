#pragma once
#include "core/base/REC2.h"
#include "core/containers/SArray.h"
#include "gui/list/Forward.h"

// What painting left of one painted cell: its row and cell and the rectangles of
// its parts, in the control's coordinates. An area not painted stays empty.
class SGuiListHit {
public:
    SGuiListHit() = default;
    SGuiListHit(const SGuiListHit&) = default;
    SGuiListHit& operator=(const SGuiListHit&) = default;
    virtual ~SGuiListHit() = default;

    void* reserved = nullptr; // always null; part of a hit's identity
    SGuiListItem* row = nullptr;
    SGuiListSub* cell = nullptr;
    REC2 rowArea;  // from the cell's left edge to the row's right end
    REC2 cellArea; // with the gap under it
    REC2 checkBoxArea;
    SArray<REC2> partAreas; // one per part
    REC2 expanderArea;
    REC2 textArea;
    REC2 resetArea;
    REC2 browseArea;
};
