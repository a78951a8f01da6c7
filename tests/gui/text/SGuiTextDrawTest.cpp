/*
 * Draws an editor or a label offscreen and checks it in two ways: by the tokens noted during
 * drawing, which hold each run's text, colour and row, and by the pixels read back. Paint empties
 * the tokens before it draws, so RunsOf describes the latest picture only. Text, options,
 * selection and focus must therefore be set before Paint. Flat areas are compared exactly through
 * Rgb, whereas smoothed glyphs go through HasInk, which accepts a pixel on the way from background
 * to ink.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "graphics/Pictures.h"
#include "graphics/SGpu.h"
#include "gui/text/SGuiText.h"
#include "gui/text/TextTest.h"

namespace {

// The plain, background, comment, string and constant colours have to equal the control's own
// defaults, since no test sets them. kPrefix and kWord are handed to the control by the tests.
constexpr uint32_t kPlain = 0xC0C0C0;
constexpr uint32_t kBackground = 0x25201C;
constexpr uint32_t kComment = 0x606060;
constexpr uint32_t kString = 0x89D0D1;
constexpr uint32_t kConstant = 0xC563BD;
constexpr uint32_t kPrefix = 0x4AA657;
constexpr uint32_t kWord = 0x3050F0;
// Paint clears to this colour before drawing, so a pixel that still has it was left out by the
// control.
constexpr uint32_t kUndrawn = 0xFF00FF;

// Drops the top byte, so the colours compare without alpha.
uint32_t Rgb(const SImage& image, int x, int y) {
    return PixelAt(image, x, y) & 0xFFFFFF;
}

// Channel 0 is the lowest byte: for 0x3050F0 the channels 0, 1 and 2 are 0xF0, 0x50 and 0x30.
int Channel(uint32_t color, int i) {
    return int(color >> (8 * i) & 0xFF);
}

// Text is drawn smoothed: its strongest pixel in the area lies on the way from
// the background to the ink, most of the way along.
testing::AssertionResult HasInk(const SImage& image, const REC2& area, uint32_t background,
                                uint32_t ink) {
    // Starting from the background means that an area without any drawing ends with a share of 0
    // and fails as too faint.
    uint32_t strongest = background;
    int strength = 0;
    for (int y = area.y; y < area.y + area.h; y++)
        for (int x = area.x; x < area.x + area.w; x++) {
            const uint32_t pixel = Rgb(image, x, y);
            int distance = 0;
            for (int i = 0; i < 3; i++)
                distance += std::abs(Channel(pixel, i) - Channel(background, i));
            if (distance > strength) strength = distance, strongest = pixel;
        }
    // The share is measured in the channel where ink and background differ most, which gives the
    // finest scale. The two colours must differ, or the division below would be by zero.
    int axis = 0;
    for (int i = 1; i < 3; i++)
        if (std::abs(Channel(ink, i) - Channel(background, i)) >
            std::abs(Channel(ink, axis) - Channel(background, axis)))
            axis = i;
    const float along = float(Channel(strongest, axis) - Channel(background, axis)) /
                        float(Channel(ink, axis) - Channel(background, axis));
    // The other channels must have come equally far, within 20. From 0x25201C to the ink 0x3050F0,
    // a pixel 0x2E46C6 has gone 170 of 212 in channel 0, about 0.8; channels 1 and 2 should then
    // be near 70 and 46, and they are. An ink of another hue fails here even if it is strong.
    for (int i = 0; i < 3; i++) {
        const float expected =
            float(Channel(background, i)) + along * float(Channel(ink, i) - Channel(background, i));
        if (std::abs(float(Channel(strongest, i)) - expected) > 20)
            return testing::AssertionFailure()
                   << std::hex << "strongest 0x" << strongest << " is off the way from 0x"
                   << background << " to 0x" << ink;
    }
    if (along < 0.6f)
        return testing::AssertionFailure()
               << std::hex << "strongest 0x" << strongest << " is too faint for 0x" << ink;
    return testing::AssertionSuccess();
}

// A run as drawn: its text and colour.
struct RUN {
    std::string run;
    uint32_t color;
};

class SGuiTextDrawTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        ASSERT_TRUE(m_gpu.InitOffscreen(kWidth, kHeight));
    }
    // Draws the control as its window's painter does, into a picture.
    std::unique_ptr<SImage> Paint(const char* picture = nullptr) {
        // Drawing appends to the tokens, so those of an earlier picture would otherwise be counted
        // again.
        m_text->tokens.clear();
        EXPECT_TRUE(m_gpu.BeginDraw());
        m_gpu.Clear(kUndrawn);
        const REC2 view = m_text->GetViewRect();
        m_text->Draw(&m_gpu, view);
        // The caret and the scroll bars come after the text so that they lie on top of it.
        m_text->DrawCaret(&m_gpu);
        m_text->DrawScrollBars(&m_gpu, {0, 0, kWidth, kHeight}, view);
        // The pixels are read while the frame is still open, before EndDraw.
        auto image = ReadAll(m_gpu);
        m_gpu.EndDraw();
        if (picture) SavePicture(*image, picture);
        return image;
    }
    // The cells of a position's characters on the screen.
    REC2 Cells(int line, int column, int count) const {
        // The width is multiplied as a float and cut once, so a fractional character width does
        // not lose a part per character.
        const VEC2 at = m_text->PositionToPoint(line, column);
        return {at.x, at.y, int(float(count) * CharWidth()), int(LineHeight())};
    }
    // Counts rows on the screen, not lines of the text, and cuts to whole pixels as the drawing
    // does; RunsOf compares the token's y for equality.
    int RowTop(int row) const { return int(float(row) * LineHeight()); }
    std::vector<RUN> RunsOf(int row) const {
        std::vector<RUN> runs;
        for (const auto& token : m_text->tokens)
            if (token.y == RowTop(row)) runs.push_back({token.run, token.color});
        return runs;
    }

    SGpu m_gpu;
};

// Comparing vectors of runs with EXPECT_EQ needs this operator; the one below makes a mismatch
// readable.
bool operator==(const RUN& a, const RUN& b) {
    return a.run == b.run && a.color == b.color;
}

std::ostream& operator<<(std::ostream& out, const RUN& run) {
    return out << "\"" << run.run << "\" 0x" << std::hex << run.color;
}

TEST_F(SGuiTextDrawTest, RunsFollowTheColouringRules) {
    // The options show as 0x80 for comments, 0x100 for strings and 0x200 for constants. A plain
    // word keeps the space behind it, as in "IF ", while a coloured one leaves it to a run of its
    // own. In the case without escapes the quote after the backslash ends the string, so b is
    // plain and the last quote opens a new string that runs to the line's end.
    const struct {
        const char* name;
        uint64_t options;
        const char* line;
        std::vector<RUN> runs;
    } cases[] = {
        {"a comment", 0x80, "x = 1; // y", {{"x = ", kPlain}, {"1; ", kPlain}, {"// y", kComment}}},
        {"slashes without comments",
         0x0,
         "x = 1; // y",
         {{"x = ", kPlain}, {"1; ", kPlain}, {"/", kPlain}, {"/ ", kPlain}, {"y", kPlain}}},
        {"an unterminated string", 0x100, "a \"bc", {{"a ", kPlain}, {"\"bc", kString}}},
        {"a string",
         0x100,
         "s=\"a b\"+t",
         {{"s=", kPlain}, {"\"a b\"", kString}, {"+", kPlain}, {"t", kPlain}}},
        {"a string without its option", 0x0, "\"a\"", {{"\"a\"", kPlain}}},
        {"no escapes in strings",
         0x100,
         "\"a\\\"b\"",
         {{"\"a\\\"", kString}, {"b", kPlain}, {"\"", kString}}},
        {"a prefix", 0x0, "#label x", {{"#label", kPrefix}, {" ", kPlain}, {"x", kPlain}}},
        {"a prefix at the end", 0x0, "a #", {{"a ", kPlain}, {"#", kPrefix}}},
        {"a listed word in its case only",
         0x0,
         "if IF If iffy",
         {{"if", kWord}, {" ", kPlain}, {"IF ", kPlain}, {"If ", kPlain}, {"iffy", kPlain}}},
        {"constants",
         0x200,
         "MAX_SIZE 42 Max",
         {{"MAX_SIZE", kConstant},
          {" ", kPlain},
          {"42", kConstant},
          {" ", kPlain},
          {"Max", kPlain}}},
        {"a word at the end", 0x0, "x.if", {{"x.", kPlain}, {"if", kWord}}},
        {"a tab in a run", 0x80, "\tif// c", {{"\t", kPlain}, {"if", kWord}, {"// c", kComment}}},
    };
    // Set once for all cases: the word and the prefix outlast SetStyle and Load.
    m_text->AddWord("if", kWord);
    m_text->SetPrefixColor('#', kPrefix);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the options rather than adding to them, so a case with 0x0 has none left from
        // the case before.
        m_text->SetStyle(c.options);
        Load(std::string(c.line) + "\nnext");
        Paint();
        EXPECT_EQ(RunsOf(0), c.runs);
        // A string or comment ends with its line.
        EXPECT_EQ(RunsOf(1), (std::vector<RUN>{{"next", kPlain}}));
    }
}

TEST_F(SGuiTextDrawTest, AnOwnerCanLeaveAListedWordPlain) {
    m_text->AddWord("if", kWord);
    m_text->AddWord("then", 0x00FF00);
    // Words are numbered in the order they were added: 1 is "then", and the vetoed 0 is "if".
    m_text->wordBold[1] = true;
    m_text->vetoedWord = 0;
    Load("x if then");
    Paint();
    EXPECT_EQ(RunsOf(0), (std::vector<RUN>{{"x ", kPlain}, {"if ", kPlain}, {"then", 0x00FF00}}));
    // The owner is asked once for each listed word in the line, and not for "x".
    ASSERT_EQ(m_text->skipQuestions.size(), 2u);
    EXPECT_EQ(m_text->skipQuestions[0].wordIndex, 0);
    // "if" fills columns 2 and 3 of the line, so 1 and 4 are the columns just outside it.
    EXPECT_EQ(m_text->skipQuestions[0].before, 1);
    EXPECT_EQ(m_text->skipQuestions[0].after, 4);
    EXPECT_TRUE(m_text->tokens.back().bold);
}

TEST_F(SGuiTextDrawTest, EachColourKindReachesThePixels) {
    m_text->SetStyle(0x80 | 0x100 | 0x200 | SGuiText::kOptionLineNumbers);
    m_text->AddWord("int", kWord);
    m_text->SetPrefixColor('#', kPrefix);
    Load("int x;\n\"text\"\n#mark\nMAXV\n// note\nplain\n");
    m_text->Select(6, 0, -1, -1, -1);
    const auto image = Paint("text-colours");
    const struct {
        const char* name;
        REC2 cells;
        uint32_t ink;
    } cases[] = {
        {"word", Cells(0, 0, 3), kWord},
        {"plain", Cells(0, 4, 1), kPlain},
        {"string", Cells(1, 0, 6), kString},
        {"prefix", Cells(2, 0, 5), kPrefix},
        {"constant", Cells(3, 0, 4), kConstant},
        {"comment", Cells(4, 0, 7), kComment},
        {"line number", {0, RowTop(2), m_text->gutterRect.w, int(LineHeight())}, 0x606060},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the line number lies left of the text, in the gutter, which has a background of its
        // own.
        const uint32_t background = c.cells.x < m_text->textRect.x ? 0x303030 : kBackground;
        EXPECT_TRUE(HasInk(*image, c.cells, background, c.ink));
    }
    EXPECT_EQ(Rgb(*image, 1, RowTop(1) + 1), 0x303030u);
    EXPECT_EQ(Rgb(*image, kWidth - 2, RowTop(1) + 1), kBackground);
}

TEST_F(SGuiTextDrawTest, TheSelectionBandCoversTheSelectedLineBreaks) {
    Load("0123456789\n0123456789\n0123456789\n0123456789\n0123456789\n0123456789");
    m_text->Select(4, 0, 2, 3, -1);
    m_text->SetFocus();
    const auto image = Paint("text-selection");
    const int lineEnd = m_text->textRect.x + int(10 * CharWidth());
    // A selected line break shows as a stub behind the tenth character. A quarter of a cell is
    // inside it, a whole cell is past it.
    const int stub = lineEnd + int(CharWidth() / 4);
    const int start = m_text->textRect.x + int(3 * CharWidth());
    const struct {
        const char* name;
        int x, row;
        uint32_t color;
    } cases[] = {
        {"before the start", start - 2, 2, kBackground},
        {"at the start", start + 1, 2, 0x91603D},
        {"the stub of the first line", stub, 2, 0x91603D},
        {"past the stub", lineEnd + int(CharWidth()), 2, kBackground},
        {"a whole line", m_text->textRect.x + 1, 3, 0x91603D},
        {"its stub", stub, 3, 0x91603D},
        {"the end line", m_text->textRect.x + 1, 4, kBackground},
        {"after the selection", m_text->textRect.x + 1, 5, kBackground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rgb(*image, c.x, RowTop(c.row) + 1), c.color);
    }
    // Without the focus the band is still drawn, but in another colour.
    m_window.SetFocusControl(nullptr, true);
    const auto unfocused = Paint();
    EXPECT_EQ(Rgb(*unfocused, stub, RowTop(3) + 1), 0x303030u);
}

TEST_F(SGuiTextDrawTest, TheCaretLineHasAnOutlineWhileFocused) {
    Load("\t\tabc\nnext");
    m_text->Select(0, 3, -1, -1, -1);
    const auto unfocused = Paint();
    const int right = kWidth - 1;
    // The same pixel on the top edge is checked again with the focus, so the outline is what
    // changes it.
    EXPECT_EQ(Rgb(*unfocused, right - 5, 0), kBackground);
    m_text->SetFocus();
    // Sets the blink to a phase in which the caret is drawn, so that its pixel can be checked.
    m_text->caretPhase = 1;
    const auto image = Paint("text-caret-line");
    EXPECT_EQ(Rgb(*image, right - 5, 0), 0x3D372Bu);
    EXPECT_EQ(Rgb(*image, right, RowTop(0) + 5), 0x3D372Bu);
    // The leading tabs are painted over.
    EXPECT_EQ(Rgb(*image, m_text->textRect.x + 3, 0), kBackground);
    const REC2 caret = m_text->GetCaretRect();
    // Column 3 lies behind two tabs of four cells and the 'a': 2 * 4 + 1 = 9 cells.
    EXPECT_EQ(caret.x, m_text->textRect.x + int(9 * CharWidth()));
    EXPECT_EQ(Rgb(*image, caret.x, caret.y + 2), 0xE0E0E0u);
    m_text->SetStyle(SGuiText::kDefaultOptions | SGuiText::kOptionReadOnly);
    // With this colour both top pixels take it, the one on the outline and the one over the tabs.
    m_text->colors[SGuiText::kColorReadOnly] = 0x402020;
    const auto readOnly = Paint();
    EXPECT_EQ(Rgb(*readOnly, right - 5, 0), 0x402020u);
    EXPECT_EQ(Rgb(*readOnly, m_text->textRect.x + 3, 0), 0x402020u);
}

TEST_F(SGuiTextDrawTest, TheGutterShowsMarkersAndNumbers) {
    m_text->SetStyle(SGuiText::kOptionLineNumbers);
    // Wider than the numbers of three lines need, so the minimum decides the width.
    m_text->minGutterWidth = 40;
    m_text->colors[SGuiText::kColorGutterPastEnd] = 0x800000;
    m_text->colors[SGuiText::kColorLineNumberMarked] = 0x00FF00;
    Load("one\ntwo\nthree");
    LayOut();
    m_text->markersA[1] = true;
    m_text->markersB[2] = true;
    const auto image = Paint("text-gutter");
    EXPECT_EQ(m_text->gutterRect.w, 40);
    EXPECT_EQ(Rgb(*image, 1, RowTop(0) + 1), 0x303030u);
    // The first kind of marker tints the row's background, while the second leaves the row's
    // corner alone and shows further in, at 5, 5.
    EXPECT_EQ(Rgb(*image, 1, RowTop(1) + 1), 0x303080u);
    EXPECT_EQ(Rgb(*image, 1, RowTop(2) + 1), 0x303030u);
    EXPECT_EQ(Rgb(*image, 5, RowTop(2) + 5), 0x2E2920u);
    // The text has three lines, so row 3 is the first one past the end.
    EXPECT_EQ(Rgb(*image, 1, RowTop(3) + 1), 0x800000u);
    const int height = int(LineHeight());
    EXPECT_TRUE(HasInk(*image, {0, RowTop(0), 40, height}, 0x303030, 0x606060));
    EXPECT_TRUE(HasInk(*image, {0, RowTop(1), 40, height}, 0x303080, 0x00FF00));
    // The gutter, the text and the space below must together cover the whole picture.
    int undrawn = 0;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
            undrawn += Rgb(*image, x, y) == kUndrawn;
    EXPECT_EQ(undrawn, 0);
}

TEST_F(SGuiTextDrawTest, ADisabledEditorIsGrey) {
    // The word's colour, the comment option and the selection would each change the picture if the
    // control were enabled; here everything must come out in the one grey.
    m_text->AddWord("red", 0x0000FF);
    m_text->SetStyle(SGuiText::kOptionLineNumbers | 0x80);
    Load("red words\n// a comment");
    m_text->Select(1, 2, 0, 1, -1);
    m_text->Enable(false);
    const auto image = Paint("text-disabled");
    EXPECT_EQ(Rgb(*image, kWidth - 2, RowTop(3)), 0x303030u);
    EXPECT_TRUE(HasInk(*image, Cells(0, 0, 3), 0x303030, 0x707070));
    EXPECT_TRUE(HasInk(*image, Cells(1, 3, 7), 0x303030, 0x707070));
    for (const auto& token : m_text->tokens)
        EXPECT_EQ(token.color, 0x707070u);
}

TEST_F(SGuiTextDrawTest, AnEditorWithoutTextDrawsOnlyItsBackground) {
    m_text->SetFocus();
    // Makes sure that the focus started the blinking, so the check after Paint shows that drawing
    // without text stopped it.
    ASSERT_TRUE(m_text->blinking);
    const auto image = Paint();
    EXPECT_FALSE(m_text->blinking);
    EXPECT_TRUE(m_text->tokens.empty());
    EXPECT_EQ(Rgb(*image, 5, 5), 0x303030u);
}

TEST_F(SGuiTextDrawTest, ScrolledTextDrawsFromTheFirstVisibleColumn) {
    std::string line;
    // Neighbouring columns hold different letters, so a start that is off by a column changes the
    // pixels.
    for (int i = 0; i < 100; i++)
        line += char('a' + i % 26);
    Load(line + "\n");
    LayOut();
    m_text->scroll.x = 3;
    const auto scrolled = Paint();
    // scroll.x counts columns; had drawing pulled it back, the comparison would be with the wrong
    // text.
    EXPECT_EQ(m_text->scroll.x, 3);
    // The line with its first 3 characters cut off must look exactly like the line scrolled by 3.
    Load(line.substr(3) + "\n");
    LayOut();
    m_text->scroll.x = 0;
    const auto plain = Paint();
    int differing = 0;
    for (int y = 0; y < int(LineHeight()); y++)
        for (int x = 0; x < kWidth; x++)
            differing += Rgb(*scrolled, x, y) != Rgb(*plain, x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(SGuiTextDrawTest, OnlyTheVisibleRowsAreDrawn) {
    std::string text;
    for (int i = 0; i < 1000000; i++)
        text += "row\n";
    Load(text);
    m_text->Select(500000, 0, -1, -1, -1);
    // Only a request: the scrolling is done by the Paint that follows.
    m_text->scrollRequest = SGuiText::kScrollCentreCaret;
    Paint();
    // A row cut off at the bottom is drawn too, hence the rounding up. Each row holds one word and
    // so gives one token.
    const int rows = int(std::ceil(float(m_text->textRect.h) / LineHeight()));
    EXPECT_EQ(int(m_text->tokens.size()), rows);
    // Counted in characters and lines: a million breaks make 1000001 lines, the last of them
    // empty.
    EXPECT_EQ(m_text->contentSize, (VEC2{3, 1000001}));
    EXPECT_EQ(m_text->scroll.y, 500000 - m_text->viewSize.y / 2);

    Load(std::string(10 * 1024 * 1024, 'w') + "\n\x01\x80\x81");
    Paint("text-long-line");
    EXPECT_EQ(m_text->contentSize.x, 10 * 1024 * 1024);
    // The long line and the line of unusual bytes behind it give one run each, so a run is not
    // split for its length.
    EXPECT_EQ(m_text->tokens.size(), 2u);
}

TEST_F(SGuiTextDrawTest, AScrollBarThatAppearsNarrowsTheText) {
    // Allows the bar without forcing it: the text keeps the full width until its lines no longer
    // fit.
    m_text->vScroll = true;
    LayOut();
    EXPECT_EQ(m_text->textRect.w, kWidth);
    std::string text;
    for (int i = 0; i < 100; i++)
        text += "line\n";
    Load(text);
    const auto image = Paint("text-scroll-bar");
    EXPECT_TRUE(m_text->IsVScrollVisible());
    EXPECT_EQ(m_text->textRect.w, kWidth - m_text->barThickness);
    // The view is at the top, so the bottom of the bar shows the track and not the thumb.
    EXPECT_EQ(Rgb(*image, kWidth - 1, kHeight - 2), SGuiBase::kTrackColor);
}

TEST_F(SGuiTextDrawTest, AnOwnerMayDrawTheBackground) {
    m_text->SetStyle(SGuiText::kDefaultOptions | SGuiText::kOptionOwnerBackground);
    Load("x");
    // Leaves only what Paint causes, so the first event must be the question about the background,
    // sent before other drawing is reported.
    Events().clear();
    Paint();
    ASSERT_FALSE(Events().empty());
    const EVENT& first = Events().front();
    EXPECT_EQ(first.receiver, &m_window);
    EXPECT_EQ(first.code, SGuiText::kNotifyBackground);
    EXPECT_EQ(first.wParam, reinterpret_cast<WPARAM>(&m_gpu));
    // The colour itself travels in the pointer-sized item; it is not an address.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first.x.item[0]), kBackground);
    m_text->crossed = true;
    const auto image = Paint("text-crossed");
    int light = 0;
    // The cross passes through the middle; a square of 6 by 6 pixels allows for rounding and for
    // smoothed edges.
    for (int y = kHeight / 2 - 3; y < kHeight / 2 + 3; y++)
        for (int x = kWidth / 2 - 3; x < kWidth / 2 + 3; x++)
            light += Channel(Rgb(*image, x, y), 0) > 0x80 && Channel(Rgb(*image, x, y), 2) > 0x80;
    EXPECT_GT(light, 0);
}

// Adds nothing to the fixture; it groups the tests that call Make for a control without the editor
// style.
class SGuiTextLabelTest : public SGuiTextDrawTest {};

TEST_F(SGuiTextLabelTest, ALabelDrawsItsTextAsOneBlock) {
    Make(0);
    m_text->SetText("Name of the asset\nsecond line");
    m_text->alignment = 0;
    const auto image = Paint("text-label");
    EXPECT_EQ(Rgb(*image, 1, 1), SGuiBase::kBackgroundColor);
    EXPECT_TRUE(HasInk(*image, {2, 2, 100, int(LineHeight())}, SGuiBase::kBackgroundColor,
                       SGuiBase::kTextColor));
    // The second line lies one line height lower, so the break in the text is kept.
    EXPECT_TRUE(HasInk(*image, {2, 2 + int(LineHeight()), 60, int(LineHeight())},
                       SGuiBase::kBackgroundColor, SGuiBase::kTextColor));
    m_text->option = SGuiText::kOptionReadOnly;
    const auto readOnly = Paint();
    EXPECT_TRUE(
        HasInk(*readOnly, {2, 2, 100, int(LineHeight())}, SGuiBase::kBackgroundColor, 0x707070));
}

TEST_F(SGuiTextLabelTest, AResizableLabelHasAGrip) {
    Make(SGuiText::kStyleSizeGrip);
    // No text, so nothing but the grip can colour the corner.
    m_text->SetText("");
    const auto image = Paint("text-grip");
    const int right = kWidth, bottom = kHeight;
    // The light points lie on or next to one slanted line across the corner, and the dark one is
    // two pixels above its lower end.
    EXPECT_EQ(Rgb(*image, right - 14, bottom - 2), 0x606060u);
    EXPECT_EQ(Rgb(*image, right - 3, bottom - 12), 0x606060u);
    EXPECT_EQ(Rgb(*image, right - 2, bottom - 14), 0x606060u);
    EXPECT_EQ(Rgb(*image, right - 14, bottom - 4), 0x101010u);
}

TEST_F(SGuiTextLabelTest, AMaskedLabelShowsBullets) {
    Make(0);
    m_text->SetText("key");
    m_text->option = SGuiText::kOptionMasked;
    const auto masked = Paint("text-masked");
    m_text->option = 0;
    const auto clear = Paint();
    EXPECT_TRUE(
        HasInk(*masked, {2, 0, 60, kHeight}, SGuiBase::kBackgroundColor, SGuiBase::kTextColor));
    // Clear text would pass the ink check as well; only the difference between the two pictures
    // shows that the mask replaced the letters.
    EXPECT_NE(PixelsOf(*masked), PixelsOf(*clear));
}

} // namespace
