/*
 * Paints the list and records where the parts of each painted cell lie, so that a point can later
 * be resolved without repeating the layout. Draw works out the columns, then paints header and
 * rows; DrawRow gives each cell in view to a CellPainter, which narrows a free span as it draws
 * and returns a hit record for hitParts. HitTest reads those records, so it answers for the last
 * Draw. Draw also sets m_rowsTop and m_paintFocused, which the row and cell methods read, and must
 * therefore come first. A colour equal to kNoColor counts as unset and gives way to one of the
 * list's colours.
 */
#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/text/SUniString.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "graphics/SSurface.h"
#include "gui/core/DpiScale.h"
#include "gui/core/FitText.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListRange.h"
#include "gui/list/SGuiListSub.h"

namespace {

constexpr uint32_t kChoiceUnderline = 0x385441;
constexpr DPISIZE kTextInset{2};
constexpr DPISIZE kButtonGap{2};
constexpr DPISIZE kSwatchInset{2};
constexpr int kSwatchRadius = 2;
constexpr DPISIZE kCheckBoxSide{12};
constexpr DPISIZE kExpanderBox{9};
constexpr DPISIZE kExpanderSign{5};
constexpr DPISIZE kLeafDot{3};
constexpr DPISIZE kButtonFrameInset{3};
// Room kept at the right for a menu row's marker.
constexpr DPISIZE kMarkerRoom{10};
// A marker is the last character of a cell's text. It is cut off before drawing and only tells
// what to draw at the right edge.
constexpr char kMarkerSubmenu = '\xBC';
constexpr char kMarkerCommand = '\xBD';
constexpr const char* kResetGlyph = "\xD7";
constexpr const char* kBrowseGlyph = "\x85";
constexpr const char* kBulletGlyph = "\x95";
constexpr const char* kSubmenuGlyph = "\x9B";
constexpr int kHexColorDigits = 6;
constexpr int kHexColorAlphaDigits = 8;

// Right and Bottom are exclusive: the first coordinate past the rectangle, so a rectangle at x 10
// with width 5 ends at 15.
int Right(const REC2& rect) {
    return rect.x + rect.w;
}

int Bottom(const REC2& rect) {
    return rect.y + rect.h;
}

// The rectangle from left to right on the row's band; empty when they cross.
REC2 Span(const REC2& band, int left, int right) {
    return {left, band.y, std::max(right - left, 0), band.h};
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsHex(const char* text, int digits) {
    // Stops at the first character that is not a hex digit. The terminating zero is one, so a text
    // that is too short is not read past its end.
    for (int i = 0; i < digits; i++)
        if (!IsHexDigit(text[i])) return false;
    return true;
}

int HexByte(const char* text) {
    // Setting bit 0x20 turns 'A' to 'F' into lower case, so both cases give 10 to 15: "1F" is 1 *
    // 16 + 15 = 31. Other characters give meaningless values, so callers check with IsHex first.
    auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    return digit(text[0]) * 16 + digit(text[1]);
}

// Hex digits red first (and alpha last) as a colour word 0xAABBGGRR.
uint32_t HexColor(const char* text, bool withAlpha) {
    // The first pair lands in the lowest byte: "FF8000" becomes 0x000080FF, and "FF800040" with
    // alpha becomes 0x400080FF.
    uint32_t color = uint32_t(HexByte(text)) | uint32_t(HexByte(text + 2)) << 8 |
                     uint32_t(HexByte(text + 4)) << 16;
    return withAlpha ? color | uint32_t(HexByte(text + 6)) << 24 : color;
}

bool EndsWithMarker(const SString& text) {
    const int length = text.GetLength();
    // An empty text has no last character to read.
    if (length == 0) return false;
    const char last = text.GetText()[length - 1];
    return last == kMarkerSubmenu || last == kMarkerCommand;
}

} // namespace

// Paints one cell of a row and fills its hit record, step by step from the left
// of the cell's content to the buttons at its right.
class SGuiList::CellPainter {
public:
    // Sets up the state for one cell. The free span starts one inset inside the cell's left edge
    // and ends at its right edge; the drawing steps then move both ends inwards.
    CellPainter(SGuiList& list, SGpu* gpu, const REC2& cellRect, int rowRight, SGuiListItem* row,
                SGuiListSub* cell, int level)
        : m_list(list), m_gpu(gpu), m_rect(cellRect), m_row(row), m_cell(cell), m_level(level),
          m_hit(std::make_unique<SGuiListHit>()) {
        m_hit->row = row;
        m_hit->cell = cell;
        // Reaches from this cell to the end of the row, not just over the cell, so a point to the
        // right that belongs to no recorded cell still finds the row.
        m_hit->rowArea = {cellRect.x, cellRect.y, rowRight - cellRect.x, cellRect.h};
        // One pixel taller than the painted cell, to take in the gap line below it. Without it the
        // pointer would leave the cell between two rows.
        m_hit->cellArea = {cellRect.x, cellRect.y, cellRect.w, cellRect.h + 1};
        // A disabled list or a disabled cell suppresses selection, hover and the cell's own text
        // colour alike.
        m_live = list.enabled && cell->enabled;
        m_selected = m_live && list.IsRowSelected(row);
        m_hovered = m_live && row->id == list.hoveredRow;
        m_textColor = m_live ? cell->textColor : list.colors[kColorDisabledText];
        m_left = cellRect.x + kTextInset;
        m_right = Right(cellRect);
    }

