/*
 * Decides what a mouse press means and runs the edits that need the mouse or a dialog. OnLeftDown
 * sorts the hit into a selection, a drag, a value or comment box, or the instruction sheet. The
 * two drag methods keep control in a loop of their own until the button is released, taking
 * positions from TakeDragPoint and drawing through RedrawNow. The box and dialog edits add their
 * undo step only once the user has accepted, so a cancelled one leaves no trace in the undo list.
 */
#include <algorithm>

#include "editors/script/INSTRUCTION_EDIT.h"
#include "editors/script/PDlgParam.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/ParamValues.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/core/GUIWM.h"
#include "gui/core/MouseLoop.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "platform/MessageLoop.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "script/PFunctionInfo.h"
#include "script/PInstruction.h"
#include "shell/PPage.h"
#include "shell/PShell.h"

VEC2 PGuiVisual::TakeDragPoint() {
    // The pass after the release takes the point where the button came up.
    WaitForMouseInput();
    // The position is asked for after the queue is emptied, so the answer is the latest one and
    // not that of an older message.
    DropQueuedInput();
    VEC2 point;
    GetCursorPos(point);
    return point;
}

// Draws at once instead of only marking the area, because the drag loops call it while they still
// hold control.
void PGuiVisual::RedrawNow() {
    SGui* window = GetWindow();
    if (visible && window) window->Redraw(/*force=*/true);
}

// Falls back to the main window while the control has no window; null when there is no application
// either.
SGui* PGuiVisual::GetDialogParent() const {
    if (SGui* window = GetWindow()) return window;
    return HasApp() ? &GetApp().GetMainWindow() : nullptr;
}

void PGuiVisual::OnLeftDown(VEC2 point) {
    const VISUAL_HIT hit = HitTest(point);
    // The strip and the handle are tested before the parts, so a press there never opens an
    // editor.
    if (hit.inStrip) {
        SetFocus();
        DragSelect(point);
        return;
    }
    if (hit.onHandle) {
        SetFocus();
        DragBlock(hit.block);
        return;
    }
    const bool onPart = hit.onKeyword || hit.onFunction || hit.param >= 0 || hit.onAddButton ||
                        hit.onCommentLine || hit.onTrailingComment;
    if (!onPart) {
        // The preview never starts a new block, and a condition does so only while it has none.
        if (mode == kModeInstruction || (mode == kModeCondition && !m_blocks.empty())) return;
        // A press beside the boxes of a row inserts at that row; below the last row there is no
        // block, and -1 appends.
        OpenInstructionSheet(nullptr, /*insert=*/true, hit.block ? hit.row : -1,
                             mode == kModeNormal);
        return;
    }
    if (hit.param >= 0) {
        EditParam(hit.block, hit.param);
    } else if (hit.onTrailingComment) {
        EditComment(hit.block);
    } else if (hit.onAddButton) {
        // The count is the index of the next argument: with 0 and 1 present, the new one is 2. It
        // gets its default before EditParam opens it.
        const int index = int(hit.block->params.size());
        hit.block->SetParamDefault(index);
        EditParam(hit.block, index);
    } else {
        OpenInstructionSheet(hit.block, /*insert=*/false, -1, mode == kModeNormal);
    }
}

void PGuiVisual::OpenInstructionSheet(PVisualInstruction* block, bool insert, int index,
                                      bool keywords) {
    // Lives on the stack for the length of ShowSheet. PSheetInstruction::OnShow moves the created
    // block out of it, so the sheet must not keep the address of this struct.
    INSTRUCTION_EDIT edit;
    edit.view = this;
    edit.insert = insert;
    edit.index = insert ? index : -1;
    edit.keywords = keywords;
    if (!block) {
        edit.created = std::make_unique<PVisualInstruction>();
        block = edit.created.get();
    }
    edit.instruction = block;
    // Without the sheet, a block created above is freed together with edit.
    if (!HasApp() || !GetApp().GetSheet(kInstructionSheet)) return;
    XPARAM x;
    x.item[0] = &edit;
    GetApp().ShowSheet(kInstructionSheet, 0, 0, &x);
}

void PGuiVisual::OnMiddleClick(VEC2 point) {
    if (!HasApp()) return;
    const VISUAL_HIT hit = HitTest(point);
    if (!hit.block) return;
    PShell& app = GetApp();
    if (hit.onFunction) {
        // The help page opens only when the shell finds the function by its name.
        if (hit.block->function && app.FindFunction(hit.block->function->name.GetText())) {
            app.SelectPage(PPage::kHelpPage);
            app.SetFunctionHint("");
        }
        return;
    }
    if (!hit.argument || hit.argument->unset) return;
    const SString text(hit.argument->text);
    // The name goes on with its '#'; a lone '#' has length 1 and does nothing.
    if (text.GetFirstChar() == '#') {
        if (text.GetLength() > 1) app.GoToScenarioBox(text.GetText());
        return;
    }
    const int kind = GetAssetKindOfName(text.GetText());
    if (kind < 0 || !app.GetProject().FindAsset(text.GetText())) return;
    SString place;
    // For a dialog, the argument after it is handed on as the place to open: a dialog in argument
    // 0 takes argument 1. The place stays empty when that argument is absent or unset.
    const size_t next = size_t(hit.param) + 1;
    if (kind == kAssetDialog && next < hit.block->params.size() && !hit.block->params[next].unset)
        place = SString(hit.block->params[next].text);
    app.OpenAsset(text.GetText(), place.GetText(), nullptr, /*force=*/false);
}

