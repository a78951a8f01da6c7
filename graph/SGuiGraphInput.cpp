/*
 * Turns mouse, wheel, key and timer messages into edits of the board. A drag runs as a small state
 * machine: a press stores pressPoint and may start a drag at once, OnPointerMove starts box and
 * link drags after a threshold and advances the running one, and OnRelease commits it and calls
 * EndDrag. dragMode tells which of the drag fields are in use, and new presses, double clicks and
 * key edits do nothing until it is back at kDragNone. While fitMode is on, clicks only leave the
 * overview.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "graph/GRAPH_HIT.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/SGraphSection.h"
#include "graph/SGuiGraph.h"
#include "graph/base/ViewInput.h"
#include "gui/core/FrameworkCursor.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"

namespace {

// Compared with a strict greater-than: 4 pixels of movement is still a click, 5 starts a drag.
constexpr int kDragThreshold = 4;
// Scroll per timer tick at the view's edge; a band scrolls four times as fast as dragged boxes or
// links.
constexpr int kBandScrollStep = 16;
constexpr int kDragScrollStep = 4;
constexpr int kKeyScrollStep = 64;
constexpr int kWheelScrollStep = 128;
constexpr int kEdgeMargin = 8;
constexpr float kZoomOutFactor = 0.9f;
constexpr float kZoomInFactor = 1.1f;
constexpr float kMinZoom = 0.1f;
// Zooming in past this snaps to exactly 1.0, so the zoom never goes above full size.
constexpr float kZoomSnap = 0.99f;
// A resize keeps a box wider than this and at least this high.
constexpr int kResizeMinWidth = 49;
constexpr int kResizeMinHeight = 25;

// The letters the view takes with Ctrl.
bool IsCtrlKey(int key) {
    return key == 'A' || key == 'C' || key == 'Q' || key == 'V' || key == 'X' || key == 'Y' ||
           key == 'Z';
}

bool IsOutput(const SGraphPlug* plug) {
    return SGraphPlug::IsOutputKind(plug->kind);
}

} // namespace

int64_t SGuiGraph::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlKeyDown:
        // A key the view took is not the window's too.
        if (!fitMode && OnKeyDown(int(wParam))) {
            SGuiBase::OnMessage(code, wParam, lParam, x);
            return 1;
        }
        break;
    // A null point clears the hovered section, box and plug, so nothing stays marked once the
    // pointer is gone.
    case kCtrlMouseLeave:
        UpdatePointerShape(nullptr);
        fitPointer = VEC2{-1, -1};
        Invalidate();
        break;
    case kCtrlWheel:
        OnWheel(wParam != 0);
        break;
    case kCtrlLaidOut: {
        REC2 view = GetViewRect();
        SetViewSize(view.w, view.h);
        break;
    }
    case kCtrlTimer:
        OnDragTimer();
        break;
    default:
        break;
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

int64_t SGuiGraph::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    const VEC2 point{mouse.x, mouse.y};
    switch (code) {
    case kCtrlLeftDown:
        if (fitMode)
            LeaveFitMode(&point);
        else
            OnLeftDown(point);
        break;
    case kCtrlLeftUp:
    case kCtrlCapturedRelease:
        if (!fitMode && board) {
            // Cleared before the release is handled, so a later move cannot take the old press for
            // the start of a drag.
            pressPoint = VEC2{-1, -1};
            OnRelease(point, /*withActions=*/true);
        }
        break;
    case kCtrlLeftDoubleClick:
        if (!fitMode) OnDoubleClick(point);
        break;
    case kCtrlMiddleDown:
        if (fitMode) break;
        SetFocus();
        if (board && dragMode == kDragNone) {
            pressPoint = point;
            BeginDrag(kDragPan, point);
        }
        break;
    // Without actions a pan simply stops, while a band or link that happens to be running is
    // dropped instead of applied.
    case kCtrlMiddleUp:
        if (fitMode || !board) break;
        pressPoint = VEC2{-1, -1};
        OnRelease(point, /*withActions=*/false);
        break;
    case kCtrlRightDown:
        if (!fitMode) OnRightDown(point);
        break;
    case kCtrlRightUp:
        if (fitMode)
            LeaveFitMode(nullptr);
        else
            ShowContextMenu(point, VEC2{mouse.screenX, mouse.screenY});
        break;
    case kCtrlMouseMove:
        if (fitMode) {
            UpdatePointerShape(&point);
            fitPointer = point;
            Invalidate();
        } else {
            OnPointerMove(point);
        }
        break;
    case kCtrlCapturedMove:
        if (!fitMode) OnPointerMove(point);
        break;
    // The drag cannot go on without the capture, so it ends here. If the release already ended it,
    // dragMode is kDragNone and OnRelease only repaints.
    case kCtrlCaptureLost:
        if (fitMode) break;
        OnRelease(point, /*withActions=*/false);
        UpdatePointerShape(&point);
        break;
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

