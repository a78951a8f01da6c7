/*
 * Reads the links between boxes as a tree, collapses or expands its branches and places its boxes.
 * Going up, a parent is found through an input plug's source; going down, children are the targets
 * of output plugs. SetExpanded changes the flags and then calls ArrangeTree, which climbs to the
 * root and has ArrangeChildren place everything below it. Links may form cycles, so the walks
 * remember the boxes they have met. The expand record is pushed before the move record that is
 * chained to it.
 */
#include <memory>
#include <unordered_set>

#include "graph/RoundToGrid.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/SGraphUndo_Expand.h"
#include "graph/SGraphUndo_MoveBox.h"
#include "graph/SGuiGraph.h"

namespace {

// Children sit this far right of their parent and this far below each other.
constexpr int kChildGap = 60;
constexpr int kSiblingGap = 10;

// One box of the arrangement walk, with how far its targets are done.
struct ARRANGE_FRAME {
    SGraphBox* box;
    int plug = 0;
    int target = 0;
    // Set at the first target met, even one that is then skipped; it becomes the box's result when
    // its frame is popped.
    bool counted = false;
    SGraphBox* child = nullptr;
};

} // namespace

SGraphBox* SGraphBox::GetParent() const {
    for (int i = 0; i < plugs.GetCount(); i++) {
        const SGraphPlug* plug = plugs[i];
        // The first linked input plug decides alone: if its first source sits on this same box,
        // the result is null and later plugs aren't tried.
        if (plug->kind != SGraphPlug::kKindInput || plug->sources.GetCount() == 0) continue;
        SGraphBox* parent = plug->sources[0]->box;
        return parent == this ? nullptr : parent;
    }
    return nullptr;
}

bool SGraphBox::IsTreeMode() const {
    return view && view->HasOption(SGuiGraph::kOptionTree);
}

bool SGraphBox::IsHiddenInTree() const {
    if (!IsTreeMode()) return false;
    // Starting with the box itself ends the climb when links form a cycle. Its own expanded flag
    // isn't asked, as collapsing a box hides only what lies below it.
    std::unordered_set<const SGraphBox*> seen{this};
    for (const SGraphBox* up = GetParent(); up && seen.insert(up).second; up = up->GetParent())
        if (!up->expanded) return true;
    return false;
}

bool SGraphBox::HidesOutputs() const {
    return !expanded && IsTreeMode() && HasLinkedOutput();
}

bool SGraphBox::HasLinkedOutput() const {
    for (int i = 0; i < plugs.GetCount(); i++)
        if (plugs[i]->kind == SGraphPlug::kKindOutput && plugs[i]->targets.GetCount() > 0)
            return true;
    return false;
}

void SGraphBox::SetExpanded(bool expand, bool subtree, bool arrange, bool record,
                            SGraphUndo_Expand* rec) {
    std::unique_ptr<SGraphUndo> created;
    // A record passed in is only filled, and pushing it is left to the caller.
    if (!rec && board && board->IsRecording(record)) {
        created = view->CreateUndo(SGraphUndo::kExpand);
        rec = dynamic_cast<SGraphUndo_Expand*>(created.get());
    }
    SArray<SGraphBox*> pending;
    std::unordered_set<SGraphBox*> seen;
    pending.Add(this);
    while (pending.GetCount() > 0) {
        SGraphBox* box = pending[pending.GetCount() - 1];
        pending.RemoveAt(pending.GetCount() - 1);
        // A box reached twice is handled once; a second entry would store the changed flag as the
        // state before.
        if (!seen.insert(box).second) continue;
        if (rec) {
            rec->ids.Add(box->id);
            rec->before.Add(box->expanded);
            rec->after.Add(expand);
        }
        box->expanded = expand;
        box->UpdateLayout();
        for (int i = box->plugs.GetCount() - 1; subtree && i >= 0; i--) {
            const SGraphPlug* plug = box->plugs[i];
            if (plug->kind == SGraphPlug::kKindOutput && plug->targets.GetCount() > 0)
                pending.Add(plug->targets[0]->box);
        }
    }
    bool pushed = created && rec;
    if (pushed) board->PushRecord(std::move(created));
    // The move is recorded only if an expand record was pushed just above, so the chained move has
    // that entry to join.
    if (arrange && board) board->ArrangeTree(this, pushed, /*chain=*/true);
}

