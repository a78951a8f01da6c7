#include "app/KeyMap.h"
#include "app/PApp.h"
#include "gui/controls/SGuiButton.h"
#include "gui/text/SGuiText.h"

namespace {

// The last tab, the one Alt+Left reaches from the first page and from the start page.
constexpr int kLastTab = PPage::kPageKindCount - 1;

} // namespace

bool PApp::RunKey(int virtualKey, uint32_t modifiers) {
    const KEYBINDING binding = GetKeyBinding(virtualKey, modifiers, GetMainStackIndex());
    PProjectModel& project = GetProject();
    switch (binding.action) {
    case KeyAction::None:
        return false;
    case KeyAction::PreviousPage:
        SelectPage(previousPage);
        break;
    case KeyAction::PreviousTab:
        SelectPage(currentPage <= 0 || currentPage > kLastTab ? kLastTab : currentPage - 1);
        break;
    case KeyAction::NextTab:
        if (currentPage <= kLastTab) SelectPage(currentPage == kLastTab ? 0 : currentPage + 1);
        break;
    case KeyAction::Repaint:
        break;
    case KeyAction::NewAsset:
        if (!IsCommandAvailable(kCommandNewAsset + uint32_t(binding.value))) return false;
        if (project.IsProjectOpen()) project.NewAsset(binding.value, /*fromLibrary=*/true);
        break;
    case KeyAction::SaveProject:
        SaveProject();
        break;
    case KeyAction::FindInCode:
        FindFromKeyboard();
        break;
    case KeyAction::GoToDialogBox:
        if (currentPage == PPage::kDialogPage) GoToDialogBoxId();
        break;
    case KeyAction::ShowHelp:
        SelectPage(PPage::kHelpPage);
        ShowHelpTab(0);
        break;
    case KeyAction::FindNext:
        if (currentPage == PPage::kDialogPage) FindNextInDialog();
        break;
    case KeyAction::ChooseSceneAndPlay:
        ChooseSceneAndPlay(nullptr);
        break;
    case KeyAction::RefreshPuzzleStats:
        RefreshPuzzleStats();
        break;
    case KeyAction::PlayLive:
        PlayFromScene("");
        break;
    case KeyAction::PlayDebug:
        PlayQuick();
        break;
    case KeyAction::PlayRelease:
        BuildAndPlay();
        break;
    case KeyAction::ToggleButton: {
        SGuiButton* button = FindToolbarButton(uint32_t(binding.value));
        if (!button || !button->enabled) return false;
        button->Toggle();
        break;
    }
    case KeyAction::SwitchSceneAndRole:
        if (!SwitchSceneAndRole()) return true;
        break;
    case KeyAction::OkSheet:
        OkSheet(/*fromKeyboard=*/true);
        return true;
    case KeyAction::CancelSheet:
        CancelSheet();
        return true;
    case KeyAction::AnswerMessage:
    case KeyAction::DenyMessage:
        AnswerFromKeyboard(binding.action == KeyAction::AnswerMessage);
        return true;
    case KeyAction::CancelBusy:
        m_busy->Cancel();
        return true;
    }
    Invalidate();
    return true;
}

void PApp::FindFromKeyboard() {
    // A text control has its own find box.
    if (dynamic_cast<SGuiText*>(GetFocusControl())) return;
    if (currentPage == PPage::kDialogPage) {
        FindInDialog();
        return;
    }
    auto* input = dynamic_cast<SGuiText*>(FindFrameControl(kSearchInputId));
    if (!input) return;
    const int last = input->GetLineCount() - 1;
    if (last >= 0) {
        const int end = input->GetLine(last).GetLength();
        input->Select(last, end, last, end, -1);
    }
    input->SetFocus();
}

void PApp::AnswerFromKeyboard(bool enter) {
    const SGuiCell* rows = FindCell(kMessageStackCell);
    const int row = rows ? rows->currentPage : kRowOk;
    if (row == kRowOk)
        m_question->AnswerOk();
    else if (enter)
        m_question->AnswerYes();
    else if (row == kRowYesNo)
        m_question->AnswerNo();
    else
        m_question->AnswerCancel();
}