    // The order matters twice over: the background has to come first because it covers the whole
    // cell, and the text area can only be taken once every part at the left and the buttons at the
    // right have claimed their space. The record is moved out at the end, so a painter serves for
    // a single call.
    std::unique_ptr<SGuiListHit> Paint(bool firstColumn, const SGuiListCol& column) {
        const uint32_t background =
            m_live ? m_cell->backgroundColor : m_list.colors[kColorDisabled];
        m_list.DrawCellBackground(m_gpu, m_rect, background, m_selected, m_hovered);
        if (m_cell->markerColor != kNoColor)
            m_gpu->FillRect({m_rect.x, m_rect.y, 1, m_rect.h}, m_cell->markerColor);
        if (firstColumn) Indent();
        DecorateValue();
        if (firstColumn && (m_list.style & kStyleExpandIcon)) {
            DrawTreeLines();
            DrawExpander();
        }
        if (column.flags & SGuiListCol::kFlagCheckBoxes) DrawCheckBox();
        DrawParts(column);
        DrawButtons();
        // What remains between both ends, less an inset at the right. Span makes it empty when the
        // parts have used up the cell.
        m_hit->textArea = Span(m_rect, m_left, m_right - kTextInset);
        DrawText(column);
        DrawRangeHint();
        return std::move(m_hit);
    }

private:
    int Middle() const { return m_rect.y + m_rect.h / 2; }
    int Available() const { return std::max(m_right - m_left, 0); }

    void Indent() {
        const uint64_t style = m_list.style;
        if (m_level == 0 || (style & kStyleNoIndent) || (m_cell->type & SGuiListSub::kTypeNoIndent))
            return;
        // Only when expanders are on and the root has none does the indent start one level later,
        // since level 1 is then the outermost level with an expander. With a step of 16, a row at
        // level 3 moves by 32 instead of 48.
        const bool noRootIcon = (style & (kStyleExpandIcon | kStyleNoRootIcon)) ==
                                (kStyleExpandIcon | kStyleNoRootIcon);
        m_left += (m_level - (noRootIcon ? 1 : 0)) * ScaleByDpi(m_list.indentStep);
    }

    void DecorateValue() {
        if (!m_cell->IsPropertyValue()) return;
        // A choice gets a two-pixel underline over the full cell width and leaves the free span as
        // it is, so its text does not move.
        if (m_cell->IsKind(SGuiListSub::kKindChoice)) {
            m_gpu->FillRect({m_rect.x, Bottom(m_rect) - 2, m_rect.w, 2}, kChoiceUnderline);
            return;
        }
        const SString& text = m_cell->text;
        const bool alpha = m_cell->IsKind(SGuiListSub::kKindColorAlpha);
        const int digits = alpha ? kHexColorAlphaDigits : kHexColorDigits;
        // The swatch needs exactly six hex digits, or eight for the kind with alpha. Any other
        // text, such as a half-typed value, is drawn without a swatch and keeps its place at the
        // left.
        if ((!alpha && !m_cell->IsKind(SGuiListSub::kKindColor)) || text.GetLength() != digits ||
            !IsHex(text.GetText(), digits))
            return;
        const uint32_t color = HexColor(text.GetText(), alpha);
        const int side = m_rect.h - 2 * kSwatchInset;
        const REC2 swatch{m_left + kSwatchInset, m_rect.y + kSwatchInset, side, side};
        // A fill with zero alpha would not show, so only an outline in the list's text colour
        // marks the swatch.
        if (alpha && (color >> 24) == 0)
            m_gpu->DrawRoundRect(swatch, kSwatchRadius, kSwatchRadius, m_list.textColor, 1);
        else
            m_gpu->FillRoundRect(swatch, kSwatchRadius, kSwatchRadius, color);
        // The swatch sits at the left of the free span, so the text has to start after it.
        m_left = Right(swatch) + 1;
    }