GRAPH_HIT SGuiGraph::HitAt(VEC2 point) {
    GRAPH_HIT hit;
    hit.board = board.get();
    hit.viewPoint = point;
    if (board) hit.boardPoint = board->ScreenToBoard(point.x, point.y);
    HitTest(hit);
    return hit;
}

// Finds the topmost thing under the hit's points. Section headers are tested first and win over
// boxes lying beneath them; boxes are then asked from last to first until one sets hit.kind. The
// caller must pass a hit whose kind is still kNothing, and a hit for another board or a point
// outside the view is left untouched.
void SGuiGraph::HitTest(GRAPH_HIT& hit) {
    if (!board || hit.board != board.get()) return;
    const REC2 view = GetViewRect();
    if (!view.Contains(hit.viewPoint.x, hit.viewPoint.y)) return;
    const SArray<SGraphSection*>& sections = board->sections;
    for (int i = 0, x = board->scrollX; i < sections.GetCount(); i++) {
        SGraphSection* section = sections[i];
        // A skipped section still takes up its column, so x advances past it; otherwise the
        // sections after it would be hit in the wrong place.
        if (section->board != board.get() ||
            (section->view && section->view->HasOption(kOptionTree))) {
            x += section->width + SGraphSection::kGap;
            continue;
        }
        const VEC2 p = hit.viewPoint;
        if (p.x >= x && p.x < x + section->width + SGraphSection::kGap && p.y >= view.y &&
            p.y < view.y + SGraphSection::kHeaderHeight) {
            hit.kind = GRAPH_HIT::kSection;
            hit.section = section;
            // The gap right of a column is its resize grip. With x at 0 and a width of 200, points
            // from 200 up to the end of the gap grip the edge, and 0 to 199 hit the header itself.
            hit.grip = p.x >= x + section->width;
            section->OnHit(hit, x, view.y);
            return;
        }
        x += section->width + SGraphSection::kGap;
    }
    for (int i = board->GetBoxCount() - 1; i >= 0 && hit.kind == GRAPH_HIT::kNothing; i--)
        board->GetBox(i)->HitTest(hit);
}

// Refreshes the hovered section, box and plug and picks the cursor from them. All three are
// cleared first, so a null point or the overview leaves none set. A running link drag keeps its
// own cursor whatever lies below.
void SGuiGraph::UpdatePointerShape(const VEC2* point) {
    SGui* window = GetWindow();
    int kind = kCursorArrow;
    hoveredSection = nullptr;
    hoveredBox = nullptr;
    hoveredPlug = nullptr;
    if (board && fitMode) {
        kind = kCursorFitMode;
    } else if (board && point) {
        GRAPH_HIT hit = HitAt(*point);
        hoveredSection = hit.kind == GRAPH_HIT::kSection ? hit.section : nullptr;
        hoveredBox = hit.kind == GRAPH_HIT::kBox ? hit.box : nullptr;
        hoveredPlug = hit.kind == GRAPH_HIT::kPlug ? hit.plug : nullptr;
        if (dragMode == kDragLink)
            kind = kCursorLink;
        else if (hoveredSection && hit.grip)
            kind = kCursorResizeSection;
        else if (hoveredBox && hit.grip)
            kind = kCursorResizeBox;
    }
    if (window) SetFrameworkCursor(window, kind);
}

