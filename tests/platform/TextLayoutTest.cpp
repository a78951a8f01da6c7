/*
 * Checks the metrics of laid-out text and the fonts behind them, mostly by comparing one layout
 * with another, so that few expectations hang on the exact glyph widths of a font. One fixture
 * measures strings in a box through a fresh layout for each call. The other writes a renamed copy
 * of an installed font to disk, adds and removes it as a private font, and watches family lookup,
 * font faces and layouts follow. The last test asks a font face for its metrics, glyph indices and
 * outlines directly.
 */
#include "platform/TextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "common/TempTree.h"
#include "platform/FontFace.h"
#include "platform/Fonts.h"

namespace {

using platform::TextLayout;
using platform::TEXTMETRICS;

// Text in a box of a format, laid out on this thread.
class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        m_format = platform::TextFormat::Create("DejaVu Sans", 16, platform::kWeightNormal, false);
        // A fatal failure in SetUp keeps the test body from running, so Measure can dereference
        // the format without a check.
        ASSERT_NE(m_format, nullptr);
    }
    // Makes a new layout for each call, so no box or paragraph setting carries over from an
    // earlier measurement. The text must end in a null, which gives its length. Tests that pass no
    // paragraph count on the default one not to wrap.
    TEXTMETRICS Measure(const char16_t* text, float width, float height,
                        platform::TEXTPARAGRAPH paragraph = {}) {
        TextLayout layout(*m_format);
        layout.SetText(text, int(std::char_traits<char16_t>::length(text)));
        layout.SetBox(width, height);
        layout.SetParagraph(paragraph);
        return layout.GetMetrics();
    }

    std::unique_ptr<platform::TextFormat> m_format;
};

TEST_F(TextLayoutTest, TrailingBlanksAreLeftOutOfTheWidth) {
    // A box of 1e7 on each side is far larger than these strings, so its edges have no part in the
    // widths.
    TEXTMETRICS plain = Measure(u"ab", 1e7f, 1e7f);
    TEXTMETRICS blanks = Measure(u"ab  ", 1e7f, 1e7f);
    EXPECT_GT(plain.width, 0);
    EXPECT_EQ(blanks.width, plain.width);
    EXPECT_GT(blanks.widthIncludingTrailingWhitespace, plain.width);
    EXPECT_EQ(plain.widthIncludingTrailingWhitespace, plain.width);
    // Blanks in front of the text do count. A string of nothing but blanks is all trailing, so its
    // width is 0.
    EXPECT_GT(Measure(u"  ab", 1e7f, 1e7f).width, plain.width);
    EXPECT_EQ(Measure(u"   ", 1e7f, 1e7f).width, 0);
    EXPECT_EQ(plain.lineCount, 1);
}

TEST_F(TextLayoutTest, LinesArePlacedInTheBoxByTheirOwnWidth) {
    TEXTMETRICS wide = Measure(u"wide line", 1e7f, 1e7f);
    TEXTMETRICS narrow = Measure(u"i", 1e7f, 1e7f);
    using platform::ParagraphAlignment;
    using platform::TextAlignment;
    TEXTMETRICS centred = Measure(u"wide line\ni", 200, 100, {TextAlignment::Center});
    EXPECT_EQ(centred.lineCount, 2);
    // The left edge of the whole text is that of its widest line: the space that line leaves in
    // the 200 is split in two. The short second line starts further right and does not move this
    // edge.
    EXPECT_FLOAT_EQ(centred.left, (200 - wide.width) / 2);
    EXPECT_FLOAT_EQ(centred.width, wide.width);
    EXPECT_FLOAT_EQ(centred.height, 2 * wide.height);
    TEXTMETRICS right = Measure(u"i \nwide line", 200, 100, {TextAlignment::Trailing});
    EXPECT_FLOAT_EQ(right.left, 200 - wide.width);
    EXPECT_FLOAT_EQ(Measure(u"i", 200, 100, {TextAlignment::Trailing}).left, 200 - narrow.width);
    EXPECT_FLOAT_EQ(
        Measure(u"i", 200, 100, {TextAlignment::Leading, ParagraphAlignment::Center}).top,
        (100 - narrow.height) / 2);
    EXPECT_FLOAT_EQ(Measure(u"i", 200, 100, {TextAlignment::Leading, ParagraphAlignment::Far}).top,
                    100 - narrow.height);
}

