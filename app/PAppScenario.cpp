#include "app/PApp.h"

#include "editors/project/PPageProject.h"
#include "editors/role/PPageRole.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "editors/scene/PPageScene.h"
#include "graph/SGraphBoard.h"
#include "roles/PBox.h"

// The scenario page.

void PApp::BindScenarioPage() {
    auto page = std::make_unique<PPageScenario>();
    m_project->SetScenarioScripts(&page->GetScripts());
    BindPage(PPage::kScenarioPage, std::move(page));
}

PPageScenario* PApp::GetPageScenario() const {
    return dynamic_cast<PPageScenario*>(m_pages[PPage::kScenarioPage].get());
}

void PApp::OnProjectOpened(SJsonObj& scenario) {
    if (PPageScenario* page = GetPageScenario()) page->LoadScenario(scenario);
}

void PApp::ClearScenarioView() {
    if (PPageScenario* page = GetPageScenario()) page->ClearScenario();
}

void PApp::ListScenarioBoxNames(SStringArray& names, int type) const {
    if (PPageScenario* page = GetPageScenario()) page->ListBoxNames(names, type);
}

void PApp::SwitchScriptViews(bool toBlocks) {
    if (PPageScenario* page = GetPageScenario()) page->SwitchCodeView(toBlocks);
    if (PPageRole* page = GetPageRole()) page->SwitchCodeView(toBlocks);
    if (PPageProject* page = GetPageProject()) page->SwitchScriptView(toBlocks);
    if (PPageScene* page = GetPageScene()) page->SwitchCodeView(toBlocks);
}

void PApp::RefreshScriptKeywords() {
    if (PPageProject* page = GetPageProject()) page->UpdateKeywords();
    if (PPageScenario* page = GetPageScenario()) page->UpdateKeywords();
    if (PPageScene* page = GetPageScene()) page->UpdateKeywords();
}

// The scenario's commands.

void PApp::ShowNewBoxMenu() {
    PPageScenario* page = GetPageScenario();
    if (page && page->GetView() && m_project->IsProjectOpen()) page->GetNewBoxMenu().ShowAtCursor();
}

void PApp::ToggleBoxResolved() {
    PPageScenario* page = GetPageScenario();
    if (!page || !page->GetView()) return;
    page->GetView()->ToggleResolved();
    page->GetView()->Invalidate();
}

void PApp::SetScenarioFitMode(bool on) {
    PPageScenario* page = GetPageScenario();
    if (page && page->GetView()) page->GetView()->SetFitMode(on);
}

void PApp::GoToStartBox() {
    PPageScenario* page = GetPageScenario();
    PGuiScenario* view = page ? page->GetView() : nullptr;
    if (view && view->startBox) page->SelectBox(view->startBox->id);
}

void PApp::GoToLastError() {
    PPageScenario* page = GetPageScenario();
    if (!page || !page->GetView() || page->GetView()->failedBoxId == 0) return;
    SelectPage(PPage::kScenarioPage);
    page->SelectBox(page->GetView()->failedBoxId);
}

void PApp::RefreshPuzzleStats() {
    if (PPageScenario* page = GetPageScenario()) page->FindCode();
}

void PApp::CheckConnections() {
    PPageScenario* page = GetPageScenario();
    PGuiScenario* view = page ? page->GetView() : nullptr;
    if (!view || !view->board) return;
    if (PBox* box = view->FindUnlinkedBox()) {
        view->board->CenterOnBox(box);
        view->Invalidate();
    }
}

int PApp::FindScenarioBox(const char* name) {
    PPageScenario* page = GetPageScenario();
    return page ? page->FindBoxId(name, 0) : 0;
}

bool PApp::SelectScenarioBox(int id) {
    PPageScenario* page = GetPageScenario();
    return page && page->SelectBox(id);
}

void PApp::ExpandScenarioScript() {
    if (PPageScenario* page = GetPageScenario()) page->ExpandScript();
}

void PApp::ClearScenarioSelection() {
    PPageScenario* page = GetPageScenario();
    SGraphBoard* board = page && page->GetView() ? page->GetView()->GetBoard() : nullptr;
    if (!board) return;
    board->ClearSelection(/*record=*/false);
    page->ShowBox(nullptr);
}