// Starts a drag whose dragMode is known at the press. The start is kept twice: dragCursor in view
// pixels for panning, dragPoint in board units for moving and resizing. Needs a board.
void SGuiGraph::BeginDrag(int mode, VEC2 point) {
    dragMode = mode;
    dragCursor = point;
    dragPoint = board->ScreenToBoard(point.x, point.y);
    OnDragBegin(mode);
    CaptureMouse();
    StartDragTimer(*this);
}

void SGuiGraph::EndDrag() {
    StopDragTimer(*this);
    // The mode is reset before the hook runs, so OnDragEnd already sees an idle view with empty
    // drag lists. The mode that ended is passed as an argument.
    int ended = dragMode;
    dragMode = kDragNone;
    dragList.RemoveAll();
    sectionDragList.RemoveAll();
    linkSource = nullptr;
    resizedBox = nullptr;
    draggedSection = nullptr;
    if (ended != kDragNone) OnDragEnd(ended);
}

// Handles a press by what it hit. Pans, bands, section edges and box grips start dragging at once.
// A press on a box body only changes the selection and one on a plug does nothing yet;
// OnPointerMove turns either into a drag when the pointer moves far enough.
void SGuiGraph::OnLeftDown(VEC2 point) {
    SetFocus();
    if (!board || dragMode != kDragNone) return;
    const uint32_t modifiers = GetKeyModifiers();
    pressPoint = point;
    if (modifiers == (kModifierCtrl | kModifierShift) || modifiers == kModifierAlt) {
        BeginDrag(kDragPan, point);
        return;
    }
    GRAPH_HIT hit = HitAt(point);
    // A header outside its grip counts as empty space for a press, so a band can start there.
    if (hit.kind == GRAPH_HIT::kSection && !hit.grip) hit.kind = GRAPH_HIT::kNothing;
    if (hit.kind == GRAPH_HIT::kNothing) {
        // With Ctrl the selection stays, and FinishBand adds to it.
        if (modifiers != kModifierCtrl) board->ClearSelection(/*record=*/true);
        bandStart = bandEnd = hit.boardPoint;
        BeginDrag(kDragBand, point);
    } else if (hit.kind == GRAPH_HIT::kSection) {
        draggedSection = hit.section;
        // The boxes right of the edge are collected once, at the press. Testing them again during
        // the drag would gain or lose boxes as the edge passes them.
        sectionDragList.RemoveAll();
        for (int i = 0; i < board->GetBoxCount(); i++)
            if (board->GetBox(i)->x >= hit.boardPoint.x) sectionDragList.Add(board->GetBox(i));
        BeginDrag(kDragSectionEdge, point);
    } else if (hit.kind == GRAPH_HIT::kBox && hit.grip) {
        resizedBox = hit.box;
        BeginDrag(kDragResize, point);
    } else if (hit.kind == GRAPH_HIT::kBox) {
        SGraphBox* box = hit.box;
        if (modifiers == kModifierCtrl) {
            ToggleSelected(box);
        } else {
            // Pressing a box that is already selected keeps the whole selection, so that a group
            // can be dragged by any of its boxes; only the current box changes.
            if (board->selection.Find(box) < 0) {
                board->SelectBox(box, /*record=*/true);
            } else if (board->currentBox != box) {
                auto record = board->BeginSelectUndo(/*record=*/true);
                board->currentBox = box;
                board->FinishSelectUndo(std::move(record));
            }
            if (hit.expandToggle) {
                box->SetExpanded(!box->expanded, modifiers == kModifierShift, /*arrange=*/true,
                                 /*record=*/true, nullptr);
                board->KeepBoxesBelowHeader();
            }
        }
    }
    Invalidate();
}

// Adds the box and makes it current, or takes it out. If the current box leaves, the first one
// still selected takes over, or null when none is left. The undo record is begun before the change
// and finished after it.
void SGuiGraph::ToggleSelected(SGraphBox* box) {
    auto record = board->BeginSelectUndo(/*record=*/true);
    int at = board->selection.Find(box);
    if (at < 0) {
        board->selection.Add(box);
        board->currentBox = box;
    } else {
        board->selection.RemoveAt(at);
        if (board->currentBox == box)
            board->currentBox = board->selection.GetCount() > 0 ? board->selection[0] : nullptr;
    }
    board->FinishSelectUndo(std::move(record));
}

