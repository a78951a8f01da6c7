#pragma once
#include <memory>

#include "gui/list/SGuiListHit.h"

// The part of a list under a point: a copy of the hit record taken, which stays
// valid after the next paint, the area code and the part index.
class SGuiListHitResult {
public:
    enum Area {
        kAreaRow,
        kAreaCell,
        kAreaCheckBox,
        kAreaPart, // with the part index
        kAreaExpander,
        kAreaText,
        kAreaReset,
        kAreaBrowse
    };

    SGuiListHitResult() = default;
    virtual ~SGuiListHitResult() = default;
    SGuiListHitResult(const SGuiListHitResult&) = delete;
    SGuiListHitResult& operator=(const SGuiListHitResult&) = delete;

    // No hit: the record deleted, area 0, index -1.
    void Release();
    SGuiListItem* GetRow() const { return hit ? hit->row : nullptr; }
    SGuiListSub* GetCell() const { return hit ? hit->cell : nullptr; }

    std::unique_ptr<SGuiListHit> hit;
    int area = kAreaRow;
    int part = -1;
};
