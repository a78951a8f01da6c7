#include "editors/object/OcclusionMask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "graphics/SImage.h"
#include "tests/common/ImagePixels.h"

namespace {

constexpr uint32_t kFrameColor = 0xFF204080;

// A 6 x 4 frame of one colour, and a 2 x 2 occluder whose alphas are 255, 128, 0, 1.
class OcclusionMaskTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.Create(6, 4, SImage::kKindAlpha));
        for (int y = 0; y < frame.height; y++)
            for (int x = 0; x < frame.width; x++)
                SetPixel(frame, x, y, kFrameColor);
        ASSERT_TRUE(occluder.Create(2, 2, SImage::kKindAlpha));
        SetPixel(occluder, 0, 0, 0xFF000000);
        SetPixel(occluder, 1, 0, 0x80000000);
        SetPixel(occluder, 0, 1, 0x00FFFFFF);
        SetPixel(occluder, 1, 1, 0x01000000);
    }
    uint32_t Alpha(int x, int y) const { return PixelAt(frame, x, y) >> 24; }

    SImage frame;
    SImage occluder;
};

} // namespace

// Under frame pixel (x, y) lies occluder pixel (x + shiftX, y + shiftY); a covered
// pixel keeps its colour and trunc((255 - ao) / 255 * as) of its alpha.
TEST_F(OcclusionMaskTest, CoveredPixelsLoseTheOccludersAlpha) {
    ASSERT_TRUE(MaskByOccluder(frame, occluder, -3, -1));
    struct CASE {
        int x, y;
        uint32_t alpha;
    } cases[] = {{3, 1, 0},   {4, 1, 127}, {3, 2, 255}, {4, 2, 254},
                 {2, 1, 255}, {5, 1, 255}, {3, 0, 255}, {3, 3, 255}};
    for (const CASE& c : cases)
        EXPECT_EQ(Alpha(c.x, c.y), c.alpha) << c.x << ", " << c.y;
    EXPECT_EQ(PixelAt(frame, 3, 1) & 0xFFFFFF, kFrameColor & 0xFFFFFF) << "the colour stays";
}

// Shifts of any size are taken in 64 bits: past every edge nothing is covered.
TEST_F(OcclusionMaskTest, OccludersOutsideTheFrameCoverNothing) {
    constexpr int64_t kFar = int64_t(std::numeric_limits<int32_t>::max()) * 2 + 5;
    const int64_t shifts[][2] = {{2, 0},
                                 {-6, 0},
                                 {0, 2},
                                 {0, -4},
                                 {kFar, 0},
                                 {-kFar, -kFar},
                                 {0, INT64_MAX / 2},
                                 {INT64_MIN / 2, 0}};
    for (const auto& shift : shifts) {
        SCOPED_TRACE(std::to_string(shift[0]) + ", " + std::to_string(shift[1]));
        EXPECT_FALSE(MaskByOccluder(frame, occluder, shift[0], shift[1]));
        EXPECT_EQ(Alpha(0, 0), 255u);
    }
    EXPECT_TRUE(MaskByOccluder(frame, occluder, -5, -3)) << "the corner pixel (5, 3)";
    EXPECT_EQ(Alpha(5, 3), 0u);
}

// An opaque frame counts its covered pixels and keeps them; empty pictures cover
// nothing.
TEST_F(OcclusionMaskTest, OpaqueFramesAreCountedButKept) {
    SImage opaque;
    ASSERT_TRUE(opaque.Create(6, 4, SImage::kKindOpaque));
    const std::vector<uint8_t> before = PixelsOf(opaque);
    EXPECT_TRUE(MaskByOccluder(opaque, occluder, 0, 0));
    EXPECT_EQ(PixelsOf(opaque), before);
    SImage empty;
    EXPECT_FALSE(MaskByOccluder(empty, occluder, 0, 0));
    EXPECT_FALSE(MaskByOccluder(frame, empty, 0, 0));
}
