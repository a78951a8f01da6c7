/*
 * Draws a window from its laid-out cells: frame and caption in window coordinates, then the
 * content, moved to the content origin and clipped. Leaf cells come first, each showing its
 * control or a plain fill; the designer's outlines, the veil of a disabled window and the focus
 * mark go over them in that order. Paint opens and closes the drawing, and the other methods
 * expect to run inside it. They share one gpu object, so pushes and pops must stay paired and a
 * font is set before text is drawn.
 */
#include <algorithm>

#include "gui/core/DpiScale.h"
#include "gui/core/FitText.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SGuiCell.h"
#include "gui/core/SGuiPage.h"
#include "platform/WindowPosition.h"

namespace {

// Colours of the caption and of the designer's preview.
constexpr uint32_t kCloseColor = 0x0020E0;
constexpr uint32_t kCloseDisabledColor = 0x808080;
constexpr uint32_t kModifiedColor = 0x0080FF;
constexpr uint32_t kShortcutColor = 0x808080;
constexpr uint32_t kPreviewLineColor = 0xF8F8F8;
constexpr uint32_t kPreviewPagesHatch = 0x808080;
constexpr uint32_t kSelectedColor = 0x975E36;
constexpr uint32_t kSelectedParentColor = 0x0080FF;
// The veil over a window disabled by a modal run: a light wash, then a dark one.
constexpr uint32_t kVeilLight = 0x80FFFFFF;
constexpr uint32_t kVeilDark = 0xC0000000;

// Caption glyphs, inside the 18-pixel box of each caption button.
constexpr DPISIZE kGlyphInsetTop{2};
constexpr DPISIZE kCloseInset{6};
constexpr DPISIZE kMaximizeInset{4};
constexpr DPISIZE kMaximizedInset{6};
constexpr DPISIZE kBarRise{6}; // the bars' top above the caption's bottom
constexpr DPISIZE kBarHeight{2};
constexpr DPISIZE kMinimizeBarLeft{5};
constexpr DPISIZE kMinimizeBarWidth{8};
constexpr DPISIZE kTrayBarLeft{10};
constexpr DPISIZE kTrayBarWidth{6};
constexpr DPISIZE kTitleInset{2};
constexpr DPISIZE kTitleGap{16}; // between the title's two parts
constexpr DPISIZE kHintPadding{6};
constexpr DPISIZE kHintRadius{8};
constexpr int kFocusTick = 5;

// The cell's rectangle grown by one pixel on each side whose separator is off.
REC2 GrowOverSeparators(const SGuiCell& cell) {
    // With only the left border off, a cell at x 10 and 100 wide fills from x 9 and 101 wide,
    // covering the separator pixel on that side.
    REC2 rect = cell.rect;
    rect.InflateSides((cell.borders & SGuiCell::kBorderLeft) ? 0 : 1,
                      (cell.borders & SGuiCell::kBorderTop) ? 0 : 1,
                      (cell.borders & SGuiCell::kBorderRight) ? 0 : 1,
                      (cell.borders & SGuiCell::kBorderBottom) ? 0 : 1);
    return rect;
}

// A colour with each channel doubled, at most 255; the alpha byte is kept.
uint32_t Brighten(uint32_t color) {
    // For example, 0xFF604090 gives 0xFFC080FF: 0x60 and 0x40 double, while 0x90 would pass 255
    // and is held there. Black stays black.
    uint32_t result = color & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
        result |= std::min<uint32_t>(((color >> shift) & 0xFF) * 2, 0xFF) << shift;
    return result;
}

// The cell is collapsed: its size in its parent is 0.
bool IsCollapsed(const SGuiCell* cell) {
    // A negative index, as for a cell without a parent, counts as not collapsed and keeps the
    // parent from being read.
    const int at = cell->GetIndex();
    return at >= 0 && at < cell->parent->declaredSizes.GetCount() &&
           cell->parent->declaredSizes[at] == 0;
}

} // namespace

uint32_t SGui::GetCellColor(const SGuiCell& cell) const {
    // The fallback is resolved at each paint, so a change of the window's cellColor reaches every
    // cell without a colour of its own.
    return cell.color == SGuiCell::kNoColor ? cellColor : cell.color;
}

