/*
 * Checks how the text control turns lines and columns into cells and pixels and back, and how it
 * lays out its rectangles and scrolls. The tests measure in the character width and line height of
 * a fixed font, so the expected pixels follow from the font and not from constants. Scroll and
 * content sizes count columns and lines. Several tests change a field directly and must then lay
 * out or update the caret before the derived values are right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/text/SGuiText.h"
#include "gui/text/TextTest.h"

namespace {

class SGuiTextGeometryTest : public TextTest {
protected:
    // A text of numbered lines.
    void LoadLines(int count) {
        std::string text;
        // No break follows the last line, so the text has exactly count lines and no empty one at
        // the end.
        for (int i = 0; i < count; i++)
            text += "line " + std::to_string(i) + (i + 1 < count ? "\n" : "");
        Load(text);
    }
    // Makes the text rectangle exactly that many rows high.
    void ShowRows(int rows) {
        // The line height may be a fraction, so the height is rounded up; rounding down could cost
        // the last row. The assertion below confirms that whole rows still come out as asked. When
        // it fails it leaves only this helper, and the calling test goes on.
        m_window.SetClientSize(kWidth, int(std::ceil(float(rows) * LineHeight())));
        LayOut();
        ASSERT_EQ(int(float(m_text->textRect.h) / LineHeight()), rows);
    }
    int X(float columns) const {
        return m_text->textRect.x + int(std::lround(columns * CharWidth()));
    }
};

TEST_F(SGuiTextGeometryTest, TheFixedFontHasAGrid) {
    EXPECT_TRUE(m_text->font->monospaced);
    EXPECT_GT(CharWidth(), 4.0f);
    EXPECT_GT(LineHeight(), 8.0f);
    EXPECT_EQ(m_text->caretRect.w, 1);
    EXPECT_EQ(m_text->caretRect.h, int(LineHeight()));
}

TEST_F(SGuiTextGeometryTest, TabsAdvanceToTheNextStop) {
    // Stops lie every 4 columns. In "a\tb" the tab reaches from 1 to 4, so 'b' starts at 4. In
    // "abcd\te" the tab starts on a stop and takes the full 4 columns, to 8. Column 99 counts as
    // the end of the line, 9.
    Load("a\tb\n\t\tx\nabcd\te\n");
    const struct {
        int line, column, visual;
    } cases[] = {{0, 1, 1}, {0, 2, 4}, {0, 3, 5}, {1, 1, 4},  {1, 2, 8},
                 {1, 3, 9}, {2, 4, 4}, {2, 5, 8}, {2, 99, 9}, {3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "," << c.column);
        EXPECT_EQ(m_text->GetVisualColumn(c.line, c.column), c.visual);
    }
    EXPECT_EQ(m_text->GetMaxLineWidth(), 9);
    m_text->tabWidth = 2;
    EXPECT_EQ(m_text->GetVisualColumn(1, 2), 4);
    // With stops every 2 columns "abcd\te" is still the widest line: 4, then 6 after the tab, then
    // 7.
    EXPECT_EQ(m_text->GetMaxLineWidth(), 7);
}

TEST_F(SGuiTextGeometryTest, CellsCountFromTheFirstVisibleLineAndColumn) {
    Load("a\tb");
    EXPECT_EQ(m_text->GetMaxLineWidth(), 5);
    m_text->scroll = {2, 0};
    // Start values that are neither result show that the call writes both, in failure too.
    int row = 9, column = 9;
    EXPECT_TRUE(m_text->PositionToCell(0, 2, row, column));
    EXPECT_EQ(row, 0);
    // Character column 2 is 'b' at visual column 4; less the 2 columns scrolled away, that is cell
    // 2.
    EXPECT_EQ(column, 2);
    EXPECT_FALSE(m_text->PositionToCell(-1, 2, row, column));
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);
    const VEC2 point = m_text->PositionToPoint(0, 2);
    EXPECT_EQ(point.x, m_text->textRect.x + int(2 * CharWidth()));
    EXPECT_EQ(point.y, 0);
}

TEST_F(SGuiTextGeometryTest, PointsRoundToTheNearestColumn) {
    Load("abc\n\tb\nlast");
    const int middle = int(LineHeight() / 2);
    const struct {
        float columns;
        int y;
        TEXTPOS expected;
    } cases[] = {
        {0.3f, middle, {0, 0}},
        {0.7f, middle, {0, 1}}, // the right half of a character is after it
        {2.7f, middle, {0, 3}},
        {30.0f, middle, {0, 3}},                    // past the end of the line
        {1.2f, middle + int(LineHeight()), {1, 0}}, // the whole tab span gives the tab
        {3.4f, middle + int(LineHeight()), {1, 0}},
        {3.7f, middle + int(LineHeight()), {1, 1}},
        {1.0f, kHeight - 2, {2, 4}}, // below the last line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " " << c.y);
        EXPECT_EQ(m_text->PointToPosition(X(c.columns), c.y), c.expected);
    }
    // Points outside the control give the empty position and are not moved to the nearest line.
    EXPECT_EQ(m_text->PointToPosition(-1, 2), TEXTPOS{});
    EXPECT_EQ(m_text->PointToPosition(kWidth, 2), TEXTPOS{});
    EXPECT_EQ(m_text->PointToPosition(2, kHeight), TEXTPOS{});
}

TEST_F(SGuiTextGeometryTest, TheGutterWidensAtTheTenthLine) {
    m_text->SetStyle(SGuiText::kDefaultOptions | SGuiText::kOptionLineNumbers);
    LoadLines(9);
    // The gutter is as wide as the digits of the highest line number plus 4 pixels, cut to a whole
    // pixel.
    const int oneDigit = int(CharWidth() + 4.0f), twoDigits = int(2 * CharWidth() + 4.0f);
    EXPECT_EQ(m_text->gutterRect.w, oneDigit);
    EXPECT_EQ(m_text->textRect.x, oneDigit);
    EXPECT_EQ(m_text->textRect.w, kWidth - oneDigit);
    EXPECT_EQ(m_text->gutterRect.h, kHeight);
    m_text->Select(8, 99, -1, -1, -1);
    m_text->InsertText("\nten");
    EXPECT_EQ(m_text->gutterRect.w, twoDigits);
    // Four presses take out "ten" and the line break before it, which brings the count back to 9.
    m_text->Backspace();
    m_text->Backspace();
    m_text->Backspace();
    m_text->Backspace();
    EXPECT_EQ(m_text->GetLineCount(), 9);
    EXPECT_EQ(m_text->gutterRect.w, oneDigit);

    m_text->minGutterWidth = 50;
    LayOut();
    EXPECT_EQ(m_text->gutterRect.w, 50);
    m_text->InsertText("\nten");
    EXPECT_EQ(m_text->gutterRect.w, 50);
}

TEST_F(SGuiTextGeometryTest, MarginsInsetTheTextRectangle) {
    for (int& margin : m_text->margins)
        margin = 3;
    LayOut();
    EXPECT_EQ(m_text->textRect, (REC2{3, 3, kWidth - 6, kHeight - 6}));
    // A margin too big for the control must end in a width of 0, not in a negative one.
    m_text->margins[SGuiText::kMarginLeft] = 1000;
    LayOut();
    EXPECT_EQ(m_text->textRect.w, 0);
}

TEST_F(SGuiTextGeometryTest, LayingOutSizesTheContentAndTheView) {
    Load("a\tb\nlonger line of text\n");
    LayOut();
    // The second line has 19 characters, and the final line break opens an empty third line.
    EXPECT_EQ(m_text->contentSize, (VEC2{19, 3}));
    EXPECT_EQ(m_text->viewSize,
              (VEC2{int(float(kWidth) / CharWidth()), int(float(kHeight) / LineHeight())}));
}

TEST_F(SGuiTextGeometryTest, ScrollToLineCentresALineOutOfView) {
    ShowRows(20);
    LoadLines(200);
    m_text->scroll.x = 3;
    m_text->ScrollToLine(100);
    EXPECT_EQ(m_text->scroll, (VEC2{0, 90}));
    m_text->scroll.x = 3;
    m_text->ScrollToLine(95);
    EXPECT_EQ(m_text->scroll, (VEC2{0, 90}));
    m_text->ScrollToLine(199);
    EXPECT_EQ(m_text->scroll.y, 180);
    m_text->ScrollToLine(2);
    EXPECT_EQ(m_text->scroll.y, 0);
}

TEST_F(SGuiTextGeometryTest, ScrollRequestsBringTheCaretIntoView) {
    ShowRows(20);
    LoadLines(200);
    LayOut();
    const struct {
        const char* name;
        VEC2 from;
        TEXTPOS caret;
        int request;
        VEC2 to;
    } cases[] = {
        {"below", {0, 0}, {50, 0}, SGuiText::kScrollToCaret, {0, 31}},
        {"above", {0, 90}, {50, 0}, SGuiText::kScrollToCaret, {0, 50}},
        {"in view", {0, 40}, {50, 0}, SGuiText::kScrollToCaret, {0, 40}},
        {"centred", {0, 0}, {50, 0}, SGuiText::kScrollCentreCaret, {0, 40}},
        {"centred near the top", {0, 30}, {5, 0}, SGuiText::kScrollCentreCaret, {0, 0}},
        {"centred near the end", {0, 0}, {199, 0}, SGuiText::kScrollCentreCaret, {0, 180}},
        {"left", {4, 0}, {0, 2}, SGuiText::kScrollToCaret, {2, 0}},
        {"none", {0, 0}, {50, 0}, SGuiText::kScrollNone, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The numbered lines are too narrow to scroll sideways, so the "left" case needs a wider
        // content size to start from column 4.
        m_text->contentSize.x = 100; // room to scroll sideways
        m_text->scroll = c.from;
        m_text->Select(c.caret.line, c.caret.column, -1, -1, -1);
        m_text->scrollRequest = c.request;
        m_text->UpdateCaret();
        EXPECT_EQ(m_text->scroll, c.to);
        // Updating the caret uses the request up, even when nothing had to scroll.
        EXPECT_EQ(m_text->scrollRequest, SGuiText::kScrollNone);
    }
}

TEST_F(SGuiTextGeometryTest, TheCaretHidesWhenScrolledOutToTheLeft) {
    // The 200 characters give room to scroll sideways, while the caret goes on the short second
    // line.
    Load(std::string(200, 'x') + "\nabc");
    LayOut();
    m_text->SetFocus();
    ASSERT_TRUE(m_text->blinking);
    m_text->Select(1, 2, -1, -1, -1);
    m_text->UpdateCaret();
    EXPECT_EQ(m_text->caretRect.x, m_text->textRect.x + int(2 * CharWidth()));
    EXPECT_EQ(m_text->caretRect.y, int(LineHeight()));
    m_text->scroll.x = 10;
    m_text->UpdateCaret();
    // Column 2 lies 8 columns left of the view after the scroll. An x of -1 marks the caret as
    // hidden, and the reported rectangle is then empty.
    EXPECT_EQ(m_text->caretRect.x, -1);
    EXPECT_TRUE(m_text->GetCaretRect().w == 0);
}

} // namespace
