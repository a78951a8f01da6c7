#include "core/formats/SJsonObj.h"
#include "editors/project/PPageProject.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "gui/core/SGuiCell.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {

// The general script: project.game.scripts."init".
constexpr const char* kGeneralScript = "init";
// The script cell's pages.
constexpr int kTextPage = 0;
constexpr int kBlockPage = 1;

SJsonObj* GetScripts() {
    return HasApp() ? GetApp().GetProject().GetScriptsJson() : nullptr;
}

} // namespace

void PPageProject::SwitchScriptView(bool blocks) {
    if (blocks) {
        SString text;
        if (codeView) codeView->GetText(text);
        if (blockView) blockView->SetCode(text.GetText(), /*clearUndo=*/true);
    } else if (codeView) {
        codeView->SetCode(blockView ? blockView->GetCode(/*selectedOnly=*/false).GetText() : "");
    }
    if (scriptCell) scriptCell->SetPage(blocks ? kBlockPage : kTextPage);
}

void PPageProject::UpdateKeywords() {
    if (!codeView) return;
    codeView->UpdateKeywords();
    codeView->Invalidate();
}

void PPageProject::LoadGeneralScript() {
    SJsonObj* scripts = IsOpen() ? GetScripts() : nullptr;
    if (!scripts) return;
    const SString text = scripts->GetString(kGeneralScript);
    if (GetApp().IsBlockViewOn()) {
        if (blockView) blockView->SetCode(text.GetText(), /*clearUndo=*/true);
    } else if (codeView) {
        codeView->SetCode(text.GetText());
    }
}

void PPageProject::OnScriptEdited() {
    SJsonObj* scripts = IsOpen() ? GetScripts() : nullptr;
    if (!codeView || !scripts) return;
    codeView->CheckErrors();
    SString text;
    codeView->GetText(text);
    scripts->SetString(kGeneralScript, text);
    MarkModified();
}

// Marked modified too: a block edit left unmarked is lost on close without a question.
void PPageProject::OnBlocksEdited() {
    SJsonObj* scripts = IsOpen() ? GetScripts() : nullptr;
    if (!blockView || !scripts) return;
    scripts->SetString(kGeneralScript, blockView->GetCode(/*selectedOnly=*/false));
    MarkModified();
}
