/*
 * Turns mouse, key, timer and menu messages into changes of the board, its scroll and its
 * selection. mouseState drives the mouse part: a press records pressPoint and starts a pan or band
 * at once, while a move or link starts in OnMouseMove once the pointer has gone far enough.
 * OnLeftUp then runs the matching Finish method and EndDrag returns the view to Idle. Presses,
 * double clicks and editing keys act only in Idle, because a running drag relies on the selection
 * and box pointers staying as they are. View points become board points by subtracting the scroll.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "graph/base/ViewInput.h"
#include "graph/diagram/DIAGRAM_HIT.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"
#include "graph/diagram/SDiagramUndo_MoveBox.h"
#include "graph/diagram/SGuiDiagram.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/core/FrameworkCursor.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiMenu.h"

namespace {

constexpr int kDragThreshold = 4;
constexpr int kTimerScrollStep = 8;
constexpr int kWheelScrollStep = 128;
constexpr int kKeyScrollX = 64;
constexpr int kKeyScrollY = 32;
// The menu opens this far up and left of the pointer, so the pointer starts just inside it.
constexpr int kMenuOffset = 4;
constexpr int kCursorHand = 3;

// Ctrl and Shift must both be down, or Alt alone is enough. Ctrl by itself is left for toggling
// boxes and extending the selection.
bool IsPanModifiers(uint32_t modifiers) {
    const uint32_t both = kModifierCtrl | kModifierShift;
    return (modifiers & both) == both || (modifiers & kModifierAlt) != 0;
}

} // namespace

int64_t SGuiDiagram::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlKeyDown:
        // A key the view took is not the window's too.
        if (OnKeyDown(int(wParam))) {
            // The base still gets the message, but its result is dropped: the 1 returned here
            // reports the key as taken.
            SGuiBase::OnMessage(code, wParam, lParam, x);
            return 1;
        }
        break;
    case kCtrlMouseLeave:
        UpdateHover(-1, -1);
        Invalidate();
        break;
    case kCtrlWheel:
        if (board) {
            // The wheel scrolls sideways: a nonzero wParam moves the content left by 128, zero
            // moves it right.
            board->scrollX += wParam != 0 ? -kWheelScrollStep : kWheelScrollStep;
            Invalidate();
        }
        break;
    case kCtrlTimer:
        OnDragTimer();
        break;
    default:
        break;
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

// Each event goes to its handler first and to the base class last, whatever the handler did.
// Several events can end the same drag, for instance a release followed by a lost capture; the
// first one returns the state to Idle and OnLeftUp then finds nothing more to finish.
int64_t SGuiDiagram::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    const int x = mouse.x, y = mouse.y;
    switch (code) {
    case kCtrlLeftDown:
        OnLeftDown(x, y);
        break;
    case kCtrlLeftUp:
    case kCtrlCapturedRelease:
        OnLeftUp(x, y, /*withActions=*/true);
        break;
    case kCtrlLeftDoubleClick:
        OnDoubleClick(x, y);
        break;
    case kCtrlMiddleDown:
        SetFocus();
        if (board && mouseState == MouseState::Idle) {
            pressPoint = VEC2{x, y};
            BeginDrag(MouseState::Pan, x, y);
        }
        break;
    case kCtrlMiddleUp:
        // Without actions a band or link is abandoned, while a move is still finished and
        // recorded.
        OnLeftUp(x, y, /*withActions=*/false);
        break;
    case kCtrlRightDown: {
        SetFocus();
        if (!board || mouseState != MouseState::Idle) break;
        DIAGRAM_HIT hit = HitAt(x, y);
        // A box already in the selection leaves it untouched, so the menu opened on release can
        // act on the whole group. Any other box becomes the sole selection first.
        if (hit.kind == DIAGRAM_HIT::kBody && board->selection.Find(hit.box) < 0)
            board->SelectOnly(hit.box, /*record=*/true);
        Invalidate();
        break;
    }
    case kCtrlRightUp:
        OnContextMenu(x, y, VEC2{mouse.screenX, mouse.screenY});
        break;
    case kCtrlMouseMove:
    case kCtrlCapturedMove:
        OnMouseMove(x, y);
        break;
    case kCtrlCaptureLost:
        OnLeftUp(x, y, /*withActions=*/false);
        UpdateHover(x, y);
        break;
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

