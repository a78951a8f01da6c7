/*
 * Sets recorded expanded flags on boxes, refusing before any change if an id is missing.
 */
#include "graph/SGraphUndo_Expand.h"

#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"

bool SGraphUndo_Expand::Apply(const SArray<bool>& states) {
    SArray<SGraphBox*> found;
    if (!GetBoard()->FindBoxesByIds(ids, found)) return false;
    for (int i = 0; i < found.GetCount() && i < states.GetCount(); i++) {
        found[i]->expanded = states[i];
        found[i]->UpdateLayout();
    }
    // Runs once, after every box has its new layout.
    GetBoard()->ArrangeTree(nullptr, /*record=*/false, /*chain=*/false);
    return true;
}
