/*
 * Holds the boxes, selection and ids of one graph and turns edits into undo records. A recorded
 * edit asks IsRecording, has the view create the record, checks its type, fills it and hands it to
 * PushRecord. Selection changes and moves split this into a begin and an end call around the
 * change, so that the record holds both states. The board owns its boxes, while the selection and
 * currentBox only point at them and must let go of a box before it is deleted.
 */
#include "graph/SGraphBoard.h"

#include <algorithm>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/GraphStructureCrc.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/SGraphSection.h"
#include "graph/SGraphUndo_CreateBox.h"
#include "graph/SGraphUndo_DestroyBox.h"
#include "graph/SGraphUndo_Link.h"
#include "graph/SGraphUndo_MoveBox.h"
#include "graph/SGraphUndo_SelectBox.h"
#include "graph/SGuiGraph.h"
#include "graph/base/BoxLists.h"

// The view is set before Clear runs, because Clear takes the grid from it. An override of Clear in
// a subclass does not run from here or from the destructor.
SGraphBoard::SGraphBoard(SGuiGraph* owner) : view(owner) {
    SGraphBoard::Clear();
}

SGraphBoard::~SGraphBoard() {
    SGraphBoard::Clear();
}

void SGraphBoard::Clear() {
    sections.DeleteAll();
    // The bare pointers to boxes go before the boxes themselves are deleted.
    currentBox = nullptr;
    selection.RemoveAll();
    boxes.DeleteAll();
    nextId = 1;
    refusedIds = 0;
    data = "";
    grid = view ? view->grid : SGuiGraph::kDefaultGrid;
    scrollX = scrollY = 0;
    renderMode = false;
    renderX = renderY = 0;
    KeepBoxesBelowHeader();
}

SGraphBox* SGraphBoard::GetBox(int index) const {
    return index >= 0 && index < boxes.GetCount() ? boxes[index] : nullptr;
}

int SGraphBoard::TakeNextId() {
    const int id = ::TakeNextId(nextId);
    if (id == 0) refusedIds++;
    return id;
}

int64_t SGraphBoard::CountIdsLeft() const {
    return ::CountIdsLeft(nextId);
}

void SGraphBoard::RaiseNextId(int loadedId) {
    ::RaiseNextId(nextId, loadedId);
}

// Edits made while a record is being applied must not push records of their own. A true answer
// also means that the view is not null, which the callers rely on when they create and push
// records.
bool SGraphBoard::IsRecording(bool asked) const {
    return asked && view && view->HasOption(SGuiGraph::kOptionUndo) && !view->IsApplyingUndo();
}

void SGraphBoard::PushRecord(std::unique_ptr<SGraphUndo> record) {
    // The pointer is taken first because the hook still needs the record after its ownership has
    // passed to the view.
    SGraphUndo* pushed = record.get();
    view->PushUndo(std::move(record));
    OnUndoRecorded(pushed);
}

SGraphBox* SGraphBoard::AddBox(std::unique_ptr<SGraphBox> box, bool record) {
    if (!box) return nullptr;
    if (IsRecording(record)) {
        auto undo = view->CreateUndo(SGraphUndo::kCreateBox);
        if (auto* created = dynamic_cast<SGraphUndo_CreateBox*>(undo.get())) {
            SArray<SGraphBox*> scope;
            scope.Add(box.get());
            // The record is filled before the board changes, so a failure leaves the board as it
            // was, and the box is destroyed with its unique_ptr.
            if (!FillCreateRecord(*created, *this, scope)) return nullptr;
            PushRecord(std::move(undo));
        }
    }
    SGraphBox* added = box.release();
    boxes.Add(added);
    // Adding is one undo step, so the selection that comes with it is not recorded; OnSelect is
    // still told.
    SelectBox(added, /*record=*/false);
    return added;
}

// Links to the box are cut first, while it still exists, so that no plug keeps pointing at it.
// Neither hooks nor undo take part here; callers see to those.
void SGraphBoard::RemoveBox(SGraphBox* box) {
    for (int i = 0; i < boxes.GetCount(); i++)
        boxes[i]->UnlinkFrom(box);
    int index = boxes.Find(box);
    if (index >= 0) boxes.RemoveAt(index);
    int selected = selection.Find(box);
    if (selected >= 0) selection.RemoveAt(selected);
    if (currentBox == box) currentBox = nullptr;
    delete box;
}

// With ask, CanDelete may refuse, and OnDelete sees the box while it is still whole and linked.
// Without it both hooks are skipped.
bool SGraphBoard::DeleteBox(SGraphBox* box, bool ask) {
    if (!box || boxes.Find(box) < 0) return false;
    if (ask) {
        if (!CanDelete(box)) return false;
        OnDelete(box);
    }
    RemoveBox(box);
    return true;
}

