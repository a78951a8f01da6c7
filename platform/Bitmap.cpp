#include "platform/Bitmap.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>

#include "platform/Canvas.h"

namespace {

// How far past a scaled block's edges, in device pixels, the best filter's
// kernel reaches: two source pixels at most, which a scale of 2 makes 4.
constexpr int kFilterReach = 6;
// A scaled block up to this many pixels is copied whole, so that the copy serves
// wherever the block moves; a larger one only where it is seen.
constexpr double kWholeCopyPixels = 2048.0 * 2048.0;
// A bitmap shown at two scales at once keeps both.
constexpr size_t kScaledCopies = 2;
// A block of one colour, scaled, differs from that colour only within a few device
// pixels of its edges (three at most): the filter runs over a ring this wide, and
// the inside takes the colour.
constexpr int kSolidRing = 6;
constexpr int kPixelBytes = 4;

// A rectangle of device pixels.
struct AREA {
    double left = 0, top = 0, right = 0, bottom = 0;

    bool IsEmpty() const { return !(right > left && bottom > top); }
    double GetPixels() const { return (right - left) * (bottom - top); }
    bool Holds(const AREA& other) const {
        return other.left >= left && other.top >= top && other.right <= right &&
               other.bottom <= bottom;
    }
    AREA Intersect(const AREA& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    AREA Offset(double x, double y) const { return {left + x, top + y, right + x, bottom + y}; }
};

// The clip's bounds in whole device pixels.
AREA GetDeviceClip(cairo_t* cairo) {
    AREA clip;
    cairo_save(cairo);
    cairo_identity_matrix(cairo);
    cairo_clip_extents(cairo, &clip.left, &clip.top, &clip.right, &clip.bottom);
    cairo_restore(cairo);
    return {std::floor(clip.left), std::floor(clip.top), std::ceil(clip.right),
            std::ceil(clip.bottom)};
}

// The colour of every pixel of the rectangle of rows `stride` bytes apart, when
// they all have one. A row is of one colour when it matches itself a pixel on.
bool FindSolidColour(const uint8_t* first, size_t stride, int width, int height, uint32_t& colour) {
    const size_t rowBytes = size_t(width) * kPixelBytes;
    if (std::memcmp(first, first + kPixelBytes, rowBytes - kPixelBytes) != 0) return false;
    for (int row = 1; row < height; row++)
        if (std::memcmp(first, first + size_t(row) * stride, rowBytes) != 0) return false;
    std::memcpy(&colour, first, kPixelBytes);
    return true;
}

// Paints the surface with its top-left corner at (x, y) of the context's
// transform.
void PaintSurface(cairo_t* cairo, cairo_surface_t* surface, double x, double y,
                  cairo_filter_t filter, float opacity, bool additive) {
    cairo_set_operator(cairo, additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cairo, surface, x, y);
    cairo_pattern_set_filter(cairo_get_source(cairo), filter);
    cairo_paint_with_alpha(cairo, opacity);
}

} // namespace

namespace platform {

// How a block lands on the device: its scale and where its top-left corner falls,
// a whole pixel (the corner) and the part of one past it (the phase). Areas are
// in device pixels from the corner. The same block, scale and phase give the
// same pixels wherever the corner is.
struct Bitmap::_SCALING {
    int left = 0, top = 0, right = 0, bottom = 0; // the block in the bitmap
    double scaleX = 1, scaleY = 1;
    double cornerX = 0, cornerY = 0;
    double phaseX = 0, phaseY = 0;
    AREA whole; // the scaled block with its filter's fringe
    AREA seen;  // the part of it inside the clip

    // The scaling of the block at the origin of the context's transform; false
    // for a transform that turns or flips it, and for one that draws it pixel
    // for pixel, which cairo does without a filter.
    bool Read(cairo_t* cairo) {
        cairo_matrix_t matrix;
        cairo_get_matrix(cairo, &matrix);
        if (matrix.xy != 0 || matrix.yx != 0 || !(matrix.xx > 0) || !(matrix.yy > 0)) return false;
        scaleX = matrix.xx;
        scaleY = matrix.yy;
        cornerX = std::floor(matrix.x0);
        cornerY = std::floor(matrix.y0);
        phaseX = matrix.x0 - cornerX;
        phaseY = matrix.y0 - cornerY;
        if (!std::isfinite(cornerX + cornerY)) return false;
        if (scaleX == 1 && scaleY == 1 && phaseX == 0 && phaseY == 0) return false;
        whole = {-kFilterReach, -kFilterReach,
                 std::ceil(phaseX + scaleX * (right - left)) + kFilterReach,
                 std::ceil(phaseY + scaleY * (bottom - top)) + kFilterReach};
        seen = whole.Intersect(GetDeviceClip(cairo).Offset(-cornerX, -cornerY));
        constexpr double kLimit = Canvas::kMaxSide;
        return seen.IsEmpty() ||
               (seen.right - seen.left <= kLimit && seen.bottom - seen.top <= kLimit);
    }

    bool SharesPixels(const _SCALING& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom && scaleX == other.scaleX && scaleY == other.scaleY &&
               phaseX == other.phaseX && phaseY == other.phaseY;
    }