    void DrawTreeLines() {
        const uint64_t style = m_list.style;
        if (!(style & kStyleTreeLines) || (style & kStyleNoIndent)) return;
        const int step = ScaleByDpi(m_list.indentStep);
        // The number of line columns to the left of this row's own. It is negative for rows that
        // have no line to a parent: level 0, and level 1 as well when the root has no icon. At
        // level 3 with a root icon it is 3 + 1 - 2 = 2.
        const int levels = m_level + ((style & kStyleNoRootIcon) ? 0 : 1) - 2;
        if (levels < 0) return;
        const uint32_t color = m_list.colors[kColorTreeLines];
        // Counted from the cell's edge rather than from m_left, which is already indented; the own
        // line stands half a step into its column.
        const int x = m_rect.x + levels * step + step / 2 + 2;
        const int top = m_rect.y, bottom = Bottom(m_rect), middle = Middle();
        // The line runs through the row when a sibling follows and stops at the middle for the
        // last child, which forms the corner.
        m_gpu->DrawLine(x, top, x, m_row->GetNextSibling() ? bottom : middle, color, 1);
        m_gpu->DrawLine(x, middle, x + step - 4, middle, color, 1);
        // The first child extends its line up into the row above, to meet the parent's expander.
        // For a row 20 high that is 20 / 2 - 3 = 7 pixels, cut at m_rowsTop so that it does not
        // enter the header.
        if (m_row->GetIndex() == 0)
            m_gpu->DrawLine(x, top, x, std::max(top - (m_rect.h / 2 - 3), m_list.m_rowsTop), color,
                            1);
        const SGuiListItem* ancestor = m_row->parent;
        // Walks outwards one ancestor and one step at a time. An ancestor with a later sibling
        // needs its line carried through this row, because that sibling comes further down; after
        // a last child the column stays blank.
        for (int outer = 1; outer <= levels && ancestor; outer++, ancestor = ancestor->parent)
            if (ancestor->GetNextSibling())
                m_gpu->DrawLine(x - outer * step, top, x - outer * step, bottom, color, 1);
    }

    void DrawExpander() {
        // Leaves m_left alone, so a root without an icon keeps no empty room for one.
        if (m_level == 0 && (m_list.style & kStyleNoRootIcon)) return;
        const int step = ScaleByDpi(m_list.indentStep);
        // Recorded for rows without children too, so a hit on the leaf dot also reports the
        // expander area.
        m_hit->expanderArea = {m_left, m_rect.y, std::min(step, Available()), m_rect.h};
        const int centre = m_left + step / 2, middle = Middle();
        if (m_list.style & kStyleTreeLines)
            m_gpu->DrawRect(
                {centre - kExpanderBox / 2, middle - kExpanderBox / 2, kExpanderBox, kExpanderBox},
                m_list.colors[kColorTreeLines], 1);
        if (m_row->children.empty()) {
            m_gpu->FillRect({centre - kLeafDot / 2, middle - kLeafDot / 2, kLeafDot, kLeafDot},
                            m_list.colors[kColorTreeLines]);
        } else {
            const uint32_t sign = m_list.colors[kColorExpanderSign];
            // The horizontal bar is drawn in both states; the vertical one joins it only while the
            // row is collapsed, turning the minus into a plus.
            m_gpu->FillRect({centre - kExpanderSign / 2, middle, kExpanderSign, 1}, sign);
            if (!m_row->expanded)
                m_gpu->FillRect({centre, middle - kExpanderSign / 2, 1, kExpanderSign}, sign);
        }
        // Advances by the full step even in a narrow cell where the area was cut. m_left may then
        // pass m_right, which is why Available and Span stop at zero.
        m_left += step + 2;
    }

    void DrawCheckBox() {
        const int size = m_list.GetImageSide();
        // The hit area takes the full height of the row and the width of an image slot, so it is
        // larger than the box drawn in its centre.
        const REC2 area{m_left, m_rect.y, std::min(size, Available()), m_rect.h};
        m_hit->checkBoxArea = area;
        // The box shrinks to the smaller side of its area when the column or the row is too small
        // for the usual size.
        const int side = std::min({int(kCheckBoxSide), area.w, area.h});
        const REC2 box{area.x + (area.w - side) / 2, area.y + (area.h - side) / 2, side, side};
        // The frame is a filled square, and the square one pixel further in leaves its border
        // visible. A check value of 1 shows as on, any other as off.
        m_gpu->FillRect(box, m_list.colors[kColorCheckFrame]);
        m_gpu->FillRect({box.x + 1, box.y + 1, side - 2, side - 2},
                        m_list.colors[m_cell->check == 1 ? kColorCheckOn : kColorCheckOff]);
        m_left += size + 2;
    }

    void DrawParts(const SGuiListCol& column) {
        const int size = m_list.GetImageSide();
        int x = m_left;
        for (int part = 0; part < m_cell->GetPartCount(); part++) {
            const REC2 place{x, m_rect.y, std::min(size, std::max(m_right - x, 0)), m_rect.h};
            // Added before the test for a missing image, so that the index in partAreas stays
            // equal to the part number that HitTest reports and DrawPart compares.
            m_hit->partAreas.Add(place);
            const int image = m_cell->partImages[part];
            // A part without an image takes no room: x stays, and the next part is drawn in the
            // same place.
            if (image == SGuiListSub::kNoImage) continue;
            DrawPart(place, image, part);
            x += size + 2;
        }
        // Here the text starts after one slot however many parts were drawn, even none, which
        // keeps the texts of a column in line. With slots of 16 it moves by 18; further images lie
        // over the text area.
        if (column.flags & SGuiListCol::kFlagFirstPartOnly)
            m_left += size + 2;
        else
            m_left = x;
    }