// Prepares a move of the selection. OnPointerMove calls it once the threshold is passed, then sets
// the start points and the capture itself.
void SGuiGraph::StartMoveDrag() {
    draggedSection = nullptr;
    const SArray<SGraphBox*>& selection = board->selection;
    if (selection.GetCount() > 0) {
        SGraphBox* leftmost = selection[0];
        SGraphBox* rightmost = selection[0];
        for (int i = 1; i < selection.GetCount(); i++) {
            if (selection[i]->x < leftmost->x) leftmost = selection[i];
            if (selection[i]->x > rightmost->x) rightmost = selection[i];
        }
        // When the selection spans two sections, the one holding its leftmost box is remembered,
        // and MoveDragged widens it by the same distance as the boxes move. A selection within one
        // section leaves draggedSection null.
        int left = board->FindSectionAt(leftmost->x);
        if (left != board->FindSectionAt(rightmost->x) && left >= 0)
            draggedSection = board->sections[left];
    }
    pendingMove.reset();
    dragList.RemoveAll();
    // The board may put its own choice of boxes into dragList; if it adds none, the selection is
    // dragged.
    board->OnBoxMoved(dragList);
    if (dragList.GetCount() == 0) dragList.CopyFrom(selection);
    // Has to come before the first box moves, because FinishMove closes this record with the same
    // list.
    pendingMove = board->BeginMoveUndo(/*record=*/true, &dragList);
    dragMode = kDragMove;
}

void SGuiGraph::OnPointerMove(VEC2 point) {
    if (!board) return;
    UpdatePointerShape(&point);
    const VEC2 boardPoint = board->ScreenToBoard(point.x, point.y);
    switch (dragMode) {
    case kDragNone: {
        bool beyond = pressPoint.x >= 0 && (std::abs(point.x - pressPoint.x) > kDragThreshold ||
                                            std::abs(point.y - pressPoint.y) > kDragThreshold);
        if (!beyond) break;
        // The button was let go without this view seeing it, so the press is forgotten and no drag
        // begins.
        if (!IsLeftButtonHeld()) {
            pressPoint = VEC2{-1, -1};
            break;
        }
        // Tests the point of the press, not the present one: after a quick movement the pointer
        // may already have left the box or plug it grabbed.
        GRAPH_HIT hit = HitAt(pressPoint);
        if (hit.kind == GRAPH_HIT::kBox) {
            StartMoveDrag();
        } else if (hit.kind == GRAPH_HIT::kPlug) {
            linkSource = hit.plug;
            dragMode = kDragLink;
        } else {
            break;
        }
        OnDragBegin(dragMode);
        CaptureMouse();
        StartDragTimer(*this);
        // The drag counts from the present point, so the few pixels spent on the threshold do not
        // make the boxes jump.
        dragPoint = boardPoint;
        dragCursor = point;
        break;
    }
    case kDragBand:
        bandEnd = boardPoint;
        break;
    case kDragMove:
    case kDragSectionEdge:
    case kDragResize:
        MoveDragged(boardPoint);
        break;
    case kDragPan:
        // Pointer distances are in view pixels and the scroll in board units, hence the division:
        // at zoom 0.5, 10 pixels scroll by 20.
        board->scrollX += int(float(point.x - dragCursor.x) / zoom);
        board->ScrollBy(int(float(point.y - dragCursor.y) / zoom));
        dragCursor = point;
        break;
    default:
        break;
    }
    Invalidate();
}