    // The part of the scaled block, resampled as a paint of the block would be,
    // its coordinates from the corner; with areas given, only those are painted.
    cairo_surface_t* Resample(cairo_surface_t* block, const AREA& part,
                              std::span<const AREA> areas = {}) const {
        cairo_surface_t* copy = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, int(part.right - part.left), int(part.bottom - part.top));
        cairo_surface_set_device_offset(copy, -part.left, -part.top);
        cairo_t* cairo = cairo_create(copy);
        if (!areas.empty()) {
            for (const AREA& area : areas)
                if (!area.IsEmpty())
                    cairo_rectangle(cairo, area.left, area.top, area.right - area.left,
                                    area.bottom - area.top);
            cairo_clip(cairo);
        }
        cairo_translate(cairo, phaseX, phaseY);
        cairo_scale(cairo, scaleX, scaleY);
        PaintSurface(cairo, block, 0, 0, CAIRO_FILTER_BEST, 1, /*additive=*/false);
        cairo_destroy(cairo);
        return copy;
    }

    // The part as Resample gives it, for a block of that one colour. Along a side,
    // away from the corners, the filter gives every row (or column) of the ring
    // the same pixels: it runs over the ring's corners and one column and one row
    // across it, the sides repeat them and the inside takes the colour. Null when
    // the part holds too little inside the ring, or the ring does not end in the
    // colour.
    cairo_surface_t* ResampleSolid(cairo_surface_t* block, const AREA& part,
                                   uint32_t colour) const {
        const int partLeft = int(part.left), partTop = int(part.top);
        const int partRight = int(part.right), partBottom = int(part.bottom);
        const int inLeft = std::max(int(std::ceil(phaseX)) + kSolidRing, partLeft);
        const int inTop = std::max(int(std::ceil(phaseY)) + kSolidRing, partTop);
        const int inRight =
            std::min(int(std::floor(phaseX + scaleX * (right - left))) - kSolidRing, partRight);
        const int inBottom =
            std::min(int(std::floor(phaseY + scaleY * (bottom - top))) - kSolidRing, partBottom);
        if (inRight <= inLeft || inBottom <= inTop) return nullptr;
        const int midX = (inLeft + inRight) / 2, midY = (inTop + inBottom) / 2;
        const auto area = [](int areaLeft, int areaTop, int areaRight, int areaBottom) {
            return AREA{double(areaLeft), double(areaTop), double(areaRight), double(areaBottom)};
        };
        const AREA filtered[] = {area(partLeft, partTop, inLeft, inTop),
                                 area(inRight, partTop, partRight, inTop),
                                 area(partLeft, inBottom, inLeft, partBottom),
                                 area(inRight, inBottom, partRight, partBottom),
                                 area(midX, partTop, midX + 1, inTop),
                                 area(midX, inBottom, midX + 1, partBottom),
                                 area(partLeft, midY, inLeft, midY + 1),
                                 area(inRight, midY, partRight, midY + 1)};
        cairo_surface_t* copy = Resample(block, part, filtered);
        if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) return copy;
        cairo_surface_flush(copy);
        uint8_t* data = cairo_image_surface_get_data(copy);
        const size_t stride = size_t(cairo_image_surface_get_stride(copy));
        const auto at = [&](int x, int y) {
            return data + size_t(y - partTop) * stride + size_t(x - partLeft) * kPixelBytes;
        };
        const auto isColour = [&](int x, int y) {
            return std::memcmp(at(x, y), &colour, kPixelBytes) == 0;
        };
        // The ring's inner edge, where the part has it.
        if ((inTop > partTop && !isColour(midX, inTop - 1)) ||
            (inBottom < partBottom && !isColour(midX, inBottom)) ||
            (inLeft > partLeft && !isColour(inLeft - 1, midY)) ||
            (inRight < partRight && !isColour(inRight, midY))) {
            cairo_surface_destroy(copy);
            return nullptr;
        }
        const auto fillRow = [&](int y, int fromX, int toX, const uint8_t* pixel) {
            for (int x = fromX; x < toX; x++)
                std::memcpy(at(x, y), pixel, kPixelBytes);
        };
        for (int y = partTop; y < inTop; y++)
            fillRow(y, inLeft, inRight, at(midX, y));
        for (int y = inBottom; y < partBottom; y++)
            fillRow(y, inLeft, inRight, at(midX, y));
        fillRow(midY, inLeft, inRight, reinterpret_cast<const uint8_t*>(&colour));
        for (int y = inTop; y < inBottom; y++) {
            if (y == midY) continue;
            std::memcpy(at(partLeft, y), at(partLeft, midY),
                        size_t(partRight - partLeft) * kPixelBytes);
        }
        cairo_surface_mark_dirty(copy);
        return copy;
    }
};

struct Bitmap::_SCALED_COPY {
    _SCALING scaling;
    AREA held; // the part of the scaled block the copy holds
    cairo_surface_t* surface = nullptr;

