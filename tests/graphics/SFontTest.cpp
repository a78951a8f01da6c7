/*
 * Checks how SFont is created, aligned and measured against a real installed font. The fixture
 * makes a fresh font before each test, so a test may change its flags or metrics without affecting
 * the next. Expected sizes are mostly relations between measurements, such as "ab" against "ab ",
 * because exact glyph widths depend on the font in use. GpuApp must be set up beforehand, as its
 * scale enters the expected font size.
 */
#include "graphics/SFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/SGpuApp.h"
#include "platform/TextLayout.h"

namespace {

// "Segoe UI" at 12 pixels, found through its alias.
class SFontTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can rely on a created
    // font.
    void SetUp() override { ASSERT_TRUE(m_font.Create("Segoe UI", 12, 0)); }

    SFont m_font;
};

// Joins the copies with a line break between them and none after the last: "x" three times gives
// "x\nx\nx", which is three paragraphs and not four. A count of 0 gives an empty string.
std::string Repeat(const char* paragraph, int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += std::string(i ? "\n" : "") + paragraph;
    return text;
}

TEST_F(SFontTest, CreateReadsTheFaceMetrics) {
    EXPECT_STREQ(m_font.name.GetText(), "Segoe UI");
    EXPECT_EQ(m_font.size, 12);
    EXPECT_EQ(m_font.scaledSize, 12 * GpuApp->dpiScale);
    EXPECT_EQ(m_font.weight, 400);
    EXPECT_EQ(m_font.style, 0);
    EXPECT_FALSE(m_font.monospaced);
    // Ascent, descent and gap over the em, times the size: well above the size.
    EXPECT_GT(m_font.lineHeight, 12);
    EXPECT_LT(m_font.lineHeight, 18);
    EXPECT_GT(m_font.baseline, 8);
    EXPECT_LT(m_font.baseline, m_font.lineHeight);
    VEC2 abc = m_font.MeasureTextW(u"ABC", -1);
    // Text sizes are whole pixels while the average may have a fraction, hence the tolerance of 1.
    EXPECT_NEAR(m_font.averageCharWidth * 3, abc.x, 1);

    SFont fixed;
    ASSERT_TRUE(fixed.Create("Consolas", 13, SFont::kBold | SFont::kItalic));
    EXPECT_TRUE(fixed.monospaced);
    EXPECT_EQ(fixed.weight, 700);
    EXPECT_EQ(fixed.style, 2);
    // The flags are kept as given, bold 1 plus italic 2, while style holds only the slant and
    // weight only the boldness.
    EXPECT_EQ(fixed.styleFlags, 3);
}

TEST_F(SFontTest, AFamilyNotInstalledKeepsTheSampleHeightAndNoBaseline) {
    SFont missing;
    // A family that is not installed still makes a format, so Create succeeds and text can be
    // measured. Only what needs a font face is absent: the baseline stays 0 and CreateFontFace
    // gives null, which a caller has to expect.
    ASSERT_TRUE(missing.Create("No Such Family Here", 12, 0));
    EXPECT_EQ(missing.baseline, 0);
    EXPECT_FALSE(missing.monospaced);
    EXPECT_GT(missing.lineHeight, 0);
    EXPECT_GT(missing.averageCharWidth, 0);
    EXPECT_EQ(missing.CreateFontFace(), nullptr);
    EXPECT_NE(m_font.CreateFontFace(), nullptr);
}

TEST_F(SFontTest, CreateWithoutANameLeavesTheFont) {
    float lineHeight = m_font.lineHeight;
    // A missing name is refused before anything is changed, so the old name, metrics and format
    // stay. A size of 0, further down, also fails but empties the font first.
    EXPECT_FALSE(m_font.Create("", 20, 0));
    EXPECT_FALSE(m_font.Create(nullptr, 20, 0));
    EXPECT_STREQ(m_font.name.GetText(), "Segoe UI");
    EXPECT_EQ(m_font.lineHeight, lineHeight);
    EXPECT_NE(m_font.textFormat, nullptr);
    // A size that makes no format leaves an empty font.
    EXPECT_FALSE(m_font.Create("Segoe UI", 0, 0));
    EXPECT_EQ(m_font.textFormat, nullptr);
    EXPECT_EQ(m_font.lineHeight, 0);
    // An empty font can still be called: it measures everything as zero, and SetAlign answers 0.
    EXPECT_EQ(m_font.MeasureTextW(u"ab", -1), (VEC2{0, 0}));
    EXPECT_EQ(m_font.SetAlign(0x11), 0);
}

