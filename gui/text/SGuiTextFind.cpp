#include <algorithm>

#include "gui/core/SGui.h"
#include "gui/text/SGuiText.h"
#include "gui/text/TextBoxes.h"

namespace {

// Longer selections are cut to this many characters as a search text.
constexpr int kLongestSelection = 255;
constexpr int kSearchTextLength = 256;

bool EqualsAscii(char a, char b, bool matchCase) {
    if (matchCase) return a == b;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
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

TEXTBOXES& GetTextBoxes() {
    static TEXTBOXES boxes;
    return boxes;
}

SGui* SGuiText::GetFindBox() const {
    return m_findBox.get();
}

void SGuiText::ShowFindBox(const char* initialText) {
    OpenFindBox(/*replacing=*/false, initialText);
}

void SGuiText::ShowReplaceBox(const char* initialText) {
    OpenFindBox(/*replacing=*/true, initialText);
}

void SGuiText::OpenFindBox(bool replacing, const char* initialText) {
    if (const auto open = GetTextBoxes().openFindBox) open(*this, replacing, initialText);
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
    if (const auto run = GetTextBoxes().runGotoBox) run(*this);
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