    void DrawPart(const REC2& place, int image, int part) {
        // The highlight follows the list's stored hover result, so it marks the part found by an
        // earlier hit test and not the present pointer position.
        const SGuiListHitResult& hover = m_list.hoverHit;
        if ((m_cell->type & SGuiListSub::kTypeImageStrip) && hover.GetCell() == m_cell &&
            hover.area == SGuiListHitResult::kAreaPart && hover.part == part)
            m_gpu->FillRect({place.x - 1, place.y, place.w + 2, place.h},
                            m_list.colors[kColorHovered]);
        SSurface* surface = nullptr;
        const SArray<SSurface*>* images = m_list.imageList;
        // An index outside the image list leaves the surface null. The colour bar below is still
        // drawn then, only the picture is skipped.
        if (images && image >= 0 && image < images->GetCount()) surface = (*images)[image];
        // Parts past the end of partKinds have no bar. Colours and widths are read at the same
        // index without a count of their own, so the three arrays have to be filled together.
        if (part < m_cell->partKinds.GetCount() &&
            m_cell->partKinds[part] == SGuiListSub::kPartColorBar) {
            const uint32_t color = m_cell->partColors[part] == kNoColor
                                       ? m_list.colors[kColorHovered]
                                       : m_cell->partColors[part];
            // A width of -1 means as wide as the image, but no wider than the slot, or the whole
            // slot without an image. A bar of 6 in a slot of 16 at x 10 starts at 10 + (16 - 6) /
            // 2 = 15.
            const int imageWidth = surface ? std::min(surface->width, place.w) : place.w;
            const int width =
                m_cell->partWidths[part] == -1 ? imageWidth : m_cell->partWidths[part];
            m_gpu->FillRect({place.x + (place.w - width) / 2, Bottom(place) - 2, width, 2}, color);
        }
        if (surface)
            m_gpu->DrawSurface(surface, &place, SGpu::kPlaceCentre, nullptr, 255,
                               /*additive=*/false, 0, nullptr, nullptr, SGpu::kAnyTarget);
    }

    void DrawButtons() {
        const uint64_t type = m_cell->type;
        // A title's reset button shows only over two or more properties.
        const bool titleOfFew =
            m_cell->backgroundColor == SGuiList::kTitleBand && m_row->children.size() < 2;
        // Buttons are placed from the right edge inwards, each starting where the one before it
        // ended. With gaps of 2, slots of 16 and an edge at 200, reset lies at 182 and browse at
        // 164, and the text has to end before 164. If reset is left out, browse moves to 182.
        int right = m_right;
        if ((type & SGuiListSub::kTypeResetButton) && !titleOfFew)
            right = DrawButton(right, kResetGlyph, m_hit->resetArea, SGuiListHitResult::kAreaReset);
        if (type & SGuiListSub::kTypeBrowseButton)
            right =
                DrawButton(right, kBrowseGlyph, m_hit->browseArea, SGuiListHitResult::kAreaBrowse);
        m_right = right;
    }

    // Answers the left edge of the button drawn.
    int DrawButton(int right, const char* glyph, REC2& area, int areaCode) {
        const int size = m_list.GetImageSide();
        // The caller passes a field of the hit record as area, so the same rectangle is used for
        // drawing and for HitTest.
        area = {right - kButtonGap - size, m_rect.y, size, m_rect.h};
        const bool bold = m_cell->type & SGuiListSub::kTypeBold;
        m_list.DrawCellText(m_gpu, area, glyph, m_textColor, SFont::kAlignCentre, bold, m_selected,
                            /*masked=*/false);
        const SGuiListHitResult& hover = m_list.hoverHit;
        if (m_live && hover.GetCell() == m_cell && hover.area == areaCode)
            m_gpu->DrawRect(
                {area.x, area.y + kButtonFrameInset, area.w, area.h - 2 * kButtonFrameInset},
                m_list.ResolveTextColor(m_textColor, m_selected), 1);
        return area.x;
    }