TEST_F(SFontTest, SetAlignSetsTheFormatAndAnswersThePreviousFlags) {
    // The lowest hex digit aligns across (0 leading, 1 centre, 2 trailing, 3 justified), the next
    // one down the box (0 near, 1 or 3 centre, 2 far), and 0x200 wraps. So 0x213 is justified,
    // centred vertically and wrapped.
    EXPECT_EQ(m_font.SetAlign(0x21), 0);
    EXPECT_EQ(m_font.SetAlign(0x213), 0x21);
    EXPECT_EQ(m_font.alignFlags, 0x213);
    const platform::TEXTPARAGRAPH& paragraph = m_font.textFormat->GetParagraph();
    EXPECT_EQ(paragraph.text, platform::TextAlignment::Justified);
    EXPECT_EQ(paragraph.paragraph, platform::ParagraphAlignment::Center);
    EXPECT_TRUE(paragraph.wrap);
    const struct {
        int flags;
        platform::TextAlignment text;
        platform::ParagraphAlignment paragraph;
    } cases[] = {{0x0, platform::TextAlignment::Leading, platform::ParagraphAlignment::Near},
                 {0x2, platform::TextAlignment::Trailing, platform::ParagraphAlignment::Near},
                 {0x21, platform::TextAlignment::Center, platform::ParagraphAlignment::Far},
                 {0x30, platform::TextAlignment::Leading, platform::ParagraphAlignment::Center}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.flags);
        // The conversion is a free function of the flags, so these cases leave the alignment of
        // m_font alone.
        platform::TEXTPARAGRAPH set = ToTextParagraph(test.flags);
        EXPECT_EQ(set.text, test.text);
        EXPECT_EQ(set.paragraph, test.paragraph);
        EXPECT_FALSE(set.wrap);
    }
}

TEST_F(SFontTest, TrailingBlanksCountOnlyForExactMeasuring) {
    // The flags start at something other than 0, so that the last checks can tell flags put back
    // from flags merely cleared.
    m_font.SetAlign(0x11);
    VEC2 ab = m_font.MeasureTextW(u"ab", -1);
    EXPECT_GT(ab.x, 0);
    // The height comes from the line and not from the letters in it, so "ab" and "ABC" are equally
    // tall.
    EXPECT_EQ(ab.y, int(std::ceil(m_font.MeasureTextW(u"ABC", -1).y)));
    EXPECT_EQ(m_font.MeasureTextW(u"ab ", -1), ab);
    EXPECT_EQ(m_font.MeasureTextW(u"ab  \t", -1).x, ab.x);
    EXPECT_GT(m_font.MeasureTextW(u" ab", -1).x, ab.x);
    EXPECT_GT(m_font.MeasureTextExact(u"ab ").x, m_font.MeasureTextExact(u"ab").x);
    EXPECT_EQ(m_font.MeasureTextExact(u"ab"), ab);
    // With w for "ab" and b for a blank, twice "ab " less "ab" is 2(w + b) - w = w + 2b, the width
    // of " ab ". For w = 12 and b = 3 that is 30 - 12 = 18. The tolerance covers the rounding of
    // three measurements.
    EXPECT_NEAR(m_font.MeasureTextExact(u" ab ").x, m_font.MeasureTextExact(u"ab ").x * 2 - ab.x,
                2);
    // Measuring sets the flags back.
    EXPECT_EQ(m_font.alignFlags, 0x11);
    EXPECT_EQ(m_font.textFormat->GetParagraph().paragraph, platform::ParagraphAlignment::Center);
}

TEST_F(SFontTest, LengthsCountWidenedUnitsAndStopAtTheEnd) {
    // A length of 0 measures nothing and -1 measures up to the terminator. A length past the end
    // is cut there, so 1000 must not read beyond the three letters.
    EXPECT_EQ(m_font.MeasureText("abc", 0), (VEC2{0, 0}));
    EXPECT_EQ(m_font.MeasureText("", -1), (VEC2{0, 0}));
    EXPECT_EQ(m_font.MeasureText(nullptr, -1), (VEC2{0, 0}));
    VEC2 whole = m_font.MeasureText("abc", -1);
    EXPECT_EQ(m_font.MeasureText("abc", 3), whole);
    EXPECT_EQ(m_font.MeasureText("abc", 1000), whole);
    EXPECT_LT(m_font.MeasureText("abc", 2).x, whole.x);
    // Windows-1252 bytes widen to their characters: the euro sign is one unit.
    EXPECT_EQ(m_font.MeasureText("\x80", -1), m_font.MeasureTextW(u"\u20AC", -1));
    // With no characters to measure the answer is an empty rectangle, even though the box itself
    // has a size.
    EXPECT_EQ(m_font.MeasureTextBox("abc", {0, 0, 100, 20}, 0, 0), (REC2{}));
    EXPECT_EQ(m_font.MeasureTextBox("abc", {0, 0, 100, 20}, 0x2, 1000),
              m_font.MeasureTextBox("abc", {0, 0, 100, 20}, 0x2, -1));
}