    _SCALED_COPY(const _SCALING& scaling, const AREA& held, cairo_surface_t* surface)
        : scaling(scaling), held(held), surface(surface) {}
    _SCALED_COPY(const _SCALED_COPY&) = delete;
    _SCALED_COPY& operator=(const _SCALED_COPY&) = delete;
    ~_SCALED_COPY() { cairo_surface_destroy(surface); }
};

std::unique_ptr<Bitmap> Bitmap::Adopt(std::unique_ptr<uint8_t[]> pixels, int width, int height) {
    if (!pixels || width < 1 || height < 1 || width > Canvas::kMaxSide || height > Canvas::kMaxSide)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        pixels.get(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<Bitmap>(new Bitmap(std::move(pixels), width, height, surface));
}

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height) {
    if (width < 1 || height < 1 || width > Canvas::kMaxSide || height > Canvas::kMaxSide)
        return nullptr;
    size_t size = size_t(width) * size_t(height) * 4;
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[size]);
    if (!pixels) return nullptr;
    std::memset(pixels.get(), 0, size);
    return Adopt(std::move(pixels), width, height);
}

Bitmap::Bitmap(std::unique_ptr<uint8_t[]> pixels, int width, int height, cairo_surface_t* surface)
    : m_pixels(std::move(pixels)), m_width(width), m_height(height), m_surface(surface) {}

Bitmap::~Bitmap() {
    m_scaled.clear();
    cairo_surface_destroy(m_surface);
}

void Bitmap::MarkChanged() {
    cairo_surface_mark_dirty(m_surface);
    std::lock_guard<std::mutex> lock(m_scaledLock);
    m_scaled.clear();
}

void Bitmap::Paint(cairo_t* cairo, int x, int y, int width, int height, float opacity,
                   bool additive) const {
    // Only the part of the block inside the bitmap is read, at its place in the block.
    _SCALING scaling;
    scaling.left = std::max(x, 0);
    scaling.top = std::max(y, 0);
    scaling.right = int(std::min<int64_t>(int64_t(x) + width, m_width));
    scaling.bottom = int(std::min<int64_t>(int64_t(y) + height, m_height));
    const int blockWidth = scaling.right - scaling.left, blockHeight = scaling.bottom - scaling.top;
    if (blockWidth <= 0 || blockHeight <= 0) return;
    bool whole = blockWidth == m_width && blockHeight == m_height;
    cairo_surface_t* block =
        whole ? cairo_surface_reference(m_surface)
              : cairo_surface_create_for_rectangle(m_surface, scaling.left, scaling.top, blockWidth,
                                                   blockHeight);
    cairo_save(cairo);
    cairo_translate(cairo, scaling.left - x, scaling.top - y);
    // A scaled block is painted from its copy, and not at all when the clip
    // leaves nothing of it; a turned one, or one without a copy, by cairo.
    const bool scaled = scaling.Read(cairo);
    const bool seen = !scaled || !scaling.seen.IsEmpty();
    cairo_surface_t* copy = scaled && seen ? TakeScaledCopy(block, scaling) : nullptr;
    if (copy) {
        cairo_identity_matrix(cairo);
        PaintSurface(cairo, copy, scaling.cornerX, scaling.cornerY, CAIRO_FILTER_NEAREST, opacity,
                     additive);
        cairo_surface_destroy(copy);
    } else if (seen) {
        PaintSurface(cairo, block, 0, 0, CAIRO_FILTER_BEST, opacity, additive);
    }
    cairo_restore(cairo);
    cairo_surface_destroy(block);
}

cairo_surface_t* Bitmap::TakeScaledCopy(cairo_surface_t* block, const _SCALING& scaling) const {
    std::lock_guard<std::mutex> lock(m_scaledLock);
    auto kept = std::find_if(m_scaled.begin(), m_scaled.end(), [&](const auto& copy) {
        return copy->scaling.SharesPixels(scaling) && copy->held.Holds(scaling.seen);
    });
    if (kept == m_scaled.end()) {
        // One copy per scale: a new part replaces the old.
        std::erase_if(m_scaled,
                      [&](const auto& copy) { return copy->scaling.SharesPixels(scaling); });
        if (m_scaled.size() >= kScaledCopies) m_scaled.erase(m_scaled.begin());
        const AREA held =
            scaling.whole.GetPixels() <= kWholeCopyPixels ? scaling.whole : scaling.seen;
        uint32_t colour = 0;
        const bool solid = FindSolidColour(
            m_pixels.get() + (size_t(scaling.top) * m_width + scaling.left) * kPixelBytes,
            size_t(GetStride()), scaling.right - scaling.left, scaling.bottom - scaling.top,
            colour);
        cairo_surface_t* copy = solid ? scaling.ResampleSolid(block, held, colour) : nullptr;
        if (!copy) copy = scaling.Resample(block, held);
        if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(copy);
            return nullptr;
        }
        m_scaled.push_back(std::make_unique<_SCALED_COPY>(scaling, held, copy));
        kept = m_scaled.end() - 1;
    }
    // The most recently painted last.
    std::rotate(kept, kept + 1, m_scaled.end());
    return cairo_surface_reference(m_scaled.back()->surface);
}

} // namespace platform
