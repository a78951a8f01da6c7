#include <algorithm>

#include "gui/controls/SGuiButton.h"
#include "gui/text/SGuiText.h"
#include "gui/text/SGuiTextPopups.h"
#include "platform/Focus.h"

namespace {

// Longer selections are cut to this many characters as a search text.
constexpr int kLongestSelection = 255;
constexpr int kSearchTextLength = 256;

bool EqualsAscii(char a, char b, bool matchCase) {
    if (matchCase) return a == b;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

// Shows a modeless box that is hidden and gives it the keyboard focus.
void ShowModeless(SGui& box) {
    if (!box.shown) box.Show(true);
    platform::SetFocus(box.handle);
}

// The selection as a search text; null when nothing is selected.
SString SearchTextOf(const SGuiText& text) {
    SString selected = text.GetSelectedText();
    if (selected.GetLength() > kLongestSelection) selected = selected.Left(kSearchTextLength);
    return selected;
}

} // namespace

// The boxes' commands.

void SGuiText::Find() {
    const SString selected = SearchTextOf(*this);
    ShowFindBox(selected.IsEmpty() ? nullptr : selected.GetText());
}

void SGuiText::Replace() {
    if (IsReadOnly()) return;
    const SString selected = SearchTextOf(*this);
    ShowReplaceBox(selected.IsEmpty() ? nullptr : selected.GetText());
}

void SGuiText::Goto() {
    ShowGotoBox();
}

SGuiBox* SGuiText::GetFindBox() const {
    return m_findBox.get();
}

void SGuiText::ShowFindBox(const char* initialText) {
    OpenFindBox(/*replacing=*/false, initialText);
}

void SGuiText::ShowReplaceBox(const char* initialText) {
    OpenFindBox(/*replacing=*/true, initialText);
}

void SGuiText::OpenFindBox(bool replacing, const char* initialText) {
    if (m_findBox && m_findBox->handle && m_findBox->replace == replacing) {
        // Reopened: brought back with what it holds.
        if (m_findBox->textControl) m_findBox->textControl->GotoEnd();
        ShowModeless(*m_findBox);
    } else {
        // The find box and the replace box never exist together.
        DestroyPopups(/*findBoxOnly=*/true);
        if (initialText) findText = initialText;
        m_findBox = std::make_unique<_SGuiBox>(this, replacing);
        if (!m_findBox->Setup(replacing ? SGuiBox::kReplace : SGuiBox::kFind,
                              replacing ? "Replace" : "Find", GetWindow())) {
            m_findBox.reset();
            return;
        }
        if (SGuiText* field = m_findBox->textControl) {
            field->SetText(findText.GetText());
            field->GotoEnd();
        }
        if (SGuiText* replacement = m_findBox->GetReplaceControl())
            replacement->SetText(replaceText.GetText());
        if (SGuiButton* matchCase = m_findBox->GetMatchCaseControl())
            matchCase->SetChecked(findMatchCase, /*notify=*/false);
        ShowModeless(*m_findBox);
    }
    if (m_findBox->textControl) m_findBox->SetFocusControl(m_findBox->textControl, true);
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

// The search.

bool SGuiText::MatchesAt(const SString& line, int column) const {
    const int n = findText.GetLength();
    const char* at = line.GetText() + column;
    const char* find = findText.GetText();
    for (int i = 0; i < n; i++)
        if (!EqualsAscii(at[i], find[i], findMatchCase)) return false;
    return true;
}

bool SGuiText::FindNext(bool fromSelectionStart) {
    const int n = findText.GetLength();
    if (n == 0) return false;
    const TEXTPOS start = m_start;
    const TEXTPOS end = m_end.IsValid() ? m_end : m_start;
    if (!start.IsValid()) {
        m_caretAtStart = true;
        return false;
    }
    int foundLine = -1, foundColumn = -1;
    // First pass: from the selection to the end of the text.
    const int firstColumn = std::max(0, fromSelectionStart ? start.column : end.column);
    for (int line = end.line; line < GetLineCount() && foundLine < 0; line++) {
        const SString& text = GetLine(line);
        for (int p = line == end.line ? firstColumn : 0; p <= text.GetLength() - n; p++)
            if (MatchesAt(text, p)) {
                foundLine = line;
                foundColumn = p;
                break;
            }
    }
    // Wrap pass: from the top to where the first pass began, every match that
    // starts before that point.
    for (int line = 0; line <= end.line && foundLine < 0; line++) {
        const SString& text = GetLine(line);
        const int lastStart = line == end.line ? std::min(firstColumn - 1, text.GetLength() - n)
                                               : text.GetLength() - n;
        for (int p = 0; p <= lastStart; p++)
            if (MatchesAt(text, p)) {
                foundLine = line;
                foundColumn = p;
                break;
            }
    }
    if (foundLine < 0) return false;
    Select(foundLine, foundColumn + n, foundLine, foundColumn, -1);
    ScrollToLine(foundLine);
    return true;
}

bool SGuiText::ReplaceNext() {
    if (IsReadOnly()) return false;
    // From the selection's start, so that a selected match is replaced.
    if (!FindNext(/*fromSelectionStart=*/true)) return false;
    const TEXTPOS from = m_start;
    // A replacement of several lines adds lines, which undo takes out again.
    const char* replacement = replaceText.GetText();
    PushUndo(from.line, m_end.line - from.line + 1,
             int(std::count(replacement, replacement + replaceText.GetLength(), '\n')));
    if (!InsertText(replaceText.GetText(), replaceText.GetLength())) {
        DropNewestUndo();
        return false;
    }
    const TEXTPOS after = m_start;
    // The inserted text selected, the caret at its start.
    Select(from.line, from.column, after.line, after.column, -1);
    ReportChange();
    ScrollToLine(from.line);
    return true;
}

void SGuiText::ShowGotoBox() {
    if (m_gotoBox) {
        if (m_gotoBox->handle) platform::SetFocus(m_gotoBox->handle);
        return;
    }
    m_gotoBox = std::make_unique<SGuiBox>();
    SGuiBox& box = *m_gotoBox;
    const SString title = SString().Format("1 - %d", GetLineCount());
    if (box.Setup(SGuiBox::kGoto, title.GetText(), GetWindow())) {
        const SGuiBase* field = FindTextControl(&box);
        if (box.DoModal(field ? field->id : 0, nullptr, nullptr, /*disableAll=*/true) ==
            SGuiBox::kResultOk) {
            // Overflowing numbers saturate, past every line.
            const int line = ParseInt(box.GetValue(0).GetText());
            if (line >= 1 && line <= GetLineCount()) {
                Select(line - 1, 0, -1, -1, -1);
                RequestScroll(kScrollCentreCaret);
            }
        }
    }
    m_gotoBox.reset();
    if (visible) Repaint();
    SetFocus();
}

void SGuiText::DestroyPopups(bool findBoxOnly) {
    if (m_inFindCommand && m_findBox) {
        m_findBox->Show(false);
        m_droppedFindBox = std::move(m_findBox);
    }
    if (!m_inFindCommand) m_droppedFindBox.reset();
    m_findBox.reset();
    if (findBoxOnly) return;
    m_gotoBox.reset();
    DestroyCompletion();
}