// Walks depth first with its own stack, and y is the next free height for the whole walk. With
// grid 1 and y at 100, a childless box 41 high is placed at 100 and moves y to 151, where its next
// sibling goes.
bool SGraphBox::ArrangeChildren(int& y, SGraphUndo_MoveBox* rec) {
    if (!expanded) return false;
    int grid = board ? board->grid : 1;
    SArray<ARRANGE_FRAME> stack;
    std::unordered_set<SGraphBox*> onPath{this};
    stack.Add(ARRANGE_FRAME{this});
    bool childResult = false;
    while (true) {
        // Fetched anew on each pass, since adding or removing frames may move them; don't use it
        // after the stack has changed.
        ARRANGE_FRAME& frame = stack[stack.GetCount() - 1];
        if (frame.child) {
            SGraphBox* child = frame.child;
            frame.child = nullptr;
            // A child with children of its own has already moved y past them, so y only grows if
            // the child itself reaches lower. Otherwise its full height is added.
            if (childResult)
                y = std::max(y, child->nodeRect.y + child->nodeRect.h + kSiblingGap);
            else
                y += child->nodeRect.h + kSiblingGap;
        }
        SGraphBox* box = frame.box;
        while (frame.plug < box->plugs.GetCount() &&
               (box->plugs[frame.plug]->kind != SGraphPlug::kKindOutput ||
                frame.target >= box->plugs[frame.plug]->targets.GetCount())) {
            frame.plug++;
            frame.target = 0;
        }
        if (frame.plug >= box->plugs.GetCount()) {
            childResult = frame.counted;
            // Only boxes on the current path are barred, which stops cycles; a box linked from two
            // parents is placed twice and keeps the later position.
            onPath.erase(box);
            stack.RemoveAt(stack.GetCount() - 1);
            if (stack.GetCount() == 0) return childResult;
            continue;
        }
        SGraphBox* child = box->plugs[frame.plug]->targets[frame.target++]->box;
        frame.counted = true;
        if (child == box || onPath.count(child)) continue;
        if (rec) {
            rec->ids.Add(child->id);
            rec->before.Add(VEC2{child->x, child->y});
        }
        child->x = RoundToGrid(box->nodeRect.x + box->nodeRect.w + kChildGap, grid);
        child->y = RoundToGrid(y, grid);
        child->UpdateLayout();
        if (rec) rec->after.Add(VEC2{child->x, child->y});
        frame.child = child;
        if (!child->expanded) {
            childResult = false;
            continue;
        }
        onPath.insert(child);
        stack.Add(ARRANGE_FRAME{child});
    }
}

bool SGraphBoard::ArrangeTree(SGraphBox* box, bool record, bool chain) {
    if (!view || !view->HasOption(SGuiGraph::kOptionTree) || boxes.GetCount() == 0) return false;
    SGraphBox* root = box;
    std::unordered_set<SGraphBox*> seen{root};
    while (root) {
        SGraphBox* parent = root->GetParent();
        // In a cycle the climb stops at the last new box, which then serves as the root.
        if (!parent || !seen.insert(parent).second) break;
        root = parent;
    }
    for (int i = 0; !root && i < boxes.GetCount(); i++)
        if (!boxes[i]->GetParent()) root = boxes[i];
    if (!root) return false;
    std::unique_ptr<SGraphUndo> undo = BeginMoveUndo(record, nullptr);
    auto* move = dynamic_cast<SGraphUndo_MoveBox*>(undo.get());
    // The root stays where it is, and its first child starts level with it.
    int y = root->y;
    root->ArrangeChildren(y, move);
    if (move && move->ids.GetCount() > 0) {
        move->chained = chain && view->GetUndoTop() >= 0;
        PushRecord(std::move(undo));
    }
    return true;
}