// Applies the pointer's distance from dragPoint to the boxes, the section edge or the resized box,
// in steps from WholeGridSteps. dragPoint advances only by what was applied, so the rest carries
// over to later calls: if a distance of 13 gives a step of 8, the other 5 still count next time.
void SGuiGraph::MoveDragged(VEC2 boardPoint) {
    const int step = board->grid;
    const int dx = WholeGridSteps(boardPoint.x - dragPoint.x, step);
    const int dy = WholeGridSteps(boardPoint.y - dragPoint.y, step);
    const bool shift = (GetKeyModifiers() & kModifierShift) != 0;
    if (dragMode == kDragMove) {
        for (int i = 0; i < dragList.GetCount(); i++) {
            dragList[i]->x += dx;
            dragList[i]->y += dy;
            dragList[i]->UpdateLayout();
        }
        dragPoint = VEC2{dragPoint.x + dx, dragPoint.y + dy};
        // With Shift the boxes move but the section keeps its width.
        if (draggedSection && !shift)
            draggedSection->width = draggedSection->FitWidth(draggedSection->width + dx);
    } else if (dragMode == kDragSectionEdge) {
        // Returning before dragPoint changes makes the edge wait at the minimum until the pointer
        // comes back to it.
        if (!draggedSection || draggedSection->width + dx < SGraphSection::kMinWidth) return;
        dragPoint.x += dx;
        draggedSection->width = draggedSection->FitWidth(draggedSection->width + dx);
        // With Shift the edge moves alone and the boxes to its right stay.
        for (int i = 0; !shift && i < sectionDragList.GetCount(); i++) {
            sectionDragList[i]->x += dx;
            sectionDragList[i]->UpdateLayout();
        }
    } else if (dragMode == kDragResize && resizedBox) {
        SGraphBox* box = resizedBox;
        // Width and height are limited separately, so one can still change while the other is
        // stuck. With steps of 8, a width of 64 may shrink to 56 but not to 48, and a height of 32
        // may not drop to 24.
        if (box->width + dx > kResizeMinWidth) {
            dragPoint.x += dx;
            if (box->resizable) {
                box->width = WholeGridSteps(box->width + dx, step);
                box->height = WholeGridSteps(box->height, step);
            }
            box->UpdateLayout();
        }
        if (box->height + dy >= kResizeMinHeight) {
            dragPoint.y += dy;
            if (box->resizable) {
                box->height = WholeGridSteps(box->height + dy, step);
                box->width = WholeGridSteps(box->width, step);
            }
            box->UpdateLayout();
        }
    }
}

// Ends whatever drag is running, and only repaints when there is none. withActions is true for a
// left release and false when the drag is cut short by a middle release or lost capture. The timer
// stops first, so no edge scrolling moves boxes while the result is being recorded.
void SGuiGraph::OnRelease(VEC2 point, bool withActions) {
    if (dragMode == kDragNone) {
        Invalidate();
        return;
    }
    StopDragTimer(*this);
    // Moves, resizes and section edges keep what they did however they end, so
    // that undo and the hooks see it; bands and links need the release.
    switch (dragMode) {
    case kDragBand:
        if (withActions) FinishBand();
        break;
    case kDragMove:
        FinishMove();
        break;
    case kDragLink:
        if (withActions && linkSource) FinishLink(point);
        break;
    case kDragSectionEdge:
        board->OnSectionsChanged();
        break;
    case kDragResize:
        if (resizedBox) board->OnBoxResized(resizedBox);
        break;
    default:
        break;
    }
    EndDrag();
    Invalidate();
}

// Adds to the selection the boxes whose nodeRect lies wholly inside the band, drawn in any
// direction. With a band from 0 to 100, a node at x 60 with width 50 ends at 110 and is left out.
// An empty band changes nothing and leaves no undo record; otherwise the first box found becomes
// current.
void SGuiGraph::FinishBand() {
    const int left = std::min(bandStart.x, bandEnd.x), right = std::max(bandStart.x, bandEnd.x);
    const int top = std::min(bandStart.y, bandEnd.y), bottom = std::max(bandStart.y, bandEnd.y);
    SArray<SGraphBox*> inside;
    for (int i = 0; i < board->GetBoxCount(); i++) {
        const REC2& node = board->GetBox(i)->nodeRect;
        if (node.x >= left && node.y >= top && node.x + node.w <= right &&
            node.y + node.h <= bottom)
            inside.Add(board->GetBox(i));
    }
    if (inside.GetCount() == 0) return;
    auto record = board->BeginSelectUndo(/*record=*/true);
    for (int i = 0; i < inside.GetCount(); i++)
        if (board->selection.Find(inside[i]) < 0) board->selection.Add(inside[i]);
    board->currentBox = inside[0];
    board->FinishSelectUndo(std::move(record));
}

