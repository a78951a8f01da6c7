/*
 * Shows a script as rows of blocks: text is parsed into blocks, each block is laid out as a line
 * of boxes, and the same boxes serve both drawing and hit testing. SetCode runs the whole path:
 * clear, parse, lay out, validate. AddBlock and RemoveBlock change only the list, so Layout and
 * Validate have to follow before the view is drawn or hit again. The view owns its blocks; the
 * first invalid block and the hits are plain pointers to them and end with them. Undo keeps whole
 * script texts and rebuilds the blocks from them.
 */
#include "editors/script/PGuiVisual.h"

#include <algorithm>

#include "core/base/VEC2.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "gui/core/SAPPSTATE.h"
#include "script/PFunctionInfo.h"
#include "script/PInstruction.h"
#include "script/PInterpreter.h"
#include "script/ParamKinds.h"
#include "shell/EditorIcons.h"
#include "shell/PPageAsset.h"

namespace {

constexpr uint32_t kHiddenColor = 0x303030;
constexpr uint32_t kBackground = 0x25201C;
constexpr uint32_t kKeywordColor = 0x804939;
constexpr uint32_t kKeywordHoverColor = 0x573127;
constexpr uint32_t kFunctionBoxColor = 0x393A80;
constexpr uint32_t kFunctionHoverColor = 0x272857;
constexpr uint32_t kBoxTextColor = 0xE0E0E0;
constexpr uint32_t kAssetKindColor = 0x289DF0;
constexpr uint32_t kBoxKindColor = 0x4AA657;
constexpr uint32_t kOtherKindColor = 0xC0C0C0;
constexpr uint32_t kCommentColor = 0x606060;
constexpr uint32_t kStripColor = 0x403730;
constexpr uint32_t kInvalidColor = 0x303080;
constexpr uint32_t kSelectedMarkColor = 0x91603D;
constexpr uint32_t kHoverLineColor = 0xF8F8F8;
constexpr uint32_t kHandleHoverColor = 0x5C554F;
constexpr DPISIZE kBoxRadius{5};
constexpr int kMarkRadius = 2;
constexpr DPISIZE kStarWidth{16};
// Flags for text centred both ways in its box, which is why a measured width needs only padding
// added to it.
constexpr int kCentred = SFont::kAlignCentre | SFont::kAlignMiddle;
constexpr const char* kTypeName = "ZelVisualCode";

uint32_t KindColor(int kind) {
    switch (GetKindAccent(kind)) {
    case kAccentAsset:
        return kAssetKindColor;
    case kAccentBox:
        return kBoxKindColor;
    default:
        return kOtherKindColor;
    }
}

// Each channel halved.
uint32_t Halved(uint32_t color) {
    // The mask removes the bit that each channel shifts into the next one: 0x289DF0 becomes
    // 0x144EF8 after the shift and 0x144E78 after the mask.
    return (color >> 1) & 0x7F7F7F;
}

// Arguments past the declared parameters share the last one: with 2 parameters, index 5 gives
// parameter 1. The index must not be negative. Null means there is no function or it takes no
// parameters.
const PFunctionParamInfo* ParamOf(const PFunctionInfo* function, int index) {
    if (!function || function->GetParamCount() == 0) return nullptr;
    return &function->parameters[size_t(std::min(index, function->GetParamCount() - 1))];
}

SString ParamName(const PFunctionInfo* function, int index) {
    const PFunctionParamInfo* param = ParamOf(function, index);
    if (!param) return SString();
    // The signature text stands in when the parameter has no plain name.
    return param->plainName.IsEmpty() ? param->signatureText : param->plainName;
}

// Covers both missing and repeated arguments: 3 parameters with 1 argument show 3 boxes, and with
// 5 arguments they show 5.
int ShownParamCount(const PVisualInstruction& block) {
    if (!block.function) return 0;
    return std::max(block.function->GetParamCount(), int(block.params.size()));
}

// A return without a function call shows a single value box, even when it has no argument.
bool IsReturnValueBlock(const PVisualInstruction& block) {
    return !block.function && block.keyword == kKeywordReturn;
}

// The texts a block shows, in layout order, each with whether it is bold.
template <class VISIT> void ForEachShownText(const PVisualInstruction& block, VISIT visit) {
    // MeasureTexts stores one width per visit and PlaceBoxes takes them in turn, so a text added,
    // dropped or moved here needs the same change there, or later boxes get their neighbour's
    // width.
    if (IsVisualKeyword(block.keyword) && Interpreter)
        visit(Interpreter->GetDisplayForms().GetAt(block.keyword), true);
    if (block.function) {
        visit(block.function->displayName.IsEmpty() ? block.function->name
                                                    : block.function->displayName,
              true);
        for (int i = 0; i < ShownParamCount(block); i++) {
            // An argument that is missing or unset shows its parameter's name in place of a value.
            const bool set = i < int(block.params.size()) && !block.params[size_t(i)].unset;
            visit(set ? SString(block.params[size_t(i)].text) : ParamName(block.function, i),
                  false);
        }
    } else if (IsReturnValueBlock(block)) {
        visit(SString(block.params.empty() ? "0" : block.params[0].text), false);
    }
    if (!block.trailingComment.IsEmpty()) visit(block.trailingComment, false);
    if (block.comment) visit(block.commentText, false);
}

// Cuts off the part of a box left of the given edge: x 10 and width 50 cut at 40 leave x 40 and
// width 20. A box wholly left of the edge gets width 0, which Contains never matches.
REC2 ClipAt(const REC2& box, int left) {
    if (box.w == 0 || box.x >= left) return box;
    return {left, box.y, std::max(0, box.w - (left - box.x)), box.h};
}

// The right and bottom edges are outside, so boxes that touch never both claim a point.
bool Contains(const REC2& box, VEC2 point) {
    return box.w > 0 && point.x >= box.x && point.x < box.x + box.w && point.y >= box.y &&
           point.y < box.y + box.h;
}

void DrawCentred(SGpu* gpu, SFont* font, const SString& text, const REC2& box, uint32_t color) {
    gpu->font = font;
    gpu->DrawText(text.GetText(), box, color, kCentred, -1);
}

void DrawIcon(SGpu* gpu, int icon, const REC2& box) {
    if (SSurface* surface = GetEditorIcon(icon))
        gpu->DrawSurface(surface, &box, SGpu::kPlaceCentre, nullptr, 255, false, 0, nullptr,
                         nullptr, SGpu::kAnyTarget);
}

} // namespace

