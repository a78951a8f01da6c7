/*
 * Spreads the colour of visible pixels into fully transparent ones, and lets an image run this on
 * its own pixels. The buffer is loaded into float colours and cell states; then each round
 * computes the colours of a sweep, applies them together and derives the next sweep from the cells
 * just filled. The bytes are written back only after the last round. An image whose sides do not
 * fit the tile rule goes through a padded copy.
 */
#include "graphics/SImageSolidify.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graphics/SImage.h"

namespace {

constexpr int kChannels = 3;
constexpr int kBytesPerPixel = 4;

// The eight neighbours in the order their colours are summed: the column to
// the right (below, level, above), the pixel's own column (below, above), the
// column to the left (below, level, above).
constexpr int kNeighbourX[] = {1, 1, 1, 0, 0, -1, -1, -1};
constexpr int kNeighbourY[] = {1, 0, -1, 1, -1, 1, 0, -1};

// The trailing parentheses zero the elements, which makes padding pixels start out transparent; a
// failed allocation gives null instead of throwing.
template <class T> std::unique_ptr<T[]> TryAllocate(size_t count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

} // namespace

bool SImageSolidify::Fill(uint8_t* buffer, int width, int height, int regionWidth,
                          int regionHeight) {
    if (!buffer || width % kTile != 0 || height % kTile != 0 || width < kMinimumSide ||
        height < kMinimumSide || regionWidth > width || regionHeight > height)
        return false;
    m_width = width;
    m_height = height;
    m_rowCells = width + 2;
    // At width 48 a grid row has 50 cells, so the neighbour below right is at offset 50 + 1 = 51
    // and the one above left at -51.
    for (int n = 0; n < 8; n++)
        m_neighbours[n] = kNeighbourY[n] * m_rowCells + kNeighbourX[n];
    bool changed = false;
    if (Load(buffer)) {
        FindFirstSweep();
        while (m_unfilled > 0 && !m_sweep.empty()) {
            m_pendingColors.clear();
            for (int cell : m_sweep)
                FillPixel(cell);
            ApplyPending();
            FindNextSweep();
        }
        changed = WriteBack(buffer, regionWidth, regionHeight);
    }
    m_state.reset();
    m_colors.reset();
    m_sweep = {};
    m_filledBefore = {};
    m_pendingColors = {};
    return changed;
}

bool SImageSolidify::Load(const uint8_t* buffer) {
    size_t cells = size_t(m_rowCells) * size_t(m_height + 2);
    m_state = TryAllocate<uint8_t>(cells);
    m_colors = TryAllocate<float>(cells * kChannels);
    if (!m_state || !m_colors) return false;
    std::fill(m_state.get(), m_state.get() + cells, kEdge);
    m_unfilled = 0;
    for (int y = 0; y < m_height; y++)
        for (int x = 0; x < m_width; x++) {
            const uint8_t* pixel =
                buffer + (size_t(y) * size_t(m_width) + size_t(x)) * kBytesPerPixel;
            size_t cell = size_t(CellOf(x, y));
            for (int c = 0; c < kChannels; c++)
                m_colors[cell * kChannels + size_t(c)] = float(pixel[c]);
            m_state[cell] = pixel[3] != 0 ? kFilled : kUnfilled;
            m_unfilled += pixel[3] == 0;
        }
    return m_unfilled < m_width * m_height;
}

void SImageSolidify::QueueNeighbours(int cell) {
    for (int offset : m_neighbours) {
        int neighbour = cell + offset;
        if (m_state[size_t(neighbour)] != kUnfilled) continue;
        // Marked at once, so a cell that touches several filled ones enters the sweep a single
        // time; a duplicate would be subtracted twice from m_unfilled.
        m_state[size_t(neighbour)] = kQueued;
        m_sweep.push_back(neighbour);
    }
}

void SImageSolidify::FindFirstSweep() {
    m_sweep.clear();
    for (int y = 0; y < m_height; y++)
        for (int x = 0; x < m_width; x++) {
            int cell = CellOf(x, y);
            if (m_state[size_t(cell)] == kFilled) QueueNeighbours(cell);
        }
}

void SImageSolidify::FindNextSweep() {
    // Swapped out first because QueueNeighbours appends to m_sweep, which must not be the list
    // being walked.
    m_filledBefore.swap(m_sweep);
    m_sweep.clear();
    for (int cell : m_filledBefore)
        QueueNeighbours(cell);
}

void SImageSolidify::FillPixel(int cell) {
    float sum[kChannels] = {};
    int counted = 0;
    for (int offset : m_neighbours) {
        size_t neighbour = size_t(cell + offset);
        if (m_state[neighbour] != kFilled) continue;
        for (int c = 0; c < kChannels; c++)
            sum[c] += m_colors[neighbour * kChannels + size_t(c)];
        counted++;
    }
    _COLOR color;
    if (counted > 0) {
        // Means stay fractional: reds of 100 and 201 give 150.5, which the next ring averages as
        // it is, while WriteBack stores 150.
        color.red = sum[0] / float(counted);
        color.green = sum[1] / float(counted);
        color.blue = sum[2] / float(counted);
    }
    m_pendingColors.push_back(color);
}

void SImageSolidify::ApplyPending() {
    for (size_t i = 0; i < m_sweep.size(); i++) {
        size_t cell = size_t(m_sweep[i]);
        // Colours pair with cells by position, so FillPixel has to append exactly one per cell, in
        // sweep order.
        const _COLOR& color = m_pendingColors[i];
        m_colors[cell * kChannels] = color.red;
        m_colors[cell * kChannels + 1] = color.green;
        m_colors[cell * kChannels + 2] = color.blue;
        // Turning cells to kFilled only here, after every FillPixel of the sweep, is what hides a
        // sweep's colours from itself.
        m_state[cell] = kFilled;
    }
    m_unfilled -= int(m_sweep.size());
}

bool SImageSolidify::WriteBack(uint8_t* buffer, int regionWidth, int regionHeight) const {
    bool changed = false;
    for (int y = 0; y < regionHeight; y++)
        for (int x = 0; x < regionWidth; x++) {
            uint8_t* pixel = buffer + (size_t(y) * size_t(m_width) + size_t(x)) * kBytesPerPixel;
            // Visible pixels keep their bytes. Rows are spaced by m_width, since the region may be
            // narrower than the buffer.
            if (pixel[3] != 0) continue;
            size_t cell = size_t(CellOf(x, y));
            for (int c = 0; c < kChannels; c++) {
                uint8_t value = uint8_t(m_colors[cell * kChannels + size_t(c)]);
                changed |= pixel[c] != value;
                pixel[c] = value;
            }
        }
    return changed;
}

bool SImage::Solidify() {
    if (!pixels || kind != kKindAlpha) return false;
    constexpr int kTile = SImageSolidify::kTile, kMinimum = SImageSolidify::kMinimumSide;
    SImageSolidify solidify;
    // This path works in place: Fill spaces rows by width alone, so stride must equal width * 4.
    if (width % kTile == 0 && height % kTile == 0 && width >= kMinimum && height >= kMinimum)
        return solidify.Fill(pixels.get(), width, height, width, height);
    // Both sides grow as soon as either needs it, even one already a multiple.
    int paddedWidth = std::max(kMinimum, width - width % kTile + kTile);
    // A 50 x 64 image becomes 64 x 80, and a 40 x 40 one becomes 48 x 48.
    int paddedHeight = std::max(kMinimum, height - height % kTile + kTile);
    if (int64_t(paddedWidth) * paddedHeight * kBytesPerPixel > INT32_MAX) return false;
    std::unique_ptr<uint8_t[]> padded =
        TryAllocate<uint8_t>(size_t(paddedWidth) * size_t(paddedHeight) * kBytesPerPixel);
    if (!padded) return false;
    size_t paddedStride = size_t(paddedWidth) * kBytesPerPixel;
    // The image sits at the top left. The padding takes on colour during the sweeps and can pass
    // it on to image pixels, but the region passed to Fill keeps it out of the write-back.
    for (int y = 0; y < height; y++)
        std::memcpy(padded.get() + size_t(y) * paddedStride,
                    pixels.get() + size_t(y) * size_t(stride), size_t(stride));
    if (!solidify.Fill(padded.get(), paddedWidth, paddedHeight, width, height)) return false;
    for (int y = 0; y < height; y++)
        std::memcpy(pixels.get() + size_t(y) * size_t(stride),
                    padded.get() + size_t(y) * paddedStride, size_t(stride));
    return true;
}
