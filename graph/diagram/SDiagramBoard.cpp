/*
 * Holds the editing side of a flowchart board: boxes, the links between them, the selection and
 * the scroll. Editing methods change these lists directly and, while the view records undo, build
 * a record that goes through PushRecord to the view's undo list. Links and selection hold plain
 * pointers into the owned box list, so a box has to leave both before it is deleted. A selection
 * change runs in a fixed order: BeginSelectUndo, the change, then FinishSelection, which pushes
 * the record and calls OnSelect.
 */
#include "graph/diagram/SDiagramBoard.h"

#include <algorithm>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/base/BoxLists.h"
#include "graph/base/GraphJson.h"
#include "graph/diagram/SDiagramBox.h"
#include "graph/diagram/SDiagramUndo_CreateBox.h"
#include "graph/diagram/SDiagramUndo_DestroyBox.h"
#include "graph/diagram/SDiagramUndo_Link.h"
#include "graph/diagram/SDiagramUndo_SelectBox.h"
#include "graph/diagram/SGuiDiagram.h"

namespace {

// Squared distances at or beyond this join the top sides.
constexpr float kFarAway = 16777215.0f;
constexpr int kSides = 4;

} // namespace

bool SaveBoxArray(SJsonArray& array, const SArray<SDiagramBox*>& list, bool flag) {
    for (int i = 0; i < list.GetCount(); i++)
        if (!list[i]->Save(*array.AddObj(-1), list, flag)) return false;
    return true;
}

SDiagramBoard::SDiagramBoard(SGuiDiagram* owner) : view(owner) {
    SDiagramBoard::Clear();
}

SDiagramBoard::~SDiagramBoard() {
    SDiagramBoard::Clear();
}

// Links and selection go before DeleteAll because they point at the boxes it frees. The
// constructor and destructor name this class's version outright, as a subclass's part does not
// exist at either time.
void SDiagramBoard::Clear() {
    currentBox = nullptr;
    selection.RemoveAll();
    links.clear();
    boxes.DeleteAll();
    nextId = 1;
    data = "";
    gridStep = 1;
    scrollX = scrollY = 0;
}

int SDiagramBoard::TakeNextId() {
    return ::TakeNextId(nextId);
}

void SDiagramBoard::RaiseNextId(int loadedId) {
    ::RaiseNextId(nextId, loadedId);
}

// Recording is off while the view applies an undo or redo, so replaying a step does not push a new
// record.
bool SDiagramBoard::IsRecording() const {
    return view && view->HasOption(SGuiDiagram::kOptionUndo) && !view->IsApplyingUndo();
}

// The raw pointer is taken first because the move empties record, and the hook still has to name
// it. Needs a view, which IsRecording has checked for the callers that create records.
void SDiagramBoard::PushRecord(std::unique_ptr<SDiagramUndo> record) {
    SDiagramUndo* pushed = record.get();
    view->PushUndo(std::move(record));
    OnUndoRecorded(pushed);
}

SDiagramBox* SDiagramBoard::FindBoxById(int id) const {
    return FindBoxWithId(boxes, id);
}

bool SDiagramBoard::FindBoxesByIds(const SArray<int>& ids, SArray<SDiagramBox*>& out) const {
    return FindBoxesWithIds(boxes, ids, out);
}

void SDiagramBoard::AppendIds(const SArray<SDiagramBox*>& list, SArray<int>& ids) {
    for (int i = 0; i < list.GetCount(); i++)
        ids.Add(list[i]->id);
}

// Joins the layout rectangles, not x and y, so the boxes need an up-to-date UpdateLayout.
REC2 SDiagramBoard::GetBoxesBounds(const SArray<SDiagramBox*>& list) {
    return GetBoundsOf(list, [](const SDiagramBox& box) -> const REC2& { return box.rect; });
}

// Sets the scroll so that the middle of all boxes falls in the middle of the view. With a view 800
// wide and bounds at x 100, 200 wide, scrollX is 400 - 100 - 100 = 200, which puts the left edge
// at 300 and the right at 500.
void SDiagramBoard::CenterView() {
    if (boxes.GetCount() == 0) return;
    REC2 bounds = GetBoxesBounds(boxes);
    REC2 area = view ? view->GetViewRect() : REC2();
    int w = std::max(0, area.w), h = std::max(0, area.h);
    scrollX = w / 2 - bounds.w / 2 - bounds.x;
    scrollY = h / 2 - bounds.h / 2 - bounds.y;
}

// Reads both boxes, so callers test IsEmpty first. A box's id must not change while it is linked,
// or its links can no longer be found under their keys.
std::pair<int, int> SDiagramBoard::KeyOf(const DIAGRAMCTRL_LINK& link) {
    return {link.first->id, link.second->id};
}

void SDiagramBoard::Link(SDiagramBox* a, SDiagramBox* b) {
    DIAGRAMCTRL_LINK link = DIAGRAMCTRL_LINK::Make(a, b);
    // emplace leaves an existing entry alone, so linking the same pair again adds nothing.
    if (!link.IsEmpty()) links.emplace(KeyOf(link), link);
    UpdateLinkSides();
}

