/*
 * Maintains the selection in three members that must agree: the set m_selected for lookups, the
 * list m_selection in tree order, and m_mainBox, the box whose texts are shown. Most operations
 * change the set and the main box, then let SortSelection derive the list. The host is told
 * through OnShowTexts once the main box is settled.
 */
#include "dialog/PDialogTree.h"

#include "core/containers/SArray.h"
#include "core/formats/SJsonObj.h"
#include "dialog/BoxWalk.h"

namespace {

// The objects of the items, in order.
void AppendObjects(const SArray<SJsonItem*>& items, std::vector<SJsonObj*>& boxes) {
    // Items that are not objects are skipped, so the result can be shorter than the input.
    for (int i = 0; i < items.GetCount(); i++)
        if (SJsonObj* box = SJsonItem::AsObj(items[i])) boxes.push_back(box);
}

} // namespace

void PDialogTree::ClearSelection() {
    m_mainBox = nullptr;
    m_selection.clear();
    m_selected.clear();
    m_host->OnShowTexts(nullptr);
}

void PDialogTree::ClearSelectionAndMarkModified() {
    ClearSelection();
    m_host->OnModified();
}

void PDialogTree::SelectBox(SJsonObj* box) {
    if (!box) {
        ClearSelection();
        return;
    }
    if (box == m_mainBox || GetLevel(box) < 1) return;
    // A box that is already selected only becomes the main box; the rest of a multiple selection
    // stays.
    if (!IsSelected(box)) {
        m_selection = {box};
        m_selected = {box};
    }
    m_mainBox = box;
    m_host->OnShowTexts(box);
}

void PDialogTree::ToggleSelect(SJsonObj* box) {
    if (!box) {
        ClearSelection();
        return;
    }
    if (!IsSelected(box)) {
        if (GetLevel(box) < 1) return;
        m_selected.insert(box);
        m_mainBox = box;
        SortSelection();
        m_host->OnShowTexts(box);
        return;
    }
    // Deselecting another box leaves the main box alone, so its texts need not be shown again.
    if (box != m_mainBox) {
        m_selected.erase(box);
        SortSelection();
        return;
    }
    if (m_selection.size() == 1) {
        ClearSelection();
        return;
    }
    m_selected.erase(box);
    // With the main box out of the set, SortSelection picks the first remaining one in tree order:
    // from A, B, C with main box B, toggling B makes A the main box.
    SortSelection();
    m_host->OnShowTexts(m_mainBox);
}

void PDialogTree::SelectRange(SJsonObj* box) {
    if (!m_mainBox || GetLevel(box) < 1) return;
    // Tried in order: the siblings from the main box to the box, from the box to
    // the main box, the chain from the main box down to the box, from the box down
    // to the main box. The first box of the one that applies becomes the main box.
    struct CANDIDATE {
        SJsonObj* first;
        SJsonObj* last;
        bool chain;
    };
    const CANDIDATE candidates[] = {{m_mainBox, box, false},
                                    {box, m_mainBox, false},
                                    {m_mainBox, box, true},
                                    {box, m_mainBox, true}};
    std::vector<SJsonObj*> boxes;
    // Nothing is changed until a candidate succeeds, so a box that is neither a sibling nor on a
    // chain with the main box leaves the selection as it was.
    for (const CANDIDATE& candidate : candidates) {
        if (candidate.chain ? !CollectChain(candidate.first, candidate.last, boxes)
                            : !CollectRun(candidate.first, candidate.last, boxes))
            continue;
        m_selected = std::unordered_set<const SJsonObj*>(boxes.begin(), boxes.end());
        m_mainBox = candidate.first;
        SortSelection();
        m_host->OnShowTexts(m_mainBox);
        return;
    }
}

void PDialogTree::SelectAll() {
    m_selection.clear();
    m_selected.clear();
    // The walk gives the same order as SortSelection, so the list can be filled directly.
    WalkBoxes(m_root, [&](SJsonObj* box, const BOX_PLACE&) {
        m_selection.push_back(box);
        m_selected.insert(box);
        return true;
    });
    m_mainBox = m_selection.empty() ? nullptr : m_selection.front();
    m_host->OnShowTexts(m_mainBox);
}

// Empties the run first, so a failed attempt leaves no boxes behind for the next candidate.
bool PDialogTree::CollectRun(SJsonObj* first, const SJsonObj* last,
                             std::vector<SJsonObj*>& run) const {
    run.clear();
    SArray<SJsonItem*> items;
    if (!first->CollectRange(items, m_root, last)) return false;
    AppendObjects(items, run);
    return true;
}

bool PDialogTree::CollectChain(SJsonObj* upper, const SJsonObj* lower,
                               std::vector<SJsonObj*>& chain) const {
    chain.clear();
    SArray<SJsonItem*> items;
    if (!upper->GetChain(items, lower)) return false;
    AppendObjects(items, chain);
    return true;
}

void PDialogTree::SelectBoxes(const std::vector<SJsonObj*>& boxes) {
    m_selected = std::unordered_set<const SJsonObj*>(boxes.begin(), boxes.end());
    // The caller's first box becomes the main box, although the list itself ends up in tree order.
    m_mainBox = boxes.empty() ? nullptr : boxes.front();
    SortSelection();
    // None of the boxes was met in the tree, or none was given.
    if (m_selection.empty()) {
        ClearSelection();
        return;
    }
    m_host->OnShowTexts(m_mainBox);
}

// Rebuilds the list by walking the tree and keeping the boxes found in the set.
void PDialogTree::SortSelection() {
    std::vector<SJsonObj*> ordered;
    WalkBoxes(m_root, [&](SJsonObj* box, const BOX_PLACE&) {
        if (m_selected.count(box)) ordered.push_back(box);
        return true;
    });
    m_selection.swap(ordered);
    // Boxes the walk did not meet drop out of the set too, so set and list hold the same boxes.
    m_selected = std::unordered_set<const SJsonObj*>(m_selection.begin(), m_selection.end());
    if (!IsSelected(m_mainBox)) m_mainBox = m_selection.empty() ? nullptr : m_selection.front();
}
