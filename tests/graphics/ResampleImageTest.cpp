/*
 * Holds the resampler to a slow reference built straight from the kernel weights; the two must
 * agree byte for byte. ReferencePass filters one axis per call, and the tests chain its passes in
 * the order the sizes call for, because values are rounded to bytes between passes and the order
 * therefore shows in the result. Pictures come from seeded random bytes, so a failing case can be
 * repeated. Row ranges are then compared with slices of a whole resample, and small cases worked
 * by hand cover kernels, weights, rounding and refusals.
 */
#include "graphics/ResampleImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graphics/SImageFilter.h"

namespace {

using Pixels = std::vector<uint8_t>;

// One pass done the plain way, pixel by pixel from the kernel: the reference
// the optimised passes must match byte for byte. Also counts sums that fell
// outside 0..255.
struct ReferencePass {
    // Counted per channel value, and carried on over further calls of Run on the same object.
    int clampedLow = 0, clampedHigh = 0;

    // Filters n lines of a buffer along one axis: line l, index j is at
    // (l * lineStep + j * step) * 4.
    Pixels Run(const SImageFilter& filter, const Pixels& in, int from, int to, int lines,
               bool columns, int rowLength) {
        // from and to are the lengths along the filtered axis before and after. rowLength matters
        // for column passes alone, so row passes hand in 0.
        Pixels out(size_t(to) * size_t(lines) * 4);
        RESAMPLE_TABLE table = BuildWeightTable(filter, to, from, 0, to);
        for (int l = 0; l < lines; l++)
            for (int i = 0; i < to; i++)
                for (int c = 0; c < 4; c++) {
                    const RESAMPLE_WEIGHTS& w = table.pixels[size_t(i)];
                    float sum = 0;
                    // The source range is half open, and weights[0] belongs to source index left,
                    // not to index 0.
                    for (int j = w.left; j < w.right; j++) {
                        // For columns, j is a row and l the place within it; for rows, l is the
                        // row and each source row is from pixels long.
                        size_t at = columns ? size_t(j) * rowLength + l : size_t(l) * from + j;
                        sum += float(in[at * 4 + c]) * w.weights[j - w.left];
                    }
                    // Adds a half and cuts towards zero: 127.5 becomes 128, while -0.7 becomes
                    // -0.2 and then 0, which does not count as clamped. A sum of -1.5 gives -1 and
                    // does count, as does 255.5, which gives 256.
                    double rounded = std::trunc(double(sum) + 0.5);
                    clampedLow += rounded < 0;
                    clampedHigh += rounded > 255;
                    // A row pass changes the row length to the new size, whereas a column pass
                    // keeps it, so the output index differs from the input index only in the row
                    // case.
                    size_t at = columns ? size_t(i) * rowLength + l : size_t(l) * to + i;
                    out[at * 4 + c] = uint8_t(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
                }
        return out;
    }
};

// Alpha is random like the colours, so the comparisons cover it as a plain fourth channel.
Pixels RandomPixels(int count, uint32_t seed) {
    std::mt19937 random(seed);
    Pixels pixels(size_t(count) * 4);
    for (uint8_t& byte : pixels)
        byte = uint8_t(random());
    return pixels;
}

// A null answer becomes an empty vector, so an unexpected refusal shows up as a mismatch instead
// of a read through null.
Pixels Resample(const Pixels& in, int w, int h, int nw, int nh, int type) {
    std::unique_ptr<uint8_t[]> out = ResampleImage(in.data(), w, h, nw, nh, type);
    if (!out) return {};
    return Pixels(out.get(), out.get() + size_t(nw) * size_t(nh) * 4);
}

TEST(SImageFilter, UnknownTypesAreBilinear) {
    // Type 1 is the bilinear kernel itself; 7 and -1 lie outside the types 0 to 4 and must fall
    // back to it.
    for (int type : {1, 7, -1}) {
        SCOPED_TRACE(type);
        std::unique_ptr<SImageFilter> filter = SImageFilter::Create(type);
        EXPECT_NE(dynamic_cast<SImageFilterBilinear*>(filter.get()), nullptr);
        EXPECT_EQ(filter->support, 1.0f);
    }
}

TEST(SImageFilter, KernelsAnswerAsTabled) {
    // The signs of the distances vary because a kernel is even: bilinear at -0.25 gives 1 - 0.25 =
    // 0.75. The box still counts its edge at 0.5, while bilinear has already reached 0 at its
    // support. Type 4 at 1.5 gives (2 - 1.5)^3 / 6 = 0.125 / 6, and type 2 is negative there,
    // which is what makes clamping necessary.
    struct Case {
        int type;
        float support, distance, weight;
    } cases[] = {
        {0, 0.5f, 0.5f, 1.0f},        {0, 0.5f, -0.6f, 0.0f},         {1, 1.0f, -0.25f, 0.75f},
        {1, 1.0f, 1.0f, 0.0f},        {2, 2.0f, 0.0f, 8.0f / 9.0f},   {2, 2.0f, 1.0f, 1.0f / 18.0f},
        {2, 2.0f, 1.5f, -0.0347222f}, {2, 2.0f, 2.0f, 0.0f},          {3, 3.0f, 0.0f, 1.0f},
        {3, 3.0f, 0.5f, 0.6079271f},  {3, 3.0f, -3.0f, 0.0f},         {4, 2.0f, 0.0f, 4.0f / 6.0f},
        {4, 2.0f, 1.0f, 1.0f / 6.0f}, {4, 2.0f, 1.5f, 0.125f / 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.distance);
        std::unique_ptr<SImageFilter> filter = SImageFilter::Create(c.type);
        EXPECT_EQ(filter->support, c.support);
        EXPECT_NEAR(filter->Filter(c.distance), c.weight, 1e-6);
    }
}

TEST(ResampleImage, RejectsBadSizesAndAnUnchangedOne) {
    Pixels in = RandomPixels(4 * 3, 1);
    // An unchanged size also answers null, not a copy, so a caller cannot take null alone as a
    // sign of bad input.
    EXPECT_EQ(ResampleImage(in.data(), 4, 3, 4, 3, 1), nullptr);
    EXPECT_EQ(ResampleImage(nullptr, 4, 3, 8, 3, 1), nullptr);
    EXPECT_EQ(ResampleImage(in.data(), 4, 3, 0, 3, 1), nullptr);
    EXPECT_EQ(ResampleImage(in.data(), 4, 3, 8, -1, 1), nullptr);
    // 4 x 40000 x 40000 bytes does not fit a signed 32-bit size.
    EXPECT_EQ(ResampleImage(in.data(), 4, 3, 40000, 40000, 1), nullptr);
}

TEST(ResampleImage, DoublingOnePixelKeepsIt) {
    Pixels in = {9, 99, 199, 255};
    // Both outputs can draw on one source pixel alone, so its normalised weight has to be 1 for
    // the bytes to come back unchanged.
    EXPECT_EQ(Resample(in, 1, 1, 2, 1, 1), Pixels({9, 99, 199, 255, 9, 99, 199, 255}));
}

TEST(ResampleImage, HalvingNormalisesTheWeights) {
    Pixels in;
    for (uint8_t v : {10, 20, 30, 40})
        in.insert(in.end(), 4, v);
    // Output 0: weights 3/7, 3/7, 1/7 of 10, 20, 30; output 1: 1/7, 3/7, 3/7 of 20, 30, 40.
    Pixels expected;
    // (3 * 10 + 3 * 20 + 30) / 7 = 17.14 gives 17, and (20 + 3 * 30 + 3 * 40) / 7 = 32.86 gives
    // 33.
    for (uint8_t v : {17, 33})
        expected.insert(expected.end(), 4, v);
    EXPECT_EQ(Resample(in, 4, 1, 2, 1, 1), expected);
}

TEST(ResampleImage, AlphaIsNoWeight) {
    // A transparent red pixel beside an opaque blue one gives its red to both.
    Pixels in = {255, 0, 0, 0, 0, 0, 255, 255};
    Pixels out = Resample(in, 2, 1, 1, 1, 1);
    // Half of 255 is 127.5, which rounds up to 128. Weighting colours by alpha would have given
    // red 0 and blue 255 instead.
    EXPECT_EQ(out, Pixels({128, 0, 128, 128}));
}

// Every kernel, shrinking and enlarging along either axis or both, against
// the plain passes in the order the sizes call for.
TEST(ResampleImage, MatchesThePlainPassesInTheirOrder) {
    // The sizes include changes of one axis alone, where the other pass must be left out, and
    // mixed ones such as 17x9 to 5x20, which shrinks the width and enlarges the height.
    struct Case {
        int w, h, nw, nh;
    } cases[] = {{2, 2, 5, 2},   {2, 2, 5, 3},  {17, 9, 5, 20}, {17, 9, 40, 4},    {9, 17, 9, 4},
                 {30, 20, 7, 5}, {6, 6, 13, 6}, {5, 8, 3, 8},   {160, 90, 32, 18}, {41, 3, 9, 7}};
    for (int type = 0; type <= 4; type++)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << ": " << c.w << "x" << c.h
                                            << " to " << c.nw << "x" << c.nh);
            Pixels in = RandomPixels(c.w * c.h, uint32_t(type * 100 + c.nw));
            std::unique_ptr<SImageFilter> filter = SImageFilter::Create(type);
            ReferencePass pass;
            Pixels expected = in;
            // The size of the picture as it stands between passes; each pass must be given these
            // and not the sizes of the source.
            int w = c.w, h = c.h;
            // Narrowing filters the rows first. An equal width also lands here, but then the row
            // pass is skipped and the columns alone are filtered.
            bool rowsFirst = c.nw <= c.w;
            if (rowsFirst && c.nw != w) {
                expected = pass.Run(*filter, expected, w, c.nw, h, false, 0);
                w = c.nw;
            }
            if (c.nh != h) {
                // After a row pass w is already the new width, so it serves both as the number of
                // columns and as the row length.
                expected = pass.Run(*filter, expected, h, c.nh, w, true, w);
                h = c.nh;
            }
            // Reached with a differing width only when widening, since a row pass done first has
            // already set w to the new width.
            if (c.nw != w) expected = pass.Run(*filter, expected, w, c.nw, h, false, 0);
            EXPECT_EQ(Resample(in, c.w, c.h, c.nw, c.nh, type), expected);
        }
}

