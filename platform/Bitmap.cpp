#include "platform/Bitmap.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/Canvas.h"

namespace platform {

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
    cairo_surface_destroy(m_surface);
}

void Bitmap::MarkChanged() {
    cairo_surface_mark_dirty(m_surface);
}

void Bitmap::Paint(cairo_t* cairo, int x, int y, int width, int height, float opacity,
                   bool additive) const {
    // Only the part of the block inside the bitmap is read, at its place in the block.
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = int(std::min<int64_t>(int64_t(x) + width, m_width));
    int bottom = int(std::min<int64_t>(int64_t(y) + height, m_height));
    if (right <= left || bottom <= top) return;
    bool whole = left == 0 && top == 0 && right == m_width && bottom == m_height;
    cairo_surface_t* block = whole ? cairo_surface_reference(m_surface)
                                   : cairo_surface_create_for_rectangle(m_surface, left, top,
                                                                        right - left, bottom - top);
    cairo_save(cairo);
    cairo_set_operator(cairo, additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cairo, block, left - x, top - y);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_BEST);
    cairo_paint_with_alpha(cairo, opacity);
    cairo_restore(cairo);
    cairo_surface_destroy(block);
}

} // namespace platform