PGuiVisual::PGuiVisual() = default;

PGuiVisual::~PGuiVisual() {
    Clear();
}

void PGuiVisual::GetType(SString& type) const {
    type = kTypeName;
}

void PGuiVisual::SetPage(SGuiPage* page) {
    // Without an application state both fonts are null, and Measure then gives 0 unless m_measure
    // is set.
    SetFonts(AppState ? AppState->fonts[kFontNormal].get() : nullptr,
             AppState ? AppState->fonts[kFontBold].get() : nullptr);
    hScroll = vScroll = true;
    m_page = dynamic_cast<PPageAsset*>(page);
}

// Drops the blocks together with what was derived from them. The undo texts stay, which PopUndo
// relies on.
void PGuiVisual::Clear() {
    m_code = "";
    m_blocks.clear();
    m_openBlock = false;
    // This points to one of the blocks just destroyed.
    m_firstInvalid = nullptr;
    m_contentWidth = 0;
}

// The text must not come from m_code, since Clear empties that before the text is read. A null
// text counts as empty, and without an interpreter the text is kept but no blocks are made.
void PGuiVisual::SetCode(const char* text, bool clearUndo) {
    if (clearUndo) m_undo.clear();
    Clear();
    shown = true;
    m_code = text ? text : "";
    if (Interpreter) ParseVisualBlocks(*Interpreter, m_code, m_blocks);
    Layout(/*updateScroll=*/true);
    Validate();
}

void PGuiVisual::SetInstruction(const PVisualInstruction& block) {
    m_undo.clear();
    Clear();
    shown = true;
    // The view edits its own copy, so the caller's block stays as it was until the caller takes
    // the result back.
    auto copy = std::make_unique<PVisualInstruction>();
    copy->CopyFrom(block);
    m_blocks.push_back(std::move(copy));
    m_code = GetCode(/*selectedOnly=*/false);
    Layout(/*updateScroll=*/true);
    Validate();
}

