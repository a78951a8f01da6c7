#pragma once
#include "core/text/SStringArray.h"
#include "gui/Forward.h"

// The selection of an asset list, kept across the list's refill from the asset
// map: taken before the rows go, given back to the new rows by name. A single
// name that the refill adds is what the author just made (a rename, a copy) and
// becomes the selection; a selected row that went (a delete) leaves its place to
// the next row still there, or the last.
class AssetListSelection {
public:
    explicit AssetListSelection(const SGuiList& list);
    // Selects the rows of the refilled list, telling the list's page.
    void Restore(SGuiList& list) const;

private:
    // The one name of the refilled list that the list did not show, or empty.
    SString FindAddedName(const SGuiList& list) const;
    // The first name after the old current row that the refilled list still has.
    SString FindSuccessor(const SGuiList& list) const;

    SStringArray m_names;    // every row, in order
    SStringArray m_selected; // the current row first
};
