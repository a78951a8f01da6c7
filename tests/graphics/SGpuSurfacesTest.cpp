/*
 * Draws a gradient surface into an off-screen target and checks where it lands and which colours
 * arrive. The fixture opens a cleared frame with a new surface for each test and ends it
 * afterwards. Tests draw through DrawInto or DrawSurface, then read the target back, either as the
 * bounds of the covered area or pixel by pixel. Several draws share one frame, so the target is
 * cleared between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Pictures.h"
#include "common/ImagePixels.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "platform/Bitmap.h"

namespace {

// An opaque picture whose every pixel differs: red counts columns, green rows.
std::unique_ptr<SImage> Gradient(int width, int height) {
    // The caller owns the picture; the fixture passes its own on to the surface, while a test may
    // keep one to compare with.
    auto image = std::make_unique<SImage>();
    image->Create(width, height, SImage::kKindOpaque);
    // Alpha is 255 and blue 0x80 throughout. Pixel (20, 10) has red 40 and green 50, so it is
    // 0xFF803228. Red starts again after 128 columns because x * 2 wraps at 256, so pixels are
    // distinct only in pictures up to 128 wide. Green repeats only after 256 rows, as 5 and 256
    // share no factor.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            SetPixel(*image, x, y,
                     0xFF800000u | uint32_t(y * 5 % 256) << 8 | uint32_t(x * 2 % 256));
    return image;
}

class SGpuSurfacesTest : public testing::Test {
protected:
    // The target is larger than the widest destination used, 301 pixels, so no placed surface is
    // cut at the edge.
    void SetUp() override { Start(320, 320); }
    void TearDown() override { m_gpu.EndDraw(); }

    void Start(int width, int height) {
        // A frame that is still open has to end before the target is replaced. The order after
        // that matters as well: drawing and clearing need a target and an open frame.
        m_gpu.EndDraw();
        ASSERT_TRUE(m_gpu.InitOffscreen(width, height));
        ASSERT_TRUE(m_gpu.BeginDraw());
        m_gpu.Clear(SGpu::kTransparent);
        m_surface = m_gpu.CreateSurfaceOwning(Gradient(100, 50));
    }

    // Where the surface landed: the bounds of what is at least half covered
    // (a scaled edge also touches the pixels beside it, a little).
    REC2 Drawn() {
        auto picture = ReadAll(m_gpu);
        // The bounds start inside out, left and top at the far edges and right and bottom at 0, so
        // the first covered pixel sets all four. Right and bottom lie one past the last pixel:
        // columns 3 to 102 give left 3, right 103 and width 100.
        int left = picture->width, top = picture->height, right = 0, bottom = 0;
        for (int y = 0; y < picture->height; y++)
            for (int x = 0; x < picture->width; x++)
                if ((PixelAt(*picture, x, y) >> 24) >= 128) {
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
        // If no pixel counted, right is still 0 and the result is the empty rectangle. Bottom
        // needs no check, since it is set together with right.
        return right > left ? REC2{left, top, right - left, bottom - top} : REC2{};
    }

    REC2 DrawInto(const REC2& destination, int mode, const REC2* source = nullptr) {
        // Clearing first keeps the surface of an earlier call out of the bounds.
        m_gpu.Clear(SGpu::kTransparent);
        m_gpu.DrawSurface(m_surface, &destination, mode, source, 255, false, 0, nullptr, nullptr,
                          SGpu::kAnyTarget);
        return Drawn();
    }

    SGpu m_gpu;
    SSurface* m_surface = nullptr;
};

TEST_F(SGpuSurfacesTest, ModesPlaceTheSurface) {
    // In 301 by 101 the surface leaves 201 by 51 free, so the centred cases show that half a pixel
    // is dropped: 100.5 becomes 100 and 25.5 becomes 25. kPlaceFill scales by the smaller of 300 /
    // 100 and 300 / 50, giving 300 by 150 with 75 above. kPlaceFit leaves a surface that is
    // smaller than the destination at its own size and centres it.
    const struct {
        int mode;
        REC2 destination;
        REC2 expected;
    } cases[] = {
        {SGpu::kPlaceTopLeft, {3, 4, 301, 101}, {3, 4, 100, 50}},
        {SGpu::kPlaceTop, {0, 0, 301, 101}, {100, 0, 100, 50}},
        {SGpu::kPlaceTopRight, {0, 0, 301, 101}, {201, 0, 100, 50}},
        {SGpu::kPlaceLeft, {0, 0, 301, 101}, {0, 25, 100, 50}},
        {SGpu::kPlaceRight, {0, 0, 301, 101}, {201, 25, 100, 50}},
        {SGpu::kPlaceBottomLeft, {0, 0, 301, 101}, {0, 51, 100, 50}},
        {SGpu::kPlaceBottom, {0, 0, 301, 101}, {100, 51, 100, 50}},
        {SGpu::kPlaceBottomRight, {0, 0, 301, 101}, {201, 51, 100, 50}},
        {SGpu::kPlaceCentre, {0, 0, 301, 101}, {100, 25, 100, 50}},
        {SGpu::kPlaceStretch, {10, 20, 200, 30}, {10, 20, 200, 30}},
        {10, {10, 20, 200, 30}, {10, 20, 200, 30}},
        {13, {10, 20, 200, 30}, {10, 20, 200, 30}},
        {SGpu::kPlaceFill, {0, 0, 300, 300}, {0, 75, 300, 150}},
        {SGpu::kPlaceFit, {0, 0, 300, 300}, {100, 125, 100, 50}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mode);
        EXPECT_EQ(DrawInto(test.destination, test.mode), test.expected);
    }
}

TEST_F(SGpuSurfacesTest, EmptySourcesAndDestinationsDrawNothing) {
    // One source without width, and destinations without width and without height.
    REC2 none{0, 0, 0, 30}, flat{5, 5, 40, 0}, block{10, 10, 0, 5};
    for (int mode = 0; mode <= 13; mode++)
        EXPECT_EQ(DrawInto({0, 0, 100, 100}, mode, &block), REC2{}) << mode;
    EXPECT_EQ(DrawInto(none, SGpu::kPlaceStretch), REC2{});
    EXPECT_EQ(DrawInto(flat, SGpu::kPlaceFill), REC2{});
    // The last DrawInto cleared the target and drew nothing, so Drawn below sees just these two
    // calls, one without a destination and one without a surface.
    m_gpu.DrawSurface(m_surface, nullptr, 0, nullptr, 255, false, 0, nullptr, nullptr, -1);
    m_gpu.DrawSurface(nullptr, &flat, 0, nullptr, 255, false, 0, nullptr, nullptr, -1);
    EXPECT_EQ(Drawn(), REC2{});
}

TEST_F(SGpuSurfacesTest, OpacityIsHeldBetweenNothingAndOpaque) {
    const struct {
        int opacity;
        int alpha;
    } cases[] = {{300, 255}, {255, 255}, {128, 128}, {0, 0}, {-5, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.opacity);
        m_gpu.Clear(SGpu::kTransparent);
        REC2 destination{0, 0, 100, 50};
        m_gpu.DrawSurface(m_surface, &destination, 0, nullptr, test.opacity, false, 0, nullptr,
                          nullptr, -1);
        // The gradient is opaque, so the alpha read back is the opacity itself after it was
        // limited: 300 arrives as 255 and -5 as 0.
        EXPECT_NEAR(int(PixelAt(*ReadAll(m_gpu), 10, 10) >> 24), test.alpha, 1);
    }
}

TEST_F(SGpuSurfacesTest, AQuarterTurnAboutTheCentreTurnsClockwise) {
    REC2 destination{100, 100, 100, 50};
    // The pivot counts from the corner of the surface, so on the target it is (150, 125). The turn
    // swaps the sides to 50 by 100 around that point: 150 - 25 = 125 and 125 - 50 = 75 are the
    // corner expected below.
    VEC2 pivot{50, 25};
    m_gpu.DrawSurface(m_surface, &destination, SGpu::kPlaceTopLeft, nullptr, 255, false, 90, &pivot,
                      nullptr, -1);
    auto picture = ReadAll(m_gpu);
    SavePicture(*picture, "surface-quarter-turn");
    EXPECT_EQ(Drawn(), (REC2{125, 75, 50, 100}));
    // The source pixel (x, y) lands at (174 - y, 75 + x): right of the centre
    // goes below it.
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {99, 49}, {37, 12}})
        EXPECT_EQ(PixelAt(*picture, 174 - y, 75 + x), PixelAt(*m_surface->image, x, y))
            << x << ", " << y;
}

// Scaled and turned draws are cairo's own paint of the surface's bitmap with
// the matrix worked out here.
TEST_F(SGpuSurfacesTest, ScaledAndTurnedDrawsPaintTheBitmapWithTheirMatrix) {
    // In these products the left matrix moves a point first. The fill case scales by 3, the
    // smaller of 300 / 100 and 200 / 50, and centres the 150 rows with 25 above. The block scales
    // each side by itself. The turned case rotates about the pivot in surface pixels before it
    // scales by 1.5 and moves to the destination, so a pivot given in target pixels would land
    // elsewhere.
    const struct {
        const char* name;
        int mode;
        REC2 destination;
        REC2 source;
        int angle;
        VEC2 pivot;
        MATRIX3X2F matrix; // what the surface is painted with, block at the origin
    } cases[] = {
        {"fill",
         SGpu::kPlaceFill,
         {0, 0, 300, 200},
         {0, 0, 100, 50},
         0,
         {},
         MATRIX3X2F::Scale(3, 3) * MATRIX3X2F::Translation(0, 25)},
        {"stretched block",
         SGpu::kPlaceStretch,
         {7, 9, 41, 77},
         {20, 10, 30, 20},
         0,
         {},
         MATRIX3X2F::Scale(41.0f / 30, 77.0f / 20) * MATRIX3X2F::Translation(7, 9)},
        {"turned",
         SGpu::kPlaceStretch,
         {40, 60, 150, 75},
         {0, 0, 100, 50},
         30,
         {50, 25},
         MATRIX3X2F::Translation(-50, -25) * MATRIX3X2F::Rotation(30) *
             MATRIX3X2F::Translation(50, 25) * MATRIX3X2F::Scale(1.5f, 1.5f) *
             MATRIX3X2F::Translation(40, 60)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        m_gpu.Clear(SGpu::kTransparent);
        m_gpu.DrawSurface(m_surface, &test.destination, test.mode, &test.source, 200, false,
                          test.angle, &test.pivot, nullptr, -1);
        auto drawn = ReadAll(m_gpu);
        SavePicture(*drawn, std::string("surface-") + test.name);
        // The reference has the size of the fixture's target, so both pixel arrays can be compared
        // byte for byte.
        auto reference = platform::Canvas::Create(320, 320);
        const MATRIX3X2F& m = test.matrix;
        reference->SetTransform(m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
        reference->DrawBitmap(*m_surface->bitmap, test.source.x, test.source.y, test.source.w,
                              test.source.h, 200.0f / 255, false);
        const uint8_t* expected = reference->GetPixels();
        // This takes the bytes as the canvas holds them, colours multiplied by alpha. ReadPixels
        // would convert them to straight alpha and add rounding of its own.
        const uint8_t* actual = m_gpu.GetBrush(0)->GetPixels();
        // Four bytes a pixel without padding between rows. ASSERT stops at the first byte that
        // differs; otherwise a wrong matrix could report up to 409600 failures.
        for (int i = 0; i < 320 * 320 * 4; i++)
            ASSERT_NEAR(actual[i], expected[i], 1) << "byte " << i;
    }
}

TEST_F(SGpuSurfacesTest, AdditiveDrawsAddToTheTarget) {
    m_gpu.FillRect({0, 0, 320, 320}, 0x00203040);
    REC2 destination{0, 0, 100, 50};
    m_gpu.DrawSurface(m_surface, &destination, 0, nullptr, 255, /*additive=*/true, 0, nullptr,
                      nullptr, -1);
    uint32_t source = PixelAt(*m_surface->image, 20, 10), drawn = PixelAt(*ReadAll(m_gpu), 20, 10);
    // From the low byte up the gradient has 0x28, 0x32 and 0x80 here, so the sums are 0x68, 0x62
    // and 0xA0. None of them reaches the limit of 255.
    EXPECT_EQ(drawn & 0xFF, std::min(255u, (source & 0xFF) + 0x40));
    EXPECT_EQ(drawn >> 8 & 0xFF, std::min(255u, (source >> 8 & 0xFF) + 0x30));
    EXPECT_EQ(drawn >> 16 & 0xFF, std::min(255u, (source >> 16 & 0xFF) + 0x20));
}

TEST_F(SGpuSurfacesTest, DrawImageDrawsAtTheOriginOfTheTransform) {
    auto image = Gradient(20, 10);
    m_gpu.PushTranslate(30, 40);
    // DrawImage takes no destination: the picture keeps its size and starts at (0, 0), which the
    // transform moves to (30, 40). Its pixel (5, 5) is therefore read at (35, 45). The image stays
    // with the caller.
    m_gpu.DrawImage(image.get());
    m_gpu.PopTransform(1);
    EXPECT_EQ(Drawn(), (REC2{30, 40, 20, 10}));
    EXPECT_EQ(PixelAt(*ReadAll(m_gpu), 35, 45), PixelAt(*image, 5, 5));
}

} // namespace
