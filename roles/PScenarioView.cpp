#include "roles/PScenarioView.h"

#include "graph/SGraphBoard.h"
#include "project/NameConverters.h"
#include "roles/PBox.h"
#include "roles/PScenarioBoard.h"
#include "roles/ScenarioTypes.h"

PScenarioView::PScenarioView() {
    options = kScenarioOptions;
}

bool PScenarioView::Create(uint64_t styleWord) {
    if (!SGuiGraph::Create(styleWord)) return false;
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
    startBox = nullptr;
    SGuiGraph::ClearBoard();
}

bool PScenarioView::AfterBoardLoad() {
    startBox = nullptr;
    if (!SGuiGraph::AfterBoardLoad()) return false;
    startBox = dynamic_cast<PBox*>(board->FindBox(kBoxStart, nullptr, nullptr, nullptr));
    for (int i = 0; i < board->GetBoxCount(); i++) {
        SGraphBox* box = board->GetBox(i);
        int type = box->GetType();
        if (type != kBoxPuzzle && type != kBoxSequenceStart && type != kBoxSequenceEnd) continue;
        box->name = MakeBoxReference(box->name.GetText());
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

PScenarioBoard* GetBoardOfPage(const PScenarioView& view) {
    return view.GetScenarioBoard();
}