int64_t SGuiDiagram::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                              XPARAM* x) {
    if (code == SGuiMenu::kNotifyChosen) {
        // The view's own command runs before the hook, so OnMenuCommand sees the board as the
        // command left it.
        OnCommand(int(wParam));
        OnMenuCommand(int(wParam));
    }
    return SGuiBase::OnNotify(sender, code, wParam, lParam, x);
}

// Builds a hit for a view point. With scrollX 30, a pointer at x 100 gives board x 70. Without a
// board HitTest returns at once and the hit stays as constructed.
DIAGRAM_HIT SGuiDiagram::HitAt(int x, int y) {
    DIAGRAM_HIT hit;
    hit.board = board.get();
    hit.viewPoint = VEC2{x, y};
    if (board) hit.boardPoint = VEC2{x - board->scrollX, y - board->scrollY};
    HitTest(hit);
    return hit;
}

// Fills in kind and box for the topmost box under the point and leaves the hit unchanged if there
// is none. A point outside the view's rectangle is refused even if a box scrolled out of sight
// lies there.
void SGuiDiagram::HitTest(DIAGRAM_HIT& hit) {
    if (!board || hit.board != board.get()) return;
    if (!GetViewRect().Contains(hit.viewPoint.x, hit.viewPoint.y)) return;
    const SArray<SDiagramBox*>& boxes = board->GetBoxArray();
    const VEC2 p = hit.boardPoint;
    // Later boxes are drawn on top, so the search runs backwards and the first match is the one
    // the user sees.
    for (int i = boxes.GetCount() - 1; i >= 0; i--) {
        SDiagramBox* box = boxes[i];
        if (!box->rect.Contains(p.x, p.y)) continue;
        const int right = box->rect.x + box->rect.w, bottom = box->rect.y + box->rect.h;
        // Both coordinates must be in the corner. For a box at x 100 with width 80, the right edge
        // is 180 and board x 165 to 179 counts.
        hit.kind = p.x > right - kLinkCorner && p.y > bottom - kLinkCorner
                       ? DIAGRAM_HIT::kLinkCorner
                       : DIAGRAM_HIT::kBody;
        hit.box = box;
        // Called last, when kind and box are already set for the box to read.
        box->OnHit(hit);
        return;
    }
}

// Needs a board. The start points and the state are set before the OnDragBegin hook runs, so the
// hook sees the drag as begun. The timer started here drives OnDragTimer until EndDrag stops it.
void SGuiDiagram::BeginDrag(MouseState state, int x, int y) {
    lastCursor = VEC2{x, y};
    lastPoint = VEC2{x - board->scrollX, y - board->scrollY};
    mouseState = state;
    OnDragBegin(int(state));
    CaptureMouse();
    StartDragTimer(*this);
}

// Call this after the Finish methods, as it clears the state and linkSource that they depend on.
// The state is already Idle when OnDragEnd runs, so the hook learns which drag ended from its
// argument.
void SGuiDiagram::EndDrag() {
    StopDragTimer(*this);
    const MouseState ended = mouseState;
    mouseState = MouseState::Idle;
    linkSource = nullptr;
    if (ended != MouseState::Idle) OnDragEnd(int(ended));
}

// A press on a box changes only the selection, and one on the link corner changes nothing but
// pressPoint; OnMouseMove decides later whether a drag follows. A press while another drag runs is
// ignored.
void SGuiDiagram::OnLeftDown(int x, int y) {
    SetFocus();
    if (!board || mouseState != MouseState::Idle) return;
    pressPoint = VEC2{x, y};
    DIAGRAM_HIT hit = HitAt(x, y);
    const uint32_t modifiers = GetKeyModifiers();
    const bool ctrl = (modifiers & kModifierCtrl) != 0;
    // Tested before the hit is used, so that Ctrl+Shift over a box pans and does not toggle it.
    if (IsPanModifiers(modifiers)) {
        BeginDrag(MouseState::Pan, x, y);
        return;
    }
    if (hit.kind == DIAGRAM_HIT::kNothing) {
        // Ctrl keeps the selection, and the band then adds to it.
        if (!ctrl) board->ClearSelection(/*record=*/true);
        bandStart = bandEnd = hit.boardPoint;
        BeginDrag(MouseState::Band, x, y);
    } else if (hit.kind == DIAGRAM_HIT::kBody) {
        if (ctrl) {
            board->ToggleSelect(hit.box);
        } else if (board->selection.Find(hit.box) < 0) {
            board->SelectOnly(hit.box, /*record=*/true);
        } else if (board->currentBox != hit.box) {
            // The box is already selected, so the group stays whole for a possible move and only
            // the current box changes. The undo record is begun before the change and finished
            // after it, to span both states.
            auto record = board->BeginSelectUndo(/*record=*/true);
            board->currentBox = hit.box;
            board->FinishSelectUndo(std::move(record));
            board->OnSelect(hit.box);
        }
    }
    Invalidate();
}

