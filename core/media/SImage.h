#pragma once
#include <cstdint>
#include <memory>

// An image in memory: 4 bytes a pixel in the order red, green, blue, alpha
// (straight, not premultiplied), rows from top to bottom. Readers that fill an
// image allocate the pixels themselves and set every size field.
class SImage {
public:
    static constexpr int kKindAlpha = 32;
    // Every alpha byte is 255.
    static constexpr int kKindOpaque = 24;

    SImage() = default;
    SImage(const SImage&) = delete;
    SImage& operator=(const SImage&) = delete;
    virtual ~SImage() = default;

    // Releases the pixels; the sizes keep their values.
    void Free();

    std::unique_ptr<uint8_t[]> pixels; // null when the image has no pixels
    int width = 0;
    int height = 0;
    int kind = 0;       // kKindAlpha or kKindOpaque
    int stride = 0;     // width x 4
    int byteSize = 0;   // stride x height
    int pixelCount = 0; // width x height
};