    void DrawText(const SGuiListCol& column) {
        const SString& text = m_cell->text;
        if (text.IsEmpty()) return;
        const REC2& area = m_hit->textArea;
        const bool bold = m_cell->type & SGuiListSub::kTypeBold;
        // The first matching case wins. A tab comes before the markup style, so angle brackets in
        // a split text are drawn as they are, and a marker is looked for only in texts without
        // markup.
        const int tab = text.FindChar('\t');
        if (tab >= 0) {
            DrawSplitText(text, tab, bold);
        } else if (m_list.style & kStyleTag) {
            DrawMarkup(text, bold);
        } else if (EndsWithMarker(text)) {
            const SString shown = text.Left(text.GetLength() - 1);
            // The text gives up the marker's room for both markers, though only the submenu marker
            // draws a glyph there. The glyph uses the full area and so ends at its right edge.
            m_list.DrawCellText(m_gpu, {area.x, area.y, std::max(area.w - kMarkerRoom, 0), area.h},
                                shown.GetText(), m_textColor, 0, bold, m_selected, false);
            if (text.GetText()[text.GetLength() - 1] == kMarkerSubmenu)
                m_list.DrawCellText(m_gpu, area, kSubmenuGlyph, m_textColor, SFont::kAlignRight,
                                    bold, m_selected, false);
        } else if (column.flags & SGuiListCol::kFlagFitStart) {
            // Fitting has to measure with the font that DrawCellText will choose, or the cut would
            // be wrong for bold text. Without a font the text is passed on whole.
            SFont* font = bold && m_list.boldFont ? m_list.boldFont : m_list.font;
            const SString shown = font ? FitEnd(*font, text, area.w) : text;
            m_list.DrawCellText(m_gpu, area, shown.GetText(), m_textColor, m_cell->alignment, bold,
                                m_selected, /*masked=*/false);
        } else {
            m_list.DrawCellText(m_gpu, area, text.GetText(), m_textColor, m_cell->alignment, bold,
                                m_selected, m_cell->IsKind(SGuiListSub::kKindPassword));
        }
    }

    // The part before the first tab at the left, the rest at the right.
    void DrawSplitText(const SString& text, int tab, bool bold) {
        REC2 area = m_hit->textArea;
        SString after = text.Mid(tab + 1);
        const bool marked = EndsWithMarker(text);
        if (marked) {
            // The marker is the last character and is not a tab, so it always lies after the first
            // tab, and there is a character to remove.
            after = after.Left(after.GetLength() - 1);
            area.w = std::max(area.w - kMarkerRoom, 0);
        }
        // The cell's horizontal alignment is dropped because the two halves have fixed sides; its
        // other alignment bits apply to both.
        const int vertical = m_cell->alignment & ~SFont::kAlignHorizontal;
        m_list.DrawCellText(m_gpu, area, text.Left(tab).GetText(), m_textColor, vertical, bold,
                            m_selected, false);
        m_list.DrawCellText(m_gpu, area, after.GetText(), m_textColor,
                            vertical | SFont::kAlignRight, bold, m_selected, false);
        if (marked && text.GetText()[text.GetLength() - 1] == kMarkerSubmenu)
            m_list.DrawCellText(m_gpu, m_hit->textArea, kBulletGlyph, m_textColor,
                                SFont::kAlignRight, bold, m_selected, false);
    }

    // "<#RRGGBB" opens a coloured span, any other '<' a bold one, '>' closes the
    // innermost span; the markup is not drawn.
    void DrawMarkup(const SString& text, bool bold) {
        struct SPAN {
            bool bold;
            uint32_t color;
            bool colored;
        };
        // The bottom entry holds the cell's own style and is never popped, so back() stays valid
        // when there are more '>' than '<'.
        std::vector<SPAN> spans{{bold, m_textColor, false}};
        const REC2& area = m_hit->textArea;
        int x = area.x;
        const char* chars = text.GetText();
        const int length = text.GetLength();
        int start = 0;
        // Draws the characters from start up to end in the style on top of the stack. It must run
        // before a span is pushed or popped, or the text would take the style of what follows.
        // Pieces that would begin past the right edge are left out.
        auto flush = [&](int end) {
            if (end > start && x < Right(area)) {
                const SString piece = text.Mid(start, end - start);
                const SPAN& span = spans.back();
                x += DrawPiece(piece, {x, area.y, Right(area) - x, area.h}, span.bold, span.color,
                               span.colored);
            }
        };
        for (int i = 0; i < length;) {
            if (chars[i] != '<' && chars[i] != '>') {
                i++;
                continue;
            }
            flush(i);
            if (chars[i] == '>') {
                // A '>' without an open span changes no style, but it is still skipped and not
                // drawn.
                if (spans.size() > 1) spans.pop_back();
                start = ++i;
                continue;
            }
            // The length is tested first, so the '#' and the six digits are read only if they all
            // lie inside the text. In "<#FF0000red>" the span starts at "red" with colour
            // 0x0000FF; "<#12>" lacks digits, so it opens a bold span and shows "#12".
            const bool colored = i + 2 + kHexColorDigits <= length && chars[i + 1] == '#' &&
                                 IsHex(chars + i + 2, kHexColorDigits);
            if (colored) {
                spans.push_back({spans.back().bold, HexColor(chars + i + 2, false), true});
                i += 2 + kHexColorDigits;
            } else {
                // Nested spans inherit what they do not set: bold inside a coloured span keeps the
                // colour, and a coloured span inside bold stays bold.
                spans.push_back({true, spans.back().color, spans.back().colored});
                i++;
            }
            start = i;
        }
        // The loop flushes only at a bracket, so the text after the last one is still waiting
        // here.
        flush(length);
    }

