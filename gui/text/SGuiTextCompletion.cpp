/*
 * Shows a popup of candidate words under the caret, narrows it as the person types and puts the
 * chosen word into the text. ShowCompletion builds the popup window around a list with one row per
 * candidate, and the popup remembers the caret position it was opened at. Arrow keys and typing
 * reach the list through the text control, while Accept asks the owner first and then replaces the
 * text from the remembered position to the caret. Closing only hides the popup; DestroyCompletion
 * takes it away from the control. A serial number and an accept flag, both kept in the text
 * control, let owner handlers replace or drop the popup in the middle of an accept.
 */
#include <algorithm>

#include "core/base/Characters.h"
#include "gui/core/SFramework.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "gui/text/SGuiTextPopups.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// The popup: a bordered, topmost tool window with a frame one pixel thick.
constexpr uint64_t kPopupStyle = SGui::kStyleBorder | SGui::kStyleToolWindow | SGui::kStyleTopmost;
constexpr int kPopupFrame = 1;
constexpr int kMostRows = 10;
constexpr int kTextRoom = 4;
constexpr int kScrollBarRoom = 8;

} // namespace

SGuiText::_SCompletion::~_SCompletion() {
    Close();
}

// Row ids lie above kRoot, so a list with no row chosen answers false here.
bool SGuiText::_SCompletion::HasCurrentRow() const {
    return list && list->currentRow > SGuiList::kRoot;
}

// Hides the window but leaves the object alive, so the popup's own handlers can call it.
void SGuiText::_SCompletion::Close() {
    if (shown) Show(false);
    if (owner && owner->visible) owner->Repaint();
}

void SGuiText::_SCompletion::Accept() {
    SGuiText* text = owner;
    // Taken before the owner is told, to be compared afterwards: ShowCompletion raises the number
    // for each popup it puts up.
    const uint64_t serial = text->m_completionSerial;
    const TEXTPOS caret = text->GetCaret();
    int index = -1;
    SString word;
    if (HasCurrentRow()) {
        const auto& rows = list->root->children;
        // Rows were added in candidate order, so the position found here also indexes words, and
        // values when they were given. It stays -1 without a current row.
        for (size_t i = 0; i < rows.size(); i++)
            if (rows[i]->id == list->currentRow) index = int(i);
        word = list->GetSubText(list->currentRow, SGuiList::kFirst);
    }
    XPARAM record;
    record.item[0] = &words;
    record.item[1] = &values;
    record.item[2] = reinterpret_cast<void*>(intptr_t(index));
    record.item[3] = reinterpret_cast<void*>(intptr_t(startLine));
    record.item[4] = reinterpret_cast<void*>(intptr_t(startColumn));
    record.item[5] = reinterpret_cast<void*>(intptr_t(caret.column));
    // The owner's handlers may rewrite the word in place; what they leave is inserted.
    record.item[6] = &word;
    // A handler may drop this popup: it is then kept, hidden, until this returns.
    text->m_inCompletionAccept = true;
    const int64_t answer = text->Notify(kNotifyCompletionChosen, 0, LPARAM(data), &record);
    text->m_inCompletionAccept = false;
    // A handler that replaced or dropped the popup took the insertion over.
    if (text->m_completionSerial != serial || text->m_completion.get() != this) return;
    // Zero means the owner left the insertion to the control. Opened at column 4 with the caret
    // now at column 7, the popup selects columns 4 to 7 and the word replaces them, typed
    // characters included.
    if (answer == 0) {
        text->SetSelectionNotify(startLine, startColumn, caret.line, caret.column, -1,
                                 /*centre=*/false);
        text->ReplaceSelection(word.GetText(), word.GetLength());
    }
    Close();
}

int64_t SGuiText::_SCompletion::OnMessage(uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    if (code == kGuiFocus && wParam == 0) {
        Close();
        if (SGui* window = owner->GetWindow()) window->SetFocusControl(owner, true);
    } else if (code == kGuiKeyDown && (wParam == VK_TAB || wParam == VK_RETURN)) {
        if (HasCurrentRow())
            Accept();
        else
            Close();
    } else if (code == kGuiKeyDown && wParam == VK_ESCAPE) {
        Close();
    }
    return 0;
}

