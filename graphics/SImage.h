#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/base/REC2.h"
#include "core/io/Forward.h"

// An image in memory: 4 bytes a pixel in the order red, green, blue, alpha
// (straight, not premultiplied), rows from top to bottom, never padded. Read as
// a little-endian 32-bit value a pixel is 0xAABBGGRR, the form of every colour
// argument; a colour of alpha 0 draws nothing. An image is either empty (no
// pixels, every size 0) or holds pixels that match its sizes. Operations report
// failure through their result; loaders leave a failed image empty.
class SImage {
public:
    static constexpr int kKindAlpha = 32;
    // The alpha bytes carry nothing: blending ignores the destination's alpha
    // and the encoders leave it out. New opaque images have alpha 255.
    static constexpr int kKindOpaque = 24;

    // Filter types of Resize; see SImageFilter.
    static constexpr int kFilterBilinear = 1;
    static constexpr int kFilterBicubic = 2;

    // Sides of GetOpaqueBounds.
    static constexpr int kSideLeft = 1;
    static constexpr int kSideRight = 2;
    static constexpr int kSideTop = 4;
    static constexpr int kSideBottom = 8;
    static constexpr int kSidesAll = 15;

    // The size of CreateThumbnail.
    static constexpr int kThumbnailWidth = 320;
    static constexpr int kThumbnailHeight = 180;

    // Construction.
    SImage() = default;
    // Loads the rest of the stream.
    explicit SImage(SStream* stream);
    SImage(const SImage&) = delete;
    SImage& operator=(const SImage&) = delete;
    virtual ~SImage() = default;

    // width x height pixels, all bytes 0; a kind other than kKindAlpha is
    // opaque, with alpha 255. False, leaving the image empty, for a side below 1
    // or a byte size past the 32-bit range.
    bool Create(int width, int height, int kind);
    // Releases the pixels and sets every size to 0.
    void Free();

    // Loading: PNG, JPEG or a bitmap of 24 or 32 bits, told by the first bytes.
    // size bytes from the stream's position; -1: the rest. A memory stream is
    // read in place and keeps its position; another stream advances.
    bool Load(SStream* stream, int size);
    // False for fewer than 4 bytes, leaving the image untouched; otherwise the
    // image is freed first.
    bool LoadFromMemory(const uint8_t* data, int size);
    // Decodes a PNG one row at a time, for a caller that need not hold the
    // picture whole: the image becomes width x 1 of the picture's kind and
    // holds each row in turn while onRow is called with its y, top first. For
    // the common PNG files (8-bit channels without palette, colour key or
    // interlace); false, before any row and the image empty, for others and
    // for damaged ones, which Load decodes whole or refuses.
    bool LoadRows(const uint8_t* data, int size, const std::function<void(int y)>& onRow);
    // The program's own PNG resource of that number.
    bool LoadResource(int id);

    // Saving; the bytes go to the stream in one write. False, with nothing
    // counted, when the stream takes fewer of them.
    // 8-bit channels: RGBA (grey and alpha with the grey flag) for kKindAlpha,
    // RGB (grey) for kKindOpaque; grey is the red byte.
    bool SavePng(SStream* stream, int* size, bool grey) const;
    // A bilinear copy of that size when the size differs.
    bool SavePngResized(SStream* stream, int width, int height);
    // Quality 80, chroma halved both ways; pixels of alpha 0 become black, the
    // others keep their colour whatever their alpha.
    bool SaveJpeg(SStream* stream, int* size) const;

    // Drawing; pixels outside the image are left out. depth and value are
    // accepted for callers that pass them and have no effect.
    void PlotPixel(int x, int y, uint32_t color, int depth, int value);
    // Both ends included.
    bool DrawLine(int x0, int y0, int x1, int y1, uint32_t color);
    // The outline through x..x + w and y..y + h, both ends included.
    bool DrawRect(const REC2* rect, uint32_t color);
    // Each target column shows one of 256 bins of this image's luma as a bar
    // from the bottom, R = G = B = 248 (alpha 0 on a kKindAlpha target), its
    // height the square root of the bin's share of the largest one.
    bool DrawHistogram(SImage* target) const;

    // The pixels as a premultiplied B, G, R, A copy (the byte order of a
    // drawing surface), or null without pixels.
    std::unique_ptr<uint8_t[]> CreateBitmap() const;

    // Copies w x h source pixels from (sx, sy) to (x, y) unchanged, alpha
    // included; w or h < 0: the source's. Negative positions are raised to 0,
    // moving the block, not cutting it. False when a start lies past its image.
    bool Blit(int x, int y, const SImage* source, int sx, int sy, int w, int h);
    // Blit of the rectangle; null: the whole source.
    bool BlitRect(int x, int y, const SImage* source, const REC2* rect);
    // Draws the block over this image (source over). A negative x or y cuts the
    // block's left or top.
    bool AlphaBlit(int x, int y, const SImage* source, int sx, int sy, int w, int h);

    // Sizing. The target null (or this image) works in place.
    // A width or height of -1 keeps the proportions. An unchanged size copies
    // the image into the target.
    bool Resize(int width, int height, SImage* target, int filterType);
    // Rows first to first + count - 1 of the image resized to width x height: the
    // pixels Resize and then Crop of those rows give, without the other rows'
    // cost. False for rows outside that size.
    bool ResizeRows(int width, int height, int first, int count, SImage* target, int filterType);
    // Shrinks to fit a square of that side, keeping the proportions.
    bool FitSize(int maximum);
    // Scales into the middle of a 320 x 180 image (transparent, or black when
    // opaque).
    bool CreateThumbnail();
    // The part of the rectangle inside the image, the rest cleared (opaque
    // black for kKindOpaque). A rectangle that is empty or outside empties the
    // target and still answers true.
    bool Crop(const REC2* rect, SImage* target);
    bool MirrorHorizontal();

    // Queries.
    // The bounds of the pixels of alpha other than 0, trimmed on the chosen
    // sides; unless measureOnly the image is cropped to them (emptied when
    // there are none). (0, 0, 0, 0) without such pixels.
    REC2 GetOpaqueBounds(bool measureOnly, int sides);
    // Whether a pixel at least inset pixels from every edge has alpha below
    // 255; always false for kKindOpaque.
    bool HasTransparency(int inset) const;

    // Gives every pixel of alpha 0 the colour of its nearest coloured pixels,
    // alpha kept at 0. True when some pixel changed; false for kKindOpaque.
    bool Solidify();

    std::unique_ptr<uint8_t[]> pixels; // null when the image has no pixels
    int width = 0;
    int height = 0;
    int kind = 0;       // kKindAlpha or kKindOpaque; 0 when empty
    int stride = 0;     // width x 4
    int byteSize = 0;   // stride x height
    int pixelCount = 0; // width x height

private:
    // Frees the image and gives it an undefined buffer of that size; false,
    // leaving it empty, when the byte size passes the 32-bit range or the
    // memory cannot be had.
    bool Allocate(int width, int height, int kind);
    // Frees the image and takes the buffer of that size.
    void Adopt(std::unique_ptr<uint8_t[]> buffer, int width, int height, int kind);
    bool LoadBmp(const uint8_t* data, int size);
    bool LoadPng(const uint8_t* data, int size);
    bool LoadJpeg(const uint8_t* data, int size);
    void BlendPixel(uint8_t* pixel, uint32_t color) const;
};

// The pixel size of a BMP, PNG or JPEG image at the stream's position, which
// is kept (a JPEG is decoded whole to learn it, which moves a file stream to
// its end). False, with both sizes 0, for anything else.
bool ProbeImageSize(SStream* stream, int* width, int* height);