void PGuiVisual::DragBlock(PVisualInstruction* block) {
    dragging = true;
    // The first step past an edge is taken at once.
    uint32_t lastStep = platform::GetMessageClock() - kDragStepMilliseconds;
    while (IsLeftButtonHeld()) {
        const VEC2 point = TakeDragPoint();
        // Looked up again on each pass, since MoveBlock changes the row; the drag ends if the
        // block has left the list.
        const int index = IndexOf(block);
        if (index < 0) break;
        const VISUAL_HIT hit = HitTest(point);
        const REC2 view = GetViewRect();
        // After the move the block itself usually lies under the pointer, so holding still does
        // not move it again. Each move goes through MoveBlock and so calls PushUndo itself.
        if (hit.block && hit.block != block) {
            MoveBlock(block, hit.block);
        } else if (!hit.block && (point.y < 0 || point.y >= view.h)) {
            const uint32_t now = platform::GetMessageClock();
            // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF6 to 91 it
            // is 101, enough for a step.
            if (now - lastStep >= kDragStepMilliseconds) {
                lastStep = now;
                const bool up = point.y < 0;
                const int to = up ? index - 1 : index + 1;
                // At the first or last row there is no neighbour to swap with, but the view may
                // still scroll below.
                if (to >= 0 && to < int(m_blocks.size()))
                    MoveBlock(block, m_blocks[size_t(to)].get());
                const int last = std::max(0, contentSize.y - viewSize.y);
                // Going up, the block's new row becomes the top row; going down, the view follows
                // by one row. Both are held between 0 and the last full view.
                scroll.y = std::clamp(up ? IndexOf(block) : scroll.y + 1, 0, last);
                Layout(/*updateScroll=*/true);
            }
        }
        RedrawNow();
    }
    dragging = false;
}

void PGuiVisual::DragSelect(VEC2 point) {
    // Ctrl alone toggles the block; without modifiers the press clears the old selection and
    // blocks are then added. Other modifiers change nothing.
    const auto step = [this](PVisualInstruction* block, bool pressed) {
        const uint32_t modifiers = GetKeyModifiers();
        if (modifiers == kModifierCtrl) {
            if (block) block->selected = !block->selected;
        } else if (modifiers == 0) {
            if (pressed) UnselectAll();
            if (block) block->selected = true;
        }
        RedrawNow();
    };
    dragging = true;
    // Remembers the block under the pointer, so that moving within one row does not toggle it
    // again on every pass.
    PVisualInstruction* entered = HitTest(point).block;
    step(entered, /*pressed=*/true);
    while (IsLeftButtonHeld()) {
        PVisualInstruction* block = HitTest(TakeDragPoint()).block;
        if (block != entered && block) step(block, /*pressed=*/false);
        // Also stored when it is null, so leaving the rows and coming back to the same block
        // counts as a new entry and, with Ctrl, toggles it back.
        entered = block;
    }
    dragging = false;
    if (visible) Invalidate();
}

bool PGuiVisual::EditParam(PVisualInstruction* block, int index) {
    if (IndexOf(block) < 0 || index < 0) return false;
    // The value of a return without a function is typed into a plain box; other arguments go
    // through PDlgParam.
    const bool returnValue = !block->function && index == 0 && block->keyword == kKeywordReturn;
    if (returnValue) {
        // An absent argument starts the box with an empty text.
        const SString current(index < int(block->params.size()) ? block->params[0].text : "");
        SString entry;
        if (!ShowInputBox(entry, GetDialogParent(), "Value", current.GetText(), /*select=*/true, -1,
                          0))
            return false;
        PushUndo();
        block->SetParamText(0, NormaliseValueEntry(entry).GetText());
    } else {
        // The dialog writes the block as it ends; the undo step is the text before.
        SString before = GetCode(/*selectedOnly=*/false);
        PDlgParam dialog(this);
        if (!dialog.Open(GetDialogParent()) || !dialog.Setup(block, index) ||
            dialog.DoModal(PDlgParam::kValueId, nullptr, nullptr, /*disableAll=*/true) == -1)
            return false;
        PushUndo(std::move(before));
    }
    block->Prune();
    // The new text may be wider or narrower, so it has to be measured again by the layout in
    // FinishChange.
    block->ForgetWidths();
    FinishChange();
    return true;
}

bool PGuiVisual::EditComment(PVisualInstruction* block) {
    if (IndexOf(block) < 0) return false;
    SString entry;
    if (!ShowInputBox(entry, GetDialogParent(), "Comment", block->trailingComment.GetText(),
                      /*select=*/true, -1, 0))
        return false;
    PushUndo();
    // An accepted empty entry is stored too, which is how the box removes a comment.
    block->trailingComment = entry;
    block->ForgetWidths();
    FinishChange();
    return true;
}
