#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct _cairo;
struct _cairo_surface;

namespace platform {

// A picture a canvas draws: premultiplied B, G, R, A bytes in rows of width x 4
// (cairo's ARGB32 on a little-endian machine). Its sides are at most
// Canvas::kMaxSide.
class Bitmap {
public:
    // A bitmap over the bytes, which it keeps; null for a side below 1 or past
    // the limit, or without bytes.
    static std::unique_ptr<Bitmap> Adopt(std::unique_ptr<uint8_t[]> pixels, int width, int height);
    // A transparent bitmap to fill through GetPixels; null as Adopt.
    static std::unique_ptr<Bitmap> Create(int width, int height);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetStride() const { return m_width * 4; }
    // Written by the caller, who calls MarkChanged afterwards.
    uint8_t* GetPixels() { return m_pixels.get(); }
    // Also drops the scaled copies of the old pixels.
    void MarkChanged();

    // Paints the block (x, y, width, height) of the bitmap with its top-left
    // corner at the origin of the context's transform, at the opacity, over
    // (or added to) what is there, filtered as well as cairo can. Outside the
    // block nothing is read. A block scaled without a turn is resampled once per
    // scale and kept: painting it again at that scale copies pixels. For the
    // canvas; safe from several threads at once.
    void Paint(_cairo* cairo, int x, int y, int width, int height, float opacity,
               bool additive) const;

private:
    struct _SCALED_COPY;
    struct _SCALING;

    Bitmap(std::unique_ptr<uint8_t[]> pixels, int width, int height, _cairo_surface* surface);
    // A kept copy of the block at the scaling that holds the part seen, or a new
    // one; referenced for the caller. Null when the memory cannot be had.
    _cairo_surface* TakeScaledCopy(_cairo_surface* block, const _SCALING& scaling) const;

    std::unique_ptr<uint8_t[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
    _cairo_surface* m_surface = nullptr;
    // The latest scaled copies, the most recently painted last.
    mutable std::mutex m_scaledLock;
    mutable std::vector<std::unique_ptr<_SCALED_COPY>> m_scaled;
};

} // namespace platform