SString PGuiVisual::GetCode(bool selectedOnly) const {
    return Interpreter ? WriteVisualBlocks(*Interpreter, m_blocks, selectedOnly) : SString();
}

// A negative index or one at or past the end appends: with 3 blocks, index 3 appends and index 1
// inserts before the second. The returned pointer stays owned by the view and lasts until that
// block is removed or the view is cleared.
PVisualInstruction* PGuiVisual::AddBlock(const PInstruction& instruction, int index,
                                         bool selected) {
    if (!Interpreter) return nullptr;
    auto block = MakeVisualBlock(*Interpreter, instruction);
    block->selected = selected;
    // Taken before the move below, which leaves the local pointer empty.
    PVisualInstruction* made = block.get();
    const bool append = index < 0 || index >= int(m_blocks.size());
    m_blocks.insert(append ? m_blocks.end() : m_blocks.begin() + index, std::move(block));
    return made;
}

bool PGuiVisual::RemoveBlock(const PVisualInstruction* block) {
    const auto found = std::find_if(m_blocks.begin(), m_blocks.end(),
                                    [block](const auto& held) { return held.get() == block; });
    if (found == m_blocks.end()) return false;
    // Has to happen before the erase, so that no pointer to the destroyed block is left for
    // DrawColumns to compare with.
    if (m_firstInvalid == block) m_firstInvalid = nullptr;
    m_blocks.erase(found);
    return true;
}

// The left edge of the area for boxes. Normal mode has a handle column beside the strip; the other
// modes have the strip alone.
int PGuiVisual::GetAreaLeft() const {
    return mode == kModeNormal ? kHandleRight : kStripWidth;
}

int PGuiVisual::Measure(const SString& text, bool bold) const {
    // When set, the measuring function replaces the fonts entirely, so a layout can be computed
    // without them.
    if (m_measure) return m_measure(text, bold);
    SFont* measuring = bold ? boldFont : font;
    if (!measuring || text.IsEmpty()) return 0;
    return int(measuring->MeasureText(text.GetText(), text.GetLength()).x);
}

void PGuiVisual::MeasureTexts(const PVisualInstruction& block, std::vector<int>& widths) const {
    widths.clear();
    ForEachShownText(block, [&](const SString& text, bool bold) {
        // The padding is part of the stored width, so even an empty text gets a box of
        // kBoxPadding.
        widths.push_back(Measure(text, bold) + kBoxPadding);
    });
}

// Sets the boxes from left to right and returns the right edge of the last one. Each box is kept
// twice: as laid for drawing, and clipped to the area for hit testing, so that a part scrolled
// under the left columns cannot be hit.
int PGuiVisual::PlaceBoxes(const PVisualInstruction& block, int x, int y,
                           VISUAL_LAYOUT& laid) const {
    size_t next = 0;
    const auto nextWidth = [&] {
        // A missing width falls back to the bare padding, so the index never runs past the stored
        // widths.
        return next < laid.textWidths.size() ? laid.textWidths[next++] : kBoxPadding;
    };
    const auto place = [&](REC2& box, int width) {
        box = {x, y, width, kBoxHeight};
        x += width + kBoxGap;
    };
    using Box = PVisualInstruction::Box;
    if (IsVisualKeyword(block.keyword) && Interpreter)
        place(laid.boxes[Box::kBoxKeyword].laid, nextWidth());
    if (const PFunctionInfo* function = block.function) {
        place(laid.boxes[Box::kBoxFunction].laid, nextWidth());
        const int count = function->GetParamCount();
        for (int i = 0; i < ShownParamCount(block); i++) {
            // Stands before the first optional parameter: with 1 required of 3, it comes just
            // before index 1. Markers have fixed widths and take none of the measured ones.
            if (function->requiredCount < count && i == function->requiredCount)
                place(laid.boxes[Box::kBoxOptionalMarker].laid, kMarkerWidth);
            // Reached only when there are more arguments than parameters: with 2 parameters and 4
            // arguments the marker comes before index 2.
            if (i == count) place(laid.boxes[Box::kBoxRepeatedMarker].laid, kMarkerWidth);
            const bool unset = i < int(block.params.size()) && block.params[size_t(i)].unset;
            VISUAL_BOX box;
            // Room for the icon of an unset argument is added here, outside the measured text;
            // DrawBlock takes the same width off again before it draws the text.
            place(box.laid, nextWidth() + (unset ? kStarWidth : 0));
            laid.paramBoxes.push_back(box);
        }
        // The add button appears only once every declared parameter has an argument, since a
        // repeated one can only come after them.
        if (function->IsRepeatable() && int(block.params.size()) >= count)
            place(laid.boxes[Box::kBoxAddButton].laid, kAddButtonWidth);
    } else if (IsReturnValueBlock(block)) {
        VISUAL_BOX box;
        place(box.laid, nextWidth());
        laid.paramBoxes.push_back(box);
    }
    if (!block.trailingComment.IsEmpty())
        place(laid.boxes[Box::kBoxTrailingComment].laid, nextWidth());
    if (block.comment) place(laid.boxes[Box::kBoxCommentLine].laid, nextWidth());
    const int left = GetAreaLeft();
    for (VISUAL_BOX& box : laid.boxes)
        box.clipped = ClipAt(box.laid, left);
    for (VISUAL_BOX& box : laid.paramBoxes)
        box.clipped = ClipAt(box.laid, left);
    // Each placed box leaves a gap behind it, so the last gap is taken back.
    return x - kBoxGap;
}

