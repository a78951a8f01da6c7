#include "graphics/ResampleImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "graphics/SImageFilter.h"

namespace {

constexpr int kChannels = 4;

template <class T> std::unique_ptr<T[]> TryAllocate(size_t count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

// A pixel buffer of width x height, or null when its byte size passes the
// 32-bit range or cannot be had. The bytes are left for the caller to fill.
std::unique_ptr<uint8_t[]> AllocatePixels(int width, int height) {
    int64_t size = int64_t(width) * height * kChannels;
    if (size > INT_MAX) return nullptr;
    return TryAllocate<uint8_t>(size_t(size));
}

// trunc(sum + 0.5) in double precision, clamped to a byte. Clamping first
// lets the conversion truncate, which is the same for values of 0 and more.
uint8_t ToByte(float sum) {
    double rounded = std::min(std::max(double(sum) + 0.5, 0.0), 255.0);
    return uint8_t(int(rounded));
}

} // namespace

RESAMPLE_TABLE BuildWeightTable(const SImageFilter& filter, int destinationSize, int sourceSize,
                                int first, int count) {
    RESAMPLE_TABLE table;
    float scale = float(destinationSize) / float(sourceSize);
    float width = filter.support;
    float fscale = 1.0f;
    if (scale < 1.0f) {
        width = filter.support / scale;
        fscale = scale;
    }
    int window = 2 * int(std::ceil(width)) + 1;
    table.storage = TryAllocate<float>(size_t(window) * size_t(count));
    table.pixels = TryAllocate<RESAMPLE_WEIGHTS>(size_t(count));
    if (!table.storage || !table.pixels) return {};
    table.window = window;
    table.count = count;
    for (int n = 0; n < count; n++) {
        const int i = first + n;
        float* weights = table.storage.get() + size_t(n) * size_t(window);
        float center = float(i) / scale + 0.5f / scale;
        int left = std::max(int(center - width + 0.5f), 0);
        int right = std::min({int(center + width + 0.5f), sourceSize, left + window});
        float sum = 0;
        for (int j = left; j < right; j++) {
            weights[j - left] = filter.Filter((float(j) + 0.5f - center) * fscale) * fscale;
            sum += weights[j - left];
        }
        if (sum > 0 && sum != 1.0f)
            for (int j = left; j < right; j++)
                weights[j - left] /= sum;
        while (right > left && weights[right - 1 - left] == 0)
            right--;
        table.pixels[size_t(n)] = {weights, left, right};
    }
    return table;
}

bool ResampleRows(const SImageFilter& filter, const uint8_t* source, int sourceWidth,
                  uint8_t* destination, int destinationWidth, int rowCount) {
    RESAMPLE_TABLE table =
        BuildWeightTable(filter, destinationWidth, sourceWidth, 0, destinationWidth);
    // Each source row as floats once, so that the inner loop is four lanes of
    // multiply and add.
    size_t rowLength = size_t(sourceWidth) * kChannels;
    std::unique_ptr<float[]> row = TryAllocate<float>(rowLength);
    if (!table.pixels || !row) return false;
    for (int r = 0; r < rowCount; r++) {
        const uint8_t* in = source + size_t(r) * rowLength;
        for (size_t k = 0; k < rowLength; k++)
            row[k] = float(in[k]);
        uint8_t* out = destination + size_t(r) * size_t(destinationWidth) * kChannels;
        for (int i = 0; i < table.count; i++, out += kChannels) {
            const RESAMPLE_WEIGHTS& pixel = table.pixels[size_t(i)];
            float sum[kChannels] = {};
            const float* p = row.get() + size_t(pixel.left) * kChannels;
            for (int j = 0; j < pixel.right - pixel.left; j++, p += kChannels)
                for (int c = 0; c < kChannels; c++)
                    sum[c] += p[c] * pixel.weights[j];
            for (int c = 0; c < kChannels; c++)
                out[c] = ToByte(sum[c]);
        }
    }
    return true;
}

bool ResampleColumns(const RESAMPLE_TABLE& table, const uint8_t* source, int sourceTop,
                     uint8_t* destination, int rowLength) {
    // A whole output row is summed at once, source row by source row: every
    // byte still adds its contributions in source order.
    size_t rowBytes = size_t(rowLength) * kChannels;
    std::unique_ptr<float[]> sums = TryAllocate<float>(rowBytes);
    if (!table.pixels || !sums) return false;
    for (int i = 0; i < table.count; i++) {
        const RESAMPLE_WEIGHTS& pixel = table.pixels[size_t(i)];
        std::fill(sums.get(), sums.get() + rowBytes, 0.0f);
        for (int j = pixel.left; j < pixel.right; j++) {
            const uint8_t* in = source + size_t(j - sourceTop) * rowBytes;
            float weight = pixel.weights[j - pixel.left];
            for (size_t k = 0; k < rowBytes; k++)
                sums[k] += float(in[k]) * weight;
        }
        uint8_t* out = destination + size_t(i) * rowBytes;
        for (size_t k = 0; k < rowBytes; k++)
            out[k] = ToByte(sums[k]);
    }
    return true;
}

std::unique_ptr<uint8_t[]> ResampleImage(const uint8_t* source, int width, int height, int newWidth,
                                         int newHeight, int filterType) {
    return ResampleImageRows(source, width, height, newWidth, newHeight, 0, newHeight, filterType);
}

std::unique_ptr<uint8_t[]> ResampleImageRows(const uint8_t* source, int width, int height,
                                             int newWidth, int newHeight, int first, int count,
                                             int filterType) {
    if (!source || newWidth <= 0 || newHeight <= 0) return nullptr;
    if (newWidth == width && newHeight == height) return nullptr;
    if (first < 0 || count <= 0 || count > newHeight - first) return nullptr;
    std::unique_ptr<SImageFilter> filter = SImageFilter::Create(filterType);
    std::unique_ptr<uint8_t[]> result = AllocatePixels(newWidth, count);
    if (!result) return nullptr;
    const size_t sourceRowBytes = size_t(width) * kChannels;
    RESAMPLE_TABLE columns;
    if (newHeight != height) {
        columns = BuildWeightTable(*filter, newHeight, height, first, count);
        if (!columns.pixels) return nullptr;
    }
    bool done;
    if (newHeight == height) {
        done = ResampleRows(*filter, source + size_t(first) * sourceRowBytes, width, result.get(),
                            newWidth, count);
    } else if (newWidth == width) {
        done = ResampleColumns(columns, source, 0, result.get(), width);
    } else if (newWidth > width) {
        // The horizontal pass comes first unless it would widen the image.
        std::unique_ptr<uint8_t[]> between = AllocatePixels(width, count);
        done = between && ResampleColumns(columns, source, 0, between.get(), width) &&
               ResampleRows(*filter, between.get(), width, result.get(), newWidth, count);
    } else {
        // Only the source rows that the output rows take are filtered.
        int top = height, bottom = 0;
        for (int i = 0; i < columns.count; i++) {
            top = std::min(top, columns.pixels[size_t(i)].left);
            bottom = std::max(bottom, columns.pixels[size_t(i)].right);
        }
        std::unique_ptr<uint8_t[]> between = AllocatePixels(newWidth, bottom - top);
        done = between &&
               ResampleRows(*filter, source + size_t(top) * sourceRowBytes, width, between.get(),
                            newWidth, bottom - top) &&
               ResampleColumns(columns, between.get(), top, result.get(), newWidth);
    }
    if (!done) return nullptr;
    return result;
}
