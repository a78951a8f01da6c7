/*
 * Carries out the edits on the list of blocks and turns keys, wheel and pointer messages into
 * them. An edit first makes sure that there is something to change, then calls PushUndo while the
 * old text can still be taken, alters m_blocks and ends in FinishChange. Selection is a flag on
 * the blocks themselves, and changing it neither adds an undo step nor notifies the page. Blocks
 * are passed around as plain pointers, while m_blocks owns them.
 */
#include <algorithm>
#include <iterator>

#include "editors/script/PGuiVisual.h"
#include "graphics/SClipboard.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "script/PFunctionInfo.h"
#include "script/PInstruction.h"
#include "script/PInterpreter.h"
#include "shell/PShell.h"

namespace {

// Looks at the comment flag and not at commentText, so a caller that drops a comment line has to
// clear the flag as well.
bool IsEmptyBlock(const PVisualInstruction& block) {
    return !IsVisualKeyword(block.keyword) && !block.function && block.params.empty() &&
           !block.comment && block.trailingComment.IsEmpty();
}

} // namespace

// Compares addresses without reading through the pointer, so it also answers -1 for null or for a
// block that is already gone. The other methods use it as their membership test before they touch
// a block.
int PGuiVisual::IndexOf(const PVisualInstruction* block) const {
    for (size_t i = 0; i < m_blocks.size(); i++)
        if (m_blocks[i].get() == block) return int(i);
    return -1;
}

// The page is notified even while the control is hidden; only the redraw depends on visible.
// PSheetInstruction listens for this notification from its preview to take over edits made there.
void PGuiVisual::FinishChange() {
    Layout(/*updateScroll=*/true);
    Validate();
    if (HasApp()) GetApp().SetModified(true);
    Notify(kNotifyBlocksChanged, 0, 0, nullptr);
    if (visible) Invalidate();
}

void PGuiVisual::SelectAll() {
    for (const auto& block : m_blocks)
        block->selected = true;
}

void PGuiVisual::UnselectAll() {
    for (const auto& block : m_blocks)
        block->selected = false;
}

// With nothing to take back, no layout, modified mark or notification follows.
void PGuiVisual::Undo() {
    if (PopUndo()) FinishChange();
}

bool PGuiVisual::DeleteSelection() {
    if (std::none_of(m_blocks.begin(), m_blocks.end(),
                     [](const auto& block) { return block->selected; }))
        return false;
    PushUndo();
    // This plain pointer may refer to a block about to be erased, and Layout runs before Validate
    // in FinishChange, so it is dropped first.
    m_firstInvalid = nullptr;
    std::erase_if(m_blocks, [](const auto& block) { return block->selected; });
    FinishChange();
    return true;
}

// An empty result returns before the clipboard is opened, so what it held stays there.
bool PGuiVisual::CopySelection() {
    const SString text = GetCode(/*selectedOnly=*/true);
    if (text.IsEmpty()) return false;
    SClipboard().SetText(text.GetText());
    return true;
}

void PGuiVisual::Paste() {
    PasteText(SClipboard().GetText());
}

bool PGuiVisual::PasteText(const SString& text) {
    if (text.IsEmpty() || !Interpreter) return false;
    PushUndo();
    // A condition is replaced as a whole. The index below is taken after the clear, so it is then
    // 0.
    if (mode == kModeCondition) {
        m_firstInvalid = nullptr;
        m_blocks.clear();
    }
    int index = int(m_blocks.size());
    const auto selected = std::count_if(m_blocks.begin(), m_blocks.end(),
                                        [](const auto& block) { return block->selected; });
    // Only a single selected block marks a place. With five blocks and just row 2 selected, the
    // index is 2; with rows 1 and 2 selected it stays 5, the end.
    if (selected == 1)
        index = int(std::find_if(m_blocks.begin(), m_blocks.end(),
                                 [](const auto& block) { return block->selected; }) -
                    m_blocks.begin());
    VisualBlocks pasted;
    ParseVisualBlocks(*Interpreter, text, pasted);
    // Comes after the search for the selected block, which needs the old flags, and before the
    // insert, so that just the pasted blocks end up selected.
    UnselectAll();
    for (const auto& block : pasted)
        block->selected = true;
    m_blocks.insert(m_blocks.begin() + index, std::make_move_iterator(pasted.begin()),
                    std::make_move_iterator(pasted.end()));
    m_code = GetCode(/*selectedOnly=*/false);
    FinishChange();
    return true;
}

// Both rows are taken before the erase, and the block lands on the target's old row in either
// direction. In A B C D, moving A to C has from 0 and to 2, giving B C A D; moving D to B gives A
// D B C.
bool PGuiVisual::MoveBlock(const PVisualInstruction* block, const PVisualInstruction* target) {
    const int from = IndexOf(block);
    const int to = IndexOf(target);
    if (from < 0 || to < 0 || from == to) return false;
    PushUndo();
    // Moves ownership only: the block keeps its address, so DragBlock can go on using its pointer
    // after the move.
    auto moved = std::move(m_blocks[size_t(from)]);
    m_blocks.erase(m_blocks.begin() + from);
    m_blocks.insert(m_blocks.begin() + to, std::move(moved));
    FinishChange();
    return true;
}

