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
    // The colour found for a pixel of the current sweep.
    struct _COLOR {
        float red = 0, green = 0, blue = 0;
    };

    // Reads the buffer; false when no pixel has a colour.
    bool Load(const uint8_t* buffer);
    // The unfilled pixels that touch a filled one.
    void FindFirstSweep();
    // Appends the mean of the pixel's filled neighbours to the pending colours.
    void FillPixel(int index);
    // Gives the sweep's pixels their pending colours.
    void ApplyPending();
    // The unfilled pixels that touch one filled in the sweep just applied.
    void FindNextSweep();
    bool WriteBack(uint8_t* buffer, int regionWidth, int regionHeight) const;
    void Queue(int index);

    int m_width = 0;
    int m_height = 0;
    int m_unfilled = 0;
    std::unique_ptr<uint8_t[]> m_filled; // per pixel
    std::unique_ptr<uint8_t[]> m_queued; // per pixel: in this or the next sweep
    std::unique_ptr<float[]> m_colors;   // red, green, blue per pixel
    std::vector<int> m_sweep;            // the pixels this sweep fills
    std::vector<int> m_filledBefore;     // the pixels the sweep before filled
    std::vector<_COLOR> m_pendingColors; // one per pixel of the sweep
};