    // Answers the piece's width.
    int DrawPiece(const SString& piece, const REC2& place, bool bold, uint32_t color,
                  bool colored) {
        const uint32_t shown =
            colored && m_list.enabled ? color : m_list.ResolveTextColor(color, m_selected);
        SFont* pieceFont = bold && m_list.boldFont ? m_list.boldFont : m_list.font;
        SFont* saved = m_gpu->font;
        if (pieceFont) m_gpu->font = pieceFont;
        m_gpu->DrawText(piece.GetText(), place, shown, SFont::kAlignMiddle, -1);
        // Measured while the piece's font is still set, since bold and normal widths differ and
        // the next piece starts at this width. It is 0 when there is no font.
        const int width =
            m_gpu->font ? m_gpu->font->MeasureTextExact(SUniString(piece.GetText()).GetBuffer()).x
                        : 0;
        m_gpu->font = saved;
        return width;
    }

    void DrawRangeHint() {
        // The hint shares the text area with the value and is drawn after it, at the right, so a
        // long value and its hint can overlap.
        if (!(m_cell->type & SGuiListSub::kTypeValue) || !m_row->range) return;
        const SUniString hint = m_row->range->GetRangeText();
        if (hint.GetLength() == 0) return;
        m_gpu->DrawTextW(hint.GetBuffer(), m_hit->textArea, m_list.colors[kColorDisabledText],
                         SFont::kAlignRight | SFont::kAlignMiddle, -1);
    }