void SGraphBoard::DeleteSelection() {
    if (selection.GetCount() == 0) return;
    if (!CanDeleteSelection(selection)) {
        ClearSelection(/*record=*/false);
        return;
    }
    if (IsRecording(true)) {
        auto undo = view->CreateUndo(SGraphUndo::kDestroyBox);
        if (auto* destroyed = dynamic_cast<SGraphUndo_DestroyBox*>(undo.get())) {
            // The boxes are saved before any is deleted, as the record must hold their full
            // content. If one does not save, nothing is deleted and only the selection is cleared.
            if (!SaveBoxArray(destroyed->boxes, selection, /*withSources=*/true)) {
                ClearSelection(/*record=*/false);
                return;
            }
            GetSelectedIds(destroyed->ids);
            PushRecord(std::move(undo));
        }
    }
    // Works on a copy, because RemoveBox takes each box out of the selection during the loop.
    SArray<SGraphBox*> doomed(selection);
    for (int i = 0; i < doomed.GetCount(); i++)
        DeleteBox(doomed[i], /*ask=*/true);
    ArrangeTree(nullptr, /*record=*/false, /*chain=*/false);
    AfterDelete();
    DropSelection();
}

// Type 0 and a null name or text each match anything, and the conditions given must all hold. Case
// is ignored: the name "start" with type 0 finds a box "Start" of any type. The first match in
// board order wins.
SGraphBox* SGraphBoard::FindBox(int type, const char* name, const char* text,
                                const SGraphBox* skip) const {
    for (int i = 0; i < boxes.GetCount(); i++) {
        SGraphBox* box = boxes[i];
        if (box == skip) continue;
        if (type != 0 && box->GetType() != type) continue;
        if (name && box->name.Compare(name, /*caseSensitive=*/false) != 0) continue;
        if (text && box->data.Compare(text, /*caseSensitive=*/false) != 0) continue;
        return box;
    }
    return nullptr;
}

SGraphBox* SGraphBoard::FindBoxById(int id) const {
    return FindBoxWithId(boxes, id);
}

bool SGraphBoard::FindBoxesByIds(const SArray<int>& ids, SArray<SGraphBox*>& out) const {
    return FindBoxesWithIds(boxes, ids, out);
}

void SGraphBoard::IndexPlugs() {
    plugIndex.clear();
    for (int i = 0; i < boxes.GetCount(); i++)
        boxes[i]->ForEachPlug([this](SGraphPlug* plug) { plugIndex.try_emplace(plug->id, plug); });
    plugsIndexed = true;
}

SGraphPlug* SGraphBoard::FindPlug(int plugId) const {
    if (plugsIndexed) {
        const auto found = plugIndex.find(plugId);
        // While the index is in use a miss is final, so plugs made after IndexPlugs are not found
        // until it runs again.
        return found == plugIndex.end() ? nullptr : found->second;
    }
    for (int i = 0; i < boxes.GetCount(); i++) {
        SGraphPlug* found = nullptr;
        boxes[i]->ForEachPlug([&](SGraphPlug* plug) {
            // ForEachPlug is not stopped by a match, so the test of found keeps the first one.
            if (!found && plug->id == plugId) found = plug;
        });
        if (found) return found;
    }
    return nullptr;
}

REC2 SGraphBoard::GetBoxesBounds(const SArray<SGraphBox*>& list) {
    return GetBoundsOf(list, [](const SGraphBox& box) -> const REC2& { return box.nodeRect; });
}

// Captures the selection before a change; the caller then changes it and calls FinishSelectUndo.
// Null is a normal answer when nothing is recorded, and may be passed on as it is.
std::unique_ptr<SGraphUndo> SGraphBoard::BeginSelectUndo(bool record) {
    if (!IsRecording(record)) return nullptr;
    auto undo = view->CreateUndo(SGraphUndo::kSelectBox);
    auto* select = dynamic_cast<SGraphUndo_SelectBox*>(undo.get());
    if (!select) return nullptr;
    select->TakeBefore(*this);
    return undo;
}

void SGraphBoard::FinishSelectUndo(std::unique_ptr<SGraphUndo> record) {
    auto* select = dynamic_cast<SGraphUndo_SelectBox*>(record.get());
    if (select) {
        select->TakeAfter(*this);
        PushRecord(std::move(record));
    }
    OnSelect(currentBox);
}

void SGraphBoard::ClearSelection(bool record) {
    // With nothing selected there is neither a record nor a call of OnSelect, unlike in
    // DropSelection.
    if (selection.GetCount() == 0 && !currentBox) return;
    auto undo = BeginSelectUndo(record);
    selection.RemoveAll();
    currentBox = nullptr;
    FinishSelectUndo(std::move(undo));
}