void SGuiGraph::FinishMove() {
    // Closes the record begun in StartMoveDrag before the drop hooks and the tree arranging change
    // anything further.
    board->EndMoveUndo(std::move(pendingMove), &dragList);
    // The loop walks a copy, so it does not depend on dragList staying the same while OnBoxDropped
    // runs.
    SArray<SGraphBox*> dropped(dragList);
    for (int i = 0; i < dropped.GetCount(); i++)
        board->OnBoxDropped(dropped[i]);
    if (HasOption(kOptionTree)) board->ArrangeTree(board->currentBox, /*record=*/true, false);
    board->KeepBoxesBelowHeader();
}

// Links the plug the drag began at to what lies under the release point. A box with an upPlug
// offers that plug as the target; for other boxes the board decides through ConnectOnDrop. If
// nothing suits, no link is made.
void SGuiGraph::FinishLink(VEC2 point) {
    GRAPH_HIT hit = HitAt(point);
    SGraphPlug* source = linkSource;
    SGraphPlug* target = nullptr;
    SGraphBox* dropBox = nullptr;
    const bool sourceOut = IsOutput(source);
    // Asked from both ends, since either plug may be the one that holds the link.
    auto linked = [source](SGraphPlug* other) {
        return source->IsLinkedTo(other) || other->IsLinkedTo(source);
    };
    if (hit.kind == GRAPH_HIT::kBox && hit.box->upPlug) {
        SGraphPlug* up = hit.box->upPlug;
        if (up != source && !linked(up) &&
            (sourceOut ? board->CanConnect(source, up) : board->CanConnect(up, source)))
            target = up;
    } else if (hit.kind == GRAPH_HIT::kBox) {
        if (board->ConnectOnDrop(source, hit.box)) dropBox = hit.box;
    } else if (hit.kind == GRAPH_HIT::kPlug && hit.plug != source) {
        SGraphPlug* other = hit.plug;
        const bool otherOut = IsOutput(other);
        // Two outputs or two plugs that are not outputs are never joined, nor is a pair already
        // linked.
        if (sourceOut != otherOut && !linked(other)) {
            SGraphPlug* first = sourceOut ? source : other;
            SGraphPlug* second =
                other->kind == SGraphPlug::kKindTwoWay || otherOut ? source : other;
            if (board->CanConnect(first, second)) target = other;
        }
    }
    // A drag may start at either end. Link is called on the source when it is an output and on the
    // target otherwise, so dragging backwards from an input works too.
    if (target) {
        if (sourceOut)
            source->Link(target, /*notify=*/true);
        else
            target->Link(source, /*notify=*/true);
    } else if (dropBox) {
        board->Connect(source, dropBox);
    }
}

// Acts by what was hit: empty space runs doubleClickAction, a section's grip fits its width, its
// header opens the section box unless the EditSection hook returns false, and a plug loses all its
// links, with undo. A box only causes a repaint.
void SGuiGraph::OnDoubleClick(VEC2 point) {
    if (!board || dragMode != kDragNone) return;
    GRAPH_HIT hit = HitAt(point);
    if (hit.kind == GRAPH_HIT::kNothing) {
        if (doubleClickAction == kDoubleClickSelectSide) {
            board->SelectSide(hit.boardPoint.x, (GetKeyModifiers() & kModifierShift) != 0);
        } else if (doubleClickAction == kDoubleClickCenter) {
            REC2 bounds = board->GetBounds(/*sectionsHeight=*/false);
            board->CenterOnPoint(VEC2{bounds.x + bounds.w / 2, bounds.y + bounds.h / 2});
        }
    } else if (hit.kind == GRAPH_HIT::kSection) {
        if (hit.grip)
            FitSectionWidth(hit.section, hit.boardPoint.x);
        else if (EditSection(hit.section))
            EditSectionInBox(hit.section);
    } else if (hit.kind == GRAPH_HIT::kPlug) {
        hit.plug->UnlinkAll(/*record=*/true);
    }
    Invalidate();
}

