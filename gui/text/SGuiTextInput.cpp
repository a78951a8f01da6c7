/*
 * Turns keyboard, mouse and menu input into edits and selection changes of a text control in
 * editor mode; outside that mode, events pass on to the base class. OnMessage sends keys to
 * OnKeyDown and characters to OnChar, while OnMouse feeds the click handlers, whose drags run in a
 * loop until the left button is released. An edit follows a fixed order: push an undo entry for
 * the lines about to change, change the text, drop the entry if nothing changed, then report the
 * edit and ask for a scroll and repaint. Positions are line and column pairs, and scroll.y counts
 * lines, so a row on screen plus scroll.y is a line of the text.
 */
#include <algorithm>
#include <cstring>

#include "core/base/Characters.h"
#include "graphics/SClipboard.h"
#include "graphics/SCursor.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiMenu.h"
#include "gui/text/SGuiText.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"

namespace {

// The letter keys of Ctrl+Y and Ctrl+U.
constexpr int kKeyComment = 'Y';
constexpr int kKeyUncomment = 'U';
// The virtual key codes of the function keys are consecutive, so F1 + 2 is F3.
constexpr int kKeyFindNext = VK_F1 + 2;

constexpr int kCharTab = 9;
constexpr int kCharEnter = 13;
constexpr int kFirstPrintable = 32;
constexpr int kCharDelete = 127;
constexpr const char* kBreakTag = "<br>";
constexpr const char* kLineBreak = "\r\n";
constexpr int kIBeamCursor = 5;
// Notification of a menu item chosen: wParam is the item.
constexpr uint32_t kNotifyMenuItem = 4025;

// Drag loops: the longest wait for events between passes, and the scrolling
// speeds beyond the text: lines a second near it and farther out, columns a
// second sideways.
constexpr int kDragWait = 10;
constexpr int kNearDistance = 40;
constexpr float kNearLinesPerSecond = 20;
constexpr float kFarLinesPerSecond = 60;
constexpr float kColumnsPerSecond = 100;
constexpr float kMillisecondsPerSecond = 1000;
// The corner of the context menu from the pointer.
constexpr int kMenuOffset = 4;

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The right and bottom edges are outside: a rectangle at x 10 with width 5 contains 10 to 14. Two
// rectangles that share an edge therefore never both claim a point.
bool Contains(const REC2& rect, VEC2 point) {
    return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.w &&
           point.y < rect.y + rect.h;
}

// Whole steps taken from an amount that accumulates fractions across passes.
int TakeWhole(float& amount) {
    // The remainder stays in the caller's variable, so slow scrolling isn't lost to rounding. At
    // 20 lines a second, a 10 ms pass adds 0.2 of a line; passes return 0 until the sum reaches 1.
    const int whole = int(amount);
    amount -= float(whole);
    return whole;
}

// Runs a pass of a drag, with the pointer and the milliseconds since the last
// pass, while the left button stays down. Each pass waits for the display's events
// first, so that the pass after the release takes the point where the button came
// up; keys and clicks taken meanwhile wait in the queue for after the release.
template <class PASS> void FollowLeftDrag(const SGuiBase& control, PASS pass) {
    // The clock starts here, so the first pass gets only the time spent waiting in this loop.
    uint32_t last = platform::GetMessageClock();
    // A negative result means the high bit is set, which is how the button's being down is
    // reported. If the button is already up on entry, no pass runs and the selection stays as the
    // click left it.
    while (platform::GetAsyncKeyState(VK_LBUTTON) < 0) {
        platform::WaitForEvents(kDragWait);
        const uint32_t now = platform::GetMessageClock();
        VEC2 pointer;
        control.GetCursorPos(pointer);
        pass(pointer, now - last);
        last = now;
    }
}

} // namespace

// Events.