void SGraphBoard::DropSelection() {
    selection.RemoveAll();
    currentBox = nullptr;
    OnSelect(nullptr);
}

void SGraphBoard::SelectBox(SGraphBox* box, bool record) {
    auto undo = BeginSelectUndo(record);
    selection.RemoveAll();
    // A null box leaves the selection empty.
    if (box) selection.Add(box);
    currentBox = box;
    FinishSelectUndo(std::move(undo));
}

void SGraphBoard::SetSelection(const SArray<SGraphBox*>& list, SGraphBox* current, bool record) {
    auto undo = BeginSelectUndo(record);
    AssignSelection(*this, list, current);
    FinishSelectUndo(std::move(undo));
}

void SGraphBoard::SelectSide(int x, bool leftSide) {
    const SArray<SGraphBox*> side = GetBoxesOnSide(boxes, x, leftSide);
    if (side.GetCount() == 0) return;
    auto undo = BeginSelectUndo(true);
    // The side's boxes join those already selected. An empty side returns earlier, so it leaves no
    // record.
    AddToSelection(*this, side);
    FinishSelectUndo(std::move(undo));
}

void SGraphBoard::GetSelectedIds(SArray<int>& out) const {
    for (int i = 0; i < selection.GetCount(); i++)
        out.Add(selection[i]->id);
}

// Notes ids and positions before a move. EndMoveUndo matches the new positions by index, so it
// must be given the same boxes in the same order.
std::unique_ptr<SGraphUndo> SGraphBoard::BeginMoveUndo(bool record,
                                                       const SArray<SGraphBox*>* list) {
    if (!IsRecording(record)) return nullptr;
    auto undo = view->CreateUndo(SGraphUndo::kMoveBox);
    auto* move = dynamic_cast<SGraphUndo_MoveBox*>(undo.get());
    if (!move) return nullptr;
    for (int i = 0; list && i < list->GetCount(); i++) {
        move->ids.Add((*list)[i]->id);
        move->before.Add(VEC2{(*list)[i]->x, (*list)[i]->y});
    }
    return undo;
}

bool SGraphBoard::EndMoveUndo(std::unique_ptr<SGraphUndo> record, const SArray<SGraphBox*>* list) {
    auto* move = dynamic_cast<SGraphUndo_MoveBox*>(record.get());
    if (!move) return false;
    for (int i = 0; list && i < list->GetCount(); i++)
        move->after.Add(VEC2{(*list)[i]->x, (*list)[i]->y});
    // A record without ids has nothing to undo and is dropped instead of pushed.
    if (move->ids.GetCount() == 0) return false;
    PushRecord(std::move(record));
    return true;
}

// The lists run in parallel: the source at an index belongs to the target at the same index.
bool SGraphBoard::RecordLinks(const SArray<int>& sourceIds, const SArray<int>& targetIds) {
    if (sourceIds.GetCount() == 0 || !IsRecording(true)) return false;
    auto undo = view->CreateUndo(SGraphUndo::kLink);
    auto* link = dynamic_cast<SGraphUndo_Link*>(undo.get());
    if (!link) return false;
    link->sourceIds.CopyFrom(sourceIds);
    link->targetIds.CopyFrom(targetIds);
    PushRecord(std::move(undo));
    return true;
}

VEC2 SGraphBoard::ScreenToBoard(int x, int y) const {
    float zoom = view ? view->zoom : 1.0f;
    VEC2 origin = GetDrawOrigin();
    // At zoom 0.5 with a drawing origin of 10, the view's x 100 becomes 200 - 10 = 190. The
    // division is cut toward zero before the origin is taken off.
    return VEC2{int(x / zoom) - origin.x, int(y / zoom) - origin.y};
}

VEC2 SGraphBoard::BoardToScreen(int x, int y) const {
    float zoom = view ? view->zoom : 1.0f;
    VEC2 origin = GetDrawOrigin();
    // The sum is made in 64 bits so that large coordinates do not overflow before scaling: (10 +
    // 190) * 0.5 gives 100 again. At zooms above 1 a round trip may lose pixels to the cut, as 5
    // at zoom 2 with origin 0 becomes 2 and then 4.
    return VEC2{int(float(int64_t(origin.x) + x) * zoom), int(float(int64_t(origin.y) + y) * zoom)};
}

uint32_t SGraphBoard::GetStructureCrc(const SGuiGraph* graphView) const {
    // The sum is taken from the description the given view holds, not from the boxes on this
    // board.
    return graphView ? GetGraphStructureCrc(graphView->description.get()) : 0;
}
