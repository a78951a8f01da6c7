/*
 * Applies the role graph's rules where the graph framework calls its hooks: loading, selecting,
 * linking and dragging. A link dropped on a node's body is first judged by ConnectOnDrop, which
 * ends in the loop test of CanConnect, and then made by Connect. Changes go to the view through
 * OnModified or OnChanged, and a view that is not a role view receives no modified mark.
 */
#include "roles/PRoleBoard.h"

#include <algorithm>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/base/GraphJson.h"
#include "gui/core/SFramework.h"
#include "roles/PRoleBox.h"
#include "roles/PRoleView.h"
#include "roles/RoleTypes.h"

namespace {

// Both ends of the span [x, x + w) lie in [left, left + width).
bool SpanInside(int x, int w, int left, int width) {
    // The far end is compared strictly as well: in a frame from 0 with width 100, a span at 10 may
    // be 89 wide but not 90.
    return x >= left && x < left + width && x + w >= left && x + w < left + width;
}

bool LiesInside(const SGraphBox& box, const SGraphBox& frame) {
    const REC2& r = box.nodeRect;
    const REC2& f = frame.nodeRect;
    return SpanInside(r.x, r.w, f.x, f.w) && SpanInside(r.y, r.h, f.y, f.h);
}

// Keeps a node that is both selected and inside a selected frame from being moved twice.
void AddOnce(std::vector<SGraphBox*>& list, SGraphBox* box) {
    if (std::find(list.begin(), list.end(), box) == list.end()) list.push_back(box);
}

int CountOutputs(const SGraphBox& box) {
    int count = 0;
    for (int i = 0; i < box.plugs.GetCount(); i++)
        count += box.plugs[i]->kind == SGraphPlug::kKindOutput;
    return count;
}

} // namespace

PRoleView* PRoleBoard::GetRoleView() const {
    return dynamic_cast<PRoleView*>(view);
}

bool PRoleBoard::LoadBoxes(const SJsonArray* array, const VEC2* offset,
                           SArray<SGraphBox*>* loaded) {
    // Has to precede the base load, because plugs created during it draw on the same id counter.
    if (array) RaiseAboveStoredIds(*array);
    return SGraphBoard::LoadBoxes(array, offset, loaded);
}

void PRoleBoard::RaiseAboveStoredIds(const SJsonArray& array) {
    for (int i = 0; i < array.GetCount(); i++) {
        const SJsonObj& box = ObjectOrEmpty(array.GetItemAt(i));
        RaiseNextId(box.GetInt("id"));
        // The "uplug" object holds an id of its own outside the "plugs" array, so it is counted
        // separately.
        if (const SJsonObj* up = FindJsonObj(box, "uplug")) RaiseNextId(up->GetInt("id"));
        const SJsonArray* plugArray = FindJsonArray(box, "plugs");
        for (int p = 0; plugArray && p < plugArray->GetCount(); p++)
            RaiseNextId(ObjectOrEmpty(plugArray->GetItemAt(p)).GetInt("id"));
    }
}

void PRoleBoard::OnModified() {
    if (PRoleView* roleView = GetRoleView()) roleView->SetModified(true);
}

void PRoleBoard::OnChanged(SGraphPlug*, SGraphPlug*) {
    OnModified();
    // Any view is repainted, even one that OnModified passes over.
    if (view) view->Invalidate();
}

void PRoleBoard::OnSelect(SGraphBox* current) {
    PRoleView* roleView = GetRoleView();
    if (!roleView) return;
    if (!current) {
        roleView->FillBoxProperties(nullptr);
    } else {
        // The old properties are cleared once, then every selected role box is filled in, so the
        // panel reflects the whole selection and not just the current box.
        roleView->ClearBoxProperties();
        for (int i = 0; i < selection.GetCount(); i++)
            if (auto* box = dynamic_cast<PRoleBox*>(selection[i])) roleView->FillBoxProperties(box);
    }
    roleView->OnBoxSelected(dynamic_cast<PRoleBox*>(current));
}

bool PRoleBoard::CanConnect(SGraphPlug* source, SGraphPlug* target) {
    if (!source || !target) return false;
    // Refuses a link from a node to itself, the shortest possible loop. Plugs without a box cannot
    // form one and are accepted below.
    if (source->box && source->box == target->box) return false;
    if (!source->box || !target->box) return true;
    // A link that the target's node already reaches back along would close a loop.
    return !target->box->LeadsTo(source->box);
}

bool PRoleBoard::ConnectOnDrop(SGraphPlug* dragged, SGraphBox* box) {
    if (!dragged || !box) return false;
    if (SGraphPlug::IsOutputKind(dragged->kind)) {
        SGraphPlug* first = box->GetFirstPlug();
        // Two-way plugs are turned down even though they may be able to receive links.
        if (!first || !SGraphPlug::CanReceiveLink(first->kind) ||
            first->kind == SGraphPlug::kKindTwoWay)
            return false;
        return CanConnect(dragged, first);
    }
    SGraphPlug* last = box->GetLastPlug();
    // With several outputs the drop on the body would not tell which one is meant, so exactly one
    // is required; the user has to drop on a plug otherwise.
    if (!last || !SGraphPlug::IsOutputKind(last->kind) || CountOutputs(*box) != 1) return false;
    return CanConnect(last, dragged);
}

// Repeats none of the checks in ConnectOnDrop, so the pair must have passed them. Link is called
// on the output end whichever end was dragged.
void PRoleBoard::Connect(SGraphPlug* dragged, SGraphBox* box) {
    if (!dragged || !box) return;
    if (SGraphPlug::IsOutputKind(dragged->kind)) {
        if (SGraphPlug* first = box->GetFirstPlug()) dragged->Link(first, /*notify=*/true);
    } else if (SGraphPlug* last = box->GetLastPlug()) {
        last->Link(dragged, /*notify=*/true);
    }
    OnChanged(nullptr, nullptr);
}

void PRoleBoard::OnBoxMoved(SArray<SGraphBox*>& list) {
    // Holding Shift leaves the list as the framework built it, so a frame can be moved without its
    // contents.
    if (GetKeyModifiers() & kModifierShift) return;
    std::vector<SGraphBox*> moving;
    for (int i = 0; i < list.GetCount(); i++)
        AddOnce(moving, list[i]);
    for (int i = 0; i < selection.GetCount(); i++) {
        SGraphBox* selected = selection[i];
        AddOnce(moving, selected);
        // Only selected frames pull in nodes. A frame found inside another one is moved, but nodes
        // reaching beyond the outer frame stay behind.
        if (selected->GetType() != kRoleComment) continue;
        for (int b = 0; b < boxes.GetCount(); b++)
            if (LiesInside(*boxes[b], *selected)) AddOnce(moving, boxes[b]);
    }
    // In id order, so that the same drag always moves the nodes the same way.
    std::sort(moving.begin(), moving.end(),
              [](const SGraphBox* a, const SGraphBox* b) { return a->id < b->id; });
    list.RemoveAll();
    for (SGraphBox* box : moving)
        list.Add(box);
}