// Opens the undo record of a move. Start positions are stored in selection order and FinishMove
// appends the end positions in the same order, so the selection must not change in between. When
// the board is not recording, pendingMove stays null and the move goes ahead without a record.
void SGuiDiagram::StartMove() {
    pendingMove.reset();
    if (board->IsRecording()) {
        pendingMove = CreateUndo(SDiagramUndo::kMoveBox);
        if (auto* move = dynamic_cast<SDiagramUndo_MoveBox*>(pendingMove.get())) {
            board->AppendSelectedIds(move->ids);
            for (int i = 0; i < board->selection.GetCount(); i++)
                move->start.Add(VEC2{board->selection[i]->x, board->selection[i]->y});
        }
    }
    mouseState = MouseState::Move;
}

void SGuiDiagram::OnMouseMove(int x, int y) {
    UpdateHover(x, y);
    if (!board) return;
    const VEC2 boardPoint{x - board->scrollX, y - board->scrollY};
    bool began = false;
    switch (mouseState) {
    case MouseState::Idle: {
        // An x of -1 means that no press is waiting. The distance must exceed 4 on either axis:
        // after a press at x 100, 104 is still a click and 105 starts a drag.
        const bool beyond = pressPoint.x != -1 && (std::abs(x - pressPoint.x) > kDragThreshold ||
                                                   std::abs(y - pressPoint.y) > kDragThreshold);
        if (!beyond) break;
        // The release never reached the view, so the press is forgotten; otherwise moving with no
        // button held would start a drag.
        if (!IsLeftButtonHeld()) {
            pressPoint = VEC2{-1, -1};
            break;
        }
        // Tested at the press point, since the pointer may have left the small corner, or the box,
        // while crossing the threshold.
        DIAGRAM_HIT hit = HitAt(pressPoint.x, pressPoint.y);
        if (hit.kind == DIAGRAM_HIT::kBody) {
            StartMove();
            // The boxes follow from where the press took them.
            lastPoint = hit.boardPoint;
            // Nothing moves in this call. Both last points stay at the press, so the next mouse
            // move also makes up the distance spent on the threshold.
            lastCursor = pressPoint;
        } else if (hit.kind == DIAGRAM_HIT::kLinkCorner) {
            linkSource = hit.box;
            mouseState = MouseState::Linking;
        } else {
            break;
        }
        began = true;
        OnDragBegin(int(mouseState));
        CaptureMouse();
        StartDragTimer(*this);
        break;
    }
    case MouseState::Band:
        bandEnd = boardPoint;
        break;
    case MouseState::Move: {
        const int step = board->gridStep;
        const int dx = boardPoint.x - lastPoint.x, dy = boardPoint.y - lastPoint.y;
        const int moveX = WholeGridSteps(dx, step), moveY = WholeGridSteps(dy, step);
        // A copy, so the list handed to MoveBoxes stays fixed whatever the call does to the
        // selection.
        SArray<SDiagramBox*> moved(board->selection);
        board->MoveBoxes(moved, moveX, moveY);
        // The part of the distance not yet moved is carried over. If a grid step of 16 turns dx 40
        // into a move of 32, lastPoint is set 8 short of the pointer, and 8 more complete the next
        // step. Dropping the rest would make slow drags lag behind the pointer.
        lastPoint = VEC2{boardPoint.x - (dx - moveX), boardPoint.y - (dy - moveY)};
        lastCursor = VEC2{x - (dx - moveX), y - (dy - moveY)};
        break;
    }
    case MouseState::Pan:
        // Panning measures in view coordinates, because board coordinates shift with the very
        // scroll being changed.
        board->scrollX += x - lastCursor.x;
        board->scrollY += y - lastCursor.y;
        break;
    default:
        break;
    }
    // A move has set its own last points above, with the rest or the press in them. In the other
    // states they follow the pointer, and Draw uses lastPoint as the free end of a link line.
    if (mouseState != MouseState::Move) {
        lastPoint = boardPoint;
        lastCursor = VEC2{x, y};
    }
    if (began || mouseState == MouseState::Band || mouseState == MouseState::Move ||
        mouseState == MouseState::Pan)
        Invalidate();
}