// Only rows on screen keep their boxes; the others keep just a width. Whoever changes a block's
// texts must reset rowWidth to kUnmeasured, or an off-screen row goes on reporting its old width.
int PGuiVisual::LayoutBlock(PVisualInstruction& block, int x, int y, bool onScreen) {
    if (!onScreen) {
        block.layout.reset();
        if (block.rowWidth != PVisualInstruction::kUnmeasured) return x + block.rowWidth;
    }
    VISUAL_LAYOUT measuring;
    if (onScreen && !block.layout) block.layout = std::make_unique<VISUAL_LAYOUT>();
    // An off-screen row of unknown width is laid out into a temporary, which yields the width and
    // is then dropped.
    VISUAL_LAYOUT& laid = onScreen ? *block.layout : measuring;
    block.ClearLayout();
    if (block.rowWidth == PVisualInstruction::kUnmeasured || laid.textWidths.empty())
        MeasureTexts(block, laid.textWidths);
    const int end = PlaceBoxes(block, x, y, laid);
    block.rowWidth = end - x;
    return end;
}

// Walks every row, also those off screen, because the indent depends on all rows before and the
// content width on the widest of all.
void PGuiVisual::Layout(bool updateScroll) {
    const REC2 view = GetViewRect();
    const int blockCount = int(m_blocks.size());
    if (updateScroll) {
        // Vertical sizes count rows and horizontal ones pixels. The width here is still the one
        // from the last layout; the real one is set after the loop.
        SetContentSize(m_contentWidth, blockCount);
        SetViewSize(std::max(0, view.w - kViewInset),
                    std::max(0, (view.h - kViewInset) / kRowHeight));
    }
    const int first = scroll.y;
    const int rowLeft = margin - scroll.x + GetAreaLeft();
    int indent = 0;
    int widest = 0;
    for (int k = 0; k < blockCount; k++) {
        PVisualInstruction& block = *m_blocks[size_t(k)];
        // A closing keyword steps back before its own row is placed and an opening one steps in
        // after it. A keyword that does both thus lines up with the opener while its body stays
        // indented. The test for zero keeps a surplus closer from giving a negative indent.
        if (ClosesVisualBlock(block.keyword) && indent > 0) indent -= kIndentStep;
        // With first at 3, row 5 lies two rows below the margin; rows above the first get a
        // negative offset and count as off screen.
        const int top = margin + kRowHeight * (k - first);
        const bool onScreen = k >= first && top < view.h;
        const int end = LayoutBlock(block, rowLeft + indent, top, onScreen);
        // Adding the scroll back gives the same width wherever the view is scrolled.
        widest = std::max(widest, end + scroll.x);
        if (OpensVisualBlock(block.keyword)) indent += kIndentStep;
    }
    m_contentWidth = widest;
    if (updateScroll) SetContentSize(m_contentWidth, blockCount);
}

