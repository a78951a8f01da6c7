#include <vector>

#include "app/PApp.h"
#include "gui/list/SGuiList.h"
#include "platform/MessageLoop.h"
#include "platform/Messages.h"
#include "project/PScenarioScripts.h"
#include "roles/RoleTypes.h"
#include "script/FindCodeRows.h"

int PApp::FillFindResults() {
    findCode.Clear();
    findRows.clear();
    BuildCodeIndex(GetProject(), findCode);
    FindInCode(searchText, findCode);
    auto* list = dynamic_cast<SGuiList*>(FindFrameControl(kSearchListId));
    if (list) list->Clear(/*notify=*/false);
    std::vector<SCENARIO_BOX_SCRIPTS> boxes;
    GetProject().ListScenarioBoxScripts(boxes);
    SString group;
    for (size_t i = 0; list && i < findCode.results.size(); i++) {
        const FINDCODE_ROW row = DescribeFindResult(findCode.results[i], boxes, GetRoleTypeTitle);
        if (i == 0 || !row.group.Equals(group.GetText())) {
            list->AddPropertyTitle(row.group.GetText());
            group = row.group;
        }
        const ID added = list->AddTextItem(row.text.GetText(), SGuiList::kRoot, SGuiList::kLast,
                                           SGuiList::kFirst);
        list->SetSubText(added, row.detail.GetText(), boxColumn);
        list->SetSubText(added, row.excerpt.GetText(), scriptColumn);
        findRows[added.value] = i;
    }
    return int(findCode.results.size());
}

void PApp::FindCode(const char* text) {
    if (!text || !*text) return;
    searchText = text;
    if (SGuiBase* input = FindFrameControl(kSearchInputId)) input->SetText(text);
    const int hits = FillFindResults();
    if (SGuiBase* count = FindFrameControl(kSearchResultId))
        count->SetText(SString().Format("%d", hits).GetText());
    if (hits == 1 && !findRows.empty()) {
        OpenFindResult(ID{findRows.begin()->first});
    } else if (hits > 1) {
        ShowCell(kFindPanelCell, true);
    }
    Invalidate();
}

void PApp::RefreshFindResults() {
    const int hits = FillFindResults();
    if (SGuiBase* count = FindFrameControl(kSearchResultId))
        count->SetText(SString().Format("%d", hits).GetText());
    if (hits > 0) ShowCell(kFindPanelCell, true);
    Invalidate();
}

void PApp::ClearFindResults() {
    findCode.Clear();
    findRows.clear();
    searchText = "";
    if (SGuiBase* input = FindFrameControl(kSearchInputId)) input->SetText("");
    if (auto* list = dynamic_cast<SGuiList*>(FindFrameControl(kSearchListId)))
        list->Clear(/*notify=*/false);
    if (SGuiBase* count = FindFrameControl(kSearchResultId)) count->SetText("");
    Invalidate();
}

void PApp::OpenFindResult() {
    if (auto* list = dynamic_cast<SGuiList*>(FindFrameControl(kSearchListId)))
        OpenFindResult(list->currentRow);
}

void PApp::OpenFindResult(ID row) {
    if (row.value < SGuiList::kFirstFree.value) return;
    const auto found = findRows.find(row.value);
    if (found == findRows.end() || found->second >= findCode.results.size()) return;
    const FINDCODE_RESULT& result = findCode.results[found->second];
    const FINDCODE_ITEM& item = *result.item;
    if (item.init) {
        platform::PostMessage(handle, WM_TASK_DONE, kTaskShowScript, 0);
    } else if (item.asset.IsEmpty()) {
        GoToScenarioBox(SString().Format("%d", item.scenarioBoxId).GetText());
        Invalidate();
    } else {
        OpenAsset(item.asset.GetText(), nullptr, &result, /*force=*/false);
    }
}