// Ends whatever drag is running; withActions is false when it was broken off. The press is cleared
// first, even in Idle, so that a plain click cannot turn into a drag later.
void SGuiDiagram::OnLeftUp(int x, int y, bool withActions) {
    pressPoint = VEC2{-1, -1};
    if (!board || mouseState == MouseState::Idle) {
        Invalidate();
        return;
    }
    // A move keeps what it did however it ends, so that undo and the drop hook
    // see it; a band and a link need the release.
    if (mouseState == MouseState::Band && withActions)
        FinishBand();
    else if (mouseState == MouseState::Move)
        FinishMove();
    else if (mouseState == MouseState::Linking && withActions)
        FinishLink(x, y);
    // Comes after the Finish calls, which still need the state's data.
    EndDrag();
    Invalidate();
}

// Adds the boxes lying wholly inside the band to the selection. The band may be dragged in any
// direction: from x 200 back to 50 gives left 50 and right 200, and a box from 60 to exactly 200
// still counts. A band around no box leaves the selection and the undo stack alone.
void SGuiDiagram::FinishBand() {
    const int left = std::min(bandStart.x, bandEnd.x), right = std::max(bandStart.x, bandEnd.x);
    const int top = std::min(bandStart.y, bandEnd.y), bottom = std::max(bandStart.y, bandEnd.y);
    SArray<SDiagramBox*> inside;
    const SArray<SDiagramBox*>& boxes = board->GetBoxArray();
    for (int i = 0; i < boxes.GetCount(); i++) {
        const REC2& r = boxes[i]->rect;
        if (r.x >= left && r.y >= top && r.x + r.w <= right && r.y + r.h <= bottom)
            inside.Add(boxes[i]);
    }
    if (inside.GetCount() == 0) return;
    auto record = board->BeginSelectUndo(/*record=*/true);
    // With Ctrl held some boxes may be selected already, and none may be listed twice.
    for (int i = 0; i < inside.GetCount(); i++)
        if (board->selection.Find(inside[i]) < 0) board->selection.Add(inside[i]);
    board->currentBox = inside[0];
    board->FinishSelectUndo(std::move(record));
    board->OnSelect(board->currentBox);
}

// Completes the record begun by StartMove and hands it to the board. The cast gives null when
// nothing was being recorded, and the drop hooks run all the same.
void SGuiDiagram::FinishMove() {
    if (auto* move = dynamic_cast<SDiagramUndo_MoveBox*>(pendingMove.get())) {
        for (int i = 0; i < board->selection.GetCount(); i++)
            move->end.Add(VEC2{board->selection[i]->x, board->selection[i]->y});
        // A move of no boxes leaves nothing to undo, so its record is not pushed and the reset
        // below discards it.
        if (move->ids.GetCount() > 0) board->PushRecord(std::move(pendingMove));
    }
    pendingMove.reset();
    // The hooks run after the push and on a copy, so a hook that changes the selection does not
    // disturb the loop.
    SArray<SDiagramBox*> dropped(board->selection);
    for (int i = 0; i < dropped.GetCount(); i++)
        board->OnBoxDropped(dropped[i]);
}

// Links only when the release is on the body of another box; the link corner of the target does
// not count. Pairs already linked, or refused by CanConnect, are left alone, and OnLinked runs
// only after a link was made.
void SGuiDiagram::FinishLink(int x, int y) {
    DIAGRAM_HIT hit = HitAt(x, y);
    if (hit.kind != DIAGRAM_HIT::kBody || !linkSource || hit.box == linkSource) return;
    if (board->IsLinked(linkSource, hit.box) || !board->CanConnect(linkSource, hit.box)) return;
    board->Link(linkSource, hit.box);
    board->OnLinked(linkSource, hit.box);
}