// The result points into m_blocks, so it has to be computed again after the blocks change.
void PGuiVisual::Validate() {
    const VISUAL_CHECK check =
        Interpreter ? CheckVisualBlocks(*Interpreter, m_blocks) : VISUAL_CHECK{};
    m_firstInvalid = check.firstInvalid;
    m_openBlock = check.openBlock;
}

// Tests the boxes of each visible row first and the row as a whole last, so a box wins over the
// row behind it. It relies on the boxes of the last Layout. The hit's block and argument pointers
// hold only while the block and its arguments stay unchanged.
VISUAL_HIT PGuiVisual::HitTest(VEC2 point) const {
    VISUAL_HIT hit;
    const REC2 view = GetViewRect();
    if (point.x < 0 || point.y < 0 || point.x >= view.w || point.y >= view.h) return hit;
    using Box = PVisualInstruction::Box;
    for (int k = std::max(0, scroll.y); k < int(m_blocks.size()); k++) {
        PVisualInstruction& block = *m_blocks[size_t(k)];
        const int top = margin + kRowHeight * (k - scroll.y);
        if (top >= view.h) break;
        const auto take = [&](const REC2& box) {
            if (!Contains(box, point)) return false;
            hit.row = k;
            hit.block = &block;
            hit.rect = box;
            return true;
        };
        // The mode limits what can be hit: the keyword and the comment line only in normal mode,
        // the function in all but instruction mode, and arguments, the add button and the trailing
        // comment in every mode.
        if (mode == kModeNormal && take(block.GetBox(Box::kBoxKeyword).clipped)) {
            hit.onKeyword = true;
            return hit;
        }
        if (mode != kModeInstruction && take(block.GetBox(Box::kBoxFunction).clipped)) {
            hit.onFunction = true;
            return hit;
        }
        const std::vector<VISUAL_BOX>& paramBoxes = block.GetParamBoxes();
        for (size_t i = 0; i < paramBoxes.size(); i++) {
            if (!take(paramBoxes[i].clipped)) continue;
            hit.param = int(i);
            // A parameter box can exist without an argument behind it; the hit then has the
            // parameter's index and a null argument.
            hit.argument = i < block.params.size() ? &block.params[i] : nullptr;
            return hit;
        }
        if (take(block.GetBox(Box::kBoxAddButton).clipped)) {
            hit.onAddButton = true;
            return hit;
        }
        if (take(block.GetBox(Box::kBoxTrailingComment).clipped)) {
            hit.onTrailingComment = true;
            return hit;
        }
        if (mode == kModeNormal && take(block.GetBox(Box::kBoxCommentLine).clipped)) {
            hit.onCommentLine = true;
            return hit;
        }
        // In instruction mode the row itself is no target, so a point beside the boxes yields no
        // block.
        if (mode == kModeInstruction) continue;
        if (point.y >= top && point.y < top + kRowHeight) {
            hit.row = k;
            hit.block = &block;
            hit.rect = {0, top, view.w, kRowHeight};
            hit.inStrip = point.x < kStripWidth;
            hit.onHandle = !hit.inStrip && mode == kModeNormal && point.x < kHandleRight;
            return hit;
        }
    }
    // Below the last row there is no block, but the strip is still reported.
    hit.inStrip = mode != kModeInstruction && point.x < kStripWidth;
    return hit;
}

// Call this before a change, since it stores the text as it stands now.
void PGuiVisual::PushUndo() {
    PushUndo(GetCode(/*selectedOnly=*/false));
}

void PGuiVisual::PushUndo(SString text) {
    m_undo.push_back(std::move(text));
    // Beyond kMaxUndo the oldest text is dropped, so the newest steps remain.
    if (int(m_undo.size()) > kMaxUndo) m_undo.pop_front();
}

