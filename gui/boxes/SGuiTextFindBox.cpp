#include "gui/boxes/SGuiTextFindBox.h"

#include <memory>

#include "gui/controls/SGuiButton.h"
#include "platform/Focus.h"

namespace {

// Shows a modeless box that is hidden and gives it the keyboard focus.
void ShowModeless(SGui& box) {
    if (!box.shown) box.Show(true);
    platform::SetFocus(box.handle);
}

} // namespace

void SGuiText::_SGuiBox::Open(SGuiText& text, bool replacing, const char* initialText) {
    auto* box = static_cast<_SGuiBox*>(text.m_findBox.get());
    if (box && box->handle && box->replace == replacing) {
        // Reopened: brought back with what it holds.
        if (box->textControl) box->textControl->GotoEnd();
        ShowModeless(*box);
    } else {
        // The find box and the replace box never exist together.
        text.DestroyPopups(/*findBoxOnly=*/true);
        if (initialText) text.findText = initialText;
        text.m_findBox = std::make_unique<_SGuiBox>(&text, replacing);
        box = static_cast<_SGuiBox*>(text.m_findBox.get());
        if (!box->Setup(replacing ? SGuiBox::kReplace : SGuiBox::kFind,
                        replacing ? "Replace" : "Find", text.GetWindow())) {
            text.m_findBox.reset();
            return;
        }
        if (SGuiText* field = box->textControl) {
            field->SetText(text.findText.GetText());
            field->GotoEnd();
        }
        if (SGuiText* replacement = box->GetReplaceControl())
            replacement->SetText(text.replaceText.GetText());
        if (SGuiButton* matchCase = box->GetMatchCaseControl())
            matchCase->SetChecked(text.findMatchCase, /*notify=*/false);
        ShowModeless(*box);
    }
    if (box->textControl) box->SetFocusControl(box->textControl, true);
}

SGuiText* SGuiText::_SGuiBox::GetReplaceControl() const {
    SGuiBase* found = nullptr;
    controlsByName.Find("REPLACE", found);
    return dynamic_cast<SGuiText*>(found);
}

SGuiButton* SGuiText::_SGuiBox::GetMatchCaseControl() const {
    SGuiBase* found = nullptr;
    controlsByName.Find("MATCHCASE", found);
    return dynamic_cast<SGuiButton*>(found);
}

void SGuiText::_SGuiBox::OnCommand() {
    // The user may have changed the fields or the owner's selection since the
    // command was posted: both are read now.
    SGuiText* text = owner;
    if (SGuiButton* matchCase = GetMatchCaseControl()) text->findMatchCase = matchCase->checked;
    if (textControl) textControl->GetText(text->findText);
    if (replace)
        if (SGuiText* replacement = GetReplaceControl()) replacement->GetText(text->replaceText);
    // The owner told of a replacement may reload its text, which drops this box:
    // it is kept until the command returns, and nothing of it is used after.
    text->m_inFindCommand = true;
    if (replace)
        text->ReplaceNext();
    else
        text->FindNext(/*fromSelectionStart=*/false);
    text->m_inFindCommand = false;
    if (SGui* window = text->GetWindow()) window->SetFocusControl(text, true);
}

// Closed by the person (Escape, the close button) while it has the keys, the box
// gives them back to the text it searched.
int64_t SGuiText::_SGuiBox::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    const int64_t answer = SGuiBox::OnMessage(code, wParam, lParam, x);
    if (code == kGuiCloseRequest && answer != -1 && platform::GetFocus() == handle)
        if (SGui* window = owner->GetWindow()) window->SetFocusControl(owner, true);
    return answer;
}

void SGuiText::_SGuiBox::RunGoto(SGuiText& text) {
    if (text.m_gotoBox) {
        if (text.m_gotoBox->handle) platform::SetFocus(text.m_gotoBox->handle);
        return;
    }
    auto made = std::make_unique<SGuiBox>();
    SGuiBox& box = *made;
    text.m_gotoBox = std::move(made);
    const SString title = SString().Format("1 - %d", text.GetLineCount());
    if (box.Setup(SGuiBox::kGoto, title.GetText(), text.GetWindow())) {
        const SGuiBase* field = FindTextControl(&box);
        if (box.DoModal(field ? field->id : 0, nullptr, nullptr, /*disableAll=*/true) ==
            SGuiBox::kResultOk) {
            // Overflowing numbers saturate, past every line.
            const int line = ParseInt(box.GetValue(0).GetText());
            if (line >= 1 && line <= text.GetLineCount()) {
                text.Select(line - 1, 0, -1, -1, -1);
                text.RequestScroll(kScrollCentreCaret);
            }
        }
    }
    text.m_gotoBox.reset();
    if (text.visible) text.Repaint();
    text.SetFocus();
}