// Selects an unselected box before the menu opens on the button's release. A box already in the
// selection leaves it alone, so the group survives the right click.
void SGuiGraph::OnRightDown(VEC2 point) {
    if (!board || dragMode != kDragNone) return;
    SetFocus();
    GRAPH_HIT hit = HitAt(point);
    if (hit.kind == GRAPH_HIT::kBox && board->selection.Find(hit.box) < 0)
        board->SelectBox(hit.box, /*record=*/true);
    Invalidate();
}

// Zooms around the pointer, or scrolls sideways when the view has kOptionSections, which does not
// zoom by wheel.
void SGuiGraph::OnWheel(bool towardUser) {
    if (!board) return;
    if (!HasOption(kOptionSections)) {
        VEC2 pointer;
        GetCursorPos(pointer);
        // The board point under the pointer is taken before and after the zoom, and scrolling by
        // the difference brings it back under the pointer. If it was at 100 and the new zoom shows
        // 110 there, scrollX grows by 10.
        const VEC2 before = board->ScreenToBoard(pointer.x, pointer.y);
        if (towardUser) {
            zoom = std::max(zoom * kZoomOutFactor, kMinZoom);
        } else {
            zoom *= kZoomInFactor;
            // From 0.81 the steps in are 0.891, then 0.9801, then 1.078, which snaps to 1.0.
            // Without the snap, repeated factors of 0.9 and 1.1 would not land on exactly 1, the
            // value at which Draw skips scaling.
            if (zoom > kZoomSnap) zoom = 1.0f;
        }
        const VEC2 after = board->ScreenToBoard(pointer.x, pointer.y);
        board->scrollX += after.x - before.x;
        board->ScrollBy(after.y - before.y);
        Invalidate();
    } else if (!fitMode) {
        board->scrollX += towardUser ? -kWheelScrollStep : kWheelScrollStep;
        Invalidate();
    }
}

// Returns true for a key the view takes, even when it has no effect, and OnMessage then reports it
// as handled. Scrolling keys work during a drag too. Ctrl must be the only modifier, so
// Ctrl+Shift+Z is not taken.
bool SGuiGraph::OnKeyDown(int key) {
    if (!board) return false;
    const bool sectionsMode = HasOption(kOptionSections);
    const bool ctrl = GetKeyModifiers() == kModifierCtrl;
    const REC2 view = GetViewRect();
    const REC2 bounds = SGraphBoard::GetBoxesBounds(board->GetBoxArray());
    bool scrolled = true;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
        if (sectionsMode) board->scrollX += key == VK_PRIOR ? view.w : -view.w;
        break;
    case VK_HOME:
        // Puts the leftmost box 8 pixels from the view's left edge: with bounds.x at 200, scrollX
        // becomes -192.
        if (sectionsMode) board->scrollX = kEdgeMargin - bounds.x;
        break;
    case VK_END:
        // The same margin on the right: in a view 800 wide with boxes ending at 1000, scrollX
        // becomes -208 and they end at 792.
        if (sectionsMode) board->scrollX = view.w - (bounds.x + bounds.w) - kEdgeMargin;
        break;
    case VK_LEFT:
    case VK_RIGHT:
        board->scrollX += key == VK_LEFT ? kKeyScrollStep : -kKeyScrollStep;
        break;
    case VK_UP:
    case VK_DOWN:
        // With sections the vertical position is scroll.y, held between 0 and the content's
        // overhang: content 1000 high in a view of 600 stops at 400. Without them scrollY has no
        // limit here.
        if (sectionsMode) {
            int step = std::max(1, vSpacing);
            int limit = std::max(0, contentSize.y - view.h);
            scroll.y = std::clamp(scroll.y + (key == VK_UP ? -step : step), 0, limit);
        } else {
            board->scrollY += key == VK_UP ? kKeyScrollStep : -kKeyScrollStep;
        }
        break;
    default:
        scrolled = false;
        break;
    }
    if (scrolled) {
        Invalidate();
        return true;
    }
    // Edits wait for the drag to end: the drag holds boxes they could take away.
    if (key == VK_DELETE) {
        if (dragMode == kDragNone) Delete();
        return true;
    }
    if (!ctrl || !IsCtrlKey(key)) return false;
    // During a drag the key is swallowed, not queued: pressing it has no later effect.
    if (dragMode != kDragNone) return true;
    switch (key) {
    case 'A':
        SelectAll();
        break;
    case 'C':
        Copy();
        break;
    case 'Q':
        board->ArrangeTree(board->currentBox, /*record=*/true, /*chain=*/false);
        board->KeepBoxesBelowHeader();
        Invalidate();
        break;
    case 'V':
        Paste();
        break;
    case 'X':
        Cut();
        break;
    case 'Y':
        Redo();
        break;
    case 'Z':
        Undo();
        break;
    default:
        break;
    }
    return true;
}