// Scrolls while the pointer is held outside the view during a band, move or link. Panning is left
// out because there the pointer itself sets the scroll.
void SGuiDiagram::OnDragTimer() {
    if (!board || (mouseState != MouseState::Band && mouseState != MouseState::Move &&
                   mouseState != MouseState::Linking))
        return;
    VEC2 pointer;
    GetCursorPos(pointer);
    const REC2 content = GetViewRect();
    int dx = 0, dy = 0;
    if (pointer.x < content.x)
        dx = kTimerScrollStep;
    else if (pointer.x > content.x + content.w)
        dx = -kTimerScrollStep;
    if (pointer.y < content.y)
        dy = kTimerScrollStep;
    else if (pointer.y > content.y + content.h)
        dy = -kTimerScrollStep;
    if (dx != 0 || dy != 0) {
        board->scrollX += dx;
        board->scrollY += dy;
        if (mouseState == MouseState::Band) {
            // Takes back the scroll so that the band's end stays put on screen: with dx 8, scrollX
            // goes from 0 to 8 and bandEnd.x from 100 to 92, which is still drawn at 100. Moved
            // boxes are shifted back likewise.
            bandEnd = VEC2{bandEnd.x - dx, bandEnd.y - dy};
        } else if (mouseState == MouseState::Move) {
            SArray<SDiagramBox*> moved(board->selection);
            board->MoveBoxes(moved, -dx, -dy);
        }
        // Measured with the new scroll. With the old point, the next mouse move would count the
        // scrolled distance a second time.
        lastPoint = VEC2{pointer.x - board->scrollX, pointer.y - board->scrollY};
    }
    // Runs on each tick, even without scrolling: OnMouseMove does not itself ask for a repaint
    // while a link is being dragged, so this keeps its line following the pointer.
    Invalidate();
}

// Clears the old hover before testing, so a point over no box leaves no stale pointer behind.
void SGuiDiagram::UpdateHover(int x, int y) {
    const bool hadCorner = hoverCorner;
    hoverBox = nullptr;
    hoverCorner = false;
    DIAGRAM_HIT hit = HitAt(x, y);
    if (hit.kind != DIAGRAM_HIT::kNothing) {
        hoverBox = hit.box;
        hoverCorner = hit.kind == DIAGRAM_HIT::kLinkCorner;
    }
    if (SGui* window = GetWindow())
        SetFrameworkCursor(window, mouseState == MouseState::Linking ? kCursorHand : kCursorArrow);
    // Draw shows the hover only through the corner square, so a change of hoverBox alone needs no
    // repaint.
    if (hoverCorner != hadCorner) Invalidate();
}

void SGuiDiagram::OnDoubleClick(int x, int y) {
    if (!board || mouseState != MouseState::Idle) return;
    DIAGRAM_HIT hit = HitAt(x, y);
    if (hit.kind == DIAGRAM_HIT::kNothing) {
        board->SelectSide(hit.boardPoint.x, (GetKeyModifiers() & kModifierShift) != 0);
    } else if (hit.kind == DIAGRAM_HIT::kBody) {
        SString text;
        SDiagramBox* box = hit.box;
        // The box is looked up again after the text box closes, since it may have left the board
        // meanwhile. Find compares only the pointer, so nothing is read from a box that is gone.
        if (ShowTextBox(text, GetWindow(), box->value.GetText()) &&
            board->GetBoxArray().Find(box) >= 0) {
            box->value = text;
            box->UpdateLayout();
        }
    }
    Invalidate();
}

void SGuiDiagram::OnContextMenu(int x, int y, VEC2 screen) {
    if (!board) return;
    // Kept in board coordinates for the command that follows, so a pasted or new box lands where
    // the menu was opened.
    menuPoint = VEC2{x - board->scrollX, y - board->scrollY};
    DIAGRAM_HIT hit = HitAt(x, y);
    const bool editing = HasOption(kOptionEdit);
    SGuiMenu* menu = nullptr;
    // Only the body brings up the box menu; the link corner gets the background menu, like empty
    // space.
    if (hit.kind == DIAGRAM_HIT::kBody) {
        menu = PrepareContextMenu(boxMenu, *this);
        if (!menu) return;
        menu->AddItem(kCommandBreakLinks, "Break all links", false, -1);
        menu->AddSeparator(-1);
        if (editing) {
            menu->AddItem(kCommandCut, "Cut\tCtrl+X", false, -1);
            menu->AddItem(kCommandCopy, "Copy\tCtrl+C", false, -1);
            menu->AddItem(kCommandPasteHere, "Paste\tCtrl+V", false, -1);
        }
        menu->AddItem(kCommandDelete, "Delete\tDel", false, -1);
    } else {
        menu = PrepareContextMenu(backgroundMenu, *this);
        if (!menu) return;
        if (editing) {
            menu->AddItem(kCommandPaste, "Paste\tCtrl+V", false, -1);
            menu->AddSeparator(-1);
            menu->AddItem(kCommandNewBox, "New box", false, -1);
        }
    }
    // The hook can add items of its own, or return false to keep the menu from showing.
    if (BuildContextMenu(menu))
        menu->ShowAt(screen.x - kMenuOffset, screen.y - kMenuOffset, nullptr);
}