void SGui::Paint() {
    const VEC2 size = GetClientSize();
    // Nothing has been pushed yet, so a failed start can return without popping or calling
    // EndDraw.
    if (!gpu.BeginDraw()) return;
    const SGuiCell* focusCell = nullptr;
    if (AppState && AppState->gui.focusMarks && handle && enabled) {
        SGuiBase* focused = GetFocusControl();
        // The focus may be in another window, so the cell must belong to this one before it gets a
        // mark.
        if (focused && focused->cell && focused->cell->window == this) focusCell = focused->cell;
    }
    PaintCaption();

    gpu.PushTranslate(contentOrigin.x, contentOrigin.y);
    const REC2 content{0, 0, size.x, size.y};
    gpu.PushClip(content);
    gpu.FillRect(content, backgroundColor);
    for (int i = 0; i < leafCells.GetCount(); i++)
        PaintLeaf(*leafCells[i]);
    if (offscreen) PaintPreviewOutlines();
    if (disabled) {
        // The order matters: with ordinary alpha blending the light wash leaves about half of the
        // content, and the dark one a quarter of that, so roughly an eighth still shows.
        gpu.FillRect(content, kVeilLight);
        gpu.FillRect(content, kVeilDark);
    }
    gpu.PopClip();
    // Drawn after the clip is popped but while the translation holds: for a cell at x 0 the left
    // tick lies at x -1, which the content clip would cut off. The mark is a line under the cell
    // with a short tick rising at each end.
    if (focusCell) {
        const REC2& rect = focusCell->rect;
        const int bottom = rect.y + rect.h, right = rect.x + rect.w;
        gpu.DrawLine(rect.x, bottom, right, bottom, focusMarkColor, 1);
        gpu.DrawLine(rect.x - 1, bottom, rect.x - 1, bottom - kFocusTick, focusMarkColor, 1);
        gpu.DrawLine(right, bottom, right, bottom - kFocusTick, focusMarkColor, 1);
    }
    gpu.PopTransform(1);
    gpu.EndDraw();
}

void SGui::PaintLeaf(const SGuiCell& cell) {
    if (cell.kind == SGuiCell::kControl && cell.control) {
        PaintControl(cell.control.get());
        const SGuiCell* expanded = cell.control->collapsibleCell;
        // A line over the control's bottom row shows that its linked cell has a size of 0. It
        // follows PaintControl, which would otherwise paint over it.
        if (expanded && expanded->parent && IsCollapsed(expanded)) {
            const int bottom = cell.rect.y + cell.rect.h - 1;
            gpu.DrawLine(cell.rect.x, bottom, cell.rect.x + cell.rect.w - 1, bottom,
                         Brighten(cell.control->backgroundColor), 1);
        }
        return;
    }
    if (cell.kind == SGuiCell::kPages) {
        // Only a pages cell without pages is a leaf; the designer shows it.
        if (!offscreen) return;
        gpu.FillRect(cell.rect, cellColor);
        gpu.FillHatch(&cell.rect, kPreviewPagesHatch);
        return;
    }
    // Also reached by a control cell whose control is null.
    gpu.FillRect(GrowOverSeparators(cell), GetCellColor(cell));
    if (offscreen) gpu.FillHatch(&cell.rect, frameColor);
}

void SGui::PaintPreviewOutlines() {
    for (int i = 0; i < containerCells.GetCount(); i++)
        gpu.DrawRect(containerCells[i]->rect, kPreviewLineColor, 1);
    if (!selectedCell) return;
    REC2 inner = selectedCell->rect;
    gpu.DrawRect(inner, kSelectedColor, 1);
    // The second rectangle lies one pixel inside the first, giving a two-pixel outline that stays
    // within the cell.
    inner.Inflate(-1);
    gpu.DrawRect(inner, kSelectedColor, 1);
    const bool line =
        selectedCell->kind == SGuiCell::kColumns || selectedCell->kind == SGuiCell::kRows;
    // Columns and rows are outlined alone; for other kinds the parent is drawn too, last, so its
    // colour wins where the edges meet.
    if (!line && selectedCell->parent)
        gpu.DrawRect(selectedCell->parent->rect, kSelectedParentColor, 1);
}