// Scrolls the board while a band, move or link drag holds the pointer at or beyond the view's
// edge, even if the mouse rests. The outermost pixel row and column already count as the edge.
void SGuiGraph::OnDragTimer() {
    if (!board || (dragMode != kDragBand && dragMode != kDragMove && dragMode != kDragLink)) return;
    VEC2 pointer;
    GetCursorPos(pointer);
    const REC2 view = GetViewRect();
    const int step = dragMode == kDragBand ? kBandScrollStep : kDragScrollStep;
    int dx = 0, dy = 0;
    if (pointer.x <= view.x)
        dx = step;
    else if (pointer.x >= view.x + view.w - 1)
        dx = -step;
    if (pointer.y <= view.y)
        dy = step;
    else if (pointer.y >= view.y + view.h - 1)
        dy = -step;
    // With sections, a step that would scroll above the top is dropped whole: at scroll.y 2 a step
    // of 4 does nothing.
    if (HasOption(kOptionSections) && dy > 0 && scroll.y < dy) dy = 0;
    if (dx != 0 || dy != 0) {
        board->scrollX += dx;
        board->ScrollBy(dy);
        // What is being dragged moves against the scroll to stay under the pointer: when scrollX
        // grows by 4, a box at 100 goes to 96.
        if (dragMode == kDragBand) {
            bandEnd = VEC2{bandEnd.x - dx, bandEnd.y - dy};
        } else if (dragMode == kDragMove) {
            for (int i = 0; i < dragList.GetCount(); i++) {
                dragList[i]->x -= dx;
                dragList[i]->y -= dy;
                dragList[i]->UpdateLayout();
            }
            if (dy < 0) board->KeepBoxesBelowHeader();
        }
        // Taken again after the scroll, so the next MoveDragged sees only real pointer movement
        // and does not apply the scroll a second time.
        dragPoint = board->ScreenToBoard(pointer.x, pointer.y);
    }
    Invalidate();
}

void SGuiGraph::LeaveFitMode(const VEC2* centreOn) {
    fitMode = false;
    // Dividing by fitZoom turns the clicked x back into full-size units: in a view 800 wide at
    // fitZoom 0.5, a click at 300 gives 600 and scrollX becomes 400 - 600 = -200. A null point
    // keeps the old scroll, and the test for zero guards the division.
    if (centreOn && board && fitZoom > 0)
        board->scrollX = GetViewRect().w / 2 - int(float(centreOn->x) / fitZoom);
    if (SGui* window = GetWindow()) SetFrameworkCursor(window, kCursorArrow);
    OnFitModeLeft();
    Invalidate();
}

// Measures the board once, when the overview is turned on; later changes to the board do not alter
// fitBounds or fitZoom. Turning it off here only clears the flag, while LeaveFitMode also resets
// the cursor and calls the hook.
void SGuiGraph::SetFitMode(bool on) {
    fitMode = on;
    if (!on) return;
    fitPointer = VEC2{-1, -1};
    GetCursorPos(fitPointer);
    fitBounds = board ? board->GetBounds(/*sectionsHeight=*/true) : REC2{};
    fitBounds.h += 2;
    // An empty board has no width to divide by. Otherwise the scale only shrinks: a board 1600
    // wide in a view of 800 gives 0.5, and one 400 wide would give 2 but is held at 1.
    if (fitBounds.w <= 0)
        fitZoom = 1.0f;
    else
        fitZoom = std::clamp(float(GetViewRect().w) / float(fitBounds.w), 0.0f, 1.0f);
}
