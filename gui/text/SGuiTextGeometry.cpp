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

// Narrower than this, a wrapped text would read worse than a cut one.
constexpr int kMinWrapColumns = 8;
// What a continuation hangs past, after the line's leading spaces.
constexpr const char* kBullets[] = {"- ", "\x95 "};
constexpr int kBulletLength = 2;

// Where a line's words start: past its leading spaces (indent), and past a bullet
// after them (hang).
struct LINE_MARGINS {
    int indent = 0;
    int hang = 0;
};

LINE_MARGINS MeasureMargins(const SString& line) {
    LINE_MARGINS margins;
    while (margins.indent < line.GetLength() && line.GetBuffer()[margins.indent] == ' ')
        margins.indent++;
    margins.hang = margins.indent;
    for (const char* bullet : kBullets)
        if (line.Mid(margins.indent, kBulletLength).Equals(bullet)) margins.hang += kBulletLength;
    return margins;
}

// The lines with each line that continues a bulleted line above it (indented to its
// hang, no bullet of its own) joined to that line.
SStringArray JoinBulletLines(const SStringArray& lines) {
    SStringArray joined;
    LINE_MARGINS last;
    for (int i = 0; i < lines.GetCount(); i++) {
        const SString& line = lines.GetAt(i);
        const LINE_MARGINS margins = MeasureMargins(line);
        const bool continues = joined.GetCount() > 0 && last.hang > last.indent &&
                               margins.indent == last.hang && margins.hang == margins.indent &&
                               margins.indent < line.GetLength();
        if (continues) {
            joined[joined.GetCount() - 1]->Append(" ").Append(line.Mid(margins.indent));
            continue;
        }
        joined.Add(SString(line));
        last = margins;
    }
    return joined;
}

// The line broken at spaces into pieces of at most the columns; the pieces after
// the first are indented to the line's hang.
SString WrapLine(const SString& line, int columns) {
    LINE_MARGINS margins = MeasureMargins(line);
    if (margins.hang > columns / 2) margins = {};
    SString body = line.Mid(margins.indent);
    body.WrapText(0, columns - margins.hang, /*padRight=*/false);
    SStringArray pieces;
    body.SplitLines(&pieces, /*skipEmpty=*/false);
    SString wrapped = line.Left(margins.indent);
    for (int i = 0; i < pieces.GetCount(); i++) {
        if (i > 0) wrapped.Append("\r\n").InsertChars(' ', -1, margins.hang);
        wrapped += pieces.GetAt(i);
    }
    return wrapped;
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

SString SGuiText::WrapToWidth(const SString& text, bool joinBulletLines) const {
    const float charWidth = GetCharWidth();
    if (charWidth <= 0 || textRect.w <= 0) return text;
    // A log shows its bar once it fills: its lines keep clear of the bar from the first.
    const int room = textRect.w - (vScroll && !IsVScrollVisible() ? barThickness : 0);
    // One column stays free for the caret after the last character.
    const int columns = int(float(room) / charWidth) - 1;
    if (columns < kMinWrapColumns) return text;
    SStringArray lines;
    text.SplitLines(&lines, /*skipEmpty=*/false);
    auto fits = [&](const SString& line) {
        return AdvanceColumn(line.GetText(), line.GetLength(), 0) <= columns;
    };
    bool allFit = !joinBulletLines;
    for (int i = 0; allFit && i < lines.GetCount(); i++)
        allFit = fits(lines.GetAt(i));
    // A text that fits keeps its bytes, line breaks included.
    if (allFit) return text;
    if (joinBulletLines) lines = JoinBulletLines(lines);
    SString wrapped;
    for (int i = 0; i < lines.GetCount(); i++) {
        if (i > 0) wrapped += "\r\n";
        const SString& line = lines.GetAt(i);
        wrapped += fits(line) ? line : WrapLine(line, columns);
    }
    return wrapped;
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
