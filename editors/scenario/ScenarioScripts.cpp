#include "editors/scenario/ScenarioScripts.h"

#include "editors/scenario/PPageScenario.h"
#include "graph/SGraphSection.h"
#include "project/PProjectModel.h"
#include "roles/PBox.h"
#include "roles/PScenarioBoard.h"

bool ScenarioScripts::RenameBoxScriptReferences(const char* oldName, const char* newName) {
    PScenarioBoard* board = m_page.GetBoard();
    bool changed = false;
    for (int i = 0; board && i < board->GetBoxCount(); i++) {
        auto* box = dynamic_cast<PBox*>(board->GetBox(i));
        if (!box) continue;
        changed |= PProjectModel::ReplaceBoxReference(box->enterScript, oldName, newName);
        changed |= PProjectModel::ReplaceBoxReference(box->exitScript, oldName, newName);
    }
    return changed;
}

void ScenarioScripts::ReplaceScenarioWords(const char* oldName, const char* newName) {
    PScenarioBoard* board = m_page.GetBoard();
    if (!board) return;
    board->ClearSelection(/*record=*/false);
    for (int i = 0; i < board->GetBoxCount(); i++) {
        SGraphBox* box = board->GetBox(i);
        box->value.ReplaceWord(oldName, newName, 0, /*caseSensitive=*/true);
        if (auto* scenarioBox = dynamic_cast<PBox*>(box)) {
            scenarioBox->enterScript.ReplaceWord(oldName, newName, 0, /*caseSensitive=*/true);
            scenarioBox->exitScript.ReplaceWord(oldName, newName, 0, /*caseSensitive=*/true);
        }
    }
    for (int i = 0; i < board->sections.GetCount(); i++)
        board->sections[i]->desc.ReplaceWord(oldName, newName, 0, /*caseSensitive=*/true);
}

void ScenarioScripts::ListBoxScripts(std::vector<SCENARIO_BOX_SCRIPTS>& boxes) const {
    PScenarioBoard* board = m_page.GetBoard();
    for (int i = 0; board && i < board->GetBoxCount(); i++) {
        const auto* box = dynamic_cast<const PBox*>(board->GetBox(i));
        if (box) boxes.push_back({box->id, box->name, box->enterScript, box->exitScript});
    }
}