TEST_F(TextLayoutTest, WrappingBreaksAtTheBoxWidthUnlessTheBoxIsUnbounded) {
    const char16_t* text = u"several words that need more than one line";
    platform::TEXTPARAGRAPH wrap{platform::TextAlignment::Leading,
                                 platform::ParagraphAlignment::Near, true};
    TEXTMETRICS wrapped = Measure(text, 80, 100, wrap);
    EXPECT_GT(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.width, 80);
    // The same text stays on one line when the paragraph does not ask for wrapping, and also when
    // it does but the width is kUnbounded.
    EXPECT_EQ(Measure(text, 80, 100).lineCount, 1);
    EXPECT_EQ(Measure(text, TextLayout::kUnbounded, 100, wrap).lineCount, 1);
    // A word longer than the box is broken inside.
    TEXTMETRICS broken = Measure(u"unbreakablewordforsure", 40, 100, wrap);
    EXPECT_GT(broken.lineCount, 1);
    EXPECT_LE(broken.width, 40);
}

TEST_F(TextLayoutTest, LoneSurrogatesLayOutAsTheReplacementCharacter) {
    // The string holds a low surrogate with no high one before it and a high one with nothing
    // after it. The z also ends the first hex escape, which would take in a following letter from
    // a to f as another digit.
    TEXTMETRICS lone = Measure(u"a\xDC00z\xD800", 1e7f, 1e7f);
    TEXTMETRICS replaced = Measure(u"a\uFFFDz\uFFFD", 1e7f, 1e7f);
    EXPECT_EQ(lone.width, replaced.width);
    // Equal widths alone would also come out if both strings lost their odd characters, so the
    // text must be wider than its two plain letters.
    EXPECT_GT(lone.width, Measure(u"az", 1e7f, 1e7f).width);
}

TEST_F(TextLayoutTest, ALayoutBelongsToTheThreadThatMadeIt) {
    TextLayout layout(*m_format);
    EXPECT_TRUE(layout.IsOwnThread());
    // Starts as true, so the expectation fails unless the other thread really stored a false. The
    // join comes before the read, so the two threads do not race.
    bool own = true;
    std::thread([&] { own = layout.IsOwnThread(); }).join();
    EXPECT_FALSE(own);
}

// A copy of an installed font under a family name that is not installed.
class PrivateFontLayout : public TempTree {
protected:
    // Both names are 16 characters long. Replacing one by the other inside the file keeps its
    // size, and with it the offsets and lengths stored in the font's tables.
    static constexpr const char* kFamily = "DejaVu Sans Mono";
    static constexpr const char* kRenamed = "Varnok Test Mono";

