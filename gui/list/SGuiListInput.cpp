/*
 * Turns mouse, key, wheel and layout messages into selection, checks, expansion, editing,
 * scrolling and drags. OnMouse and OnMessage dispatch by code and then hand the message to
 * SGuiBase, except for a key that opened an editor. A press is resolved by HitTest and may start a
 * drag, which then lives on the captured mouse messages; dragMode tells whether they move a row or
 * change a number. The owner is told through Notify and may change the rows while answering, which
 * is why drags keep row IDs and the reset walks watch cellsGeneration.
 */
#include <algorithm>

#include "gui/core/FrameworkCursor.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/core/SWndApp.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListRangeFloat.h"
#include "gui/list/SGuiListRangeInt.h"
#include "gui/list/SGuiListSub.h"
#include "platform/Input.h"
#include "platform/Window.h"

namespace {

constexpr int kButtonLeft = 0;
constexpr int kButtonRight = 1;
// A part notification carries the button above the low 16 bits and the part index in them: the
// right button on part 2 gives 1 << 16 | 2 = 65538.
constexpr int kPartButtonShift = 16;
// Keys.
constexpr int kKeyEnter = 13;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
// The codes from 65 to 90 equal the ASCII capitals, so FindByLetter can take a key code as a
// character.
constexpr int kKeyA = 65;
constexpr int kKeyZ = 90;
constexpr int kKeyF2 = 113;
// A press on a number becomes a value drag past this many pixels sideways; then
// every two pixels are one step.
constexpr int kValueDragStart = 6;
constexpr int kValueDragPixels = 2;

// Lets an ID, a flag or a number travel in a pointer slot; the receiver must convert it back and
// not follow it.
void* AsParam(uint64_t value) {
    return reinterpret_cast<void*>(uintptr_t(value));
}

// The slots are a contract with the owner: 0 dragged row, 1 target, 2 into, 3 after, 4 extra. Slot
// 5 is filled by OnDrop alone.
XPARAM DragParams(ID dragged, ID target, bool into, bool after, int64_t extra) {
    XPARAM x;
    x.item[0] = AsParam(dragged.value);
    x.item[1] = AsParam(target.value);
    x.item[2] = AsParam(into);
    x.item[3] = AsParam(after);
    x.item[4] = AsParam(uint64_t(extra));
    return x;
}

// The last visible child of the row, or null.
SGuiListItem* LastVisibleChild(const SGuiListItem* row) {
    for (auto child = row->children.rbegin(); child != row->children.rend(); ++child)
        if ((*child)->visible) return child->get();
    return nullptr;
}

SGuiListItem* FirstVisibleChild(const SGuiListItem* row) {
    for (const auto& child : row->children)
        if (child->visible) return child.get();
    return nullptr;
}

// Steps over hidden rows and answers null at the end of the parent's children; climbing to another
// level is left to MoveByArrow.
SGuiListItem* VisibleSibling(const SGuiListItem* row, bool next) {
    SGuiListItem* sibling = next ? row->GetNextSibling() : row->GetPrevSibling();
    while (sibling && !sibling->visible)
        sibling = next ? sibling->GetNextSibling() : sibling->GetPrevSibling();
    return sibling;
}

// The row after the row's subtree in display order, or null.
SGuiListItem* NextAfterSubtree(const SGuiListItem* row) {
    // Climbs until an ancestor has a next sibling. With A1 and A2 under A, and B after A, both A2
    // and A lead to B. The root has no parent and ends the climb. Hidden rows are not skipped.
    for (; row && row->parent; row = row->parent)
        if (SGuiListItem* next = row->GetNextSibling()) return next;
    return nullptr;
}

bool IsDraggableKind(const SGuiListSub* cell) {
    return cell && cell->IsPropertyValue() &&
           (cell->IsKind(SGuiListSub::kKindInteger) || cell->IsKind(SGuiListSub::kKindDecimal));
}

// The value moved by the steps, kept within the row's range when it has one.
SString SteppedValue(const SGuiListItem& row, const SGuiListSub& cell, int steps) {
    if (cell.IsKind(SGuiListSub::kKindDecimal)) {
        float value = ParseDecimalText(cell.text.GetText());
        // A range of the other number type fails the cast and counts as none; one step is then 1.
        // With a step of 0.25 and a maximum of 1, three steps from 0.5 reach 1.25 and are held at
        // 1.
        if (const auto* range = dynamic_cast<const SGuiListRangeFloat*>(row.range.get()))
            value = std::clamp(value + float(steps) * range->step, range->minimum, range->maximum);
        else
            value += float(steps);
        return FormatDecimalText(value);
    }
    int64_t value = ParseIntegerText(cell.text.GetText());
    // Without a range the limits are those of a 32-bit int. The sum is made in 64 bits, so a step
    // past the largest int is clamped instead of overflowing, and the cast back to int loses
    // nothing.
    int64_t minimum = INT32_MIN, maximum = INT32_MAX, step = 1;
    if (const auto* range = dynamic_cast<const SGuiListRangeInt*>(row.range.get())) {
        minimum = range->minimum;
        maximum = range->maximum;
        step = range->step;
    }
    // The clamp needs a lower bound no greater than the upper one, which the inner minimum
    // ensures: a range from 10 to 5 holds the value at 5. In a range of 0 to 100 with step 5,
    // three steps from 95 give 110 and end at 100.
    value = std::clamp(value + int64_t(steps) * step, std::min(minimum, maximum), maximum);
    return FormatIntegerText(int(value));
}

} // namespace