void SGui::PaintControl(SGuiBase* control) {
    SGuiCell* cell = control ? control->cell : nullptr;
    if (!cell) return;
    // A control that cannot be drawn still has its area filled, so that nothing older shows
    // through.
    if (!control->created || !control->visible || !control->live) {
        gpu.FillRect(GrowOverSeparators(*cell), GetCellColor(*cell));
        return;
    }
    // With a border off, this fill covers the separator pixel; with all of them on it is skipped,
    // and the background is left to the control's Draw.
    if (cell->borders != SGuiCell::kBordersAll)
        gpu.FillRect(GrowOverSeparators(*cell), GetCellColor(*cell));
    // Pushed after the translation, so the clip is in the cell's coordinates, with 0, 0 at its top
    // left corner.
    REC2 clip = control->GetViewRect();
    gpu.PushTranslate(cell->rect.x, cell->rect.y);
    gpu.PushClip(clip);
    gpu.font = control->font ? control->font : &control->ownFont;
    control->Draw(&gpu, clip);
    // Sent after Draw with the clip still on, so the owner can draw over the control but not
    // outside its view. The clip is a local, so its address must not be kept beyond the call.
    if (control->option & SGuiBase::kOptionNotifyDrawn)
        control->NotifyOwner(kNotifyDrawn, reinterpret_cast<WPARAM>(&gpu),
                             reinterpret_cast<LPARAM>(&clip), nullptr);
    control->DrawCaret(&gpu);
    gpu.PopClip();
    // Drawn once the clip is popped, so the bars may lie outside the view rectangle, but still in
    // the cell's coordinates.
    control->DrawScrollBars(&gpu, {0, 0, cell->laidOutSize.x, cell->laidOutSize.y}, clip);
    gpu.PopTransform(1);
}

void SGui::PaintCaption() {
    const int frame = GetFrameWidth();
    const int width = gpu.GetWidth(), height = gpu.GetHeight();
    if ((style & kStyleBorder) && frame > 0) {
        gpu.FillRect({0, 0, frame, height}, frameColor);
        gpu.FillRect({width - frame, 0, frame, height}, frameColor);
        gpu.FillRect({0, 0, width, frame}, frameColor);
        gpu.FillRect({0, height - frame, width, frame}, frameColor);
    }
    if (!HasCaption()) return;
    gpu.FillRect({frame, frame, width - 2 * frame, captionHeight}, captionColor);

    // Buttons from the right edge leftwards, one step each.
    const bool maximized = platform::IsZoomed(handle);
    const int glyphTop = frame + kGlyphInsetTop;
    const int glyphSize = captionHeight - 2 * kGlyphInsetTop;
    const int barTop = frame + captionHeight - kBarRise;
    int step = width - frame;
    for (const CAPTIONBUTTON& button : kCaptionButtons) {
        // A button needs all of its style bits. A skipped one does not move the step, so the
        // others close up without a gap: the second one shown starts at width - frame - 2 *
        // kCaptionButtonStep.
        if ((style & button.styleBits) != button.styleBits) continue;
        step -= kCaptionButtonStep;
        REC2 box{step, glyphTop, kCaptionButtonWidth, glyphSize};
        switch (button.hit) {
        case kHitClose:
            box.Inflate(-kCloseInset);
            gpu.DrawCross(box, closable ? kCloseColor : kCloseDisabledColor, 2);
            break;
        case HTMAXBUTTON:
            // At 100% scale, in a box 18 pixels wide, the ordinary glyph is 10 wide; the maximized
            // one is 6 wide, moved one pixel right and down.
            if (maximized) {
                box.Inflate(-kMaximizedInset);
                box.x++, box.y++;
            } else {
                box.Inflate(-kMaximizeInset);
            }
            gpu.DrawRect(box, captionButtonColor, 1);
            box.Inflate(-1);
            gpu.DrawRect(box, captionButtonColor, 1);
            break;
        default: {
            // Told apart by style bits, since both land in the default case. At 100% scale the
            // tray bar spans 10 to 16 in its box, the minimize bar 5 to 13.
            const bool tray = button.styleBits == kStyleTray;
            gpu.FillRect({step + (tray ? kTrayBarLeft : kMinimizeBarLeft), barTop,
                          tray ? kTrayBarWidth : kMinimizeBarWidth, kBarHeight},
                         captionButtonColor);
            break;
        }
        }
    }
    // Must follow the loop, because step now marks the leftmost button. With frame 4, step 340 and
    // inset 2, the band starts at 6 and is 332 wide, ending at 338; a window too narrow gets width
    // 0.
    PaintTitle({frame + kTitleInset, frame, std::max(step - kTitleInset - frame - kTitleInset, 0),
                captionHeight});
    if (!tip.IsEmpty()) PaintHint(step - kTitleInset, glyphTop, glyphSize);
}

