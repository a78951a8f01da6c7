#pragma once
#include <algorithm>
#include <climits>

#include "FuzzCheck.h"
#include "core/formats/SJsonObj.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"
#include "dialog/PDialogTree.h"

// The level of the deepest box of the tree.
inline int DeepestBoxLevel(const PDialogTree& tree) {
    int deepest = 0;
    WalkBoxes(tree.GetRoot(), [&](SJsonObj*, const BOX_PLACE& place) {
        deepest = std::max(deepest, place.level);
        return true;
    });
    return deepest;
}

// Every box id lies below the counter (at its end none is handed out), so that
// no new or pasted box takes an id a box holds.
inline void CheckIdsBelowCounter(const PDialogTree& tree) {
    WalkBoxes(tree.GetRoot(), [&](SJsonObj* box, const BOX_PLACE&) {
        FuzzCheck(GetBoxId(box) < tree.GetNextId() || tree.GetNextId() == INT_MAX,
                  "every box id lies below the counter");
        return true;
    });
}

// The box and every box below it hold an id of their own, above zero.
inline void CheckPastedIds(SJsonObj* box) {
    FuzzCheck(GetBoxId(box) > 0, "a pasted box has an id");
    WalkBoxes(box, [](SJsonObj* below, const BOX_PLACE&) {
        FuzzCheck(GetBoxId(below) > 0, "a pasted box has an id");
        return true;
    });
}

// The selection holds boxes of the tree only, in document order, the main box
// among them exactly when there is one.
inline void CheckSelection(const PDialogTree& tree) {
    size_t next = 0;
    const auto& selection = tree.GetSelection();
    WalkBoxes(tree.GetRoot(), [&](SJsonObj* box, const BOX_PLACE&) {
        if (next < selection.size() && selection[next] == box) next++;
        FuzzCheck(tree.IsSelected(box) == (next > 0 && selection[next - 1] == box),
                  "the selection and its set agree");
        return true;
    });
    FuzzCheck(next == selection.size(), "the selection holds boxes of the tree in order");
    FuzzCheck((tree.GetMainBox() != nullptr) == !selection.empty(),
              "a main box exactly with a selection");
    FuzzCheck(!tree.GetMainBox() || tree.IsSelected(tree.GetMainBox()), "the main box is selected");
}

// The tree's asset saved as text parses, and loaded and saved again gives the same text.
inline void CheckSavesAndReloads(PDialogTree& tree, SJsonObj& asset, const PProjectModel& project) {
    tree.Save();
    const SString text = asset.ToString(0);
    SJsonObj again;
    FuzzCheck(again.Parse(text.GetText(), nullptr), "the saved dialog parses");
    PDialogTree reloaded(project);
    FuzzCheck(reloaded.Load(&again), "the saved dialog loads");
    reloaded.Save();
    FuzzCheck(again.ToString(0).Equals(text.GetText()), "the saved dialog reads back the same");
}
