#include "platform/Bitmap.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstring>
#include <random>
#include <vector>

#include "platform/Canvas.h"

namespace {

using platform::Bitmap;
using platform::Canvas;

// Random premultiplied pixels.
std::unique_ptr<Bitmap> RandomBitmap(int width, int height, uint32_t seed) {
    auto bitmap = Bitmap::Create(width, height);
    std::mt19937 random(seed);
    uint8_t* pixels = bitmap->GetPixels();
    for (int i = 0; i < width * height; i++) {
        uint8_t alpha = uint8_t(random() % 4 == 0 ? 255 : random() % 256);
        for (int c = 0; c < 3; c++)
            pixels[i * 4 + c] = uint8_t(alpha ? random() % (alpha + 1) : 0);
        pixels[i * 4 + 3] = alpha;
    }
    bitmap->MarkChanged();
    return bitmap;
}

std::vector<uint8_t> PixelsOf(Canvas& canvas) {
    const uint8_t* pixels = canvas.GetPixels();
    return std::vector<uint8_t>(pixels, pixels + canvas.GetStride() * canvas.GetHeight());
}

// cairo itself painting the bitmap's bytes with the matrix, the best filter and
// the alpha.
std::vector<uint8_t> CairoPaint(Bitmap& bitmap, int width, int height, const cairo_matrix_t& matrix,
                                double alpha, cairo_operator_t op) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        bitmap.GetPixels(), CAIRO_FORMAT_ARGB32, bitmap.GetWidth(), bitmap.GetHeight(),
        bitmap.GetStride());
    cairo_t* cairo = cairo_create(target);
    cairo_set_matrix(cairo, &matrix);
    cairo_set_operator(cairo, op);
    cairo_set_source_surface(cairo, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_BEST);
    cairo_paint_with_alpha(cairo, alpha);
    cairo_surface_flush(target);
    const uint8_t* data = cairo_image_surface_get_data(target);
    std::vector<uint8_t> pixels(data, data + cairo_image_surface_get_stride(target) * height);
    cairo_destroy(cairo);
    cairo_surface_destroy(source);
    cairo_surface_destroy(target);
    return pixels;
}

// Bytes of a picture 4 bytes a pixel wide apart by at most a step a person cannot
// see, over the pixels whose centres the matrix maps onto the bitmap. The filter's
// fringe past the bitmap's edges goes unchecked: cairo itself shows or leaves out
// its outermost pixels by where the bitmap lands, a whole pixel further or not.
void ExpectAlike(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected,
                 int width, cairo_matrix_t matrix, const Bitmap& bitmap) {
    constexpr int kUnseenStep = 2;
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_EQ(cairo_matrix_invert(&matrix), CAIRO_STATUS_SUCCESS);
    for (size_t i = 0; i < actual.size(); i++) {
        const int pixel = int(i / 4);
        double x = pixel % width + 0.5, y = pixel / width + 0.5;
        cairo_matrix_transform_point(&matrix, &x, &y);
        if (x < 0 || y < 0 || x >= bitmap.GetWidth() || y >= bitmap.GetHeight()) continue;
        ASSERT_NEAR(actual[i], expected[i], kUnseenStep) << "byte " << i;
    }
}

TEST(Bitmap, SidesAreLimited) {
    EXPECT_EQ(Bitmap::Create(0, 5), nullptr);
    EXPECT_EQ(Bitmap::Create(5, -1), nullptr);
    EXPECT_EQ(Bitmap::Create(Canvas::kMaxSide + 1, 1), nullptr);
    EXPECT_EQ(Bitmap::Adopt(nullptr, 4, 4), nullptr);
    auto bitmap = Bitmap::Create(3, 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetStride(), 12);
    EXPECT_EQ(bitmap->GetPixels()[23], 0);
}

