/*
 * Paints the text control in both its modes, plain text and coloured editor. Draw fills the
 * background first, then either puts the whole text out in one call or goes row by row. Each
 * editor row lays down outline, gutter, markers, line number and selection band before its text,
 * so the text ends up on top. The line is cut into runs by a single left-to-right scan, and each
 * run passes through DrawToken, which moves a shared visual column forward. The fill colour is
 * kept in m_background because rows paint with it again later.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/Characters.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "gui/core/SGui.h"
#include "gui/text/SGuiText.h"
#include "platform/CodePage.h"

namespace {

constexpr uint32_t kCrossShadow = 0x101010;
constexpr float kCrossShadowWidth = 2;
constexpr uint32_t kCrossColor = 0xC0C0C0;
constexpr float kCrossWidth = 1;
constexpr uint32_t kGripColor = 0x606060;
// The grip's steps: lines two pixels apart, each two pixels shorter.
constexpr int kGripLines = 6;
constexpr int kGripInset = 2;
constexpr int kGripLength = 14;
constexpr float kOutlineWidth = 1;
// The placeholder's grey where the control sets no disabled-text colour.
constexpr uint32_t kPlaceholderColor = 0x808080;
// A marker B box sits this far inside the gutter cell.
constexpr int kMarkerInset = 4;
constexpr int kLineNumberAlign = SFont::kAlignCentre | SFont::kAlignMiddle;
constexpr int kTokenFlags = SFont::kNoClip;
// Width and height given to a token's rectangle. A token is placed by its top left corner and cut
// to length by DrawToken's own column count, not by this rectangle.
constexpr int kUnbounded = 0xFFFFFF;
// Shown for bytes that have no glyph of their own, so the grid stays whole.
constexpr char16_t kPlaceholder = u'\u00B7';

// A run of digits, capitals and '_' only.
bool IsConstantLike(const char* run, int length) {
    if (length <= 0) return false;
    for (int i = 0; i < length; i++) {
        const char c = run[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
    }
    return true;
}

// The character drawn for a byte: control codes and the bytes the code page
// leaves undefined have no glyph.
char16_t GlyphOf(unsigned char byte) {
    const char16_t c = Cp1252ToUnicode(byte);
    // The test is on the Unicode value, not the byte: 0x80 becomes the euro sign, U+20AC, and is
    // drawn as itself. Tabs don't get here, since DrawToken turns them into spaces first.
    return c < 0x20 || (c >= 0x7F && c < 0xA0) ? kPlaceholder : c;
}

} // namespace

void SGuiText::Draw(SGpu* gpu, const REC2& view) {
    if (!gpu) return;
    DrawBackground(gpu, view);
    if (IsEditor())
        DrawLines(gpu);
    else
        DrawPlain(gpu, view);
}

uint32_t SGuiText::DrawBackground(SGpu* gpu, const REC2& rect) {
    // An editor whose text isn't loaded yet looks disabled, even while it is enabled.
    const bool inactive = !enabled || (IsEditor() && !m_loaded);
    uint32_t color = inactive                     ? colors[kColorDisabled]
                     : IsEditor() && IsReadOnly() ? colors[kColorReadOnly]
                                                  : backgroundColor;
    // The disabled and read-only colours are optional; an unset one falls back to the normal
    // background.
    if (color == kNoColor) color = backgroundColor;
    // DrawRow paints over leading tabs with this colour, so it must be set before any row is
    // drawn.
    m_background = color;
    gpu->FillRect(rect, color);
    if (option & kOptionOwnerBackground) {
        XPARAM record;
        record.item[0] = reinterpret_cast<void*>(uintptr_t(color));
        // The owner gets the address of a copy, so a change it makes to the rectangle doesn't move
        // the image or the cross drawn below.
        REC2 area = rect;
        Notify(kNotifyBackground, reinterpret_cast<WPARAM>(gpu), reinterpret_cast<LPARAM>(&area),
               &record);
    }
    if (image)
        gpu->DrawSurface(image, &rect, imageMode, nullptr, 255, false, 0, nullptr, drawingEffect,
                         SGpu::kAnyTarget);
    if (crossed) {
        // The wide dark cross goes first; the narrow light one on top leaves it showing as an
        // edge.
        gpu->DrawCross(rect, kCrossShadow, kCrossShadowWidth);
        gpu->DrawCross(rect, kCrossColor, kCrossWidth);
    }
    return color;
}

// Plain mode.

void SGuiText::DrawPlain(SGpu* gpu, const REC2& rect) {
    SGui* window = GetWindow();
    if ((style & kStyleSizeGrip) && window && window->restored) DrawSizeGrip(gpu, rect);
    uint32_t color = textColor;
    // Read-only text takes the disabled-text colour too, provided one is set.
    if ((!enabled || IsReadOnly()) && colors[kColorDisabledText] != kNoColor)
        color = colors[kColorDisabledText];
    REC2 area = rect;
    // The margins inset only the text; the size grip above uses the full rectangle.
    area.InflateSides(-margins[kMarginLeft], -margins[kMarginTop], -margins[kMarginRight],
                      -margins[kMarginBottom]);
    gpu->font = option & kOptionBold ? GetBoldFont() : GetNormalFont();
    const int flags = int(alignment) | (option & kOptionWordWrap ? SFont::kWordWrap : 0);
    SString content;
    GetText(content);
    // Masked drawing is handed just the character count, not the text.
    if (option & kOptionMasked)
        gpu->DrawMaskedText(area, color, flags, content.GetLength());
    else
        gpu->DrawText(content.GetText(), area, color, flags, -1);
}

void SGuiText::DrawSizeGrip(SGpu* gpu, const REC2& rect) {
    const int right = rect.x + rect.w, bottom = rect.y + rect.h;
    for (int k = 0; k < kGripLines; k++) {
        // With right = 100 and bottom = 50, the first line starts at x 86, y 48 and is 12 wide;
        // the sixth starts at x 96, y 38 and is 2 wide.
        const int left = right - kGripLength + 2 * k;
        gpu->FillRect({left, bottom - kGripInset - 2 * k, right - kGripInset - left, 1},
                      kGripColor);
    }
    // By the loop's formula a seventh line would have no width, so the top step is a single pixel
    // of its own.
    gpu->FillRect({right - kGripInset, bottom - kGripLength, 1, 1}, kGripColor);
}

// Editor mode.

void SGuiText::DrawLines(SGpu* gpu) {
    if (!m_loaded) {
        // Without loaded text only the background shows, so a caret still blinking is stopped.
        if (blinking) SetBlink(false);
        return;
    }
    // A scroll bar may have come or gone.
    if (UpdateContentSize()) DrawBackground(gpu, GetViewRect());
    // This carries out a pending scroll request and may change the scroll position, so it has to
    // come before the rows, which read it.
    UpdateCaret();
    const int rows = GetDrawnRows();
    for (int row = 0; row < rows; row++)
        DrawRow(gpu, row);
    if (!placeholder.IsEmpty() && !HasText()) DrawPlaceholder(gpu);
}

void SGuiText::DrawPlaceholder(SGpu* gpu) {
    gpu->font = GetNormalFont();
    const uint32_t color =
        colors[kColorDisabledText] != kNoColor ? colors[kColorDisabledText] : kPlaceholderColor;
    // One row high, at the place of the first text row.
    const REC2 row{textRect.x, textRect.y, std::max(textRect.w, 0),
                   int(std::ceil(GetLineHeight()))};
    gpu->DrawText(placeholder.GetText(), row, color, SFont::kAlignMiddle, -1);
}

// Counts a row cut off at the bottom as well, unlike GetVisibleRows: a height of 100 with lines of
// 16 gives 7 here and 6 there.
int SGuiText::GetDrawnRows() const {
    const float height = GetLineHeight();
    return height > 0 ? int(std::ceil(float(textRect.h) / height)) : 1;
}

void SGuiText::DrawRow(SGpu* gpu, int row) {
    SFont* normal = GetNormalFont();
    gpu->font = normal;
    // A row outside the drawn range is treated as the top row.
    if (row < 0 || row >= GetDrawnRows()) row = 0;
    const float height = GetLineHeight();
    const int y = textRect.y + int(float(row) * height);
    // The height is the distance between two truncated positions, so neighbouring rows meet
    // without gap or overlap. With lines of 16.5, row 0 covers 0 to 16 and row 1 covers 16 to 33,
    // making them 16 and 17 high.
    const int rowHeight = textRect.y + int(float(row + 1) * height) - y;
    const REC2 band{textRect.x, y, std::max(textRect.w, 0), rowHeight};
    const REC2 gutterCell{gutterRect.x, y, gutterRect.w, rowHeight};
    const int line = row + scroll.y;
    // No line counts as current while the selection spans several lines.
    const bool current = line == GetCaret().line && GetFirstSelectedLine() == GetLastSelectedLine();
    if (current && !IsReadOnly() && HasFocus() && !(option & kOptionSingleLine))
        gpu->DrawRect(band, colors[kColorCurrentLine], kOutlineWidth);
    const bool exists = line < GetLineCount();
    gpu->FillRect(gutterCell, colors[exists ? kColorGutter : kColorGutterPastEnd]);
    // Past the last line only the gutter is filled. The marker and line lookups below rely on this
    // return to keep their index in range.
    if (!exists) return;
    const bool markedA = markersA[line], markedB = markersB[line];
    if (markedA) {
        if (markerImages[kMarkerA])
            gpu->DrawSurface(markerImages[kMarkerA], &gutterCell, SGpu::kPlaceCentre, nullptr, 255,
                             false, 0, nullptr, nullptr, SGpu::kAnyTarget);
        else
            gpu->FillRect(gutterCell, colors[kColorMarkerA]);
    }
    if (markedB) {
        if (markerImages[kMarkerB]) {
            gpu->DrawSurface(markerImages[kMarkerB], &gutterCell, SGpu::kPlaceCentre, nullptr, 255,
                             false, 0, nullptr, nullptr, SGpu::kAnyTarget);
        } else {
            // The inset leaves a rim of the cell visible, so a marker A fill beneath still shows
            // around the box.
            REC2 box = gutterCell;
            box.Inflate(-kMarkerInset);
            gpu->FillRect(box, colors[kColorMarkerB]);
        }
    }
    if (option & kOptionLineNumbers) {
        const SString number(line + 1);
        gpu->DrawText(number.GetText(), gutterCell,
                      colors[markedA || markedB ? kColorLineNumberMarked : kColorLineNumber],
                      kLineNumberAlign, -1);
    }
    // The band must come before the tab cover, which hides part of it, and before the text, which
    // it would otherwise paint over.
    DrawSelectionBand(gpu, line, y);
    if (current) {
        // The leading tabs of the caret's line show no outline or band.
        const SString& text = GetLine(line);
        int tabs = 0;
        while (tabs < text.GetLength() && text.GetText()[tabs] == '\t')
            tabs++;
        // The point already includes horizontal scrolling, so tabs scrolled out entirely give an x
        // at or left of the text area and nothing is covered.
        const int right = PositionToPoint(line, tabs).x;
        if (tabs > 0 && right > textRect.x)
            gpu->FillRect({textRect.x, y, right - textRect.x, rowHeight}, m_background);
    }
    DrawColoredLine(gpu, line, y);
}

// Marks the selected part of one line. It works in visual columns relative to the horizontal
// scroll and relies on m_start not lying after m_end.
void SGuiText::DrawSelectionBand(SGpu* gpu, int line, int y) {
    if (!HasSelection() || line < m_start.line || line > m_end.line) return;
    const int first = scroll.x;
    const float width = GetCharWidth();
    // Lines below the first selected one are marked from column 0, which is -first once scrolled.
    const int left = line == m_start.line ? GetVisualColumn(line, m_start.column) - first : -first;
    const int right = line == m_end.line ? GetVisualColumn(line, m_end.column) - first
                                         : GetLineWidth(line) - first;
    const int x0 = left < 0 ? textRect.x : textRect.x + int(float(left) * width);
    int x1 = right > 0 ? textRect.x + int(float(right) * width) : textRect.x;
    // A stub past the end shows the selected line break.
    if (m_start.line != m_end.line && line != m_end.line && x1 >= x0 && (x1 > x0 || first == 0))
        x1 += int(width * 0.5f);
    if (x1 - x0 < 1) return;
    gpu->FillRect({x0, y, x1 - x0, int(std::ceil(GetLineHeight()))},
                  colors[HasFocus() ? kColorSelection : kColorSelectionUnfocused]);
}

// Splits the line into runs of one colour. Text from runStart on is pending until a draw call puts
// it out, so plain words and punctuation gather into one run. String and comment state starts
// afresh on each line.
void SGuiText::DrawColoredLine(SGpu* gpu, int line, int rowY) {
    const SString& text = GetLine(line);
    const char* chars = text.GetText();
    const int length = text.GetLength();
    int visual = 0;
    int runStart = 0;
    bool inString = false, inComment = false;
    int wordStart = -1, prefix = -1;
    // Puts out the pending text up to end. DrawToken advances visual through its reference, which
    // places the next run; an empty run draws nothing.
    auto draw = [&](int end, int wordIndex, int prefixIndex, bool asString, bool asComment) {
        if (end > runStart) {
            const float x = float(textRect.x) + float(visual - scroll.x) * GetCharWidth();
            DrawToken(gpu, chars + runStart, end - runStart, x, rowY, visual, asString, asComment,
                      wordIndex, prefixIndex);
        }
        runStart = end;
    };
    // A collected word's index in the list, when it is listed and not vetoed,
    // and whether it looks like a constant.
    auto judgeWord = [&](int end, int& listed, bool& coloured) {
        const SString word = text.GetRange(wordStart, end);
        listed = words.FindSorted(word.GetText());
        const bool constant =
            (option & kOptionConstants) && IsConstantLike(word.GetText(), word.GetLength());
        // The veto gets the columns just before and just after the word; the first is -1 for a
        // word at the line's start.
        const bool vetoed = listed >= 0 && SkipWordColor(listed, line, wordStart - 1, end) != 0;
        coloured = (listed >= 0 && !vetoed) || constant;
    };
    for (int i = 0; i < length; i++) {
        const char c = chars[i];
        if (inString) {
            if (c == '"') {
                // The end is i + 1 so that the closing quote takes the string's colour, like the
                // opening one.
                draw(i + 1, -1, -1, true, false);
                inString = false;
            }
            continue;
        }
        if (inComment) continue;
        if (IsIdentChar(c)) {
            // Identifier characters after a prefix character belong to the prefix run and start no
            // word.
            if (wordStart < 0 && prefix < 0) {
                draw(i, -1, -1, false, false);
                wordStart = i;
            }
            continue;
        }
        if (wordStart >= 0) {
            int listed = -1;
            bool coloured = false;
            judgeWord(i, listed, coloured);
            // An uncoloured word isn't drawn here; it stays pending and goes out with the plain
            // text after it.
            if (coloured) draw(i, listed, -1, false, false);
            wordStart = -1;
        }
        const int prefixAt = prefixCharacters.Find(c);
        // A prefix character opens a run that lasts to the next non-identifier character. If '$'
        // is one, "$name+1" draws "$name" in that prefix's colour and '+' starts the next run.
        if (prefix < 0 && prefixAt >= 0) {
            draw(i, -1, -1, false, false);
            prefix = prefixAt;
        } else if (prefix >= 0) {
            draw(i, -1, prefix, false, false);
            prefix = -1;
        }
        if (c == '"') {
            draw(i, -1, -1, false, false);
            inString = true;
        } else if (c == '/') {
            // Pending text goes out first, so that a comment run begins exactly at its first
            // slash.
            draw(i, -1, -1, false, false);
            if ((option & kOptionComments) && i + 1 < length && chars[i + 1] == '/') {
                i++;
                inComment = true;
            }
        }
    }
    // Nothing is left on an empty line or after a string that closes at the line's end.
    if (runStart >= length) return;
    if (inComment) {
        draw(length, -1, -1, false, true);
    } else if (prefix >= 0) {
        draw(length, -1, prefix, false, false);
    } else if (wordStart >= 0) {
        int listed = -1;
        bool coloured = false;
        judgeWord(length, listed, coloured);
        // A constant that isn't listed goes out with index -1; the run is exactly that word, so
        // GetTokenColor recognises it again.
        draw(length, coloured ? listed : -1, -1, false, false);
    } else {
        draw(length, -1, -1, inString, false);
    }
}

// The order of the tests is the precedence: disabled, comment, prefix, string, listed word,
// constant, plain. Only listed words can be bold, and wordIndex must be valid in both wordColors
// and wordBold.
uint32_t SGuiText::GetTokenColor(const char* run, int length, bool inString, bool inComment,
                                 int wordIndex, int prefixIndex, bool& bold) const {
    bold = false;
    if (!enabled) return colors[kColorDisabledText];
    if (inComment) return colors[kColorComment];
    if (prefixIndex >= 0) return prefixColors[prefixIndex];
    // With string colouring off, a string is still one run, so words inside it stay uncoloured.
    if (inString) return option & kOptionStrings ? colors[kColorString] : textColor;
    if (wordIndex >= 0) {
        bold = wordBold[wordIndex];
        return wordColors[wordIndex];
    }
    if ((option & kOptionConstants) && IsConstantLike(run, length)) return colors[kColorConstant];
    return textColor;
}

void SGuiText::DrawToken(SGpu* gpu, const char* run, int length, float x, int rowY,
                         int& visualColumn, bool inString, bool inComment, int wordIndex,
                         int prefixIndex) {
    const int startColumn = visualColumn;
    // Advanced before any early return, since a run that isn't visible must still push the
    // following ones along.
    visualColumn = AdvanceColumn(run, length, startColumn);
    const float width = GetCharWidth();
    int left = int(std::floor(x + 0.5f));
    // Characters scrolled out to the left are skipped.
    int skip = 0;
    if (left < textRect.x) {
        // With the text area at x 40, characters 8 wide and a run starting at x 16, three columns
        // are skipped and drawing begins at 40. A run with no more columns than that is wholly
        // hidden.
        skip = width > 0 ? int(std::floor(float(textRect.x - left) / width + 0.5f)) : 0;
        if (skip >= visualColumn - startColumn) return;
        left = textRect.x;
    }
    if (left >= textRect.x + textRect.w) return;
    // Caps the characters built for a very long line: 100 pixels at a width of 8 allow 13.
    const int most = width > 0 ? int(std::ceil(float(textRect.w) / width)) : 0;

    bool bold = false;
    const uint32_t color =
        GetTokenColor(run, length, inString, inComment, wordIndex, prefixIndex, bold);

    // The visible part, tabs expanded to the spaces up to their stops.
    std::u16string shown;
    const int stop = GetTabStop();
    int column = startColumn;
    for (int i = 0; i < length && int(shown.size()) < most; i++) {
        const int next = run[i] == '\t' ? column + stop - ToTabStop(column) : column + 1;
        // Starting at the first visible column lets a half-hidden tab keep just its visible
        // spaces: one reaching from column 5 to 8, with columns below 6 scrolled out, gives two.
        for (int k = std::max(column, startColumn + skip); k < next && int(shown.size()) < most;
             k++)
            shown.push_back(run[i] == '\t' ? u' ' : GlyphOf(static_cast<unsigned char>(run[i])));
        column = next;
    }
    if (shown.empty()) return;
    const REC2 place{left, rowY, kUnbounded, kUnbounded};
    gpu->font = bold ? GetBoldFont() : GetNormalFont();
    if (option & kOptionMasked)
        gpu->DrawMaskedText(place, color, kTokenFlags, int(shown.size()));
    else
        gpu->DrawTextW(shown.c_str(), place, color, kTokenFlags, int(shown.size()));
    gpu->font = GetNormalFont();
}