// A few rows of a resample are the bytes of those rows of the whole, whichever
// pass comes first, made from the source rows they take alone.
TEST(ResampleImage, RowsAreThoseOfTheWholeResample) {
    struct Case {
        int w, h, nw, nh;
    } cases[] = {{17, 9, 5, 20}, {17, 9, 40, 4},   {9, 17, 9, 4},     {30, 20, 7, 5},
                 {5, 8, 3, 8},   {1, 40, 24, 960}, {120, 90, 24, 18}, {6, 6, 13, 6}};
    for (int type = 0; type <= 4; type++)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << ": " << c.w << "x" << c.h
                                            << " to " << c.nw << "x" << c.nh);
            Pixels in = RandomPixels(c.w * c.h, uint32_t(type * 100 + c.nh));
            Pixels whole = Resample(in, c.w, c.h, c.nw, c.nh, type);
            // Stops here on a refusal, because the slices below would otherwise be taken from an
            // empty vector.
            ASSERT_FALSE(whole.empty());
            const size_t rowBytes = size_t(c.nw) * 4;
            // Starts at the top edge, just below it, inside, and two rows from the end, so that
            // kernels cut off at either border are covered.
            for (int first : {0, 1, c.nh / 3, c.nh - 2}) {
                for (int count : {1, 2, c.nh / 2}) {
                    if (first + count > c.nh) continue;
                    std::unique_ptr<uint8_t[]> rows =
                        ResampleImageRows(in.data(), c.w, c.h, c.nw, c.nh, first, count, type);
                    ASSERT_NE(rows, nullptr) << first << " " << count;
                    EXPECT_EQ(
                        Pixels(rows.get(), rows.get() + rowBytes * size_t(count)),
                        Pixels(whole.begin() + std::ptrdiff_t(rowBytes * size_t(first)),
                               whole.begin() + std::ptrdiff_t(rowBytes * size_t(first + count))))
                        << first << " " << count;
                }
            }
            // Two rows from -1 begin too early, from nh - 1 run one row over, and from nh lie
            // wholly outside. Such a range is refused, not shortened.
            for (int first : {-1, c.nh - 1, c.nh})
                EXPECT_EQ(ResampleImageRows(in.data(), c.w, c.h, c.nw, c.nh, first, 2, type),
                          nullptr)
                    << first;
        }
}

