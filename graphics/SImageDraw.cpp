/*
 * Draws into a picture held as rows of 4-byte pixels, red first and alpha last, and copies pixels
 * between images or out to a bitmap. Rectangles are built from lines and lines from single plotted
 * pixels; plotted pixels and alpha blits both end in one blend routine, which composites a colour
 * word (red in the low byte, alpha in the high one) over what is there. The plain blit copies
 * bytes, alpha included, without blending. The histogram counts this picture in parallel bands,
 * then draws bars into a target image.
 */
#include "graphics/SImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "core/geometry/Color.h"
#include "graphics/ParallelRows.h"

namespace {

constexpr int kBytesPerPixel = 4;
constexpr uint32_t kOpaqueAlpha = 255;
// A 32-bit pixel's bytes, as CreateBitmap reads and writes them.
constexpr uint32_t kLowByte = 0xFF;
constexpr uint32_t kGreenBits = 0xFF00;
constexpr int kGreenShift = 8;
constexpr int kRedShift = 16;
constexpr int kAlphaShift = 24;
constexpr int kHistogramBins = 256;
constexpr uint8_t kHistogramBar = 248;

uint8_t AlphaOf(uint32_t color) {
    return uint8_t(color >> 24);
}

// Drops the fraction rather than rounding, so 180.9 becomes 180. The clamp comes before the cast
// because converting a double outside the byte's range is undefined.
uint8_t TruncateToByte(double value) {
    return uint8_t(std::clamp(std::trunc(value), 0.0, 255.0));
}

// Orders a span of a row or column and cuts it to 0..limit - 1; false when
// nothing of it is left.
bool ClipSpan(int64_t& from, int64_t& to, int limit) {
    // Both ends are inclusive: with a limit of 100, the ends 120 and -5 become 0 and 99, while 100
    // and 120 become 100 and 99 and are refused.
    if (from > to) std::swap(from, to);
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, int64_t(limit) - 1);
    return from <= to;
}

// A coordinate held just outside the picture, where lines are cut away.
int HoldNear(int64_t value, int limit) {
    return int(std::clamp<int64_t>(value, -1, limit));
}

} // namespace

// Source over, in single precision; a kKindOpaque destination keeps its alpha.
void SImage::BlendPixel(uint8_t* pixel, uint32_t color) const {
    uint8_t sourceAlpha = AlphaOf(color);
    if (sourceAlpha == 0) return;
    const uint8_t source[3] = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16)};
    if (sourceAlpha == 255) {
        std::memcpy(pixel, source, 3);
        pixel[3] = 255;
        return;
    }
    float a = float(sourceAlpha) / 255.0f;
    // Only the colour is mixed here: alpha 51 gives a = 0.2, so 101 over 200 becomes 200 * 0.8 +
    // 101 * 0.2 = 180.2, stored as 180.
    if (kind != kKindAlpha) {
        double inverse = 1.0 - double(a);
        for (int c = 0; c < 3; c++)
            pixel[c] = TruncateToByte(double(pixel[c]) * inverse + double(float(source[c]) * a));
        return;
    }
    // Stored colours are not premultiplied, so both are weighted by their alpha and the sum is
    // divided by the resulting alpha. Source 100 at alpha 102 over 200 at alpha 51: outAlpha is
    // 0.6 * 0.2 + 0.4 = 0.52, stored as 132, and the colour is (24 + 40) / 0.52, stored as 123.
    float destinationAlpha = float(pixel[3]) / 255.0f;
    float inverse = 1.0f - a;
    float outAlpha = inverse * destinationAlpha + a;
    pixel[3] = TruncateToByte(outAlpha * 255.0f);
    // An alpha that truncates to 0 takes the colour with it, so no leftover colour stays in a
    // transparent pixel.
    if (pixel[3] == 0) {
        pixel[0] = pixel[1] = pixel[2] = 0;
        return;
    }
    for (int c = 0; c < 3; c++) {
        float mixed = float(pixel[c]) * destinationAlpha * inverse + float(source[c]) * a;
        pixel[c] = TruncateToByte(mixed / outAlpha);
    }
}

// The bounds are tested per pixel here, so DrawLine may walk a slanted line that leaves the
// picture without checking it itself.
void SImage::PlotPixel(int x, int y, uint32_t color, int, int) {
    if (!pixels || AlphaOf(color) == 0 || x < 0 || y < 0 || x >= width || y >= height) return;
    BlendPixel(pixels.get() + size_t(y) * size_t(stride) + size_t(x) * kBytesPerPixel, color);
}

