#include "graphics/SImageBlur.h"

#include <algorithm>
#include <new>

#include "graphics/SImage.h"

namespace {

constexpr int kChannels = 4;

template <class T> std::unique_ptr<T[]> TryAllocate(size_t count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

} // namespace

SImageBlur::SImageBlur(int blurWidth, int blurHeight, int blurRadius)
    : width(blurWidth), height(blurHeight), radius(blurRadius) {
    if (width < 1 || height < 1 || radius < 1) return;
    size_t pixelCount = size_t(width) * size_t(height);
    int64_t weights = int64_t(radius + 1) * (radius + 1);
    m_stack = TryAllocate<int32_t>(size_t(2 * radius + 1) * kChannels);
    for (auto& plane : m_planes)
        plane = TryAllocate<int32_t>(pixelCount);
    m_edges = TryAllocate<int32_t>(size_t(std::max(width, height)));
    if (weights * 256 < INT32_MAX) m_division = TryAllocate<int32_t>(size_t(weights) * 256);
}

SImageBlur::~SImageBlur() {
    Free();
}

void SImageBlur::Free() {
    m_stack.reset();
    for (auto& plane : m_planes)
        plane.reset();
    m_edges.reset();
    m_division.reset();
}

bool SImageBlur::Blur(SImage* image) {
    if (!m_stack || !m_division || !m_edges || !m_planes[3] || !image || !image->pixels ||
        radius < 1 || image->width != width || image->height != height)
        return false;
    int weights = (radius + 1) * (radius + 1);
    for (int i = 0; i < 256 * weights; i++)
        m_division[size_t(i)] = i / weights;
    BlurRows(image->pixels.get());
    BlurColumns(image->pixels.get());
    return true;
}

// The window slides along each row: the sum loses the pixels of its left half
// (the out-sum) and gains those of its right half (the in-sum) with the pixel
// entering; the stack holds the pixels of the window as they entered.
void SImageBlur::BlurRows(const uint8_t* pixels) {
    int r = radius, window = 2 * r + 1;
    for (int x = 0; x < width; x++)
        m_edges[size_t(x)] = std::min(x + r + 1, width - 1);
    for (int y = 0; y < height; y++) {
        const uint8_t* row = pixels + size_t(y) * size_t(width) * kChannels;
        int sum[kChannels] = {}, inSum[kChannels] = {}, outSum[kChannels] = {};
        for (int i = -r; i <= r; i++) {
            const uint8_t* pixel = row + size_t(std::clamp(i, 0, width - 1)) * kChannels;
            int32_t* entry = &m_stack[size_t(i + r) * kChannels];
            int weight = r + 1 - std::abs(i);
            for (int c = 0; c < kChannels; c++) {
                entry[c] = pixel[c];
                sum[c] += pixel[c] * weight;
                (i > 0 ? inSum : outSum)[c] += pixel[c];
            }
        }
        int pointer = r;
        size_t out = size_t(y) * size_t(width);
        for (int x = 0; x < width; x++, out++) {
            int32_t* leaving = &m_stack[size_t((pointer + r + 1) % window) * kChannels];
            const uint8_t* entering = row + size_t(m_edges[size_t(x)]) * kChannels;
            pointer = (pointer + 1) % window;
            const int32_t* centre = &m_stack[size_t(pointer) * kChannels];
            for (int c = 0; c < kChannels; c++) {
                m_planes[c][out] = m_division[size_t(sum[c])];
                sum[c] -= outSum[c];
                outSum[c] -= leaving[c];
                leaving[c] = entering[c];
                inSum[c] += entering[c];
                sum[c] += inSum[c];
            }
            // The pixel now at the centre passes from the right half to the left.
            for (int c = 0; c < kChannels; c++) {
                outSum[c] += centre[c];
                inSum[c] -= centre[c];
            }
        }
    }
}

// The same sums along the columns, kept for a whole row of columns at once so
// that the planes are read row by row. What leaves a column's window is the
// row that entered it 2r + 1 rows before, read again from the plane.
void SImageBlur::BlurColumns(uint8_t* pixels) {
    int r = radius;
    for (int y = 0; y < height; y++)
        m_edges[size_t(y)] = std::min(y + r + 1, height - 1);
    size_t count = size_t(width) * kChannels;
    std::unique_ptr<int32_t[]> sums = TryAllocate<int32_t>(count * 3);
    if (!sums) return;
    int32_t* sum = sums.get();
    int32_t* inSum = sum + count;
    int32_t* outSum = inSum + count;
    std::fill(sum, sum + count * 3, 0);
    auto rowOf = [this](int c, int y) { return m_planes[c].get() + size_t(y) * size_t(width); };
    for (int i = -r; i <= r; i++) {
        int weight = r + 1 - std::abs(i);
        int32_t* half = i > 0 ? inSum : outSum;
        for (int c = 0; c < kChannels; c++) {
            const int32_t* row = rowOf(c, std::clamp(i, 0, height - 1));
            for (int x = 0; x < width; x++) {
                size_t at = size_t(x) * kChannels + size_t(c);
                sum[at] += row[x] * weight;
                half[at] += row[x];
            }
        }
    }
    for (int y = 0; y < height; y++) {
        uint8_t* out = pixels + size_t(y) * count;
        for (size_t at = 0; at < count; at++)
            out[at] = uint8_t(m_division[size_t(sum[at])]);
        for (int c = 0; c < kChannels; c++) {
            const int32_t* leaving = rowOf(c, std::max(y - r, 0));
            const int32_t* entering = rowOf(c, m_edges[size_t(y)]);
            const int32_t* centre = rowOf(c, std::min(y + 1, height - 1));
            for (int x = 0; x < width; x++) {
                size_t at = size_t(x) * kChannels + size_t(c);
                sum[at] += inSum[at] + entering[x] - outSum[at];
                outSum[at] += centre[x] - leaving[x];
                inSum[at] += entering[x] - centre[x];
            }
        }
    }
}