    void SetUp() override {
        TempTree::SetUp();
        ASSERT_TRUE(platform::InitFonts());
        const char* installed = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
        if (!std::filesystem::exists(installed)) GTEST_SKIP() << "no DejaVu Sans Mono";
        std::ifstream file(installed, std::ios::binary);
        std::string font{std::istreambuf_iterator<char>(file), {}};
        Rename(font, kFamily, kRenamed, /*wide=*/false);
        Rename(font, kFamily, kRenamed, /*wide=*/true);
        MakeFile("Renamed.ttf", font);
    }
    // The family name in the font's name records, as bytes or as UTF-16BE.
    static void Rename(std::string& font, std::string from, std::string to, bool wide) {
        // In UTF-16BE each ASCII letter is a zero byte followed by the letter, so 16 characters
        // become 32 bytes. The loop reads both names by the length of the first, which is why they
        // must be equally long.
        if (wide) {
            std::string wideFrom, wideTo;
            for (size_t i = 0; i < from.size(); i++) {
                wideFrom += {'\0', from[i]};
                wideTo += {'\0', to[i]};
            }
            from = wideFrom;
            to = wideTo;
        }
        // The search resumes at the place just replaced. It comes to an end because the new name
        // does not contain the old one; with a name that did, it would find the same place for
        // ever.
        for (size_t at = font.find(from); at != std::string::npos; at = font.find(from, at))
            font.replace(at, from.size(), to);
    }
    // Whether text in the family sets every letter as wide as the others.
    static bool LaysOutMonospaced(const platform::TextFormat& format) {
        // Four i and four M take the same width in a monospaced font and different widths in a
        // proportional one. Both layouts are made anew at each call, after the change of fonts
        // that is being tested.
        TextLayout narrow(format), wide(format);
        narrow.SetText(u"iiii", 4);
        wide.SetText(u"MMMM", 4);
        return narrow.GetMetrics().width == wide.GetMetrics().width;
    }
};

TEST_F(PrivateFontLayout, AddingAndRemovingAPrivateFontRenewsTheFonts) {
    // The format is made while its family is still unknown and kept to the end, so that one and
    // the same object has to follow the font as it comes and goes.
    auto format = platform::TextFormat::Create(kRenamed, 16, platform::kWeightNormal, false);
    EXPECT_EQ(platform::ResolveFontFamily(kRenamed), "");
    EXPECT_EQ(platform::FontFace::Create(*format), nullptr);
    // With the family missing there is no face to be had, yet text still lays out, in some font
    // that is not monospaced. That makes the monospaced result further down proof that the added
    // font is in use.
    EXPECT_FALSE(LaysOutMonospaced(*format));
    int changes = platform::GetFontsChangeCount();

    ASSERT_TRUE(platform::AddPrivateFont(Path("Renamed.ttf").c_str()));
    // The count has to grow, but by how much is left open.
    EXPECT_GT(platform::GetFontsChangeCount(), changes);
    EXPECT_EQ(platform::ResolveFontFamily(kRenamed), kRenamed);
    auto face = platform::FontFace::Create(*format);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->GetMetrics().monospaced);
    EXPECT_TRUE(LaysOutMonospaced(*format));

    ASSERT_TRUE(platform::RemovePrivateFont(Path("Renamed.ttf").c_str()));
    EXPECT_EQ(platform::ResolveFontFamily(kRenamed), "");
    EXPECT_FALSE(LaysOutMonospaced(*format));
}

TEST(FontFace, AliasesFindTheirStandInAndGlyphsHaveOutlines) {
    auto format = platform::TextFormat::Create("Segoe UI", 20, platform::kWeightBold, false);
    auto face = platform::FontFace::Create(*format);
    ASSERT_NE(face, nullptr);
    const platform::FONTMETRICS& metrics = face->GetMetrics();
    EXPECT_GT(metrics.designUnitsPerEm, 0);
    EXPECT_GT(metrics.ascent, 0);
    EXPECT_GT(metrics.descent, 0);
    EXPECT_FALSE(metrics.monospaced);
    uint32_t a = face->GetGlyphIndex(U'A');
    // Index 0 stands for a character the font does not have, so a letter that was found must have
    // another index.
    EXPECT_NE(a, 0u);
    EXPECT_NE(face->GetGlyphOutline(a, 20), nullptr);
    // A blank has a glyph but nothing to draw, which gives no outline.
    EXPECT_EQ(face->GetGlyphOutline(face->GetGlyphIndex(U' '), 20), nullptr);
    // U+E000 is a private-use character that the font is expected to lack. It maps to glyph 0, and
    // that glyph has an outline of its own, so missing characters can still be drawn.
    EXPECT_EQ(face->GetGlyphIndex(U'\uE000'), 0u);
    EXPECT_NE(face->GetGlyphOutline(0, 20), nullptr);
    EXPECT_EQ(face->GetGlyphOutline(a, 0), nullptr);
}

} // namespace
