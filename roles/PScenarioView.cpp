/*
 * Builds the scenario's board and boxes for the graph framework and keeps startBox in step with
 * the board. Loading runs the framework's pass first, then finds the start box and rewrites the
 * names of puzzle and sequence boxes as references. New boxes are completed here, with id, name,
 * place and plugs, before the board takes ownership of them. CollectSequenceBoxes follows the
 * links between boxes to gather what belongs to a sequence.
 */
#include "roles/PScenarioView.h"

#include "graph/SGraphBoard.h"
#include "graph/SGraphPlug.h"
#include "project/NameConverters.h"
#include "roles/PBox.h"
#include "roles/PScenarioBoard.h"
#include "roles/ScenarioTypes.h"

PScenarioView::PScenarioView() {
    options = kScenarioOptions;
}

bool PScenarioView::Create(uint64_t styleWord) {
    if (!SGuiGraph::Create(styleWord)) return false;
    // Set again after the framework's Create, so the scenario's options stand whatever that call
    // leaves in the field.
    options = kScenarioOptions;
    return true;
}

std::unique_ptr<SGraphBoard> PScenarioView::CreateBoard() {
    return std::make_unique<PScenarioBoard>(this);
}

std::unique_ptr<SGraphBox> PScenarioView::CreateBox(int type) {
    if (std::unique_ptr<PBox> box = PBox::Create(type)) return box;
    return SGuiGraph::CreateBox(type);
}

void PScenarioView::ClearBoard() {
    // The pointer does not own its box, so it is dropped before the board's boxes go and never
    // points to a freed one.
    startBox = nullptr;
    SGuiGraph::ClearBoard();
}

bool PScenarioView::AfterBoardLoad() {
    // Cleared before the framework's pass, so a load that fails leaves no start box from the board
    // before it.
    startBox = nullptr;
    if (!SGuiGraph::AfterBoardLoad()) return false;
    startBox = dynamic_cast<PBox*>(board->FindBox(kBoxStart, nullptr, nullptr, nullptr));
    for (int i = 0; i < board->GetBoxCount(); i++) {
        SGraphBox* box = board->GetBox(i);
        int type = box->GetType();
        if (type != kBoxPuzzle && type != kBoxSequenceStart && type != kBoxSequenceEnd) continue;
        box->name = MakeBoxReference(box->name.GetText());
        // The name has just changed, so the box is laid out again to match its new text.
        box->UpdateLayout();
    }
    return true;
}

PScenarioBoard* PScenarioView::GetScenarioBoard() const {
    return dynamic_cast<PScenarioBoard*>(board.get());
}

PBox* PScenarioView::FindUnlinkedBox() const {
    for (int i = 0; board && i < board->GetBoxCount(); i++) {
        auto* box = dynamic_cast<PBox*>(board->GetBox(i));
        if (box && box->IsUnlinked()) return box;
    }
    return nullptr;
}

PBox* PScenarioView::AddNewBox(int type, const char* name, VEC2 point) {
    if (!board) return nullptr;
    std::unique_ptr<PBox> box = PBox::Create(type);
    if (!box) return nullptr;
    box->board = board.get();
    box->view = this;
    // The count of refused ids is compared before and after the box and its plugs are made, so one
    // test covers them all. On refusal the unique_ptr frees the unfinished box, which the board
    // has not yet received.
    const int refused = board->GetRefusedIds();
    box->id = board->TakeNextId();
    if (!box->fixedName) box->name = name;
    box->x = SnapDownToGrid(point.x, board->grid);
    box->y = SnapDownToGrid(point.y, board->grid);
    for (int kind : PBox::GetPlugKinds(type))
        box->AddPlug(kind, "");
    // A board out of ids takes no box: one without its ids would share them.
    if (board->GetRefusedIds() != refused) return nullptr;
    box->UpdateLayout();
    auto* added = static_cast<PBox*>(board->AddBox(std::move(box), /*record=*/false));
    SetModified(true);
    return added;
}

PBox* PScenarioView::AddSequenceBoxes(const char* name, VEC2 point) {
    PBox* start = AddNewBox(kBoxSequenceStart, name, point);
    if (!start) return nullptr;
    // The width is read after AddNewBox has laid out the start box. For a start at x 100 with
    // width 80 the end box is asked for at 260, then snapped to the grid on its own.
    AddNewBox(kBoxSequenceEnd, name, VEC2{point.x + 2 * start->nodeRect.w, point.y});
    return start;
}

// The list is both the result and the queue: boxes found are added at its end and walked in turn,
// nearest first. A null box leaves the list as it was, while any other call empties it first.
void PScenarioView::CollectSequenceBoxes(PBox* box, SArray<SGraphBox*>& list) const {
    if (!box) return;
    list.RemoveAll();
    list.Add(box);
    // Each box is walked once, so a looped file ends too.
    for (int next = 0; next < list.GetCount(); next++) {
        SGraphBox* walked = list[next];
        // The matching end box stays in the list but its outputs are not followed. The box passed
        // in is exempt, so the walk can also begin at an end box.
        if (walked != box && walked->GetType() == kBoxSequenceEnd &&
            walked->name.Compare(box->name) == 0)
            continue;
        SArray<SGraphPlug*> outputs;
        if (PBox::IsOr(walked)) {
            outputs.Add(walked->GetPlug(PBox::kOrOutput2));
            outputs.Add(walked->GetPlug(PBox::kOrOutput3));
        }
        outputs.Add(walked->GetLastPlug());
        for (int p = 0; p < outputs.GetCount(); p++) {
            const SGraphPlug* plug = outputs[p];
            for (int t = 0; plug && t < plug->targets.GetCount(); t++) {
                SGraphBox* target = plug->targets[t]->box;
                if (target && list.Find(target) < 0) list.Add(target);
            }
        }
    }
}

int SnapDownToGrid(int value, int grid) {
    if (grid < 2) return value;
    int remainder = value % grid;
    // The % operator rounds toward zero, so negative values need one more step down: -7 on a grid
    // of 5 has remainder -2 and gives -7 + 2 - 5 = -10, while 12 gives 10.
    return remainder < 0 ? value - remainder - grid : value - remainder;
}

PScenarioBoard* GetBoardOfPage(const PScenarioView& view) {
    return view.GetScenarioBoard();
}