void SGuiDiagram::AddNewBox() {
    std::unique_ptr<SDiagramBox> box = CreateBox(0);
    if (!box) return;
    box->view = this;
    box->board = board.get();
    // Taken only once the box exists, so a failed CreateBox spends no id.
    box->id = board->TakeNextId();
    // A spent id counter gives 0: a box without an id is not added.
    if (box->id == 0) return;
    box->value = kNewBoxText;
    box->UpdateLayout();
    box->x = WholeGridSteps(menuPoint.x, board->gridStep);
    box->y = WholeGridSteps(menuPoint.y, board->gridStep);
    // Laid out again now that the position is set; the first call knew only the text.
    box->UpdateLayout();
    board->AddBox(std::move(box));
}

// Works on a copy, as deleting boxes may change the selection being read.
void SGuiDiagram::DeleteSelection() {
    if (board->selection.GetCount() == 0) return;
    SArray<SDiagramBox*> doomed(board->selection);
    board->DeleteBoxes(doomed);
    board->DropSelection();
}

// The edit option is checked here again for the clipboard commands, so they obey it even when not
// chosen from a menu. The background's paste goes to menuPoint; the box menu's passes no point,
// just like Ctrl+V.
void SGuiDiagram::OnCommand(int command) {
    if (!board) return;
    const bool editing = HasOption(kOptionEdit);
    switch (command) {
    case kCommandPaste:
        if (editing) board->Paste(&menuPoint, nullptr);
        break;
    case kCommandNewBox:
        AddNewBox();
        break;
    case kCommandBreakLinks: {
        SArray<SDiagramBox*> selected(board->selection);
        for (int i = 0; i < selected.GetCount(); i++)
            board->RemoveBoxLinks(selected[i]);
        break;
    }
    case kCommandCut:
        if (editing && board->currentBox) board->Cut();
        break;
    case kCommandCopy:
        if (editing && board->currentBox) board->Copy();
        break;
    case kCommandPasteHere:
        if (editing) board->Paste(nullptr, nullptr);
        break;
    case kCommandDelete:
        DeleteSelection();
        break;
    default:
        break;
    }
    Invalidate();
}

// The result says whether the key belongs to the view, not whether it did anything: Ctrl+C with no
// current box still gives true. Arrow keys scroll even during a drag.
bool SGuiDiagram::OnKeyDown(int key) {
    if (!board) return false;
    const bool ctrl = (GetKeyModifiers() & kModifierCtrl) != 0;
    const bool editing = HasOption(kOptionEdit);
    switch (key) {
    case VK_LEFT:
        // The content moves right, which uncovers what lies to the left.
        board->scrollX += kKeyScrollX;
        break;
    case VK_RIGHT:
        board->scrollX -= kKeyScrollX;
        break;
    case VK_UP:
        board->scrollY += kKeyScrollY;
        break;
    case VK_DOWN:
        board->scrollY -= kKeyScrollY;
        break;
    default: {
        const bool ours = key == VK_DELETE || (ctrl && (key == 'A' || key == 'C' || key == 'V' ||
                                                        key == 'X' || key == 'Y' || key == 'Z'));
        // Edits wait for the drag to end: the drag holds boxes they could take away.
        if (!ours || mouseState != MouseState::Idle) return ours;
        if (key == VK_DELETE) {
            DeleteSelection();
        } else if (key == 'A') {
            board->SetSelection(board->GetBoxArray(), nullptr, /*record=*/true);
        } else if (key == 'C') {
            if (editing && board->currentBox) board->Copy();
        } else if (key == 'V') {
            if (editing) board->Paste(nullptr, nullptr);
        } else if (key == 'X') {
            if (editing && board->currentBox) board->Cut();
        } else if (!(key == 'Y' ? RedoStep() : UndoStep())) {
            // Nothing was undone or redone, so the repaint is skipped, but the key still counts as
            // taken.
            return true;
        }
        break;
    }
    }
    Invalidate();
    return true;
}