// Bresenham's walk along the longer axis from the end nearer the origin.
bool SImage::DrawLine(int x0, int y0, int x1, int y1, uint32_t color) {
    if (!pixels) return false;
    if (AlphaOf(color) == 0) return true;
    // Rows and columns are cut to the picture first: however far outside their
    // ends lie, no pixel outside is walked.
    if (y0 == y1 || x0 == x1) {
        const bool row = y0 == y1;
        int64_t from = row ? x0 : y0, to = row ? x1 : y1;
        const int across = row ? y0 : x0;
        if (across < 0 || across >= (row ? height : width) ||
            !ClipSpan(from, to, row ? width : height))
            return true;
        for (int64_t i = from; i <= to; i++)
            PlotPixel(row ? int(i) : across, row ? across : int(i), color, 0, -1);
        return true;
    }
    int dx = x1 - x0, dy = y1 - y0;
    int adx = std::abs(dx), ady = std::abs(dy);
    // The signs are compared before the ends are swapped; a swap flips both, so step stays right.
    int step = (dx < 0) == (dy < 0) ? 1 : -1;
    if (ady <= adx) {
        if (dx < 0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        // The sign of error says whether y moves along with this x. From (0, 0) to (4, 2) it
        // starts at 2 * 2 - 4 = 0 and then alternates between -4 and 0, plotting (0, 0), (1, 1),
        // (2, 1), (3, 2), (4, 2).
        int x = x0, y = y0, error = 2 * ady - adx;
        PlotPixel(x, y, color, 0, -1);
        while (x < x1) {
            x++;
            if (error >= 0) {
                y += step;
                error += 2 * (ady - adx);
            } else {
                error += 2 * ady;
            }
            PlotPixel(x, y, color, 0, -1);
        }
        return true;
    }
    if (dy < 0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // A tie stays put here, since the test is > 0 and not >= 0: (0, 0) to (2, 4) gives (0, 0), (0,
    // 1), (1, 2), (1, 3), (2, 4), which is not the flatter walk with x and y exchanged.
    int x = x0, y = y0, error = 2 * adx - ady;
    PlotPixel(x, y, color, 0, -1);
    while (y < y1) {
        y++;
        if (error > 0) {
            x += step;
            error += 2 * (adx - ady);
        } else {
            error += 2 * adx;
        }
        PlotPixel(x, y, color, 0, -1);
    }
    return true;
}

bool SImage::DrawRect(const REC2* rect, uint32_t color) {
    if (!pixels || !rect) return false;
    if (AlphaOf(color) == 0) return true;
    // The edges in 64 bits, held just outside the picture where they leave it.
    const int64_t left = rect->x, top = rect->y;
    // The far edges are inclusive: x = 10 and w = 5 puts the sides in columns 10 and 15. With y =
    // 10 and h = 5 the sides run over rows 11 to 14, so a translucent colour blends into the
    // corners only once.
    const int64_t right = left + rect->w, bottom = top + rect->h;
    const int x0 = HoldNear(left, width), x1 = HoldNear(right, width);
    const int y0 = HoldNear(top, height), y1 = HoldNear(bottom, height);
    DrawLine(x0, y0, x1, y0, color);
    DrawLine(x0, y1, x1, y1, color);
    DrawLine(x0, HoldNear(top + 1, height), x0, HoldNear(bottom - 1, height), color);
    DrawLine(x1, HoldNear(top + 1, height), x1, HoldNear(bottom - 1, height), color);
    return true;
}

bool SImage::DrawHistogram(SImage* target) const {
    if (!pixels || !target || !target->pixels) return false;
    // The bands add into these locals, so ParallelRows must not return before every band has
    // finished.
    int bins[kHistogramBins] = {};
    std::mutex binsLock;
    // Each band counts on its own, then adds its counts in.
    ParallelRows(height, width, 0, [&](int first, int end) {
        int counts[kHistogramBins] = {};
        for (int y = first; y < end; y++) {
            const uint8_t* pixel = pixels.get() + size_t(y) * size_t(stride);
            for (int x = 0; x < width; x++, pixel += kBytesPerPixel)
                counts[ColorToGray(uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 |
                                   uint32_t(pixel[2]) << 16)]++;
        }
        std::lock_guard lock(binsLock);
        for (int bin = 0; bin < kHistogramBins; bin++)
            bins[bin] += counts[bin];
    });
    int largest = std::max(*std::max_element(bins, bins + kHistogramBins), 1);
    for (int column = 0; column < target->width; column++) {
        // Stretches or thins the 256 bins over the target: at width 512 column 5 shows bin 2, at
        // width 128 it shows bin 10. The product is taken in 64 bits so that it cannot overflow.
        int bin = int(int64_t(column) * kHistogramBins / target->width);
        // The square root lifts small counts: a bin with a quarter of the largest count fills half
        // the height. Bars stand on the bottom row, and pixels above them keep what they held.
        int bar = std::min(target->height, int(std::sqrt(float(bins[bin]) / float(largest)) *
                                               float(target->height)));
        for (int y = target->height - bar; y < target->height; y++) {
            uint8_t* pixel = target->pixels.get() + size_t(y) * size_t(target->stride) +
                             size_t(column) * kBytesPerPixel;
            pixel[0] = pixel[1] = pixel[2] = kHistogramBar;
            if (target->kind == kKindAlpha) pixel[3] = 0;
        }
    }
    return true;
}

std::unique_ptr<uint8_t[]> SImage::CreateBitmap() const {
    if (!pixels) return nullptr;
    std::unique_ptr<uint8_t[]> bitmap(new (std::nothrow) uint8_t[size_t(byteSize)]);
    if (!bitmap) return nullptr;
    // Pixels are read and written as 32-bit words: red in the low byte here, blue
    // there. Most pixels of a picture are opaque: they only change their byte order.
    const auto reorder = [](uint32_t pixel) {
        return (pixel & kGreenBits) | ((pixel & kLowByte) << kRedShift) |
               ((pixel >> kRedShift) & kLowByte);
    };
    const uint8_t* in = pixels.get();
    uint8_t* out = bitmap.get();
    // Takes pixelCount pixels in one run without using stride, so rows must lie back to back and
    // byteSize must cover them all.
    for (int i = 0; i < pixelCount; i++, in += kBytesPerPixel, out += kBytesPerPixel) {
        uint32_t pixel;
        std::memcpy(&pixel, in, sizeof(pixel));
        const uint32_t alpha = kind == kKindAlpha ? pixel >> kAlphaShift : kOpaqueAlpha;
        uint32_t made = reorder(pixel);
        // Premultiplies the colour: red 200 at alpha 128 becomes 200 * 128 / 255 = 100.
        if (alpha != kOpaqueAlpha) {
            const uint32_t red = (pixel & kLowByte) * alpha / kOpaqueAlpha;
            const uint32_t green = ((pixel >> kGreenShift) & kLowByte) * alpha / kOpaqueAlpha;
            const uint32_t blue = ((pixel >> kRedShift) & kLowByte) * alpha / kOpaqueAlpha;
            made = (red << kRedShift) | (green << kGreenShift) | blue;
        }
        made |= alpha << kAlphaShift;
        std::memcpy(out, &made, sizeof(made));
    }
    return bitmap;
}

bool SImage::Blit(int x, int y, const SImage* source, int sx, int sy, int w, int h) {
    if (!pixels || !source || !source->pixels) return false;
    if (x >= width || y >= height || sx >= source->width || sy >= source->height) return false;
    if (w < 0) w = source->width;
    if (h < 0) h = source->height;
    // A negative start is moved to 0 while the other image's start stays put: x = -5 with sx = 0
    // still copies source column 0, now to column 0. AlphaBlit shifts the source start instead.
    x = std::max(x, 0);
    y = std::max(y, 0);
    sx = std::max(sx, 0);
    sy = std::max(sy, 0);
    w = std::min({w, width - x, source->width - sx});
    h = std::min({h, height - y, source->height - sy});
    // The source may be this image, its block overlapping the target's.
    for (int row = 0; row < h; row++)
        std::memmove(pixels.get() + size_t(y + row) * size_t(stride) + size_t(x) * kBytesPerPixel,
                     source->pixels.get() + size_t(sy + row) * size_t(source->stride) +
                         size_t(sx) * kBytesPerPixel,
                     size_t(w) * kBytesPerPixel);
    return true;
}

bool SImage::BlitRect(int x, int y, const SImage* source, const REC2* rect) {
    if (rect) return Blit(x, y, source, rect->x, rect->y, rect->w, rect->h);
    if (!source || source->width == 0 || source->height == 0) return false;
    return Blit(x, y, source, 0, 0, source->width, source->height);
}

bool SImage::AlphaBlit(int x, int y, const SImage* source, int sx, int sy, int w, int h) {
    if (!pixels || !source || !source->pixels) return false;
    if (w < 0) w = source->width;
    if (h < 0) h = source->height;
    // A block placed left of or above the image loses what lies outside it; so
    // does one that starts left of or above the source.
    if (x < 0) {
        sx -= x;
        x = 0;
    }
    if (y < 0) {
        sy -= y;
        y = 0;
    }
    // With sx = -3, x = 4 and w = 10 this gives sx = 0, x = 7 and w = 7: the three columns the
    // source lacks are skipped in the target too.
    if (sx < 0) {
        x -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        h += sy;
        sy = 0;
    }
    // Nothing left to draw counts as success here, where Blit reports false.
    if (x >= width || y >= height || sx >= source->width || sy >= source->height) return true;
    int rowEnd = int(std::min<int64_t>(height, int64_t(y) + h));
    int columnEnd = int(std::min<int64_t>(width, int64_t(x) + w));
    for (int row = y, sourceRow = sy; row < rowEnd && sourceRow < source->height;
         row++, sourceRow++) {
        uint8_t* out = pixels.get() + size_t(row) * size_t(stride);
        const uint8_t* in = source->pixels.get() + size_t(sourceRow) * size_t(source->stride);
        for (int column = x, sourceColumn = sx; column < columnEnd && sourceColumn < source->width;
             column++, sourceColumn++) {
            const uint8_t* s = in + size_t(sourceColumn) * kBytesPerPixel;
            BlendPixel(out + size_t(column) * kBytesPerPixel, uint32_t(s[0]) | uint32_t(s[1]) << 8 |
                                                                  uint32_t(s[2]) << 16 |
                                                                  uint32_t(s[3]) << 24);
        }
    }
    return true;
}