// The owner permits by answering 0; any other answer refuses. OnDragOver and OnCanDrop read the
// reply the same way.
bool SGuiList::OnBeginDrag(ID dragged) {
    XPARAM x = DragParams(dragged, kNone, false, false, 0);
    return Notify(kNotifyBeginDrag, 0, 0, &x) == 0;
}

bool SGuiList::OnDragOver(ID dragged, ID target, bool into, bool after, int64_t extra) {
    XPARAM x = DragParams(dragged, target, into, after, extra);
    return Notify(kNotifyDragOver, 0, 0, &x) == 0;
}

bool SGuiList::OnCanDrop(ID dragged, ID target, bool into, bool after, int64_t extra) {
    XPARAM x = DragParams(dragged, target, into, after, extra);
    return Notify(kNotifyCanDrop, 0, 0, &x) == 0;
}

// Tells of a move already made, so the reply is not used. Slot 5 holds the ID that MoveItem
// answered, next to the dragged ID in slot 0.
void SGuiList::OnDrop(ID dragged, ID target, bool into, bool after, int64_t extra, ID moved) {
    XPARAM x = DragParams(dragged, target, into, after, extra);
    x.item[5] = AsParam(moved.value);
    Notify(kNotifyDropped, 0, 0, &x);
}

void SGuiList::OnCancelDrag(ID dragged) {
    XPARAM x = DragParams(dragged, kNone, false, false, 0);
    Notify(kNotifyDragCancelled, 0, 0, &x);
}