TEST_F(SFontTest, MeasureTextBoxPlacesTheTextByTheFlags) {
    const REC2 box{10, 20, 200, 60};
    VEC2 size = m_font.MeasureTextW(u"Label", -1);
    // For a text of 30 by 15 the centre cases give x = 10 + 85 = 95 and y = 20 + 22 = 42, the far
    // cases x = 180 and y = 65.
    const struct {
        int flags;
        int x, y;
    } cases[] = {{0x00, 10, 20},
                 {0x01, 10 + int((200 - size.x) / 2.0f), 20},
                 {0x02, 10 + 200 - size.x, 20},
                 {0x10, 10, 20 + int((60 - size.y) / 2.0f)},
                 {0x20, 10, 20 + 60 - size.y}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.flags);
        REC2 placed = m_font.MeasureTextBox("Label", box, test.flags, -1);
        // Only the position may round by a pixel; the size has to be the same as that of
        // MeasureTextW.
        EXPECT_NEAR(placed.x, test.x, 1);
        EXPECT_NEAR(placed.y, test.y, 1);
        EXPECT_EQ(placed.w, size.x);
        EXPECT_EQ(placed.h, size.y);
    }
    // Wrapped into a narrow box, the text takes more lines.
    REC2 wrapped = m_font.MeasureTextBox("one two three four five", {0, 0, 40, 200}, 0x200, -1);
    EXPECT_LE(wrapped.w, 40);
    // Three lines at least. A single line's height is rounded up to a whole pixel, so up to one
    // pixel a line is taken off again.
    EXPECT_GE(wrapped.h, 3 * size.y - 3);
}

TEST_F(SFontTest, WrapTextEstimatesLinesFromCharacterCounts) {
    // Round metrics replace the measured ones, which makes the estimates independent of the font:
    // 600 / 5 = 120 characters across, 10 pixels a line.
    m_font.averageCharWidth = 5;
    m_font.lineHeight = 10;
    const REC2 box{0, 0, 600, 10};
    // 120 characters: two columns of 58; 40 lines are 20 in each.
    EXPECT_EQ(m_font.WrapText(Repeat("x", 40).c_str(), box), (REC2{0, 0, 600, 200}));
    // 20 lines would be 10 a column, fewer than 15: the smaller of 20 and 15.
    EXPECT_EQ(m_font.WrapText(Repeat("x", 20).c_str(), box), (REC2{0, 0, 600, 150}));
    // Three lines are fewer than the 15 a column holds at least, so they stay together: 3 * 10 =
    // 30.
    EXPECT_EQ(m_font.WrapText(Repeat("x", 3).c_str(), box).h, 30);
    // One column of 40 characters: a long paragraph wraps.
    std::string words = Repeat("word word word word word word word word word word", 1);
    // The box takes 200 / 5 = 40 characters and the ten words make 49, so they need two lines of
    // 10. The box height of 0 does not limit the result.
    EXPECT_EQ(m_font.WrapText(words.c_str(), {0, 0, 200, 0}).h, 20);
    EXPECT_EQ(m_font.WrapText("", box), (REC2{}));
    // Without a character width the lines are as long as the longest.
    m_font.averageCharWidth = 0;
    EXPECT_GT(m_font.WrapText("x", box).h, 0);
}

TEST_F(SFontTest, ALayoutIsKeptPerThread) {
    platform::TextLayout* layout = m_font.PrepareLayout(u"abc", -1, 100, 20);
    ASSERT_NE(layout, nullptr);
    // The second call changes the same layout and hands it out again. A pointer from an earlier
    // call therefore describes the newest text and box, here 50 wide, and must not be kept for the
    // older one.
    EXPECT_EQ(m_font.PrepareLayout(u"other", -1, 50, 20), layout);
    EXPECT_EQ(layout->GetBoxWidth(), 50);
    VEC2 here = m_font.MeasureTextW(u"Thread", -1);
    VEC2 there;
    // The join comes before the comparison, so the other thread has finished writing its result
    // when it is read.
    std::thread([&] { there = m_font.MeasureTextW(u"Thread", -1); }).join();
    EXPECT_EQ(here, there);
    EXPECT_EQ(m_font.MeasureTextW(u"Thread", -1), here);
}

} // namespace
