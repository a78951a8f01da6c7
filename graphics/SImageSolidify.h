#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// Gives every fully transparent pixel of a buffer the mean colour of its
// coloured neighbours, sweep after sweep, so that colour spreads out from the
// visible pixels one ring at a time; alpha stays 0. Colours found in a sweep
// count only from the next one on, so the result does not depend on the order
// of the pixels within a sweep. Each sweep visits only the pixels that touch
// one filled in the sweep before.
class SImageSolidify {
public:
    // The padded buffer's sides must be multiples of kTile, at least kMinimumSide.
    static constexpr int kTile = 16;
    static constexpr int kMinimumSide = 48;

    virtual ~SImageSolidify() = default;

    // Fills the buffer of width x height pixels and writes the colours back into
    // its top-left region. True when a pixel of the region changed; false for a
    // bad size or a buffer without a pixel of alpha other than 0.
    bool Fill(uint8_t* buffer, int width, int height, int regionWidth, int regionHeight);

private:
    enum PixelState : uint8_t { kUnfilled, kQueued, kFilled, kEdge };

    // The colour found for a pixel of the current sweep.
    struct _COLOR {
        float red = 0, green = 0, blue = 0;
    };

    // Reads the buffer; false when no pixel has a colour.
    bool Load(const uint8_t* buffer);
    // The unfilled pixels that touch a filled one.
    void FindFirstSweep();
    // Appends the mean of the cell's filled neighbours to the pending colours.
    void FillPixel(int cell);
    // Gives the sweep's cells their pending colours.
    void ApplyPending();
    // The unfilled cells that touch one filled in the sweep just applied.
    void FindNextSweep();
    // Adds the cell's unfilled neighbours to the sweep.
    void QueueNeighbours(int cell);
    bool WriteBack(uint8_t* buffer, int regionWidth, int regionHeight) const;
    int CellOf(int x, int y) const { return (y + 1) * m_rowCells + x + 1; }

    int m_width = 0;
    int m_height = 0;
    int m_unfilled = 0;
    // The pixels are cells of a grid one cell wider on every side, whose edge
    // cells are never filled: neighbours need no bounds checks.
    int m_rowCells = 0;
    int m_neighbours[8] = {};
    std::unique_ptr<uint8_t[]> m_state;  // per cell, a PixelState
    std::unique_ptr<float[]> m_colors;   // red, green, blue per cell
    std::vector<int> m_sweep;            // the cells this sweep fills
    std::vector<int> m_filledBefore;     // the cells the sweep before filled
    std::vector<_COLOR> m_pendingColors; // one per cell of the sweep
};