// The list acts first and the base class then gets the same message; its result is the one
// returned.
int64_t SGuiList::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    const VEC2 point{mouse.x, mouse.y};
    auto takeFocus = [this] {
        if (!(style & kStyleNoFocus)) SetFocus();
    };
    switch (code) {
    case kCtrlLeftDown:
        takeFocus();
        OnMouseButton(point, kButtonLeft, /*pressed=*/true);
        break;
    case kCtrlLeftClick:
        OnMouseButton(point, kButtonLeft, /*pressed=*/false);
        break;
    case kCtrlLeftDoubleClick:
        OnDoubleClick(point);
        break;
    case kCtrlMiddleDown:
        takeFocus();
        break;
    case kCtrlRightDown:
        takeFocus();
        OnMouseButton(point, kButtonRight, /*pressed=*/true);
        break;
    case kCtrlRightClick:
        // The press took the keyboard; a menu it opened holds it now and would
        // close if the release took it back.
        OnMouseButton(point, kButtonRight, /*pressed=*/false);
        // Sent after the release has been handled, so a notification for the area under the mouse
        // comes first. The owner gets the address of the caller's mouse record, to be read during
        // the call.
        Notify(kNotifyRightClick, reinterpret_cast<WPARAM>(&mouse), 0, nullptr);
        break;
    case kCtrlMouseMove:
        OnMouseMove(point, /*forced=*/false);
        break;
    case kCtrlCapturedMove:
        OnCaptureMove(point);
        break;
    case kCtrlCapturedRelease:
        OnCaptureRelease();
        break;
    case kCtrlCaptureLost:
        OnCaptureLost();
        break;
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

int64_t SGuiList::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlKeyDown:
        // True means that Enter opened an editor; the key then stops here. Other keys go on to the
        // base class even when the list acted on them.
        if (OnKeyDown(int(wParam))) return 1;
        break;
    case kCtrlMouseLeave:
        // The point lies left of and above the list, so the hover state of the last move is
        // replaced.
        OnMouseMove({-1, -1}, /*forced=*/false);
        break;
    case kCtrlWheel:
        OnWheel(wParam == 1);
        break;
    case kCtrlLaidOut:
        OnLaidOut();
        break;
    default:
        break;
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

bool SGuiList::IsLive(const SGuiListItem* row, const SGuiListSub* cell) const {
    if (!row || GetItem(row->id) != row) return false;
    return !cell || std::any_of(row->cells.begin(), row->cells.end(),
                                [cell](const auto& each) { return each.get() == cell; });
}

void SGuiList::OnMouseButton(VEC2 point, int button, bool pressed) {
    // Each press and release disarms a number drag that has not started; only a press on a number
    // arms it again below.
    valueDragCell = nullptr;
    SGuiListHitResult hit;
    HitTest(&hit, point.x, point.y);
    // Outside the rows, both the press and the release clear the selection.
    if (!hit.hit) {
        SelectItem(kNone, /*show=*/false, /*user=*/true, /*notify=*/true);
        Repaint();
        return;
    }
    SGuiListItem* row = hit.GetRow();
    SGuiListSub* cell = hit.GetCell();
    if (!row) return;
    if (pressed && !(style & kStyleNoSelect) && !(row->flags & SGuiListItem::kFlagNoSelect)) {
        SelectOnPress(row);
        // The owner answered the selection and may have changed the rows.
        if (!IsLive(row, cell)) return;
    }
    // A disabled cell still lets its row be selected above, but starts no drag and answers no
    // click.
    if (!cell || !cell->enabled) return;
    if (pressed) {
        if (hit.area == SGuiListHitResult::kAreaText && cell->IsPropertyValue() &&
            (cell->IsKind(SGuiListSub::kKindInteger) || cell->IsKind(SGuiListSub::kKindDecimal))) {
            // This only arms the drag. OnMouseMove starts it once the pointer has gone far enough,
            // so a plain click on the number still counts as a click on its text.
            valueDragCell = cell;
            lastDragPoint = point;
        }
        if (button == kButtonLeft) StartRowDrag(row, hit.area);
        return;
    }
    OnAreaReleased(row, cell, hit.area, hit.part, button);
}

void SGuiList::SelectOnPress(SGuiListItem* row) {
    const uint32_t modifiers = GetKeyModifiers();
    const bool multiple = style & kStyleMultiSelect;
    // Shift extends the selection and Ctrl toggles the row. Both together, or Shift without a
    // current row, leave the selection alone. In a list without multiple selection the modifiers
    // are ignored and the row is selected by itself.
    if (multiple && (modifiers & kModifierShift)) {
        if (!(modifiers & kModifierCtrl) && currentRow != kNone) ExtendSelection(row);
    } else if (multiple && (modifiers & kModifierCtrl)) {
        if (IsRowSelected(row))
            RemoveFromSelection(row->id, /*user=*/true);
        else
            AddToSelection(row->id, /*user=*/true);
    } else {
        SelectItem(row->id, /*show=*/false, /*user=*/true, /*notify=*/true);
    }
    Repaint();
}

// The range starts at the topmost selected row, not at the row last clicked. With rows 2 and 5
// selected, a click on 8 adds 2 to 8, and a click on 1 walks back from 2 to 1.
void SGuiList::ExtendSelection(SGuiListItem* clicked) {
    const SArray<ID> selection = GetSelection();
    ID anchor = kNone;
    int anchorIndex = 0;
    for (int i = 0; i < selection.GetCount(); i++) {
        const int index = GetRowIndex(selection[i], /*expandedOnly=*/true);
        if (anchor == kNone || index < anchorIndex) {
            anchor = selection[i];
            anchorIndex = index;
        }
    }
    const ID target = clicked->id;
    const bool forward = GetRowIndex(target, /*expandedOnly=*/true) > anchorIndex;
    // By IDs: the owner answers each addition and may change the rows.
    for (ID step = anchor; step != kNone; step = forward ? GetNextItem(step) : GetPrevItem(step)) {
        // Looked up afresh at each step, since the last addition may have removed it. Hidden rows
        // are walked through but not added.
        const SGuiListItem* row = GetItem(step);
        if (row && row->visible) AddToSelection(step, /*user=*/true);
        // Tested after the addition, so the clicked row is part of the range.
        if (step == target) break;
    }
}

// Needs the drag style and the current row, pressed on its cell or text; a press on a check box,
// part, expander or button keeps its own meaning.
void SGuiList::StartRowDrag(SGuiListItem* row, int area) {
    if (!(style & kStyleDrag) || row->id != currentRow ||
        (area != SGuiListHitResult::kAreaCell && area != SGuiListHitResult::kAreaText))
        return;
    draggedRow = currentRow;
    // With no target yet, a release before the first move is treated as a cancelled drag.
    dropTarget = kNone;
    if (OnBeginDrag(draggedRow)) {
        dragMode = kDragRow;
        CaptureMouse();
    } else {
        draggedRow = kNone;
    }
    Repaint();
}

// Acts when the button comes up. A release on the plain row or cell area does nothing, not even a
// repaint.
void SGuiList::OnAreaReleased(SGuiListItem* row, SGuiListSub* cell, int area, int part,
                              int button) {
    switch (area) {
    case SGuiListHitResult::kAreaCheckBox:
        ChangeCheck(row);
        Notify(kNotifyChecked, reinterpret_cast<WPARAM>(cell), 0, nullptr);
        break;
    case SGuiListHitResult::kAreaPart:
        Notify(kNotifyPart, reinterpret_cast<WPARAM>(cell),
               LPARAM(button) << kPartButtonShift | LPARAM(part), nullptr);
        break;
    case SGuiListHitResult::kAreaExpander:
        // The style keeps the row as it is, but the owner is still told of the click.
        if (!(style & kStyleExpandDisable))
            ExpandItem(row->id, !row->expanded, /*withChildren=*/false, /*withParents=*/false,
                       /*update=*/true);
        Notify(kNotifyExpanded, reinterpret_cast<WPARAM>(row), 0, nullptr);
        break;
    case SGuiListHitResult::kAreaText:
        Notify(kNotifyTextClicked, reinterpret_cast<WPARAM>(cell), 0, nullptr);
        break;
    case SGuiListHitResult::kAreaReset:
        ResetFromButton(row, cell);
        break;
    case SGuiListHitResult::kAreaBrowse:
        if (!cell->IsPropertyValue()) return;
        Notify(kNotifyBrowse, reinterpret_cast<WPARAM>(cell), 0, nullptr);
        break;
    default:
        return;
    }
    Repaint();
}

// The clicked row's kRoot cell sets the new state: 1 becomes 0, while anything else, a missing
// cell included, becomes 1.
void SGuiList::ChangeCheck(SGuiListItem* row) {
    const SGuiListSub* first = row->GetSub(kRoot);
    const int state = first && first->check == 1 ? 0 : 1;
    // A row outside the selection (Ctrl took it out, or the list is read-only)
    // changes alone.
    if (extraSelection.GetCount() == 0 || !IsRowSelected(row)) {
        SetSubCheck(row->id, state, kRoot);
        return;
    }
    // All selected rows take the clicked row's new state instead of each being toggled. If the
    // clicked row is unchecked and another is checked, both end up checked.
    const SArray<ID> selection = GetSelection();
    for (int i = 0; i < selection.GetCount(); i++)
        SetSubCheck(selection[i], state, kRoot);
}

// What is reset depends on where the button sits: a property value resets itself, a childless row
// resets the rows that follow it, and a parent resets its children.
void SGuiList::ResetFromButton(SGuiListItem* row, SGuiListSub* cell) {
    if (cell->IsPropertyValue()) {
        cell->RestoreDefault();
        return;
    }
    if (row->children.empty()) {
        ResetFollowingRows(row);
        return;
    }
    // Each reset is told to the owner, who may rebuild the list: the walk ends
    // once cells went.
    const uint32_t generation = cellsGeneration;
    for (size_t i = 0; generation == cellsGeneration && i < row->children.size(); i++)
        row->children[i]->ResetToDefaults();
}

// Goes through the following rows, each subtree as one step, until a row that ends the group. From
// a title it stops at the next childless row without a property value, such as another title. From
// any other row it passes titles and stops at a childless row that is neither a value nor a title.
void SGuiList::ResetFollowingRows(SGuiListItem* clicked) {
    const bool fromTitle = IsTitleRow(clicked);
    // The next row is held as a pointer across a reset. The loop condition compares the generation
    // before that pointer is used, so a rebuilt list ends the walk.
    const uint32_t generation = cellsGeneration;
    for (SGuiListItem* row = NextAfterSubtree(clicked); row && generation == cellsGeneration;) {
        // Found before the reset, which may add rows after it.
        SGuiListItem* next = NextAfterSubtree(row);
        SGuiListSub* value = GetValueCell(row->id);
        if (!row->children.empty()) {
            row->ResetToDefaults();
        } else if (value && value->IsPropertyValue()) {
            value->RestoreDefault();
        } else if (fromTitle || !IsTitleRow(row)) {
            return;
        }
        row = next;
    }
}

// The editor opens only over an enabled cell's own area or text, but the owner is told of the
// double click wherever it fell.
void SGuiList::OnDoubleClick(VEC2 point) {
    SGuiListHitResult hit;
    HitTest(&hit, point.x, point.y);
    SGuiListSub* cell = hit.GetCell();
    if (cell && cell->enabled &&
        (hit.area == SGuiListHitResult::kAreaCell || hit.area == SGuiListHitResult::kAreaText))
        cell->OpenEditor();
    Notify(kNotifyDoubleClick, 0, 0, nullptr);
    Repaint();
}

// A row drag passes forced to keep the hovered row current even without the highlight style; it
// then repaints by itself.
void SGuiList::OnMouseMove(VEC2 point, bool forced) {
    bool changed = HitTest(&hoverHit, point.x, point.y);
    if ((style & kStyleHighlight) || forced) {
        const SGuiListItem* row = hoverHit.GetRow();
        // A row that cannot be selected counts as no row, so it is neither highlighted nor taken
        // as a drop target.
        const ID hovered = row && !(row->flags & SGuiListItem::kFlagNoSelect) ? row->id : kNone;
        if (hovered != hoveredRow) {
            hoveredRow = hovered;
            changed = true;
        }
    }
    // Leaving here also keeps a row drag from turning into a number drag further down.
    if (forced) {
        HidePartTip();
        return;
    }
    if (changed) Repaint();
    const SGuiListSub* cell = hoverHit.GetCell();
    if (hoverHit.area != SGuiListHitResult::kAreaPart || !cell || !cell->enabled) {
        HidePartTip();
    } else {
        const SString partTip = cell->GetPartText(hoverHit.part);
        if (SGui* window = GetWindow(); window && !partTip.IsEmpty()) {
            window->SetTip(partTip.GetText());
            // Remembered so that HidePartTip takes down only a tip that was set here.
            m_partTipShown = true;
        }
    }
    // A negative key state means that the left button is down now, so a number armed by another
    // button starts no drag. The distance must exceed 6 pixels, so 7 is the first that counts.
    if (valueDragCell && platform::GetAsyncKeyState(VK_LBUTTON) < 0 &&
        std::abs(point.x - lastDragPoint.x) > kValueDragStart)
        StartValueDrag();
}

// The drag goes on by row and column ID, because the owner may replace the cell while it lasts.
void SGuiList::StartValueDrag() {
    valueDragRow = valueDragCell->row->id;
    valueDragColumn = valueDragCell->column->id;
    int x = 0, y = 0;
    platform::GetCursorPos(x, y);
    // From here on the point is in screen coordinates, to match the cursor position that
    // OnValueDrag reads. The pixels that started the drag are not counted as steps.
    lastDragPoint = {x, y};
    dragMode = kDragValue;
    CaptureMouse();
}

// Finds the cell again on each move. Null means that the row has gone, or that its cell is missing
// or no longer a number that can be dragged.
SGuiListSub* SGuiList::GetDraggedValue() const {
    const SGuiListItem* row = GetItem(valueDragRow);
    SGuiListSub* value = row && row != root.get() ? row->GetSub(valueDragColumn) : nullptr;
    return IsDraggableKind(value) ? value : nullptr;
}

void SGuiList::OnValueDrag() {
    SetFrameworkCursor(GetWindow(), kCursorSizeWE);
    SGuiListSub* value = GetDraggedValue();
    if (!value) {
        // The owner took the row away while told of a step.
        dragMode = kDragNone;
        valueDragCell = nullptr;
        ReleaseListCapture();
        Repaint();
        return;
    }
    int x = 0, y = 0;
    platform::GetCursorPos(x, y);
    // A single pixel would give 0 steps. The last point is then left alone, so slow movement adds
    // up until it makes a step.
    if (std::abs(x - lastDragPoint.x) > 1) {
        // The division drops the remainder: 5 pixels to the right are 2 steps, 3 to the left are
        // -1.
        const int steps = (x - lastDragPoint.x) / kValueDragPixels;
        lastDragPoint = {x, y};
        const SString old = value->text;
        // Written before the notification, so the owner finds the new value in the cell while
        // deciding on it.
        value->text = SteppedValue(*value->row, *value, steps);
        const uint32_t generation = cellsGeneration;
        // Any answer but 0 refuses the change. The old text is put back only if the cells are
        // still the same ones, as the pointer may otherwise be stale.
        if (Notify(kNotifyValueChanged, reinterpret_cast<WPARAM>(value), 0, nullptr) != 0 &&
            generation == cellsGeneration)
            value->text = old;
    }
    WrapDragCursor();
    Repaint();
}

// Lets a drag go on without end by moving the cursor to the opposite edge. For a list from 100 to
// 400 on the screen, a cursor at 100 or less goes to 398 and one at 399 or more to 101. Neither
// landing point triggers another jump.
void SGuiList::WrapDragCursor() {
    SGui* window = GetWindow();
    if (!window || !cell) return;
    VEC2 corner{cell->rect.x, cell->rect.y};
    window->ClientToScreen(corner);
    const int left = corner.x, right = corner.x + cell->rect.w;
    int x = 0, y = 0;
    platform::GetCursorPos(x, y);
    if (x <= left)
        x = right - 2;
    else if (x >= right - 1)
        x = left + 1;
    else
        return;
    platform::SetCursorPos(x, y);
    // Without this the jump itself would be counted as a large step the other way.
    lastDragPoint = {x, y};
}

// Gives the mouse back only while the application's window holds it, so a capture taken by another
// window stays.
void SGuiList::ReleaseListCapture() {
    SWndApp* application = AppState ? AppState->applicationWindow.get() : nullptr;
    if (application && platform::GetCapture() == application->GetHandle())
        platform::ReleaseCapture();
}

void SGuiList::HidePartTip() {
    if (!m_partTipShown) return;
    m_partTipShown = false;
    HideTip();
}

void SGuiList::OnCaptureMove(VEC2 point) {
    if (dragMode == kDragValue) OnValueDrag();
    // Tested anew, since OnValueDrag may just have ended its drag.
    if (dragMode != kDragRow) return;
    OnMouseMove(point, /*forced=*/true);
    // Away from any selectable row the target is the root, which stands for the list itself.
    dropTarget = hoveredRow != kNone ? hoveredRow : kRoot;
    const uint32_t modifiers = GetKeyModifiers();
    // Ctrl asks to drop into the target and Shift to drop after it. Both are read on each move, so
    // the user can change them during the drag.
    dragInto = modifiers & kModifierCtrl;
    dragAfter = modifiers & kModifierShift;
    const SGuiListItem* dragged = GetItem(draggedRow);
    if (!dragged) {
        ReleaseListCapture();
        return;
    }
    const bool overDragged = dropTarget == draggedRow;
    const bool allowed = OnDragOver(draggedRow, dropTarget, dragInto, dragAfter, 0);
    if (allowed && !overDragged) {
        // Not onto a row below the dragged one.
        if (!dragged->IsInSubtree(GetItem(dropTarget))) {
            SetFrameworkCursor(GetWindow(), kCursorUpArrow);
        } else {
            hoveredRow = dropTarget = kNone;
            SetFrameworkCursor(GetWindow(), kCursorNo);
        }
    } else {
        // Clearing the target also removes the highlight and makes a release here a cancel. Over
        // the dragged row itself the cursor stays an arrow, as nothing is forbidden there.
        hoveredRow = dropTarget = kNone;
        SetFrameworkCursor(GetWindow(), overDragged ? kCursorArrow : kCursorNo);
    }
    Repaint();
}

void SGuiList::OnCaptureRelease() {
    if (dragMode == kDragRow) {
        EndRowDrag();
        if (!GetItem(draggedRow) || dropTarget == kNone || dropTarget == draggedRow) {
            OnCancelDrag(draggedRow);
        } else if (OnCanDrop(draggedRow, dropTarget, dragInto, dragAfter, 0)) {
            const ID moved = MoveItem(draggedRow, dropTarget, dragInto, dragAfter);
            // An ID below kFirstFree is not that of a moved row, so the drag is reported as
            // cancelled.
            if (moved >= kFirstFree) {
                // The layout is brought up to date before the owner hears of the drop.
                UpdateLayout();
                OnDrop(draggedRow, dropTarget, dragInto, dragAfter, 0, moved);
            } else {
                OnCancelDrag(draggedRow);
            }
        }
    } else if (dragMode == kDragValue) {
        valueDragCell = nullptr;
    }
    dragMode = kDragNone;
    Repaint();
}

// Losing the capture never drops the row, even over a valid target; a row drag is only reported as
// cancelled, provided the row still exists.
void SGuiList::OnCaptureLost() {
    if (dragMode == kDragRow) {
        EndRowDrag();
        if (GetItem(draggedRow)) OnCancelDrag(draggedRow);
    } else if (dragMode == kDragValue) {
        valueDragCell = nullptr;
    }
    dragMode = kDragNone;
    Repaint();
}

// Without the highlight style the hovered row was tracked for the drag alone and must not stay
// marked.
void SGuiList::EndRowDrag() {
    if (!(style & kStyleHighlight)) hoveredRow = kNone;
    if (SGui* window = GetWindow()) window->SetCursor(nullptr);
}

// An open editor holds the list still.
void SGuiList::OnWheel(bool towardUser) {
    if ((style & kStyleNoWheel) || editorOpen) return;
    scroll.y += towardUser ? vSpacing : -vSpacing;
    // A content height of 50 in a view of 20 allows 0 to 30. Content smaller than the view would
    // give a negative limit, so the limit is raised to 0, which also keeps the clamp's bounds in
    // order.
    scroll.y = std::clamp(scroll.y, 0, std::max(contentSize.y - viewSize.y, 0));
    scroll.x = std::clamp(scroll.x, 0, std::max(contentSize.x - viewSize.x, 0));
    Repaint();
}

void SGuiList::OnLaidOut() {
    // The flexible columns share the new width.
    SetContentSize(GetContentWidth(GetAvailableWidth()), contentSize.y);
    const int width = cell ? cell->laidOutSize.x : 0;
    // The view's height is a number of rows that fit whole, not pixels. The width leaves room for
    // the vertical bar only while it shows.
    SetViewSize(width - (IsVScrollVisible() ? barThickness : 0),
                GetVisibleRowCount(/*wholeOnly=*/true));
}

// Answers true only when Enter opened an editor, which tells OnMessage to keep the key from the
// base class.
bool SGuiList::OnKeyDown(int key) {
    const uint32_t modifiers = GetKeyModifiers();
    const bool readOnly = style & kStyleNoSelect;
    SGuiListItem* current = currentRow == kNone ? nullptr : GetItem(currentRow);
    // The root is no row of its own, so it counts as having no current row.
    if (current == root.get()) current = nullptr;
    switch (key) {
    case kKeyEnter: {
        // Enter works on a single selected row only.
        if (readOnly || !current || extraSelection.GetCount() > 0) return false;
        // Kept as an ID, because opening the editor may change the current row before the owner is
        // told.
        const ID row = currentRow;
        SGuiListSub* value = current->GetSub(kSecond);
        const bool edited = value && value->enabled && value->OpenEditor();
        Notify(kNotifyEnter, row.value, 0, nullptr);
        Repaint();
        return edited;
    }
    case kKeyLeft:
    case kKeyRight:
        if ((style & kStyleExpandDisable) || readOnly || !current) return false;
        // Right expands and Left collapses; with Ctrl the rows below follow.
        ExpandItem(current->id, key == kKeyRight, (modifiers & kModifierCtrl) != 0,
                   /*withParents=*/false, /*update=*/true);
        break;
    case kKeyUp:
    case kKeyDown:
        if (readOnly) return false;
        MoveByArrow(current, key == kKeyDown, modifiers);
        break;
    case kKeyDelete:
        if (!(style & kStyleDeletable) || readOnly || !current) return false;
        DeleteSelection();
        break;
    case kKeyF2:
        if (!current) return false;
        if (SGuiListSub* first = current->GetSub(kRoot)) first->OpenEditor();
        return false;
    default:
        // Ctrl must be the only modifier. This test stands before the letter search, which takes A
        // without modifiers.
        if (key == kKeyA && modifiers == kModifierCtrl) {
            if (!(style & kStyleMultiSelect) || readOnly || root->children.empty()) return false;
            SelectItem(kNone, /*show=*/false, /*user=*/false, /*notify=*/true);
            AddToSelection(kAll, /*user=*/true);
            break;
        }
        if (key < kKeyA || key > kKeyZ || modifiers != 0 || readOnly) return false;
        FindByLetter(char(key), current);
        break;
    }
    Repaint();
    return false;
}

// Moves through the rows as they are shown. With A1 and A2 under an expanded A, and B after A,
// Down goes A, A1, A2, B and Up goes the same way back. Without a current row both arrows go to
// the first visible row.
void SGuiList::MoveByArrow(SGuiListItem* current, bool down, uint32_t modifiers) {
    SGuiListItem* target = nullptr;
    if (!current) {
        target = FirstVisibleChild(root.get());
    } else if (down) {
        target = current->expanded ? FirstVisibleChild(current) : nullptr;
        // Climbs until a level has a visible sibling further down; at the last row no target is
        // left and the selection stays.
        for (const SGuiListItem* from = current; !target && from && from != root.get();
             from = from->parent)
            target = VisibleSibling(from, /*next=*/true);
    } else {
        target = VisibleSibling(current, /*next=*/false);
        // The row shown just above is the deepest last visible one under the previous sibling, so
        // expanded rows are entered from their end.
        while (target && target->expanded)
            if (SGuiListItem* last = LastVisibleChild(target))
                target = last;
            else
                break;
        // The first child goes up to its parent, but a top-level row does not, as its parent is
        // the root.
        if (!target && current->parent != root.get()) target = current->parent;
    }
    if (!target) return;
    if (modifiers == kModifierShift) {
        // Shift keeps the rows selected so far. The current row and the scroll position follow
        // only if the row was really added.
        if (AddToSelection(target->id, /*user=*/true)) {
            SetCurrentInSelection(target->id);
            ScrollToItem(target->id);
        }
        return;
    }
    SelectItem(target->id, /*show=*/true, /*user=*/true, /*notify=*/true);
}

// Looks through the first column of the current row's siblings, or of the top-level rows when
// there is no current row. The search starts at the first sibling, not after the current row. Case
// is ignored because the key code is a capital whatever the row's text uses.
void SGuiList::FindByLetter(char letter, const SGuiListItem* current) {
    const SGuiListItem* parent = current ? current->parent : root.get();
    const char prefix[2] = {letter, 0};
    const ID found = FindItemByPrefix(prefix, kRoot, parent->id, /*recursive=*/false,
                                      /*matchCase=*/false);
    if (found != kNone) SelectItem(found, /*show=*/true, /*user=*/true, /*notify=*/true);
}

void SGuiList::Repaint() {
    Invalidate();
}