bool PGuiVisual::PopUndo() {
    if (m_undo.empty()) return false;
    // The text is taken out and its entry removed before SetCode runs. SetCode must keep the
    // remaining history, hence the false. Every block is rebuilt, so earlier block pointers are no
    // longer valid.
    const SString text = std::move(m_undo.back());
    m_undo.pop_back();
    SetCode(text.GetText(), /*clearUndo=*/false);
    return true;
}

void PGuiVisual::Draw(SGpu* gpu, const REC2& view) {
    if (!shown) {
        gpu->FillRect(view, kHiddenColor);
        return;
    }
    gpu->FillRect(view, kBackground);
    // The hover is worked out anew on every draw, so it follows scrolling and edits. During a drag
    // it is empty and nothing lights up.
    const VISUAL_HIT hover = dragging ? VISUAL_HIT{} : HitTest(hoverPoint);
    for (int k = std::max(0, scroll.y); k < int(m_blocks.size()); k++) {
        if (margin + kRowHeight * (k - scroll.y) >= view.y + view.h) break;
        DrawBlock(gpu, *m_blocks[size_t(k)], hover);
    }
    // Drawn last, because boxes scrolled to the left are drawn unclipped and the columns have to
    // cover them.
    DrawColumns(gpu, view, hover);
}

void PGuiVisual::DrawBlock(SGpu* gpu, const PVisualInstruction& block,
                           const VISUAL_HIT& hover) const {
    using Box = PVisualInstruction::Box;
    const bool hoverBlock = hover.block == &block;
    const REC2& keyword = block.GetBox(Box::kBoxKeyword).laid;
    // A width of 0 means that the layout placed no such box. A keyword box is placed only when
    // there is an interpreter, which the drawing below then uses.
    if (keyword.w > 0) {
        gpu->FillRoundRect(keyword, kBoxRadius, kBoxRadius,
                           hoverBlock && hover.onKeyword ? kKeywordHoverColor : kKeywordColor);
        DrawCentred(gpu, boldFont, Interpreter->GetDisplayForms().GetAt(block.keyword), keyword,
                    kBoxTextColor);
    }
    const REC2& function = block.GetBox(Box::kBoxFunction).laid;
    if (block.function && function.w > 0) {
        gpu->FillRoundRect(function, kBoxRadius, kBoxRadius,
                           hoverBlock && hover.onFunction ? kFunctionHoverColor
                                                          : kFunctionBoxColor);
        const SString& name = block.function->displayName.IsEmpty() ? block.function->name
                                                                    : block.function->displayName;
        DrawCentred(gpu, boldFont, name, function, kBoxTextColor);
    }
    const std::vector<VISUAL_BOX>& paramBoxes = block.GetParamBoxes();
    for (size_t i = 0; i < paramBoxes.size(); i++) {
        const REC2& box = paramBoxes[i].laid;
        const bool hovered = hoverBlock && hover.param == int(i);
        const PVisualParam* argument = i < block.params.size() ? &block.params[i] : nullptr;
        // The value of a return has no parameter to take a colour from; without an argument it
        // shows "0" in a dashed box.
        if (IsReturnValueBlock(block)) {
            const uint32_t color = argument ? kOtherKindColor : kCommentColor;
            if (hovered)
                gpu->DrawDottedRect(box, kOtherKindColor, 1);
            else if (argument)
                gpu->DrawRect(box, color, 1);
            else
                gpu->DrawDashedRect(box, color, 1);
            DrawCentred(gpu, font, SString(argument ? argument->text : "0"), box, color);
            continue;
        }
        const PFunctionParamInfo* param = ParamOf(block.function, int(i));
        const uint32_t full = KindColor(param ? param->kind : 0);
        // The box tells three states apart: a set argument has a solid frame in the full colour,
        // an unset one a dashed frame in the full colour, and a missing one a dashed frame at half
        // brightness. Hovering replaces the frame with a dotted one.
        const uint32_t color = argument ? full : Halved(full);
        if (hovered)
            gpu->DrawDottedRect(box, full, 1);
        else if (argument && !argument->unset)
            gpu->DrawRect(box, color, 1);
        else
            gpu->DrawDashedRect(box, color, 1);
        REC2 textBox = box;
        // The icon takes the left kStarWidth of the box, and the text is centred in the rest.
        if (argument && argument->unset) {
            DrawIcon(gpu, kIconUnset, {box.x, box.y, kStarWidth, box.h});
            textBox.x += kStarWidth;
            textBox.w -= kStarWidth;
        }
        const bool set = argument && !argument->unset;
        DrawCentred(gpu, font, set ? SString(argument->text) : ParamName(block.function, int(i)),
                    textBox, color);
    }
    DrawIcon(gpu, kIconOptional, block.GetBox(Box::kBoxOptionalMarker).laid);
    DrawIcon(gpu, kIconRepeated, block.GetBox(Box::kBoxRepeatedMarker).laid);
    const REC2& add = block.GetBox(Box::kBoxAddButton).laid;
    if (add.w > 0) {
        DrawIcon(gpu, kIconAddArgument, add);
        if (hoverBlock && hover.onAddButton) gpu->DrawDottedRect(add, kOtherKindColor, 1);
    }
    const REC2& trailing = block.GetBox(Box::kBoxTrailingComment).laid;
    if (trailing.w > 0) {
        DrawCentred(gpu, font, block.trailingComment, trailing, kCommentColor);
        if (hoverBlock && hover.onTrailingComment) gpu->DrawDottedRect(trailing, kCommentColor, 1);
    }
    const REC2& line = block.GetBox(Box::kBoxCommentLine).laid;
    if (line.w > 0) {
        DrawCentred(gpu, font, block.commentText, line, kCommentColor);
        if (hoverBlock && hover.onCommentLine) gpu->DrawDottedRect(line, kCommentColor, 1);
    }
}

