#include <algorithm>
#include <cmath>

#include "graphics/SFont.h"
#include "gui/text/SGuiText.h"

namespace {

// The room added to the digits of the line numbers.
constexpr float kGutterPadding = 4.0f;
// The bit of a scroll request that centres the caret's line.
constexpr int kCentreBit = 0x2;

int CountDigits(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10)
        digits++;
    return digits;
}

// Between 0 and the largest first visible line or column of a scroll range.
int ClampToRange(int value, int range, int page) {
    return std::max(0, std::min(value, range - page));
}

} // namespace

SFont* SGuiText::GetNormalFont() {
    return font ? font : &ownFont;
}

SFont* SGuiText::GetBoldFont() {
    if (boldFont) return boldFont;
    if (ownBoldFont.textFormat) return &ownBoldFont;
    return GetNormalFont();
}

float SGuiText::GetCharWidth() const {
    return (font ? font : &ownFont)->averageCharWidth;
}

float SGuiText::GetLineHeight() const {
    return (font ? font : &ownFont)->lineHeight;
}

int SGuiText::GetVisibleRows() const {
    const float height = GetLineHeight();
    return height > 0 ? std::max(1, int(float(textRect.h) / height)) : 1;
}

int SGuiText::GetVisibleColumns() const {
    const float width = GetCharWidth();
    return width > 0 ? std::max(1, int(float(textRect.w) / width)) : 1;
}

void SGuiText::UpdateLayout() {
    const REC2 inner = GetViewRect();
    int gutterWidth = minGutterWidth;
    if (option & kOptionLineNumbers)
        gutterWidth =
            std::max(minGutterWidth,
                     int(float(CountDigits(GetLineCount())) * GetCharWidth() + kGutterPadding));
    gutterRect = {0, 0, gutterWidth, inner.y + inner.h};
    textRect.Set(gutterWidth, 0, inner.x + inner.w - gutterWidth, inner.y + inner.h);
    textRect.InflateSides(-margins[kMarginLeft], -margins[kMarginTop], -margins[kMarginRight],
                          -margins[kMarginBottom]);
}

void SGuiText::OnLaidOut() {
    UpdateLayout();
    SetContentSize(GetMaxLineWidth(), GetLineCount());
    SetViewSize(GetVisibleColumns(), GetVisibleRows());
}

bool SGuiText::UpdateContentSize() {
    const bool horizontalBar = IsHScrollVisible(), verticalBar = IsVScrollVisible();
    bool changed = false;
    if (GetLineCount() != contentSize.y) {
        SetContentSize(contentSize.x, GetLineCount());
        SetViewSize(viewSize.x, GetVisibleRows());
        changed = true;
    }
    const int widest = GetMaxLineWidth();
    if (widest != contentSize.x) {
        SetContentSize(widest, contentSize.y);
        SetViewSize(GetVisibleColumns(), viewSize.y);
        changed = true;
    }
    // A bar that came or went changes the room for the text.
    if (horizontalBar != IsHScrollVisible() || verticalBar != IsVScrollVisible()) {
        UpdateLayout();
        SetViewSize(GetVisibleColumns(), GetVisibleRows());
    }
    return changed;
}

int SGuiText::GetVisualColumn(int line, int column) const {
    const SString& text = GetLine(line);
    return AdvanceColumn(text.GetText(), std::clamp(column, 0, text.GetLength()), 0);
}

int SGuiText::ColumnAtVisual(int line, int visual) const {
    const SString& text = GetLine(line);
    const int stop = GetTabStop();
    int column = 0;
    for (int i = 0; i < text.GetLength(); i++) {
        column += text.GetText()[i] == '\t' ? stop - ToTabStop(column) : 1;
        if (column > visual) return i;
    }
    return text.GetLength();
}

VEC2 SGuiText::PositionToPoint(int line, int column) const {
    const int visual = GetVisualColumn(line, column);
    return {textRect.x + int(float(visual - scroll.x) * GetCharWidth()),
            textRect.y + int(float(line - scroll.y) * GetLineHeight())};
}

TEXTPOS SGuiText::PointToPosition(int x, int y) const {
    if (x < textRect.x || x >= textRect.x + textRect.w || y < textRect.y ||
        y >= textRect.y + textRect.h || GetLineCount() == 0)
        return {};
    const float width = GetCharWidth(), height = GetLineHeight();
    // A point in the right half of a character is after it.
    const int visual = width > 0 ? int(std::floor(float(x - textRect.x) / width + 0.5f)) : 0;
    const int row = height > 0 ? int(float(y - textRect.y) / height) : 0;
    const int line = row + scroll.y;
    if (line >= GetLineCount()) {
        const int last = GetLineCount() - 1;
        return {last, GetLine(last).GetLength()};
    }
    return {line, ColumnAtVisual(line, visual + scroll.x)};
}

bool SGuiText::PositionToCell(int line, int column, int& row, int& visualColumn) const {
    if (line == -1 || column == -1) {
        row = visualColumn = -1;
        return false;
    }
    row = line - scroll.y;
    visualColumn = GetVisualColumn(line, column) - scroll.x;
    return true;
}

int SGuiText::GetMaxLineWidth() {
    if (IsWidestKnown()) return m_widest;
    m_widest = m_widestCount = 0;
    for (int i = 0; i < GetLineCount(); i++) {
        const int width = GetLineWidth(i);
        if (width > m_widest) {
            m_widest = width;
            m_widestCount = 0;
        }
        m_widestCount += width == m_widest;
    }
    m_widestTabStop = GetTabStop();
    return m_widest;
}

void SGuiText::ScrollToLine(int line) {
    // The range of a text not drawn since it changed is out of date.
    UpdateContentSize();
    const int rows = GetVisibleRows();
    if (line < scroll.y || line >= scroll.y + rows) scroll.y = line - rows / 2;
    scroll.y = ClampToRange(scroll.y, contentSize.y, viewSize.y);
    scroll.x = 0;
    Repaint();
}

void SGuiText::ResetScroll() {
    hSpacing = vSpacing = kDefaultScrollStep;
    SetContentSize(0, 0);
    scroll = {};
}

void SGuiText::UpdateCaret() {
    const TEXTPOS caret = GetCaret();
    if (scrollRequest != kScrollNone) {
        const bool centre = (scrollRequest & kCentreBit) != 0;
        scrollRequest = kScrollNone;
        if (caret.IsValid()) {
            const int rows = GetVisibleRows();
            if (centre)
                scroll.y = rows / 2 >= caret.line ? 0 : caret.line - rows / 2;
            else if (caret.line < scroll.y)
                scroll.y = caret.line;
            else if (caret.line >= scroll.y + rows)
                scroll.y = caret.line - rows + 1;
            scroll.y = ClampToRange(scroll.y, contentSize.y, viewSize.y);
            const int visual = GetVisualColumn(caret.line, caret.column);
            const int columns = GetVisibleColumns();
            if (visual < scroll.x)
                scroll.x = visual;
            else if (visual >= scroll.x + columns)
                scroll.x = visual - columns + 1;
            scroll.x = ClampToRange(scroll.x, contentSize.x, viewSize.x);
        }
    }
    if (!blinking) return;
    const int visual = caret.IsValid() ? GetVisualColumn(caret.line, caret.column) : -1;
    const int x = textRect.x + int(float(visual - scroll.x) * GetCharWidth());
    // Scrolled out to the left, the caret hides rather than showing in the gutter.
    caretRect.x = x < textRect.x ? -1 : x;
    caretRect.y = int(float(caret.line - scroll.y) * GetLineHeight()) + textRect.y;
}