TEST(Bitmap, PaintsAsCairoDoesWithTheSameMatrixFilterAndAlpha) {
    auto bitmap = RandomBitmap(23, 17, 1);
    const struct {
        const char* name;
        float m[6];
        float alpha;
        bool additive;
    } cases[] = {
        {"whole pixels", {1, 0, 0, 1, 5, 4}, 1, false},
        {"scaled down", {0.6f, 0, 0, 0.45f, 2.5f, 1}, 0.5f, false},
        {"scaled up and turned", {1.2f, 0.9f, -0.9f, 1.2f, 20, 2}, 0.8f, false},
        {"added", {1.5f, 0, 0, 1.3f, 1, 1}, 0.7f, true},
        {"scaled twice, a part of a pixel in", {2, 0, 0, 2, 3.25f, 1.5f}, 1, false},
        {"scaled far down", {0.1f, 0, 0, 0.15f, 30, 20}, 1, false},
        {"scaled far up, partly outside", {5, 0, 0, 4, -40, -7}, 0.9f, false},
        {"unscaled, a part of a pixel in", {1, 0, 0, 1, 2.5f, 3.75f}, 1, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto canvas = Canvas::Create(48, 40);
        canvas->Clear(0.2f, 0.1f, 0.3f, 0.5f);
        canvas->SetTransform(test.m[0], test.m[1], test.m[2], test.m[3], test.m[4], test.m[5]);
        canvas->DrawBitmap(*bitmap, 0, 0, 23, 17, test.alpha, test.additive);
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, test.m[0], test.m[1], test.m[2], test.m[3], test.m[4],
                          test.m[5]);
        // The reference starts from the same cleared picture.
        auto reference = Canvas::Create(48, 40);
        reference->Clear(0.2f, 0.1f, 0.3f, 0.5f);
        std::vector<uint8_t> background = PixelsOf(*reference);
        std::vector<uint8_t> painted =
            CairoPaint(*bitmap, 48, 40, matrix, test.alpha,
                       test.additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
        // Painted onto a transparent target: combine with the background here.
        std::vector<uint8_t> expected(background.size());
        for (size_t i = 0; i < expected.size(); i += 4) {
            int alpha = painted[i + 3];
            for (int c = 0; c < 4; c++) {
                int value = test.additive
                                ? background[i + c] + painted[i + c]
                                : painted[i + c] + (background[i + c] * (255 - alpha) + 127) / 255;
                expected[i + c] = uint8_t(std::min(value, 255));
            }
        }
        ExpectAlike(PixelsOf(*canvas), expected, 48, matrix, *bitmap);
    }
}

// The canvas's pixels beside those of cairo painting the bitmap with the best
// filter at the scale and offset on a transparent picture.
void ExpectPaintedAsCairoDoes(Canvas& canvas, Bitmap& bitmap, float scale, float x, float y) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, scale, 0, 0, scale, x, y);
    const std::vector<uint8_t> expected =
        CairoPaint(bitmap, canvas.GetWidth(), canvas.GetHeight(), matrix, 1, CAIRO_OPERATOR_OVER);
    ExpectAlike(PixelsOf(canvas), expected, canvas.GetWidth(), matrix, bitmap);
}

std::unique_ptr<Canvas> PaintScaled(Bitmap& bitmap, float scale, float x, float y) {
    auto canvas = Canvas::Create(64, 48);
    canvas->SetTransform(scale, 0, 0, scale, x, y);
    canvas->DrawBitmap(bitmap, 0, 0, bitmap.GetWidth(), bitmap.GetHeight(), 1, false);
    return canvas;
}

