/*
 * Draws text and glyphs through SGpu into an offscreen picture and judges the result from the
 * pixels read back. The fixture makes one font and hands its address to m_gpu, so a test that
 * changes a field of m_font changes the next draw too. A typical test draws, takes the picture
 * with Read, and compares its covered pixels with a measure, a second drawing or a rectangle
 * worked out by hand. The last test leaves the fixture aside and gives each run its own font and
 * SGpu, so that runs can go side by side on two threads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "GpuColors.h"
#include "Pictures.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"

namespace {

// Bounds of the covered pixels of an image, x and y of the first, w and h to the
// last; zeros when nothing is covered.
REC2 InkBounds(const SImage& image) {
    // The bounds start inside out, so the first covered pixel sets all four, and right stays -1 if
    // there is none.
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            if (PixelAt(image, x, y) >> 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Both ends are covered pixels, hence the + 1: ink in columns 3 to 5 is 3 wide.
    return right < 0 ? REC2{} : REC2{left, top, right - left + 1, bottom - top + 1};
}

// A 200 x 120 picture with "Segoe UI" at 16 pixels as its font.
class SGpuTextTest : public OffscreenFrame<200, 120> {
protected:
    void SetUp() override {
        OffscreenFrame::SetUp();
        ASSERT_TRUE(m_font.Create("Segoe UI", 16, 0));
        // A plain pointer, which a test may set to null to draw without a font.
        m_gpu.font = &m_font;
    }

    // The picture is saved before the caller checks it, so it is there to look at when a check
    // fails.
    std::unique_ptr<SImage> Read(const char* picture) {
        auto image = ReadAll(m_gpu);
        SavePicture(*image, picture);
        return image;
    }

    SFont m_font;
};

// A length of 0 draws nothing even with text at hand, while -1 takes the text up to its end. An
// empty string, a blank glyph and a masked text of -1 bullets must also leave the picture bare.
TEST_F(SGpuTextTest, NothingToDrawAnswersFalse) {
    EXPECT_FALSE(m_gpu.DrawText("Label", {0, 0, 100, 20}, kBlack, 0, 0));
    EXPECT_FALSE(m_gpu.DrawText("", {0, 0, 100, 20}, kBlack, 0, -1));
    EXPECT_FALSE(m_gpu.DrawTextW(u"", {0, 0, 100, 20}, kBlack, 0, -1));
    EXPECT_FALSE(m_gpu.DrawGlyph(u" ", 10, 10, 2));
    EXPECT_FALSE(m_gpu.DrawGlyph(u"", 10, 10, 2));
    m_gpu.DrawMaskedText({0, 0, 100, 20}, kBlack, 0, -1);
    auto image = Read("nothing");
    EXPECT_EQ(CountCovered(*image, 0, 0, 200, 120), 0);
    // The font goes last, after the picture has been read. Without one, drawing fails and the
    // calls that return a rectangle give zeros.
    m_gpu.font = nullptr;
    EXPECT_FALSE(m_gpu.DrawText("Label", {0, 0, 100, 20}, kBlack, 0, -1));
    EXPECT_EQ(m_gpu.DrawFormattedText("Label", {0, 0, 100, 20}, nullptr), (REC2{}));
    EXPECT_EQ(m_gpu.MeasureText(u"Label", {0, 0, 100, 20}), (REC2{}));
}

TEST_F(SGpuTextTest, TextLandsWhereItsMeasureSays) {
    const REC2 box{20, 10, 160, 100};
    // The nine pairs of a low digit 0 to 2 and a second digit 0 to 2.
    const int flags[] = {0x00, 0x01, 0x02, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22};
    for (int flag : flags) {
        SCOPED_TRACE(flag);
        // Ink left from the previous flag would widen the bounds.
        m_gpu.Clear(SGpu::kTransparent);
        ASSERT_TRUE(m_gpu.DrawText("Label", box, kBlack, flag, -1));
        EXPECT_EQ(m_font.alignFlags, flag);
        auto image = Read(("align-" + std::to_string(flag)).c_str());
        REC2 ink = InkBounds(*image);
        REC2 measured = m_gpu.MeasureTextBox("Label", box, flag, -1);
        // Glyphs sit inside their advance box, a pixel or two from its sides.
        EXPECT_GE(ink.x, measured.x - 1);
        // x + w is one past the last ink column, so at most two columns may stick out on the
        // right.
        EXPECT_LE(ink.x + ink.w, measured.x + measured.w + 2);
        EXPECT_GE(ink.y, measured.y);
        EXPECT_LE(ink.y + ink.h, measured.y + measured.h + 1);
    }
}

TEST_F(SGpuTextTest, WrappedTextIsJustifiedButForItsLastLine) {
    const char* text = "Justified text fills every line of its box but the last one.";
    const REC2 box{10, 0, 150, 120};
    ASSERT_TRUE(m_gpu.DrawText(text, box, kBlack, 0x213, -1));
    auto image = Read("justified");
    REC2 ink = InkBounds(*image);
    REC2 measured = m_gpu.MeasureTextBox(text, box, 0x213, -1);
    // At least three lines, with 3 pixels of slack for rounding.
    EXPECT_GE(measured.h, 3 * int(m_font.lineHeight) - 3);
    EXPECT_NEAR(ink.y, measured.y + 3, 3);
    // The text is centred in a box 120 high, so it ends half its height below 60: a measure of 64
    // would end at 92.
    EXPECT_NEAR(ink.y + ink.h, 60 + measured.h / 2, 5);
    EXPECT_GT(ink.w, 140);
    // The first line reaches the right edge, the last one does not.
    EXPECT_GT(CountCovered(*image, 150, ink.y, 10, int(m_font.lineHeight)), 0);
    // The band of the last line, found from the lowest ink and begun 2 pixels late to keep out the
    // line above. With ink ending at 90 and lines of 21 it runs from 71 to 90.
    int lastTop = ink.y + ink.h - int(m_font.lineHeight) + 2;
    // The box ends at x = 160, so these are its last 20 columns.
    EXPECT_EQ(CountCovered(*image, 140, lastTop, 20, ink.y + ink.h - lastTop), 0);
}

TEST_F(SGpuTextTest, TextIsClippedToItsRectangleUnlessAskedNotTo) {
    const char* text = "A label far too long for its box";
    m_gpu.DrawText(text, {10, 10, 60, 20}, kBlack, 0, -1);
    m_gpu.DrawText(text, {10, 60, 60, 20}, kBlack, SFont::kNoClip, -1);
    auto image = Read("clip");
    // The first box ends at x = 70. The area checked stops at y = 40, above the text that is drawn
    // unclipped.
    EXPECT_EQ(CountCovered(*image, 70, 0, 130, 40), 0);
    EXPECT_GT(CountCovered(*image, 10, 10, 60, 20), 0);
    EXPECT_GT(CountCovered(*image, 70, 60, 130, 20), 0);
}

TEST_F(SGpuTextTest, LongerLengthsStopAtTheTextAndLoneSurrogatesDrawAsReplacement) {
    m_gpu.DrawText("Label", {0, 0, 200, 30}, kBlack, 0, 1000);
    // The literal is split because a hex escape takes all hex digits that follow, and b is one:
    // unsplit, it would be read as a single number D800B.
    m_gpu.DrawTextW(u"a\xD800"
                    u"b",
                    {0, 40, 200, 30}, kBlack, 0, -1);
    m_gpu.DrawTextW(u"a\uFFFDb", {0, 80, 200, 30}, kBlack, 0, -1);
    auto image = Read("lengths");
    SImage label;
    REC2 top{0, 0, 200, 30};
    // The top 30 rows are read before the picture is cleared, then drawn again with length -1 for
    // the comparison.
    ASSERT_TRUE(m_gpu.ReadPixels(&label, &top));
    m_gpu.Clear(SGpu::kTransparent);
    m_gpu.DrawText("Label", {0, 0, 200, 30}, kBlack, 0, -1);
    SImage whole;
    ASSERT_TRUE(m_gpu.ReadPixels(&whole, &top));
    EXPECT_EQ(0, memcmp(label.pixels.get(), whole.pixels.get(), size_t(label.byteSize)));
    // The two texts were drawn 40 rows apart in boxes of the same size, so row 40 + y has to equal
    // row 80 + y.
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 200; x++)
            ASSERT_EQ(PixelAt(*image, x, 40 + y), PixelAt(*image, x, 80 + y)) << x << ", " << y;
}

TEST_F(SGpuTextTest, MaskedTextDrawsAsManyBulletsAsAsked) {
    m_gpu.DrawMaskedText({0, 0, 200, 30}, kBlack, SFont::kNoClip, 200);
    m_gpu.DrawMaskedText({0, 40, 200, 30}, kBlack, 0, 5);
    auto image = Read("bullets");
    // 200 bullets run past the right edge: the whole row is dotted.
    EXPECT_GT(CountCovered(*image, 190, 0, 10, 30), 0);
    // These are the bounds of both rows together, so x is the leftmost ink of either.
    REC2 five = InkBounds(*image);
    VEC2 measured = m_font.MeasureTextW(u"\u2022\u2022\u2022\u2022\u2022", -1);
    SImage row;
    REC2 second{0, 40, 200, 30};
    ASSERT_TRUE(m_gpu.ReadPixels(&row, &second));
    REC2 ink = InkBounds(row);
    // The text starts at x = 0, so its right end is its width.
    EXPECT_NEAR(ink.x + ink.w, measured.x, 3);
    EXPECT_EQ(five.x, ink.x);
}

TEST_F(SGpuTextTest, GlyphsAreWhiteWithABlackOutlineOffsetOnce) {
    ASSERT_TRUE(m_gpu.DrawGlyph(u"A", 10, 10, 0));
    ASSERT_TRUE(m_gpu.DrawGlyph(u"A", 60, 10, 2));
    // A character the font lacks draws its missing-glyph box.
    ASSERT_TRUE(m_gpu.DrawGlyph(u"\uE000", 110, 10, 1));
    // Under the scale, (50, 3) lands at (150, 9), to the right of the other glyphs.
    m_gpu.PushScale(3);
    ASSERT_TRUE(m_gpu.DrawGlyph(u"g", 50, 3, 1));
    m_gpu.PopTransform(1);
    auto image = Read("glyphs");
    int white = 0, dark = 0;
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 50; x++) {
            uint32_t pixel = PixelAt(*image, x, y);
            if (!(pixel >> 24)) continue;
            // Colour is compared without alpha, so the half-covered pixels at the edges have to be
            // white as well.
            white += (pixel & 0xFFFFFF) == 0xFFFFFF;
            dark += (pixel & 0xFFFFFF) != 0xFFFFFF;
        }
    EXPECT_GT(white, 20);
    EXPECT_EQ(dark, 0);
    // The outline makes black pixels, more right of and below the glyph.
    int black = 0;
    for (int y = 0; y < 60; y++)
        for (int x = 50; x < 100; x++)
            black += PixelAt(*image, x, y) == kOpaqueBlack;
    EXPECT_GT(black, 20);
    EXPECT_GT(CountCovered(*image, 110, 10, 20, 30), 10);
    // The letter stands on the baseline, the font's ascent below y.
    SImage first;
    REC2 area{0, 0, 50, 60};
    ASSERT_TRUE(m_gpu.ReadPixels(&first, &area));
    REC2 a = InkBounds(first);
    EXPECT_GE(a.y, 10);
    // An A has nothing below the baseline, so its lowest ink marks it.
    EXPECT_NEAR(a.y + a.h, 10 + m_font.baseline, 1.5);
}

TEST_F(SGpuTextTest, FormattedTextSetsColumnsAtTheBottomOfTheBox) {
    m_font.averageCharWidth = 6;
    std::string five = "one\ntwo\nthree\nfour\nfive";
    REC2 block = m_gpu.DrawFormattedText(five.c_str(), {0, 10, 300, 100}, nullptr);
    // One column of 50 characters: 300 wide, centred, five lines high.
    int height = int(std::ceil(5 * m_font.lineHeight));
    // The box ends at 10 + 100 = 110 and the block stands on that edge.
    EXPECT_EQ(block, (REC2{0, 110 - height, 300, height}));
    m_font.lineHeight = 16;
    // Five lines of 16 are 80 high, so the block starts at 110 - 80 = 30.
    EXPECT_EQ(m_gpu.DrawFormattedText(five.c_str(), {0, 10, 300, 100}, nullptr),
              (REC2{0, 30, 300, 80}));
    m_gpu.Clear(SGpu::kTransparent);
    // Making the font anew drops the line height of 16 set above. The character width is then set
    // again to keep the column 300 wide.
    m_font.Create("Segoe UI", 16, 0);
    m_font.averageCharWidth = 6;
    m_gpu.DrawFormattedText(five.c_str(), {0, 10, 300, 100}, nullptr);
    auto image = Read("formatted");
    REC2 ink = InkBounds(*image);
    EXPECT_GE(ink.y, 110 - height);
    EXPECT_LE(ink.y + ink.h, 111);
    // Fully covered pixels have to be the one grey; partly covered ones are passed over.
    int grey = 0, other = 0;
    for (int y = ink.y; y < ink.y + ink.h; y++)
        for (int x = ink.x; x < ink.x + ink.w; x++)
            if (PixelAt(*image, x, y) >> 24 == 255)
                (PixelAt(*image, x, y) == 0xFF808080 ? grey : other)++;
    EXPECT_GT(grey, 10);
    EXPECT_EQ(other, 0);
    // The font's format keeps the flags 0 it was given.
    EXPECT_EQ(m_font.textFormat->GetParagraph().text, platform::TextAlignment::Leading);
}

TEST_F(SGpuTextTest, WideBoxesTakeSeveralColumnsCentredInTheVisiblePart) {
    m_font.averageCharWidth = 6;
    m_font.lineHeight = 16;
    std::string lines;
    for (int i = 0; i < 20; i++)
        lines += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
    // 200 characters: three columns of 64, 20 lines being 6 + 2 a column, at least 15.
    REC2 block = m_gpu.DrawFormattedText(lines.c_str(), {0, 0, 1200, 400}, nullptr);
    int width = int(std::ceil((3 * (64 + 3) - 3) * 6.0f));
    // The columns take (3 * 67 - 3) * 6 = 1188 pixels, so x is (1200 - 1188) / 2 = 6 and y is 400
    // - 240 = 160. The width returned is still that of the box.
    EXPECT_EQ(block, (REC2{(1200 - width) / 2, 400 - 15 * 16, 1200, 15 * 16}));

    // A limit left of the block: the columns holding text are centred in it.
    const REC2 limit{50, 0, 150, 400};
    REC2 centred = m_gpu.DrawFormattedText(lines.c_str(), {0, 0, 1200, 400}, &limit);
    int columnWidth = 64 * 6, gap = 18;
    // Twenty lines at 15 a column fill two columns, so the width is 2 * 384 + 2 * 18 = 804.
    EXPECT_EQ(centred.w, 2 * columnWidth + 2 * gap);
    int right = std::min(block.x + 1200, 200);
    // The limit ends at 50 + 150 = 200, which is less than 6 + 1200, so x is 200 - 804 - 2 = -606.
    EXPECT_EQ(centred.x, right - centred.w - 2);
    Read("columns");
}

TEST(SGpuTextThreads, TextDrawsTheSameOnTwoThreadsAtOnce) {
    // A failed ASSERT returns from this lambda alone and leaves pixels empty. The font is declared
    // before the SGpu that points to it, so it is destroyed after it.
    auto draw = [](std::vector<uint8_t>& pixels) {
        SFont font;
        SGpu gpu;
        ASSERT_TRUE(font.Create("Segoe UI", 14, SFont::kBold));
        ASSERT_TRUE(gpu.InitOffscreen(160, 40));
        gpu.font = &font;
        // Many frames give the two threads time to overlap; each frame is cleared, so the last one
        // alone decides the result.
        for (int i = 0; i < 50; i++) {
            ASSERT_TRUE(gpu.BeginDraw());
            gpu.Clear(SGpu::kTransparent);
            gpu.DrawText("Drawn on a worker", {0, 0, 160, 40}, 0x000000, 0x11, -1);
            ASSERT_TRUE(gpu.DrawGlyph(u"Q", 130, 5, 1));
            gpu.EndDraw();
        }
        SImage image;
        ASSERT_TRUE(gpu.ReadPixels(&image, nullptr));
        pixels.assign(image.pixels.get(), image.pixels.get() + image.byteSize);
    };
    std::vector<uint8_t> alone, first, second;
    draw(alone);
    std::thread one([&] { draw(first); });
    std::thread two([&] { draw(second); });
    one.join();
    two.join();
    // Three runs that all failed would compare equal, being empty.
    EXPECT_FALSE(alone.empty());
    EXPECT_EQ(first, alone);
    EXPECT_EQ(second, alone);
}

} // namespace