bool SDiagramBoard::IsLinked(SDiagramBox* a, SDiagramBox* b) const {
    DIAGRAMCTRL_LINK link = DIAGRAMCTRL_LINK::Make(a, b);
    return !link.IsEmpty() && links.count(KeyOf(link)) > 0;
}

void SDiagramBoard::RemoveLink(SDiagramBox* a, SDiagramBox* b) {
    DIAGRAMCTRL_LINK link = DIAGRAMCTRL_LINK::Make(a, b);
    if (!link.IsEmpty()) links.erase(KeyOf(link));
}

// Tries all sixteen pairs of sides for each link and keeps the one with the shortest distance
// between midpoints. On a tie the earlier pair wins, because an equal distance is skipped.
void SDiagramBoard::UpdateLinkSides() {
    for (auto& [key, link] : links) {
        float best = kFarAway;
        link.firstSide = link.secondSide = 0;
        for (int i = 0; i < kSides; i++)
            for (int j = 0; j < kSides; j++) {
                VEC2 p = link.first->GetSideMidpoint(i), q = link.second->GetSideMidpoint(j);
                // Widened to 64 bits because the difference of two int coordinates can overflow an
                // int.
                int64_t dx = int64_t(p.x) - q.x, dy = int64_t(p.y) - q.y;
                float d = float(dx * dx + dy * dy);
                if (d >= best) continue;
                best = d;
                link.firstSide = uint8_t(i);
                link.secondSide = uint8_t(j);
            }
    }
}

// Works in two phases: every touching link is checked with CanUnlink before anything changes, so
// one refusal leaves all of them in place. The OnUnlink hooks then run while the links are still
// in the map. recorded tells the caller whether a record was pushed.
bool SDiagramBoard::UnlinkBox(SDiagramBox* box, bool grouped, bool& recorded) {
    recorded = false;
    SArray<DIAGRAMCTRL_LINK> touching;
    for (const auto& [key, link] : links)
        if (link.first == box || link.second == box) touching.Add(link);
    for (int i = 0; i < touching.GetCount(); i++)
        if (!CanUnlink(touching[i].first, touching[i].second)) return false;
    std::unique_ptr<SDiagramUndo> undo;
    if (IsRecording() && touching.GetCount() > 0) undo = view->CreateUndo(SDiagramUndo::kLink);
    auto* record = dynamic_cast<SDiagramUndo_Link*>(undo.get());
    for (int i = 0; i < touching.GetCount(); i++) {
        if (record) {
            record->firstIds.Add(touching[i].first->id);
            record->secondIds.Add(touching[i].second->id);
        }
        OnUnlink(touching[i].first, touching[i].second);
    }
    // erase returns the next iterator, which keeps the loop valid after a removal.
    for (auto it = links.begin(); it != links.end();)
        it = it->second.first == box || it->second.second == box ? links.erase(it) : std::next(it);
    if (record) {
        record->grouped = grouped;
        PushRecord(std::move(undo));
        recorded = true;
    }
    return true;
}

bool SDiagramBoard::RemoveBoxLinks(SDiagramBox* box) {
    bool recorded = false;
    return UnlinkBox(box, /*grouped=*/false, recorded);
}

// The box must come from the heap. It is deleted last, once links, box list, selection and
// currentBox no longer refer to it.
void SDiagramBoard::RemoveBox(SDiagramBox* box) {
    for (auto it = links.begin(); it != links.end();)
        it = it->second.first == box || it->second.second == box ? links.erase(it) : std::next(it);
    int index = boxes.Find(box);
    if (index >= 0) boxes.RemoveAt(index);
    int selected = selection.Find(box);
    if (selected >= 0) selection.RemoveAt(selected);
    if (currentBox == box) currentBox = nullptr;
    delete box;
}

void SDiagramBoard::MoveBoxes(const SArray<SDiagramBox*>& list, int dx, int dy) {
    for (int i = 0; i < list.GetCount(); i++) {
        list[i]->x = OffsetCoordinate(list[i]->x, dx);
        list[i]->y = OffsetCoordinate(list[i]->y, dy);
        // Moves the layout rectangle along with x and y and has the board pick the link sides
        // again.
        list[i]->UpdateLayout();
    }
}

SDiagramBox* SDiagramBoard::AddBox(std::unique_ptr<SDiagramBox> box) {
    if (!box) return nullptr;
    if (IsRecording()) {
        auto undo = view->CreateUndo(SDiagramUndo::kCreateBox);
        if (auto* created = dynamic_cast<SDiagramUndo_CreateBox*>(undo.get())) {
            SArray<SDiagramBox*> scope;
            scope.Add(box.get());
            // The record is filled while the box is still off the board and the old selection
            // stands. A failure returns here with the board unchanged, and the unique_ptr frees
            // the box.
            if (!FillCreateRecord(*created, *this, scope)) return nullptr;
            PushRecord(std::move(undo));
        }
    }
    SDiagramBox* added = box.release();
    boxes.Add(added);
    // Not recorded on its own, because the create record carries the selection from before.
    SelectOnly(added, /*record=*/false);
    return added;
}