TEST(ResampleImage, PassOrderShowsInTheBytes) {
    // Rounding between the passes makes the order visible: widening filters
    // the columns first.
    Pixels in = RandomPixels(3 * 3, 5);
    std::unique_ptr<SImageFilter> filter = SImageFilter::Create(2);
    ReferencePass pass;
    // Rows first: 3x3 becomes 8x3, then 8x7, so the column pass runs over 8 columns.
    Pixels rowsFirst =
        pass.Run(*filter, pass.Run(*filter, in, 3, 8, 3, false, 0), 3, 7, 8, true, 8);
    // Columns first: 3x3 becomes 3x7, then 8x7.
    Pixels columnsFirst =
        pass.Run(*filter, pass.Run(*filter, in, 3, 7, 3, true, 3), 3, 8, 7, false, 0);
    // If both orders happened to give the same bytes, the last check would prove nothing about the
    // order.
    ASSERT_NE(rowsFirst, columnsFirst);
    EXPECT_EQ(Resample(in, 3, 3, 8, 7, 2), columnsFirst);
}

TEST(ResampleImage, NegativeLobesAreClamped) {
    // Hard edges ring under the Lanczos and bicubic kernels.
    Pixels in;
    // Two black pixels and two white ones in turn, 16 in one row, with the same value in the four
    // channels.
    for (int i = 0; i < 16; i++)
        in.insert(in.end(), 4, i % 4 < 2 ? 0 : 255);
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        std::unique_ptr<SImageFilter> filter = SImageFilter::Create(type);
        ReferencePass pass;
        Pixels expected = pass.Run(*filter, in, 16, 11, 1, false, 0);
        // Makes sure that the picture really drives the sums past both ends; otherwise the
        // comparison would pass without testing the clamps.
        EXPECT_GT(pass.clampedLow, 0);
        EXPECT_GT(pass.clampedHigh, 0);
        EXPECT_EQ(Resample(in, 16, 1, 11, 1, type), expected);
    }
}

} // namespace