int64_t SGuiText::_SCompletion::OnNotify(SGuiBase*, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (code == SGuiList::kNotifyDoubleClick) Accept();
    return 0;
}

// The text control's side.

bool SGuiText::ShowCompletion(const SStringArray* candidates, int index, const SArray<int>* values,
                              intptr_t data) {
    // These refusals come before DestroyCompletion, so a popup already showing survives them.
    // Values, when given, must match the candidates one for one.
    if (IsReadOnly() || !candidates || candidates->GetCount() == 0) return false;
    if (values && values->GetCount() != candidates->GetCount()) return false;
    DestroyCompletion();
    SGui* window = GetWindow();
    const TEXTPOS caret = GetCaret();
    auto popup = std::make_unique<_SCompletion>();
    popup->owner = this;
    popup->startLine = caret.line;
    popup->startColumn = caret.column;
    popup->data = data;
    popup->words.Assign(*candidates);
    if (values) popup->values = *values;
    if (!popup->Create(kPopupStyle, window ? window->handle : nullptr, 0,
                       /*offscreenWindow=*/false))
        return false;
    popup->borderWidth = kPopupFrame;
    // Opened by the program as the person types: a click aimed at the text before
    // it showed stays with the text.
    platform::MarkShownUnasked(popup->handle);

    auto made = std::make_unique<SGuiList>();
    SGuiList* list = made.get();
    // A click on the list picks a word and leaves the keys with the text.
    list->Create(SGuiList::kStyleNoFocus);
    // The cell takes over the list here, so the raw pointer obtained before the move is the one
    // used from now on.
    popup->rootCell.SetControl(std::move(made));
    popup->list = list;
    list->vScroll = true;
    ID chosen = SGuiList::kNone;
    int widest = 0;
    SFont* font = list->font ? list->font : &list->ownFont;
    // Many words: the rows are added first and laid out once.
    SGuiListCol* column = list->GetCol(SGuiList::kFirst);
    // A row's id is known only once it is added, so the index is turned into an id in this loop.
    // An index outside the candidates leaves nothing chosen.
    for (int i = 0; i < candidates->GetCount(); i++) {
        const SString& word = candidates->GetAt(i);
        SGuiListItem source(list);
        SGuiListSub* cell = source.AddSub(column, word.GetText());
        if (values) cell->intData = (*values)[i];
        const ID row = list->AddItem(source, SGuiList::kRoot, SGuiList::kLast, /*update=*/false);
        if (i == index) chosen = row;
        widest = std::max(widest, font->MeasureText(word.GetText(), word.GetLength()).x);
    }
    list->UpdateLayout();
    if (chosen != SGuiList::kNone)
        list->SelectItem(chosen, /*show=*/true, /*user=*/false, /*notify=*/true);

    // Just under the caret's line, or above it when that would leave the screen.
    const int lineHeight = int(GetLineHeight());
    VEC2 corner = caret.IsValid() ? PositionToPoint(caret.line, caret.column) : VEC2{};
    corner.y += lineHeight;
    if (cell) {
        corner.x += cell->rect.x;
        corner.y += cell->rect.y;
    }
    if (window) window->ClientToScreen(corner);
    const int count = candidates->GetCount();
    // With 12 words, the widest 90 pixels, the width is 90 + 4 + 8 = 102 and the height that of
    // ten rows; with 10 words it is 94.
    const int width = widest + kTextRoom + (count > kMostRows ? kScrollBarRoom : 0);
    const int height = list->GetRowsHeight(std::min(count, kMostRows));
    platform::SetWindowPos(popup->handle, corner.x, corner.y, 0, 0,
                           platform::SWP_NOSIZE | platform::SWP_NOACTIVATE);
    popup->SetClientSize(width, height);
    WINDOWRECT placed;
    const REC2 work = popup->GetMonitorWorkArea();
    // Checked after sizing, because the flip needs the outer height. With a line height of 20, a
    // corner at y 1000, a popup 200 high and a work area ending at 1080, 1200 is too low, so the
    // popup moves to 1000 - 20 - 200 = 780 and ends at the top of the caret's line.
    if (platform::GetWindowRect(popup->handle, placed) && work.h > 0 &&
        placed.y + placed.height > work.y + work.h)
        platform::SetWindowPos(popup->handle, corner.x, corner.y - lineHeight - placed.height, 0, 0,
                               platform::SWP_NOSIZE | platform::SWP_NOACTIVATE);
    popup->LayoutCells(nullptr, /*recompute=*/true);
    // In view now that the list knows its height.
    if (chosen != SGuiList::kNone) list->ScrollToItem(chosen);
    // Shown without activation: the keyboard focus stays in the text.
    popup->Show(true);
    // Stored only when complete: until then IsCompletionVisible does not see this popup, even
    // while selecting a row sends notifications.
    m_completion = std::move(popup);
    m_completionSerial++;
    return true;
}

