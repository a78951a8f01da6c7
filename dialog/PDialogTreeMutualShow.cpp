/*
 * Toggles which choices belong to a box's mutual-show group, a list of box ids, and finds the
 * boxes whose groups list a given box. ToggleMutualShow edits one box's group from the selected
 * choices, then asks FindMutualShowOwners whether a choice it took out is still listed elsewhere,
 * which decides its "hidden" flag.
 */
#include "dialog/PDialogTree.h"

#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"
#include "dialog/MutualShow.h"

bool PDialogTree::FindMutualShowOwners(const SJsonObj* box, std::vector<SJsonObj*>* owners,
                                       std::vector<std::vector<SJsonObj*>>* groups,
                                       SJsonObj* start) const {
    const int id = GetBoxId(box);
    bool found = false;
    // Answers whether the search goes on.
    auto visit = [&](SJsonObj* candidate) {
        // A box that lists itself is not its own owner.
        if (candidate == box) return true;
        std::vector<int> group;
        GetMutualShow(candidate, group);
        if (std::find(group.begin(), group.end(), id) == group.end()) return true;
        found = true;
        // Without an owner list only yes or no matters, so the first hit ends the search.
        if (!owners) return false;
        owners->push_back(candidate);
        if (groups) {
            // Entry i belongs to owners[i]: for id 7 and a group of 3, 7, 9 it gets boxes 3 and 9.
            std::vector<SJsonObj*>& others = groups->emplace_back();
            for (int other : group)
                if (other != id) others.push_back(FindBoxById(other));
        }
        return true;
    };
    SJsonObj* from = start ? start : m_root;
    if (from && visit(from))
        WalkBoxes(from, [&](SJsonObj* candidate, const BOX_PLACE&) { return visit(candidate); });
    return found;
}

bool PDialogTree::ToggleMutualShow(SJsonObj* box) {
    if (!m_mainBox || GetLevel(box) < 1) return false;
    std::vector<int> group;
    GetMutualShow(box, group);
    bool handled = false;
    for (SJsonObj* choice : m_selection) {
        if (choice == box || !IsChoiceBox(choice)) continue;
        handled = true;
        const int id = GetBoxId(choice);
        // Each choice flips by itself: a group of 5 with choices 5 and 8 selected ends as 8 alone.
        if (std::find(group.begin(), group.end(), id) == group.end()) {
            group.push_back(id);
            SetMutualShow(box, group);
            choice->SetBool("hidden", true);
            continue;
        }
        std::erase(group, id);
        // Stored before the query below, or this box would still count as an owner and the choice
        // would stay hidden.
        SetMutualShow(box, group);
        if (!FindMutualShowOwners(choice, nullptr, nullptr, nullptr))
            choice->SetBool("hidden", false);
    }
    if (!handled) return false;
    m_host->OnRefreshSheet();
    m_host->OnModified();
    m_host->OnRepaint();
    return true;
}