int64_t SGuiText::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    // A text given through the base reaches the lines in both modes.
    if (code == kCtrlTextChanged) {
        // The lines become the holder of the text, and the base's copy is emptied once they are
        // loaded. This comes before the editor test because a control outside editor mode needs
        // its lines as well.
        LoadFromString(text.GetText());
        text = "";
    }
    if (!IsEditor()) return SGuiBase::OnMessage(code, wParam, lParam, x);
    // Keys, characters and the blink on gaining focus need both conditions; the wheel needs just
    // an enabled control, so a text with input switched off can still be scrolled.
    const bool input = enabled && !(option & kOptionInputOff);
    switch (code) {
    case kCtrlKeyDown:
        if (!input) break;
        caretPhase = 1;
        OnKeyDown(int(wParam));
        break;
    case kCtrlChar:
        // Enter and Tab typed with Ctrl are dropped as characters. Ctrl+Enter is handled as a key
        // by PressEnter, which calls OnChar itself; letting the character through as well would
        // break the line twice.
        if (!input ||
            ((wParam == kCharEnter || wParam == kCharTab) && (GetKeyModifiers() & kModifierCtrl)))
            break;
        caretPhase = 1;
        OnChar(int(wParam));
        break;
    case kCtrlWheel:
        if (!enabled) break;
        ScrollByStep(/*down=*/wParam != 0);
        Repaint();
        break;
    case kCtrlFocus:
        // wParam is nonzero when focus arrives and zero when it leaves.
        if (input && wParam) SetBlink(true);
        // A click into the popup keeps it.
        if (!wParam && IsCompletionVisible() && !(x && x->item[0] == GetCompletionWindow()))
            DestroyCompletion();
        break;
    case kCtrlLaidOut:
        OnLaidOut();
        break;
    case kCtrlFontsChanged:
        ResetBlink();
        caretRect.w = 1;
        // The caret is one pixel wide and as tall as a line, so it has to be measured again
        // whenever the fonts change.
        caretRect.h = std::max(0, int(GetLineHeight()));
        caretPhase = 0;
        if (enabled) SetBlink(true);
        break;
    default:
        break;
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

// The handlers run before the base sees the event. For a left press that includes the whole drag,
// so the base gets the press after the button has come up.
int64_t SGuiText::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    if (!IsEditor() || !enabled || (option & kOptionInputOff))
        return SGuiBase::OnMouse(code, mouse);
    const VEC2 point{mouse.x, mouse.y};
    switch (code) {
    case kCtrlLeftDown:
        caretPhase = 1;
        OnLeftDown(point);
        break;
    case kCtrlLeftDoubleClick:
        OnDoubleClick(point);
        break;
    case kCtrlMiddleDown:
        caretPhase = 1;
        SetFocus();
        break;
    case kCtrlRightDown:
    case kCtrlRightClick:
        if (code == kCtrlRightDown) caretPhase = 1;
        OnRightButton(point, code == kCtrlRightClick);
        break;
    case kCtrlMouseMove:
        if (SGui* window = GetWindow()) {
            // The size test guards the index into the cursor list. Away from the text a null
            // handle is set, so the I-beam doesn't linger over the gutter.
            const bool overText = m_loaded && Contains(textRect, point) && AppState &&
                                  int(AppState->cursors.size()) > kIBeamCursor;
            window->SetCursor(overText ? AppState->cursors[kIBeamCursor]->handle : nullptr);
        }
        break;
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

int64_t SGuiText::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    // The items of the context menu, of which this control is the listener.
    if (sender == this || code != kNotifyMenuItem) return 0;
    switch (wParam) {
    case kMenuUndo:
        Undo();
        break;
    case kMenuCut:
        Cut();
        break;
    case kMenuCopy:
        Copy();
        break;
    case kMenuPaste:
        Paste();
        break;
    case kMenuDelete:
        Delete();
        break;
    case kMenuSelectAll:
        SelectAll();
        break;
    default:
        break;
    }
    return 0;
}

// Hooks.

bool SGuiText::OnKeyFilter(int, bool, bool) {
    // An override returning false stops OnKeyDown before the completion popup or the caret sees
    // the key.
    return true;
}

// Called once the key has been handled, even if it had no effect; keys stopped by the filter,
// taken by the popup or pressed without a caret don't get here.
void SGuiText::OnKey(int, bool, bool) {}

// Receives the character after FilterChar has checked it and changed its case. False discards it
// before the listener is asked.
bool SGuiText::OnCharFilter(int) {
    return true;
}

// Runs after the insertion but before ReportEdit, so an override can adjust the text before the
// change is announced.
void SGuiText::OnCharTyped(int) {}

void SGuiText::OnSelectionChanged() {}

// Receives screen coordinates; returning false keeps the built-in menu from opening.
bool SGuiText::OnContextMenu(int, int) {
    return true;
}

int SGuiText::SkipWordColor(int, int, int, int) {
    return 0;
}

// Shared steps of the commands.

void SGuiText::PushSelectionUndo(int added) {
    const int first = GetFirstSelectedLine();
    PushUndo(first, GetLastSelectedLine() - first + 1, added);
}

void SGuiText::ReportChange() {
    Notify(kNotifyChanged, 0, 0, nullptr);
    NotifyOwner(kNotifyTextEdited, 0, 0, nullptr);
}

// For edits that finish on their own. Backspace and Tab use ReportChange instead, since OnKeyDown
// repaints after them.
void SGuiText::ReportEdit() {
    ReportChange();
    RequestScroll(kScrollToCaret);
    Repaint();
}

void SGuiText::RequestScroll(int request) {
    // A single request is held, so the latest one wins. FindNext relies on this: OnKeyDown asks
    // for a centred caret after the search has returned.
    scrollRequest = request;
}

void SGuiText::Repaint() {
    Invalidate();
}

bool SGuiText::IsReadOnly() const {
    return (option & kOptionReadOnly) != 0;
}

bool SGuiText::IsTabStop() const {
    return IsEditor() && enabled && visible && live && !(option & kOptionInputOff);
}

// A single-line field lets Tab move on to the next control, except while the completion popup is
// open, when Tab accepts or closes the popup.
bool SGuiText::PassesTab() const {
    return IsTabStop() && (option & kOptionSingleLine) && !IsCompletionVisible();
}

// Commands.

void SGuiText::Undo() {
    // PopUndo does the restoring; with nothing to undo, no change is reported.
    if (IsReadOnly() || !PopUndo()) return;
    // A list offers words for what was typed; an undo takes that back, so it
    // closes the list and opens none: only typing does.
    DestroyCompletion();
    ReportEdit();
}

void SGuiText::Cut() {
    // A masked field's text never leaves it.
    if (IsReadOnly() || (option & kOptionMasked) || !HasCaret()) return;
    PushSelectionUndo(0);
    if (!HasSelection()) {
        DropNewestUndo();
        return;
    }
    // The clipboard is filled before the deletion, which takes away the selection that
    // GetSelectedText reads.
    SClipboard().SetText(GetSelectedText().GetText());
    DeleteSelection();
    ReportEdit();
}

void SGuiText::Copy() {
    if ((option & kOptionMasked) || !HasSelection()) return;
    SClipboard().SetText(GetSelectedText().GetText());
}

void SGuiText::Paste() {
    if (IsReadOnly()) return;
    // An empty clipboard text leaves the selection alone rather than replacing it with nothing.
    const SString pasted = SClipboard().GetText();
    if (!pasted.IsEmpty()) ReplaceSelection(pasted.GetText(), pasted.GetLength());
}

// Deletes the selection or the character after the caret; Shift with no selection deletes the
// whole line. Each case records the affected lines first, and the Shift cases then select what
// DeleteForward is to remove.
void SGuiText::Delete() {
    if (IsReadOnly() || !HasCaret()) return;
    const bool shift = (GetKeyModifiers() & kModifierShift) != 0;
    const TEXTPOS caret = GetCaret();
    const int last = GetLineCount() - 1;
    if (!shift || HasSelection()) {
        // Only a caret at a line's end joins the next line to it.
        const bool joins =
            !HasSelection() && caret.line < last && caret.column >= GetLine(caret.line).GetLength();
        const int first = GetFirstSelectedLine();
        PushUndo(first, GetLastSelectedLine() - first + 1 + (joins ? 1 : 0), 0);
    } else if (caret.line < last) {
        // The whole line with its break.
        PushUndo(caret.line, 2, 0);
        // Selecting up to column 0 of the next line takes in the break, so the following line
        // moves up instead of an empty one staying behind.
        Select(caret.line, 0, caret.line + 1, 0, -1);
    } else if (caret.line > 0) {
        // The last line goes with the break before it.
        PushUndo(caret.line - 1, 2, 0);
        Select(caret.line - 1, GetLine(caret.line - 1).GetLength(), caret.line,
               GetLine(caret.line).GetLength(), 0);
    } else {
        PushUndo(0, 1, 0);
        // The sole line has no break to remove; its text goes and an empty line remains.
        Select(0, 0, 0, GetLine(0).GetLength(), 0);
    }
    if (!DeleteForward()) {
        DropNewestUndo();
        return;
    }
    ReportEdit();
}

void SGuiText::SelectAll() {
    const int last = GetLineCount() - 1;
    // The first pair passed to Select is the caret and the second the anchor, so the caret lands
    // at the end of the text and the view scrolls there.
    Select(last, GetLine(last).GetLength(), 0, 0, -1);
    RequestScroll(kScrollToCaret);
    Repaint();
}

void SGuiText::Escape() {
    if (!HasSelection()) return;
    const TEXTPOS caret = GetCaret();
    // An anchor of -1, -1 means none: the selection collapses and the caret stays where it was.
    Select(caret.line, caret.column, -1, -1, -1);
    RequestScroll(kScrollToCaret);
    Repaint();
}

// A null text counts as empty and a negative length means up to the terminating zero. The undo
// entry counts '\n' alone, so a "\r\n" pair is one added line.
void SGuiText::ReplaceSelection(const char* newText, int length) {
    if (IsReadOnly() || !HasCaret()) return;
    if (!newText) newText = "";
    if (length < 0) length = int(std::strlen(newText));
    PushSelectionUndo(int(std::count(newText, newText + length, '\n')));
    if (!InsertText(newText, length)) {
        DropNewestUndo();
        return;
    }
    ReportEdit();
}

void SGuiText::CommentLines() {
    CommentSelectedLines(/*add=*/true);
}

void SGuiText::UncommentLines() {
    CommentSelectedLines(/*add=*/false);
}

void SGuiText::CommentSelectedLines(bool add) {
    if (IsReadOnly()) return;
    if (!HasCaret()) {
        // Without a caret there are no lines to work on, so nothing is changed beyond setting this
        // flag.
        m_caretAtStart = true;
        return;
    }
    const int first = GetFirstSelectedLine();
    int last = GetLastSelectedLine();
    if (HasSelection() && m_end.column == 0 && last > first) last--;
    // Lines are altered but not added or removed, so the count is matched by an added value one
    // lower.
    PushUndo(first, last - first + 1, last - first);
    if (!CommentLineRange(add, first, last)) {
        DropNewestUndo();
        return;
    }
    ReportChange();
    Repaint();
}

// Keys.

void SGuiText::OnKeyDown(int key) {
    if (!m_loaded) return;
    const uint32_t modifiers = GetKeyModifiers();
    const bool shift = (modifiers & kModifierShift) != 0, ctrl = (modifiers & kModifierCtrl) != 0;
    if (!OnKeyFilter(key, shift, ctrl) || OnCompletionKey(key) || !HasCaret()) return;
    const bool popup = IsCompletionVisible();
    bool acted = true;
    switch (key) {
    case VK_BACK:
        acted = PressBackspace();
        break;
    case VK_TAB:
        // With the popup open, Tab and Enter do nothing here. Their character messages follow, and
        // OnChar uses them to accept or close the popup.
        acted = !popup && PressTab(shift, ctrl);
        break;
    case VK_RETURN:
        // Plain Enter breaks the line in OnChar; as a key it matters just for the Ctrl+Enter break
        // tag, whose insertion does its own reporting.
        if (!popup) PressEnter(shift, ctrl);
        acted = false;
        break;
    case kKeyFindNext:
        acted = FindNext(/*fromSelectionStart=*/false);
        if (acted) RequestScroll(kScrollCentreCaret);
        break;
    case VK_UP:
    case VK_PRIOR:
    case VK_DOWN:
    case VK_NEXT:
        // Without Ctrl the caret moves. Ctrl with Up or Down scrolls the view and leaves the caret
        // in place, and Ctrl with Page Up or Page Down does nothing.
        if (!ctrl)
            MoveVertically(key, shift);
        else if (key == VK_UP || key == VK_DOWN)
            ScrollByStep(key == VK_DOWN);
        else
            acted = false;
        break;
    case VK_LEFT:
    case VK_RIGHT:
        MoveLeftRight(key == VK_RIGHT, shift, ctrl);
        break;
    case VK_HOME:
        MoveHome(shift, ctrl);
        break;
    case VK_END:
        MoveEnd(shift, ctrl);
        break;
    case kKeyComment:
    case kKeyUncomment:
        if (ctrl && !shift && !(option & kOptionNoEditKeys))
            CommentSelectedLines(/*add=*/key == kKeyComment);
        acted = false;
        break;
    default:
        acted = false;
        break;
    }
    OnKey(key, shift, ctrl);
    if (!acted) return;
    // Moving the caret away from the typed word closes the popup.
    const bool moved =
        key == VK_BACK || key == VK_TAB || key == kKeyFindNext ||
        (!ctrl && (key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END ||
                   key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT));
    if (moved) CloseCompletion();
    Repaint();
}

void SGuiText::ScrollByStep(bool down) {
    scroll.y += down ? vSpacing : -vSpacing;
    // The lower bound is applied last, so a text shorter than the view stays at 0: 5 lines in a
    // view of 20 give an upper bound of -15, which then becomes 0.
    scroll.y = std::max(0, std::min(scroll.y, contentSize.y - viewSize.y));
}

bool SGuiText::PressBackspace() {
    if (IsReadOnly()) return false;
    int first = GetFirstSelectedLine(), count = GetLastSelectedLine() - first + 1;
    if (!HasSelection() && m_start.column == 0) {
        if (m_start.line == 0) return false;
        first--;
        count++;
    }
    PushUndo(first, count, 0);
    if (!Backspace()) {
        DropNewestUndo();
        return false;
    }
    ReportChange();
    RequestScroll(kScrollToCaret);
    return true;
}

// On one line, a tab replaces the selection or goes in at the caret. Across lines, each line gains
// a leading tab, or with Shift loses one if it has it. The character message that follows inserts
// nothing, as OnChar ignores codes below 32.
bool SGuiText::PressTab(bool shift, bool ctrl) {
    if (IsReadOnly() || (option & kOptionNoEditKeys) || ctrl) return false;
    const int first = GetFirstSelectedLine(), last = GetLastSelectedLine();
    PushUndo(first, last - first + 1, last - first);
    if (last == first) {
        InsertText("\t", 1);
    } else {
        // A selection ending at column 0 leaves that line alone.
        const int end = m_end.column == 0 ? last - 1 : last;
        for (int line = first; line <= end; line++) {
            const SString& text = GetLine(line);
            if (!shift)
                SetLineText(line, SString("\t").Append(text));
            else if (text.GetFirstChar() == '\t')
                SetLineText(line, text.Mid(1));
        }
        if (end + 1 < GetLineCount())
            Select(first, 0, end + 1, 0, -1);
        else
            Select(first, 0, end, GetLine(end).GetLength(), -1);
    }
    ReportChange();
    RequestScroll(kScrollToCaret);
    return true;
}

void SGuiText::PressEnter(bool shift, bool ctrl) {
    if (IsReadOnly() || (option & kOptionNoEditKeys)) return;
    if (!(option & kOptionBreakTag) || !ctrl || shift) return;
    // The tag and the line break are separate steps: this entry covers the tag, and TypeEnter
    // pushes its own for the break.
    PushSelectionUndo(0);
    InsertText(kBreakTag);
    OnChar(kCharEnter);
}

void SGuiText::MoveVertically(int key, bool shift) {
    const bool up = key == VK_UP || key == VK_PRIOR;
    const TEXTPOS caret = GetCaret(), anchor = GetAnchor();
    // Shift moves the caret end of the selection. Otherwise Up starts from the selection's start
    // and Down from its end, so the caret leaves the selection on the side it is heading for.
    TEXTPOS from = shift ? caret : up || !HasSelection() ? m_start : m_end;
    const int step = key == VK_UP || key == VK_DOWN ? 1 : GetVisibleRows();
    const int line = std::clamp(from.line + (up ? -step : step), 0, GetLineCount() - 1);
    // The column is carried over as a visual one, because a tab is one character but may span
    // several columns. Keeping the character index would make the caret jump sideways between
    // lines with different indents.
    const int column = ColumnAtVisual(line, GetVisualColumn(from.line, from.column));
    if (shift)
        Select(line, column, anchor.line, anchor.column, -1);
    else
        Select(line, column, -1, -1, -1);
    RequestScroll(kScrollToCaret);
}

void SGuiText::MoveLeftRight(bool right, bool shift, bool ctrl) {
    const TEXTPOS caret = GetCaret(), anchor = GetAnchor();
    int n = 1;
    if (ctrl) {
        int start = -1, end = -1;
        // Going left, the word is looked up at the character before the caret, since the one at
        // the caret belongs to what lies on the right. With the caret at column 8 in a word
        // starting at 5, n becomes 3.
        GetWordBounds(caret.line, right ? caret.column : caret.column - 1, start, end);
        if (!right && start < caret.column) n = caret.column - start;
        if (right && end > caret.column) n = end - caret.column;
    }
    if (shift) {
        const TEXTPOS to = OffsetPosition(caret, right ? n : -n);
        Select(to.line, to.column, anchor.line, anchor.column, -1);
    } else if (HasSelection()) {
        // An unshifted arrow drops the selection and puts the caret at its edge in that direction;
        // n isn't used.
        const TEXTPOS to = right ? m_end : m_start;
        Select(to.line, to.column, -1, -1, -1);
    } else {
        const TEXTPOS to = OffsetPosition(caret, right ? n : -n);
        Select(to.line, to.column, -1, -1, -1);
    }
    RequestScroll(kScrollToCaret);
}

void SGuiText::MoveHome(bool shift, bool ctrl) {
    const TEXTPOS caret = GetCaret(), anchor = GetAnchor();
    const SString& startLine = GetLine(m_start.line);
    int indent = 0;
    while (indent < startLine.GetLength() && startLine.GetText()[indent] == '\t')
        indent++;
    // Home alternates between the end of the leading tabs and column 0. In a line starting with
    // two tabs, a caret at column 5 goes to 2, then to 0, then back to 2.
    const int home = caret.column == indent ? 0 : indent;
    // The indent was measured on the selection's first line, so it is used only when the selection
    // stays within one line; across lines Home goes to column 0.
    const bool spans = HasSelection() && m_end.line != m_start.line;
    TEXTPOS to = ctrl    ? TEXTPOS{0, 0}
                 : shift ? TEXTPOS{caret.line, spans ? 0 : home}
                         : TEXTPOS{m_start.line, spans ? 0 : home};
    if (shift)
        Select(to.line, to.column, anchor.line, anchor.column, -1);
    else
        Select(to.line, to.column, -1, -1, -1);
    RequestScroll(kScrollToCaret);
}

void SGuiText::MoveEnd(bool shift, bool ctrl) {
    const TEXTPOS caret = GetCaret(), anchor = GetAnchor();
    // Shift moves the caret's own end. Without it the caret goes to the end of the last selected
    // line, even if it stood at the top of the selection.
    const int line = ctrl ? GetLineCount() - 1 : shift ? caret.line : GetLastSelectedLine();
    const int column = GetLine(line).GetLength();
    if (shift)
        Select(line, column, anchor.line, anchor.column, -1);
    else
        Select(line, column, -1, -1, -1);
    RequestScroll(kScrollToCaret);
}

// Moves by n characters, forward if positive and back if negative, counting a line break as one.
// From column 4 of a line of length 5, n = 3 uses one step to the line's end, one for the break
// and one into the next line. It stops at either end of the text, dropping the steps left over.
TEXTPOS SGuiText::OffsetPosition(TEXTPOS position, int n) const {
    const int last = GetLineCount() - 1;
    while (n > 0) {
        const int room = GetLine(position.line).GetLength() - position.column;
        if (room > 0) {
            const int step = std::min(n, room);
            position.column += step;
            n -= step;
        } else if (position.line < last) {
            position = {position.line + 1, 0};
            n--;
        } else {
            break;
        }
    }
    while (n < 0) {
        if (position.column > 0) {
            const int step = std::min(-n, position.column);
            position.column -= step;
            n += step;
        } else if (position.line > 0) {
            position.line--;
            position.column = GetLine(position.line).GetLength();
            n++;
        } else {
            break;
        }
    }
    return position;
}

// Typed characters.

int SGuiText::FilterChar(int character) {
    const int c = character;
    const bool restricted = (option & kOptionNoEditKeys) != 0;
    if (restricted && (option & kOptionIntegers) && !IsDigit(c) && c != '-') return -1;
    if (restricted && (option & kOptionNumbers) && !IsDigit(c) && c != '-' && c != '.') return -1;
    if ((option & kOptionIdentifier) && !IsAsciiLetter(c) && !IsDigit(c) && c != '_') return -1;
    if (!IsLetter(char(c))) return c;
    SString letter = SString(char(c));
    if (option & kOptionUpperCase) letter.MakeUpper();
    if (option & kOptionLowerCase) letter.MakeLower();
    // Where char is signed, a letter above 127 would come back negative and be taken for a
    // rejection. The cast keeps it in 128 to 255.
    return static_cast<unsigned char>(letter.GetFirstChar());
}

void SGuiText::OnChar(int character) {
    if (!m_loaded || IsReadOnly() || !HasCaret()) return;
    const int c = FilterChar(character);
    // The order matters: the hook and the listener see the converted character, and either can
    // veto it before the text or the undo list changes. The listener vetoes with a nonzero result.
    if (c < 0 || !OnCharFilter(c) || Notify(kNotifyCharComing, WPARAM(c), 0, nullptr) != 0) return;
    if ((c == kCharEnter || c == kCharTab) && IsCompletionVisible()) {
        AcceptOrCloseCompletion();
        return;
    }
    if (c == kCharEnter) {
        TypeEnter();
        return;
    }
    // Tab acts as a key; other control codes insert nothing.
    if (c < kFirstPrintable || c == kCharDelete) return;
    // Control codes are gone by now, so the typed character adds no line.
    PushSelectionUndo(0);
    const char typed = char(c);
    InsertText(&typed, 1);
    OnCharTyped(c);
    ReportEdit();
    if (IsCompletionVisible()) {
        if (wordCharacters.Find(typed) >= 0)
            UpdateCompletion();
        else
            DestroyCompletion();
    }
    // Tested after the popup was updated or closed, so a trigger that isn't a word character ends
    // the old list and then requests a new one.
    if (completionTriggers.Find(typed) >= 0) RequestCompletion(c);
}

void SGuiText::TypeEnter() {
    if (option & kOptionSingleLine) return;
    PushSelectionUndo(1);
    SString inserted = kLineBreak;
    if (option & kOptionAutoIndent) {
        // The tabs the line starts with, as far as the break.
        const SString& line = GetLine(m_start.line);
        // Stopping at the caret's column keeps the new line from being indented deeper than the
        // text before the break: at column 1 of a line with two tabs, one tab is copied. The
        // string is built before InsertText changes the line it reads.
        for (int i = 0; i < m_start.column && line.GetText()[i] == '\t'; i++)
            inserted.Append("\t");
    }
    InsertText(inserted.GetText(), inserted.GetLength());
    OnCharTyped(kCharEnter);
    ReportEdit();
}

// Mouse.

void SGuiText::OnLeftDown(VEC2 point) {
    if (!m_loaded) return;
    DestroyCompletion();
    SetFocus();
    if (Contains(gutterRect, point)) {
        const float height = GetLineHeight();
        const int row = height > 0 ? int(float(point.y - gutterRect.y) / height) : 0;
        const int line = row + scroll.y;
        if (line >= GetLineCount()) return;
        Select(line, 0, line, GetLine(line).GetLength(), -1);
        Repaint();
        DragGutter(line);
    } else if (Contains(textRect, point)) {
        ClickText(point, /*drag=*/true);
    }
}

// For a tab, the nearer edge wins, as tabs can be wide. If one spans x 10 to 42, a click at 27
// gives 2 * 27 > 52 and lands after it, while 26 stays before it. Other characters keep the
// position PointToPosition found.
TEXTPOS SGuiText::PositionNear(int x, int y) const {
    TEXTPOS at = PointToPosition(x, y);
    if (!at.IsValid()) return at;
    const SString& line = GetLine(at.line);
    if (at.column < line.GetLength() && line.GetText()[at.column] == '\t') {
        const int left = PositionToPoint(at.line, at.column).x;
        const int right = PositionToPoint(at.line, at.column + 1).x;
        if (2 * x > left + right) at.column++;
    }
    return at;
}

bool SGuiText::ClickText(VEC2 point, bool drag) {
    // Shift extends the selection from its other end.
    const bool shift = (GetKeyModifiers() & kModifierShift) != 0;
    const TEXTPOS anchor = shift && HasCaret() ? GetAnchor() : TEXTPOS{};
    const TEXTPOS at = PositionNear(point.x, point.y);
    if (!at.IsValid()) return false;
    Select(at.line, at.column, anchor.line, anchor.column, -1);
    RequestScroll(kScrollToCaret);
    Repaint();
    // The selection is set before the drag loop starts, so a plain click has its effect even if
    // the button comes up at once. The drag keeps a Shift click's old anchor, else the clicked
    // position becomes the anchor.
    if (drag) DragText(anchor.IsValid() ? anchor : at, at);
    return true;
}

// Scrolls while the pointer is above or below the text and returns the line the selection should
// reach. The caller owns lines, which carries the fraction from pass to pass. More than 40 pixels
// away, 60 lines a second over 50 ms makes 3 lines; nearer, the same time makes 1.
int SGuiText::ScrollVertically(float& lines, int pointerY, uint32_t elapsed, bool& scrolled) {
    const bool above = pointerY < textRect.y;
    const int distance = above ? textRect.y - pointerY : pointerY - (textRect.y + textRect.h);
    const float speed = distance <= kNearDistance ? kNearLinesPerSecond : kFarLinesPerSecond;
    lines += speed * float(elapsed) / kMillisecondsPerSecond;
    const int step = TakeWhole(lines);
    const int before = scroll.y;
    scroll.y = std::max(0, std::min(scroll.y + (above ? -step : step), contentSize.y - viewSize.y));
    scrolled = scroll.y != before;
    // The first visible line above, the line past the last visible row below.
    const int line = above ? scroll.y : scroll.y + GetVisibleRows();
    return std::min(line, GetLineCount() - 1);
}

void SGuiText::DragGutter(int firstLine) {
    SGui* window = GetWindow();
    float lines = 0;
    int dragLine = firstLine;
    FollowLeftDrag(*this, [&](VEC2 pointer, uint32_t elapsed) {
        const bool below = pointer.y >= textRect.y + textRect.h;
        int line;
        if (pointer.y < textRect.y || below) {
            bool scrolled = false;
            line = ScrollVertically(lines, pointer.y, elapsed, scrolled);
        } else {
            const float height = GetLineHeight();
            const int row = height > 0 ? int(float(pointer.y - textRect.y) / height) : 0;
            line = std::min(row + scroll.y, GetLineCount() - 1);
        }
        // Above the text, the returned line changes whenever the view scrolls. Below, it is capped
        // at the last line while the view may still be moving, so each pass there redraws.
        if (line != dragLine || below) {
            dragLine = line;
            // The line first clicked stays in the selection whichever way the pointer goes, so the
            // two ends are put in order.
            const int top = std::min(firstLine, line), bottom = std::max(firstLine, line);
            Select(top, 0, bottom, GetLine(bottom).GetLength(), -1);
            if (window) window->Redraw(true);
        }
    });
}

void SGuiText::DragText(TEXTPOS anchor, TEXTPOS clicked) {
    SGui* window = GetWindow();
    float lines = 0, columns = 0;
    // Starts at the position the click has already selected, so holding the button still doesn't
    // select again.
    TEXTPOS shown = clicked;
    FollowLeftDrag(*this, [&](VEC2 pointer, uint32_t elapsed) {
        TEXTPOS at;
        bool scrolled = false;
        if (Contains(textRect, pointer)) {
            at = PositionNear(pointer.x, pointer.y);
        } else if (pointer.y < textRect.y || pointer.y >= textRect.y + textRect.h) {
            const int line = ScrollVertically(lines, pointer.y, elapsed, scrolled);
            // The pointer's column where the row is in view, else column 0.
            const int rowY = textRect.y + int(float(line - scroll.y) * GetLineHeight());
            const TEXTPOS under = PositionNear(pointer.x, rowY);
            at = under.line == line ? under : TEXTPOS{line, 0};
        } else {
            const bool left = pointer.x < textRect.x;
            // Beside the text the view scrolls sideways, one column per 10 ms, and the caret
            // follows the outermost visible column on that side.
            columns += kColumnsPerSecond * float(elapsed) / kMillisecondsPerSecond;
            const int step = TakeWhole(columns);
            const int before = scroll.x;
            scroll.x =
                std::max(0, std::min(scroll.x + (left ? -step : step), contentSize.x - viewSize.x));
            scrolled = scroll.x != before;
            const float height = GetLineHeight();
            const int row = height > 0 ? int(float(pointer.y - textRect.y) / height) : 0;
            const int line = std::min(row + scroll.y, GetLineCount() - 1);
            const int visual = left ? scroll.x : scroll.x + GetVisibleColumns() - 1;
            at = {line, ColumnAtVisual(line, visual)};
        }
        const bool moved = at.IsValid() && at != shown;
        if (moved) {
            shown = at;
            Select(at.line, at.column, anchor.line, anchor.column, -1);
        }
        // Scrolling can leave the position unchanged, for instance on a line shorter than the
        // columns in view, and still needs a redraw.
        if ((moved || scrolled) && window) window->Redraw(true);
    });
}

void SGuiText::OnDoubleClick(VEC2 point) {
    // The keys went elsewhere after the first click, as to a box a shortcut opened:
    // the second click brings them back as a click of its own.
    if (m_loaded && !HasFocus()) {
        OnLeftDown(point);
        return;
    }
    if (!m_loaded || !Contains(textRect, point)) return;
    const TEXTPOS caret = GetCaret();
    if (!caret.IsValid()) return;
    int start = -1, end = -1;
    // The word is looked up at the caret, which the first click placed, and not at the point. The
    // caret ends up after the word with the anchor before it.
    GetWordBounds(caret.line, caret.column, start, end);
    if (start == end) return;
    Select(caret.line, end, caret.line, start, -1);
    Repaint();
}

void SGuiText::ShowContextMenu(SGui* window, VEC2 screen) {
    // The menu is built on first use and kept. If Create fails, the member stays null and the next
    // right click tries again. With this control as listener, the chosen command comes back
    // through OnNotify.
    if (!m_contextMenu) {
        auto menu = std::make_unique<SGuiMenu>();
        menu->ownerHandle = window->handle;
        menu->ownerWindow = window;
        menu->listener = this;
        if (!menu->Create(0)) return;
        const struct {
            uint32_t command;
            const char* text;
            bool separatorAfter;
        } items[] = {
            {kMenuUndo, "Undo\tCtrl+Z", true},  {kMenuCut, "Cut\tCtrl+X", false},
            {kMenuCopy, "Copy\tCtrl+C", false}, {kMenuPaste, "Paste\tCtrl+V", false},
            {kMenuDelete, "Delete\tDel", true}, {kMenuSelectAll, "Select All\tCtrl+A", false},
        };
        for (const auto& item : items) {
            menu->AddItem(int(item.command), item.text, false, -1);
            if (item.separatorAfter) menu->AddSeparator(-1);
        }
        m_contextMenu = std::move(menu);
    }
    m_contextMenu->ShowAt(screen.x, screen.y, nullptr);
}

void SGuiText::OnRightButton(VEC2 point, bool click) {
    if (!m_loaded) return;
    DestroyCompletion();
    if (!HasFocus()) SetFocus();
    if (!Contains(textRect, point)) return;
    if (click) {
        SGui* window = GetWindow();
        if (!window || !cell) return;
        // The point is relative to the control: adding the cell's origin makes it relative to the
        // window, and ClientToScreen takes it to the screen. The offset then puts the menu's
        // corner up and left of the pointer: 300, 200 becomes 296, 196.
        VEC2 screen{point.x + cell->rect.x, point.y + cell->rect.y};
        window->ClientToScreen(screen);
        screen = {screen.x - kMenuOffset, screen.y - kMenuOffset};
        if (OnContextMenu(screen.x, screen.y)) ShowContextMenu(window, screen);
        return;
    }
    const TEXTPOS at = PointToPosition(point.x, point.y);
    // A press inside the selection keeps it, so that Cut or Copy from the menu can act on it.
    // Elsewhere the press moves the caret like a left click, but without a drag, since the drag
    // loop follows the left button.
    const bool inside = HasSelection() ? m_start <= at && at <= m_end : at == m_start;
    if (!inside) ClickText(point, /*drag=*/false);
}