    SGuiList& m_list;
    SGpu* m_gpu;
    REC2 m_rect;
    SGuiListItem* m_row;
    SGuiListSub* m_cell;
    int m_level;
    std::unique_ptr<SGuiListHit> m_hit;
    bool m_live = true;
    bool m_selected = false;
    bool m_hovered = false;
    uint32_t m_textColor = kNoColor;
    // The content still free, between the parts drawn at the left and the right.
    int m_left = 0;
    int m_right = 0;
};

void SGuiList::Draw(SGpu* gpu, const REC2& view) {
    // Cleared before any early return, so a Draw that paints nothing leaves no records of earlier
    // positions behind.
    hitParts.clear();
    if (!gpu) return;
    gpu->FillRect(view, backgroundColor);
    const std::vector<int> widths = GetColumnWidths(view.w);
    if (widths.empty()) return;
    // Asked once per paint, so that all cells of one picture agree on the focused or unfocused
    // colours.
    m_paintFocused = HasFocus();
    // Neighbouring columns are one pixel apart: widths of 50, 60 and 70 give 180 + 2 = 182.
    const int total = std::accumulate(widths.begin(), widths.end(), 0) + int(widths.size()) - 1;
    const int gutter = style & kStyleRowHeader ? gutterWidth : 0;
    // The extra pixel is the line that DrawGutterCell paints between the gutter and the first
    // column.
    const int columnsLeft = view.x + (gutter ? gutter + 1 : 0);
    const REC2 columnsArea = Span(view, columnsLeft, Right(view));
    const int contentLeft = columnsLeft - scroll.x;
    // The pitch includes the one-pixel gap under each row, so the painted height is one less.
    const int rowHeightPainted = GetRowPitch() - 1;
    // A row ends with its last column or at the edge of the view, whichever comes first. The inner
    // max keeps the upper bound from falling below 0, which std::clamp requires.
    REC2 rowRect{contentLeft, view.y, std::clamp(Right(view) - contentLeft, 0, std::max(total, 0)),
                 rowHeightPainted};
    REC2 gutterRect{view.x, view.y, gutter, rowHeightPainted};
    if (style & kStyleColumnHeader) {
        DrawHeader(gpu, columnsArea, rowRect, gutterRect, widths);
        rowRect.y += rowHeightPainted + 1;
        gutterRect.y += rowHeightPainted + 1;
    }
    // Stored after the header has taken its space and before the rows are drawn: the cell clip and
    // the tree lines both use it as their upper limit.
    m_rowsTop = rowRect.y;
    DrawRows(gpu, columnsArea, rowRect, gutterRect, widths);
}

void SGuiList::DrawHeader(SGpu* gpu, const REC2& paint, const REC2& rowRect, const REC2& gutterRect,
                          const std::vector<int>& widths) {
    if (style & kStyleRowHeader) gpu->FillRect(gutterRect, backgroundColor);
    const uint32_t textColor = colors[enabled ? kColorHeaderText : kColorDisabledText];
    auto drawTitle = [&](const REC2& place, const SGuiListCol& column) {
        gpu->FillRect(place,
                      column.headerColor == kNoColor ? colors[kColorHeader] : column.headerColor);
        const REC2 inner{place.x + kTextInset, place.y, std::max(place.w - 2 * kTextInset, 0),
                         place.h};
        DrawCellText(gpu, inner, column.title.GetText(), textColor, column.titleAlignment,
                     column.flags & SGuiListCol::kFlagBoldTitle, /*selected=*/false, false);
    };
    // One title, that of the first column, spans the whole row width. Draw returns early when
    // there are no widths.
    if (style & kStyleSingleColumnHeader) {
        drawTitle(rowRect, *columns.front());
        return;
    }
    const int right = std::min(Right(paint), Right(rowRect));
    int x = rowRect.x;
    for (size_t i = 0; i < widths.size() && x < right; i++) {
        const int width = std::min(widths[i], right - x);
        if (width > 0) drawTitle({x, rowRect.y, width, rowRect.h}, *columns[i]);
        // Advances by the full width, not the cut one, plus the gap, in step with DrawRow, so
        // titles stand above their cells.
        x += std::max(widths[i], 0) + 1;
    }
}

void SGuiList::DrawRows(SGpu* gpu, const REC2& paint, REC2 rowRect, REC2 gutterRect,
                        const std::vector<int>& widths) {
    const auto& shown = GetShownRows();
    const int bottom = Bottom(paint);
    const bool clipped = style & kStyleRowHeader;
    // With row lines switched off, a separator takes the background colour. Otherwise it takes the
    // window's frame colour, or the default one while the list is in no window.
    const uint32_t separator = style & kStyleNoRowLines ? backgroundColor
                               : GetWindow()            ? GetWindow()->frameColor
                                                        : SGui::kFrameColor;
    // scroll.y counts rows, not pixels, and a negative value starts at the first row. The loop
    // goes on while a row begins above the bottom, so the last one may be cut.
    for (size_t i = size_t(std::max(scroll.y, 0)); i < shown.size() && rowRect.y < bottom; i++) {
        SGuiListItem* row = shown[i].row;
        // The columns scroll under the gutter, which stays.
        if (clipped) gpu->PushClip(paint);
        DrawRow(gpu, paint, rowRect, row, shown[i].level, widths);
        const REC2 gap{rowRect.x, Bottom(rowRect), rowRect.w, 1};
        // A gap that is the very last line of the area is filled like a row, even for a row with
        // the separator flag, so no separator runs along the bottom edge. Other gaps keep the
        // background that Draw has laid down, unless the cells filled them.
        if (Bottom(gap) == bottom)
            gpu->FillRect(gap, colors[kColorRow]);
        else if (row->flags & SGuiListItem::kFlagSeparator)
            gpu->FillRect(gap, separator);
        // The gutter lies outside the clipped area, so the clip has to go before its cell can be
        // drawn.
        if (clipped) gpu->PopClip();
        if (clipped) DrawGutterCell(gpu, gutterRect, *row);
        rowRect.y += rowRect.h + 1;
        gutterRect.y += gutterRect.h + 1;
    }
}

void SGuiList::DrawGutterCell(SGpu* gpu, const REC2& place, const SGuiListItem& row) {
    gpu->FillRect(place, row.labelColor == kNoColor ? colors[kColorHeader] : row.labelColor);
    // Separates the gutter from the columns; the additional pixel of height covers the row gap,
    // which makes the line continuous.
    gpu->FillRect({Right(place), place.y, 1, place.h + 1}, backgroundColor);
    const REC2 inner{place.x + kTextInset, place.y, std::max(place.w - 2 * kTextInset, 0), place.h};
    DrawCellText(gpu, inner, row.label.GetText(),
                 colors[enabled ? kColorHeaderText : kColorDisabledText], row.labelAlignment,
                 row.flags & SGuiListItem::kFlagBoldLabel, /*selected=*/false, false);
    if (style & kStyleNoRowLines)
        gpu->FillRect({place.x, Bottom(place), place.w, 1}, colors[kColorHeader]);
}

void SGuiList::DrawRow(SGpu* gpu, const REC2& paint, const REC2& rowRect, SGuiListItem* row,
                       int level, const std::vector<int>& widths) {
    const bool group = row->flags & SGuiListItem::kFlagGroup;
    const bool noGaps = style & kStyleNoColumnLines;
    const int right = std::min(Right(paint), Right(rowRect));
    int x = rowRect.x;
    for (size_t i = 0; i < widths.size() && x < right; i++) {
        // A group's first cell takes the whole row. Without column lines each cell but the last is
        // one pixel wider, which covers the gap; x still advances by width + 1, so the columns do
        // not shift.
        int width = group ? rowRect.w : widths[i] + (noGaps && i + 1 < widths.size() ? 1 : 0);
        width = std::min(width, right - x);
        const REC2 place{x, rowRect.y, width, rowRect.h};
        // Columns scrolled out completely at the left are neither painted nor recorded, but still
        // move x forward.
        if (width > 0 && Right(place) > paint.x) {
            const SGuiListCol& column = *columns[i];
            SGuiListSub* cell = row->GetSub(column.id);
            if (!cell) {
                // A column without a cell in this row gets its background only and leaves no hit
                // record. HitTest finds such a spot through the row band of a cell further left,
                // if one was recorded.
                DrawCellBackground(gpu, place, kNoColor, IsRowSelected(row), row->id == hoveredRow);
            } else {
                // Cut at the cell's sides only: tree lines reach into the rows
                // above and below.
                gpu->PushClip({place.x, m_rowsTop, place.w, Bottom(paint) - m_rowsTop});
                CellPainter painter(*this, gpu, place, right, row, cell, level);
                // Only the first column carries the indent, tree lines and expander. Records are
                // appended from left to right, an order HitTest depends on.
                hitParts.push_back(painter.Paint(i == 0, column));
                gpu->PopClip();
            }
        }
        if (group) break;
        x += std::max(widths[i], 0) + 1;
    }
}

uint32_t SGuiList::ResolveTextColor(uint32_t color, bool selected) const {
    uint32_t chosen = color;
    if (!enabled)
        chosen = colors[kColorDisabledText];
    else if (selected)
        chosen = m_paintFocused || colors[kColorSelectedTextUnfocused] == kNoColor
                     ? colors[kColorSelectedText]
                     : colors[kColorSelectedTextUnfocused];
    return chosen == kNoColor ? colors[kColorText] : chosen;
}

void SGuiList::DrawCellBackground(SGpu* gpu, const REC2& rect, uint32_t color, bool selected,
                                  bool hovered) {
    uint32_t chosen = color;
    if (!enabled)
        chosen = colors[kColorDisabled];
    else if (hovered)
        chosen = colors[kColorHovered];
    else if (selected)
        chosen = m_paintFocused || colors[kColorSelectedUnfocused] == kNoColor
                     ? colors[kColorSelected]
                     : colors[kColorSelectedUnfocused];
    if (chosen == kNoColor) chosen = colors[kColorRow];
    gpu->FillRect(rect, chosen);
    // Without row lines the gap under the cell takes the cell's colour as well, so the rows join
    // without a seam.
    if (style & kStyleNoRowLines) gpu->FillRect({rect.x, Bottom(rect), rect.w, 1}, chosen);
}

void SGuiList::DrawCellText(SGpu* gpu, const REC2& rect, const char* cellText, uint32_t color,
                            int align, bool bold, bool selected, bool masked) {
    if (!cellText || !*cellText) return;
    const uint32_t shown = ResolveTextColor(color, selected);
    // The font belongs to the shared drawing state, so it is put back after the text and later
    // drawing is not affected.
    SFont* saved = gpu->font;
    SFont* chosen = bold && boldFont ? boldFont : font;
    if (chosen) gpu->font = chosen;
    if (masked)
        gpu->DrawMaskedText(rect, shown, align | SFont::kAlignMiddle, int(std::strlen(cellText)));
    else
        gpu->DrawText(cellText, rect, shown, align | SFont::kAlignMiddle, -1);
    gpu->font = saved;
}

// Answers whether the result has changed, not whether something was hit: moving within one area
// gives false, and so does a point outside when the result was already empty.
bool SGuiList::HitTest(SGuiListHitResult* result, int x, int y) const {
    if (!result) return false;
    auto inside = [x, y](const REC2& rect) {
        return x >= rect.x && x < Right(rect) && y >= rect.y && y < Bottom(rect);
    };
    const SGuiListHit* taken = nullptr;
    for (const auto& record : hitParts) {
        const REC2& band = record->rowArea;
        // The band holds its bottom edge: the gap under the row.
        if (x < band.x || x >= Right(band) || y < band.y || y > Bottom(band)) continue;
        // The first band around the point is kept as a fallback until a cell that holds the point
        // replaces it. With cells at 0 to 50 and 51 to 111, x 70 first takes the left record and
        // then the right one; x 50, in the gap, stays with the left record and is reported as the
        // row.
        if (!taken || (record->cell && inside(record->cellArea))) taken = record.get();
    }
    if (!taken) {
        if (!result->hit) return false;
        result->Release();
        return true;
    }
    int area = SGuiListHitResult::kAreaRow, part = -1;
    // The areas overlap, so the order decides. Text comes before the parts: images lying over the
    // text area count as text. The cell and then the row remain for points in none of the smaller
    // areas.
    if (inside(taken->checkBoxArea))
        area = SGuiListHitResult::kAreaCheckBox;
    else if (inside(taken->expanderArea))
        area = SGuiListHitResult::kAreaExpander;
    else if (inside(taken->resetArea))
        area = SGuiListHitResult::kAreaReset;
    else if (inside(taken->browseArea))
        area = SGuiListHitResult::kAreaBrowse;
    else if (inside(taken->textArea))
        area = SGuiListHitResult::kAreaText;
    else {
        for (int i = 0; i < taken->partAreas.GetCount() && part < 0; i++)
            if (inside(taken->partAreas[i])) part = i;
        if (part >= 0)
            area = SGuiListHitResult::kAreaPart;
        else if (inside(taken->cellArea))
            area = SGuiListHitResult::kAreaCell;
    }
    // Compares the record's identity and the area, not the rectangles. On a match the stored copy
    // is kept, including the positions it was made with.
    const SGuiListHit* held = result->hit.get();
    if (held && held->reserved == taken->reserved && held->row == taken->row &&
        held->cell == taken->cell && result->area == area && result->part == part)
        return false;
    // A copy, because the next Draw clears hitParts and would destroy the record while the result
    // still needs it.
    result->hit = std::make_unique<SGuiListHit>(*taken);
    result->area = area;
    result->part = part;
    return true;
}
