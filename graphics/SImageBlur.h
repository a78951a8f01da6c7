#pragma once
#include <cstdint>
#include <memory>

#include "graphics/Forward.h"

// A stack blur of all four bytes of every pixel, alike and independently: each
// output is the average over a (2r + 1)-pixel window weighted as a triangle
// (r + 1 at the centre), along the rows and then along the columns, with the
// border pixels repeated past the edges. The cost per pixel does not grow with
// the radius. Set up for one image size and radius.
class SImageBlur {
public:
    SImageBlur(int width, int height, int radius);
    SImageBlur(const SImageBlur&) = delete;
    SImageBlur& operator=(const SImageBlur&) = delete;
    virtual ~SImageBlur();

    // Blurs the image in place; false, leaving it unchanged, without pixels,
    // for a radius below 1, an image of another size or work arrays that could
    // not be allocated.
    bool Blur(SImage* image);
    void Free();

    int width = 0;
    int height = 0;
    int radius = 0;

private:
    void BlurRows(const uint8_t* pixels);
    void BlurColumns(uint8_t* pixels);

    std::unique_ptr<int32_t[]> m_stack;     // (2r + 1) x 4: the window of one row
    std::unique_ptr<int32_t[]> m_planes[4]; // the rows' result, a plane a channel
    std::unique_ptr<int32_t[]> m_edges;     // the clamped index entering the window
    std::unique_ptr<int32_t[]> m_division;  // i / (r + 1)^2 for i < 256 (r + 1)^2
};