bool PGuiVisual::DuplicateBlock(const PVisualInstruction* block) {
    const int index = IndexOf(block);
    if (index < 0) return false;
    PushUndo();
    auto copy = std::make_unique<PVisualInstruction>();
    copy->CopyFrom(*block);
    // Inserting at the original's own index pushes the original one row down.
    m_blocks.insert(m_blocks.begin() + index, std::move(copy));
    FinishChange();
    return true;
}

bool PGuiVisual::ClearPart(const VISUAL_HIT& hit) {
    PVisualInstruction* block = hit.block;
    if (!block || IndexOf(block) < 0) return false;
    // An argument that is already unset does not count as hit, so clicking it adds no undo step.
    const bool onArgument = hit.param >= 0 && hit.param < int(block->params.size()) &&
                            !block->params[size_t(hit.param)].unset;
    if (!hit.onKeyword && !hit.onCommentLine && !onArgument && !hit.onTrailingComment) return false;
    PushUndo();
    if (hit.onKeyword) block->keyword = -1;
    if (hit.onCommentLine) {
        block->comment = false;
        block->commentText = "";
    }
    if (onArgument) block->SetParamDefault(hit.param);
    if (hit.onTrailingComment) block->trailingComment = "";
    // The layout measures texts only when their widths are not known, so widths of the old texts
    // must go before FinishChange.
    block->ForgetWidths();
    // The block must not be used after this call, since it may no longer exist.
    if (IsEmptyBlock(*block)) RemoveBlock(block);
    FinishChange();
    return true;
}

// The answer tells OnMessage whether to redraw.
bool PGuiVisual::OnKey(int key) {
    const uint32_t modifiers = GetKeyModifiers();
    if (modifiers == 0 && key == VK_ESCAPE) {
        UnselectAll();
        return true;
    }
    if (modifiers == 0 && key == VK_DELETE) return DeleteSelection();
    // The modifiers must be Ctrl alone; Ctrl with another modifier is ignored.
    if (modifiers != kModifierCtrl) return false;
    switch (key) {
    case 'A':
        SelectAll();
        return true;
    case 'C':
        return CopySelection();
    case 'V':
        Paste();
        return true;
    case 'X':
        // Deletes only after the copy succeeded, so a cut never removes blocks whose text did not
        // reach SetText.
        return CopySelection() && DeleteSelection();
    case 'Z':
        Undo();
        return true;
    default:
        return false;
    }
}

int64_t PGuiVisual::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    bool changed = false;
    switch (code) {
    case kCtrlKeyDown:
        if (mode != kModeInstruction) changed = OnKey(int(wParam));
        break;
    case kCtrlMouseLeave:
        hoverPoint = {-1, -1};
        if (shown && HasApp()) GetApp().SetFunctionHint("");
        changed = shown;
        break;
    case kCtrlWheel:
        if (shown && mode == kModeNormal && GetKeyModifiers() == 0) {
            const int rows = wParam ? kWheelRows : -kWheelRows;
            // Scrolling counts in rows. With 30 rows of content, 10 in view and scroll.y at 19, a
            // step down gives 21 and is held at 20.
            scroll.y = std::clamp(scroll.y + rows, 0, std::max(0, contentSize.y - viewSize.y));
            Layout(/*updateScroll=*/false);
            changed = true;
        }
        break;
    case kCtrlScrolled:
        if (shown) Layout(/*updateScroll=*/false);
        changed = shown;
        break;
    case kCtrlLaidOut:
        Layout(/*updateScroll=*/true);
        break;
    default:
        break;
    }
    // The flag decides only about the redraw; the base class gets the message in either case.
    if (changed && visible) Invalidate();
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

int64_t PGuiVisual::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    const VEC2 point{mouse.x, mouse.y};
    if (shown) {
        switch (code) {
        case kCtrlLeftDown:
            OnLeftDown(point);
            break;
        case kCtrlMiddleClick:
            if (mode != kModeInstruction) OnMiddleClick(point);
            break;
        case kCtrlLeftDoubleClick: {
            const VISUAL_HIT hit = HitTest(point);
            if (hit.onHandle) DuplicateBlock(hit.block);
            break;
        }
        case kCtrlRightClick:
            // A click on no block needs no test here, because ClearPart refuses a hit without one.
            ClearPart(HitTest(point));
            break;
        case kCtrlMouseMove:
            if (mode == kModeInstruction) break;
            hoverPoint = point;
            if (HasApp()) {
                const VISUAL_HIT hit = HitTest(point);
                const bool named = hit.block && hit.block->function;
                // A block without a function sets an empty hint, which takes away that of the
                // block hovered before.
                GetApp().SetFunctionHint(named ? hit.block->function->name.GetText() : "");
            }
            if (visible) Invalidate();
            break;
        default:
            break;
        }
    }
    return SGuiBase::OnMouse(code, mouse);
}