void SGuiText::RequestCompletion(int character) {
    if (IsReadOnly()) return;
    // Dropped before the owner is asked, so that a popup the owner opens from its handler stays.
    DestroyCompletion();
    Notify(kNotifyCompletion, WPARAM(character), 0, nullptr);
}

bool SGuiText::UpdateCompletion() {
    if (!IsCompletionVisible()) return false;
    if (!HasCaret()) {
        DestroyCompletion();
        return false;
    }
    const TEXTPOS caret = GetCaret();
    const SString& line = GetLine(caret.line);
    // Walks back over identifier characters to find what was typed. In "foo.ba" with the caret at
    // column 6 it stops at 4, and "ba" is looked up without regard to case.
    int from = std::min(caret.column, line.GetLength());
    while (from > 0 && IsIdentChar(line.GetText()[from - 1]))
        from--;
    const SString typed = line.Mid(from, caret.column - from);
    SGuiList* list = m_completion->list;
    const ID found = list->FindItemsContaining(typed.GetText(), SGuiList::kFirst, SGuiList::kRoot,
                                               /*recursive=*/false, /*matchCase=*/false, nullptr);
    list->SelectItem(found, /*show=*/true, /*user=*/false, /*notify=*/true);
    if (list->visible) m_completion->Invalidate();
    return true;
}

bool SGuiText::IsCompletionVisible() const {
    return m_completion && m_completion->IsVisible();
}

SGui* SGuiText::GetCompletionWindow() const {
    return m_completion.get();
}

SGuiList* SGuiText::GetCompletionList() const {
    return m_completion ? m_completion->list : nullptr;
}

void SGuiText::DestroyCompletion() {
    // During an accept the popup's own code is still running, so it is hidden and set aside
    // instead of deleted. That empties m_completion, which is how Accept learns that it was
    // dropped.
    if (m_inCompletionAccept && m_completion) {
        m_completion->Close();
        m_droppedCompletion = std::move(m_completion);
    }
    // Outside an accept, a popup set aside earlier can be freed.
    if (!m_inCompletionAccept) m_droppedCompletion.reset();
    m_completion.reset();
}

void SGuiText::CloseCompletion() {
    if (IsCompletionVisible()) m_completion->Close();
}

// Needs an existing popup; callers check for one first.
void SGuiText::AcceptOrCloseCompletion() {
    if (m_completion->HasCurrentRow())
        m_completion->Accept();
    else
        m_completion->Close();
}

bool SGuiText::OnCompletionKey(int key) {
    if (!IsCompletionVisible()) return false;
    SGuiList* list = m_completion->list;
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
        return true;
    case VK_ESCAPE:
        // Answers false although it acted, so the caller still handles Escape itself.
        DestroyCompletion();
        return false;
    case VK_UP:
    case VK_DOWN: {
        const ID current = list->currentRow;
        const SGuiListItem* first = list->GetItem(SGuiList::kFirst);
        // With no row chosen, either arrow goes to the first row. At the ends of the list the
        // current row is kept, without wrapping around.
        ID next = first ? first->id : SGuiList::kNone;
        if (current > SGuiList::kRoot) {
            const ID step = key == VK_UP ? list->GetPrevItem(current) : list->GetNextItem(current);
            next = step > SGuiList::kRoot ? step : current;
        }
        list->SelectItem(next, /*show=*/true, /*user=*/false, /*notify=*/true);
        m_completion->Invalidate();
        return true;
    }
    default:
        return false;
    }
}