void PGuiVisual::DrawColumns(SGpu* gpu, const REC2& view, const VISUAL_HIT& hover) const {
    const bool invalid = m_firstInvalid != nullptr;
    // Instruction mode shows a single block, so the whole strip turns to the invalid colour and no
    // row marks are drawn.
    if (mode == kModeInstruction) {
        gpu->FillRect({0, view.y, kStripWidth, view.h}, invalid ? kInvalidColor : kStripColor);
        return;
    }
    gpu->FillRect({0, view.y, kStripWidth, view.h}, kStripColor);
    if (mode == kModeNormal)
        gpu->FillRect({kStripWidth, view.y, kHandleRight - kStripWidth, view.h}, kBackground);
    // The row's marks, from the row's top, as at 96 dots per inch.
    const int toMark = ScaleByDpi(17), markHeight = ScaleByDpi(24);
    for (int k = std::max(0, scroll.y); k < int(m_blocks.size()); k++) {
        // Here mark is a line inside the row, toMark below its top, and the shapes below are
        // placed from it.
        const int mark = margin + toMark + kRowHeight * (k - scroll.y);
        if (mark - toMark >= view.y + view.h) break;
        const PVisualInstruction* block = m_blocks[size_t(k)].get();
        // An unclosed block marks every row; otherwise only the first invalid row is marked.
        if (m_openBlock || block == m_firstInvalid)
            gpu->FillRect({0, mark - toMark, kStripWidth, markHeight}, kInvalidColor);
        // At 96 dots per inch this starts 2 below the row's top and is 20 high, which leaves 2
        // free at the bottom of the 24-high mark.
        gpu->FillRoundRect({ScaleByDpi(5), mark - ScaleByDpi(15), ScaleByDpi(6), ScaleByDpi(20)},
                           kMarkRadius, kMarkRadius,
                           block->selected ? kSelectedMarkColor : kBackground);
        if (mode != kModeNormal) continue;
        const bool overRow = hover.row == k;
        if (overRow) {
            const int line = ScaleByDpi(11);
            // Two fills side by side make a line two pixels wide at every scale, while its height
            // follows the scale.
            gpu->FillRect({ScaleByDpi(7), mark - line, 1, line}, kHoverLineColor);
            gpu->FillRect({ScaleByDpi(7) + 1, mark - line, 1, line}, kHoverLineColor);
        }
        gpu->FillRoundRect({ScaleByDpi(20), mark - toMark, ScaleByDpi(20), markHeight}, kBoxRadius,
                           kBoxRadius, overRow && hover.onHandle ? kHandleHoverColor : kStripColor);
    }
}