TEST(Bitmap, AScaledPaintAgainGivesTheSamePixelsWhereverItIsClipped) {
    auto bitmap = RandomBitmap(21, 15, 4);
    const struct {
        const char* name;
        float scale, x, y;
        // A paint clipped to this first, as a part of the window repainted.
        float clip[4];
    } cases[] = {
        {"scaled up, clipped to its middle", 2.5f, 3.5f, 2.25f, {20, 10, 30, 25}},
        {"scaled down, clipped to a corner", 0.7f, 10.5f, 8, {0, 0, 12, 12}},
        {"scaled up, clipped to nothing of it", 1.5f, 1, 1, {60, 40, 64, 48}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto clipped = Canvas::Create(64, 48);
        clipped->PushClip(test.clip[0], test.clip[1], test.clip[2], test.clip[3]);
        clipped->SetTransform(test.scale, 0, 0, test.scale, test.x, test.y);
        clipped->DrawBitmap(*bitmap, 0, 0, 21, 15, 1, false);
        clipped->PopClip();
        // The whole after the part, then again, and moved by whole pixels.
        for (int again = 0; again < 2; again++)
            ExpectPaintedAsCairoDoes(*PaintScaled(*bitmap, test.scale, test.x, test.y), *bitmap,
                                     test.scale, test.x, test.y);
        ExpectPaintedAsCairoDoes(*PaintScaled(*bitmap, test.scale, test.x - 3, test.y + 2), *bitmap,
                                 test.scale, test.x - 3, test.y + 2);
    }
}

// A bitmap of one premultiplied colour, all but the pixel given (-1 for none),
// which is white.
std::unique_ptr<Bitmap> SolidBitmap(int width, int height, const uint8_t (&colour)[4], int odd) {
    auto bitmap = Bitmap::Create(width, height);
    uint8_t* pixels = bitmap->GetPixels();
    for (int i = 0; i < width * height; i++)
        std::memcpy(pixels + i * 4, colour, 4);
    if (odd >= 0) std::memset(pixels + odd * 4, 255, 4);
    bitmap->MarkChanged();
    return bitmap;
}

TEST(Bitmap, ABlockOfOneColourIsPaintedScaledAsCairoPaintsIt) {
    constexpr int kWidth = 400, kHeight = 300;
    constexpr uint8_t kOpaque[4] = {64, 58, 54, 255};
    constexpr uint8_t kHalf[4] = {32, 20, 10, 128};
    constexpr int kMiddle = kWidth * (kHeight / 2) + kWidth / 2;
    const struct {
        const char* name;
        const uint8_t (&colour)[4];
        int odd;
        float scale, x, y;
    } cases[] = {
        {"opaque, scaled far down", kOpaque, -1, 0.1f, 3.5f, 2.25f},
        {"half transparent, scaled down", kHalf, -1, 0.45f, 1.5f, 0.5f},
        {"opaque, scaled up, its corner in view", kOpaque, -1, 2.5f, -950.3f, -700.6f},
        {"opaque, scaled down by an odd step", kOpaque, -1, 0.137f, 1.3f, 4.7f},
        {"half transparent, scaled down by an odd step", kHalf, -1, 0.31f, -40.6f, -30.2f},
        {"half transparent, scaled up, its corner in view", kHalf, -1, 1.73f, -640.8f, -470.1f},
        // Pixels along the edges are filtered whatever their colours: the odd one
        // is placed well inside.
        {"but a pixel in its middle, scaled up", kOpaque, kMiddle, 2.5f, -470, -355},
        {"but a pixel in its middle, scaled down", kOpaque, kMiddle, 0.45f, -60, -50},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto bitmap = SolidBitmap(kWidth, kHeight, test.colour, test.odd);
        // Twice: the second paint comes from the copy the first kept.
        for (int again = 0; again < 2; again++)
            ExpectPaintedAsCairoDoes(*PaintScaled(*bitmap, test.scale, test.x, test.y), *bitmap,
                                     test.scale, test.x, test.y);
    }
}

TEST(Bitmap, AScaledPaintShowsThePixelsOfTheLastMarkChanged) {
    auto bitmap = RandomBitmap(21, 15, 5);
    PaintScaled(*bitmap, 1.5f, 2, 3);
    // Written without MarkChanged, as a caller part way through: the paint at the
    // same scale still shows the pixels of the last one.
    auto before = RandomBitmap(21, 15, 5);
    auto after = RandomBitmap(21, 15, 6);
    std::memcpy(bitmap->GetPixels(), after->GetPixels(), size_t(bitmap->GetStride()) * 15);
    ExpectPaintedAsCairoDoes(*PaintScaled(*bitmap, 1.5f, 2, 3), *before, 1.5f, 2, 3);
    bitmap->MarkChanged();
    ExpectPaintedAsCairoDoes(*PaintScaled(*bitmap, 1.5f, 2, 3), *after, 1.5f, 2, 3);
}

TEST(Bitmap, ABlockReadsNothingAroundIt) {
    auto bitmap = RandomBitmap(20, 20, 2);
    // The block alone, as a bitmap of its own.
    auto alone = Bitmap::Create(8, 6);
    for (int row = 0; row < 6; row++)
        std::memcpy(alone->GetPixels() + row * alone->GetStride(),
                    bitmap->GetPixels() + (row + 5) * bitmap->GetStride() + 4 * 4, 8 * 4);
    alone->MarkChanged();
    auto canvas = Canvas::Create(40, 40), reference = Canvas::Create(40, 40);
    for (Canvas* target : {canvas.get(), reference.get()})
        target->SetTransform(2.5f, 0.5f, -0.5f, 2.5f, 6, 3);
    canvas->DrawBitmap(*bitmap, 4, 5, 8, 6, 1, false);
    reference->DrawBitmap(*alone, 0, 0, 8, 6, 1, false);
    EXPECT_EQ(PixelsOf(*canvas), PixelsOf(*reference));
}

TEST(Bitmap, ABlockPastTheEdgeDrawsItsInsideInPlace) {
    auto bitmap = RandomBitmap(10, 10, 3);
    auto canvas = Canvas::Create(20, 20);
    canvas->SetTransform(1, 0, 0, 1, 5, 5);
    // Columns -3 to 6: the bitmap's columns 0 to 6 land 3 pixels in.
    canvas->DrawBitmap(*bitmap, -3, 2, 10, 20, 1, false);
    const uint8_t* pixels = canvas->GetPixels();
    int stride = canvas->GetStride();
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++) {
            bool inside = x >= 8 && x < 15 && y >= 5 && y < 13;
            const uint8_t* at = pixels + y * stride + x * 4;
            uint8_t expected = inside ? bitmap->GetPixels()[(y - 5 + 2) * 40 + (x - 8) * 4 + 3] : 0;
            ASSERT_EQ(at[3], expected) << x << ", " << y;
        }
    // Blocks wholly outside draw nothing.
    std::vector<uint8_t> before = PixelsOf(*canvas);
    canvas->DrawBitmap(*bitmap, 10, 0, 5, 5, 1, false);
    canvas->DrawBitmap(*bitmap, 0, -5, 5, 5, 1, false);
    EXPECT_EQ(PixelsOf(*canvas), before);
}

} // namespace