// A tab splits the caption in two, and only the second part takes the modified colour; a caption
// without a tab never shows it.
void SGui::PaintTitle(const REC2& band) {
    gpu.font = captionFont;
    const int tab = caption.FindChar('\t');
    if (tab < 0) {
        gpu.DrawText(caption.GetText(), band, captionTextColor, SFont::kAlignMiddle, -1);
        return;
    }
    const SString title = caption.Left(tab);
    gpu.DrawText(title.GetText(), band, captionTextColor, SFont::kAlignMiddle, -1);
    const uint32_t color = modified ? kModifiedColor : captionTextColor;
    const SString second = caption.Mid(tab + 1);
    // Without a font nothing can be measured, so the second part is centred with no check for
    // overlap.
    if (!captionFont) {
        gpu.DrawText(second.GetText(), band, color, SFont::kAlignCentre | SFont::kAlignMiddle, -1);
        return;
    }
    // Centred, unless it would reach the first part: then right of it, its start
    // left out as far as it must be.
    const int left = band.x + captionFont->MeasureText(title.GetText(), -1).x + kTitleGap;
    const int width = captionFont->MeasureText(second.GetText(), -1).x;
    // In a band at 6, 332 wide, a text of 100 would start at 122. With left at 110 it is centred;
    // with left at 150 it goes into the rest, 188 wide.
    if (band.x + (band.w - width) / 2 >= left) {
        gpu.DrawText(second.GetText(), band, color, SFont::kAlignCentre | SFont::kAlignMiddle, -1);
        return;
    }
    const REC2 rest{left, band.y, std::max(band.x + band.w - left, 0), band.h};
    gpu.DrawText(FitEnd(*captionFont, second, rest.w).GetText(), rest, color, SFont::kAlignMiddle,
                 -1);
}

void SGui::PaintHint(int right, int top, int height) {
    if (!captionFont) return;
    gpu.font = captionFont;
    const int measured = captionFont->MeasureText(tip.GetText(), -1).x;
    // The box grows leftwards from its right edge: a tip measuring 80 with padding 6 and right at
    // 338 starts at 246 and is 92 wide.
    const REC2 box{right - measured - 2 * kHintPadding, top, measured + 2 * kHintPadding, height};
    // Filled first: a long title runs under the hint, which must stay readable over it.
    gpu.FillRoundRect(box, kHintRadius, kHintRadius, captionColor);
    gpu.DrawRoundRect(box, kHintRadius, kHintRadius, captionTextColor, 1);
    REC2 band = box;
    band.y--;
    const int split = tip.FindChar('=');
    if (split < 0) {
        gpu.DrawText(tip.GetText(), band, captionTextColor,
                     SFont::kAlignCentre | SFont::kAlignMiddle, -1);
        return;
    }
    band.x += kHintPadding;
    // The width is that of the whole tip, '=' included. For "Save=Ctrl+S" one part is aligned left
    // and the other right, so about the width of the undrawn '=' is left as the gap between them.
    band.w = measured;
    gpu.DrawText(tip.Left(split).GetText(), band, captionTextColor, SFont::kAlignMiddle, -1);
    gpu.DrawText(tip.Mid(split + 1).GetText(), band, kShortcutColor,
                 SFont::kAlignRight | SFont::kAlignMiddle, -1);
}
