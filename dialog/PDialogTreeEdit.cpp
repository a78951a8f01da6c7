#include "dialog/PDialogTree.h"

#include <unordered_set>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"

namespace {

// The box's children go, in their order, just before it in its parent's array;
// its own array is left empty. Answers the box's position afterwards.
int LiftChildren(SJsonObj& box, const BOX_PLACE& place) {
    SJsonArray* children = ReadBoxChildren(&box);
    int position = place.position;
    while (children && children->GetCount() > 0)
        children->MoveItem(0, place.array, position++);
    return position;
}

// The boxes once each, in their first order.
std::vector<SJsonObj*> WithoutRepeats(const std::vector<SJsonObj*>& boxes) {
    std::unordered_set<const SJsonObj*> seen;
    std::vector<SJsonObj*> once;
    for (SJsonObj* box : boxes)
        if (seen.insert(box).second) once.push_back(box);
    return once;
}

} // namespace

bool PDialogTree::DeleteBox(SJsonObj* box, bool refresh) {
    if (!RemoveBox(box)) return false;
    if (refresh) ClearSelectionAndMarkModified();
    return true;
}

bool PDialogTree::DeleteBoxes(const std::vector<SJsonObj*>& boxes) {
    // A box listed twice is deleted once; a box whose parent went before it was
    // only lifted, so it is still there to delete.
    bool deleted = false;
    for (SJsonObj* box : WithoutRepeats(boxes))
        deleted = RemoveBox(box) || deleted;
    if (deleted) ClearSelectionAndMarkModified();
    return deleted;
}

bool PDialogTree::DeleteBranch(SJsonObj* box, bool refresh) {
    if (!RemoveBranch(box)) return false;
    if (refresh) ClearSelectionAndMarkModified();
    return true;
}

bool PDialogTree::DeleteBranches(const std::vector<SJsonObj*>& boxes) {
    // A box inside another listed branch goes with that branch, so only the
    // outermost listed boxes are deleted: the others would be freed before their turn.
    const std::unordered_set<const SJsonObj*> listed(boxes.begin(), boxes.end());
    std::vector<SJsonObj*> outermost;
    int branchLevel = 0; // the level of the listed branch being walked, 0 outside one
    WalkBoxes(m_root, [&](SJsonObj* box, const BOX_PLACE& place) {
        if (branchLevel > 0 && place.level > branchLevel) return true;
        branchLevel = 0;
        if (listed.count(box)) {
            outermost.push_back(box);
            branchLevel = place.level;
        }
        return true;
    });
    bool deleted = false;
    for (SJsonObj* box : outermost)
        deleted = RemoveBranch(box) || deleted;
    if (deleted) ClearSelectionAndMarkModified();
    return deleted;
}

bool PDialogTree::RemoveBox(SJsonObj* box) {
    BOX_PLACE place;
    if (!FindPlace(box, place)) return false;
    LiftChildren(*box, place);
    ForgetBoxes({box});
    place.array->Remove(box);
    return true;
}

bool PDialogTree::RemoveBranch(SJsonObj* box) {
    BOX_PLACE place;
    if (!FindPlace(box, place)) return false;
    std::vector<const SJsonObj*> gone = {box};
    WalkBoxes(box, [&](SJsonObj* below, const BOX_PLACE&) {
        gone.push_back(below);
        return true;
    });
    ForgetBoxes(gone);
    place.array->Remove(box);
    return true;
}

void PDialogTree::ForgetBoxes(const std::vector<const SJsonObj*>& boxes) {
    m_host->OnBoxesRemoved(boxes);
    bool mainGone = false;
    for (const SJsonObj* box : boxes) {
        m_selected.erase(box);
        mainGone = mainGone || box == m_mainBox;
    }
    std::erase_if(m_selection, [&](SJsonObj* box) { return !m_selected.count(box); });
    if (mainGone) m_mainBox = m_selection.empty() ? nullptr : m_selection.front();
}

bool PDialogTree::MoveBox(SJsonObj* box, SJsonObj* target, bool into) {
    BOX_PLACE place, targetPlace;
    if (box == target || !FindPlace(box, place) || !FindPlace(target, targetPlace)) return false;
    // A target below the box rises a level with the box's children.
    const int level = targetPlace.level - (box->Contains(target) ? 1 : 0) + (into ? 1 : 0);
    if (level + GetBranchLevels(*box, /*withChildren=*/false) - 1 > kMaxBoxLevel) return false;
    const int position = LiftChildren(*box, place);
    if (into) {
        place.array->MoveItem(position, target->GetArray("sentences"), -1);
    } else {
        FindPlace(target, targetPlace);
        place.array->MoveItem(position, targetPlace.array, targetPlace.position);
    }
    SortSelection();
    m_host->OnModified();
    return true;
}

bool PDialogTree::MoveBranch(SJsonObj* box, SJsonObj* target, bool into) {
    BOX_PLACE place, targetPlace;
    if (box == target || !FindPlace(box, place) || !FindPlace(target, targetPlace) ||
        box->Contains(target))
        return false;
    const int level = targetPlace.level + (into ? 1 : 0);
    if (level + GetBranchLevels(*box, /*withChildren=*/true) - 1 > kMaxBoxLevel) return false;
    SJsonArray* array = into ? target->GetArray("sentences") : targetPlace.array;
    place.array->MoveItem(place.position, array, into ? -1 : targetPlace.position);
    SortSelection();
    m_host->OnModified();
    return true;
}