int SDiagramBoard::DeleteBoxes(const SArray<SDiagramBox*>& list) {
    // Works on a copy, since the caller may pass the board's own selection, as Cut does, and
    // RemoveBox shrinks that while the loop runs.
    SArray<SDiagramBox*> doomed(list);
    if (!CanDeleteSelection(doomed)) return 0;
    std::unique_ptr<SDiagramUndo> undo;
    if (IsRecording()) undo = view->CreateUndo(SDiagramUndo::kDestroyBox);
    auto* destroyed = dynamic_cast<SDiagramUndo_DestroyBox*>(undo.get());
    if (destroyed) {
        // The boxes are saved before the loop, while they all still exist; a failed save deletes
        // nothing.
        if (!SaveBoxArray(destroyed->boxes, doomed, /*flag=*/true)) return 0;
        AppendIds(doomed, destroyed->ids);
    }
    // The links go on the stack before the boxes, in one group, so that one
    // undo brings the boxes back first and then their links.
    bool firstOfAction = true;
    int count = 0;
    for (int i = 0; i < doomed.GetCount(); i++) {
        SDiagramBox* box = doomed[i];
        // A box listed twice is found only the first time. The second time its pointer is compared
        // but never followed.
        if (boxes.Find(box) < 0 || !CanDelete(box)) continue;
        OnDelete(box);
        bool recorded = false;
        if (!UnlinkBox(box, !firstOfAction, recorded)) continue;
        // Turns false at the first link record pushed. If two boxes each push one, the first
        // record has grouped false, the second true and the destroy record true; with no links the
        // destroy record stands alone.
        firstOfAction = firstOfAction && !recorded;
        RemoveBox(box);
        count++;
    }
    if (destroyed) {
        destroyed->grouped = !firstOfAction;
        PushRecord(std::move(undo));
    }
    AfterDelete();
    return count;
}

// Returns null when nothing is to be recorded. Callers pass that on unchecked, since
// FinishSelectUndo ignores a null record.
std::unique_ptr<SDiagramUndo> SDiagramBoard::BeginSelectUndo(bool record) {
    if (!record || !IsRecording()) return nullptr;
    auto undo = view->CreateUndo(SDiagramUndo::kSelectBox);
    auto* select = dynamic_cast<SDiagramUndo_SelectBox*>(undo.get());
    if (!select) return nullptr;
    select->TakeBefore(*this);
    return undo;
}

bool SDiagramBoard::FinishSelectUndo(std::unique_ptr<SDiagramUndo> record) {
    auto* select = dynamic_cast<SDiagramUndo_SelectBox*>(record.get());
    if (!select) return false;
    select->TakeAfter(*this);
    PushRecord(std::move(record));
    return true;
}

void SDiagramBoard::FinishSelection(std::unique_ptr<SDiagramUndo> record) {
    FinishSelectUndo(std::move(record));
    OnSelect(currentBox);
}

void SDiagramBoard::ClearSelection(bool record) {
    if (selection.GetCount() == 0) return;
    auto undo = BeginSelectUndo(record);
    selection.RemoveAll();
    currentBox = nullptr;
    FinishSelection(std::move(undo));
}

void SDiagramBoard::DropSelection() {
    selection.RemoveAll();
    currentBox = nullptr;
    OnSelect(nullptr);
}

void SDiagramBoard::SelectOnly(SDiagramBox* box, bool record) {
    // Has to come before the change, because TakeBefore reads the selection as it stands.
    auto undo = BeginSelectUndo(record);
    selection.RemoveAll();
    if (box) selection.Add(box);
    currentBox = box;
    FinishSelection(std::move(undo));
}

void SDiagramBoard::SetSelection(const SArray<SDiagramBox*>& list, SDiagramBox* preferred,
                                 bool record) {
    auto undo = BeginSelectUndo(record);
    AssignSelection(*this, list, preferred);
    FinishSelection(std::move(undo));
}

void SDiagramBoard::ToggleSelect(SDiagramBox* box) {
    if (!box) return;
    int index = selection.Find(box);
    if (index >= 0) {
        selection.RemoveAt(index);
        // When the current box leaves the selection, the first one left takes its place, or none
        // if it was the last.
        if (currentBox == box) currentBox = selection.GetCount() > 0 ? selection[0] : nullptr;
        OnSelect(currentBox);
        return;
    }
    auto undo = BeginSelectUndo(true);
    selection.Add(box);
    currentBox = box;
    FinishSelection(std::move(undo));
}

// Adds the boxes on one side of x to the present selection; if there are none, nothing is recorded
// and OnSelect is not called.
void SDiagramBoard::SelectSide(int x, bool leftwards) {
    const SArray<SDiagramBox*> side = GetBoxesOnSide(boxes, x, leftwards);
    if (side.GetCount() == 0) return;
    auto undo = BeginSelectUndo(true);
    AddToSelection(*this, side);
    FinishSelection(std::move(undo));
}
