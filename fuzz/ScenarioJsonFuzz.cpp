// Loads arbitrary bytes as a scenario through the scenario view, walks its links
// the ways the editor and the build do (marks, reach, sequence names, the first
// unlinked box), saves, loads what was saved and saves again: the two saved texts
// must be the same where ids are distinct, and every walk must end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzBoardIds.h"
#include "FuzzCheck.h"
#include "FuzzSaveReload.h"
#include "GraphMeasureFixed.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "roles/PBox.h"
#include "roles/PScenarioBoard.h"
#include "roles/PScenarioView.h"

namespace {

bool LoadScenario(PScenarioView& view, const SJsonObj& document) {
    return view.Load(document, nullptr);
}

void Walk(PScenarioView& view) {
    PScenarioBoard* board = view.GetScenarioBoard();
    view.FindUnlinkedBox();
    board->NewBoxName();
    SStringArray names;
    board->ListBoxNames(names, 0);
    for (int i = 0; i < board->GetBoxCount(); i++) {
        SGraphBox* box = board->GetBox(i);
        board->CountSequenceBoxes(box->name.GetText());
        SString name = box->name;
        board->CheckBoxName(box, name);
        if (i + 1 < board->GetBoxCount())
            board->CanConnect(box->GetLastPlug(), board->GetBox(i + 1)->GetFirstPlug());
        auto* scenarioBox = dynamic_cast<PBox*>(box);
        if (!scenarioBox) continue;
        SArray<SGraphBox*> sequence;
        view.CollectSequenceBoxes(scenarioBox, sequence);
        PBox::SetResolved(scenarioBox, true);
        PBox::ToggleLost(scenarioBox);
        PBox::SetResolved(scenarioBox, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SJsonObj document;
    if (!document.Parse(text.c_str(), nullptr)) return 0;
    GraphMeasureFixed measure;
    PScenarioView view;
    view.SetMeasure(&measure);
    if (!LoadScenario(view, document)) return 0;
    FuzzCheck(view.startBox == nullptr || view.startBox->GetType() == 257,
              "the start box is a start box");
    SaveReloadSave(view, document, LoadScenario, HasDistinctIds(*view.GetBoard()));
    Walk(view);
    return 0;
}
