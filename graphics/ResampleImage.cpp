#include "graphics/ResampleImage.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The four channels of a pixel, summed side by side.
using Lanes = float __attribute__((vector_size(kChannels * sizeof(float))));
using LaneInts = int __attribute__((vector_size(kChannels * sizeof(int))));
// Pixels summed and rounded at once. Each sum waits on its own last add, so a
// pass that summed one output pixel at a time would wait out every add in turn.
constexpr int kBatch = 4;
constexpr int kBatchBytes = kBatch * kChannels;

Lanes LoadLanes(const float* values) {
    Lanes lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

// Each sum as trunc(sum + 0.5) in double precision, clamped to a byte. For a
// sum of float precision that is its whole part, plus one where its fraction
// (exact in float) is a half or more; negative sums give 0. Writes kBatchBytes.
void RoundToBytes(const Lanes (&sums)[kBatch], uint8_t* out) {
    LaneInts rounded[kBatch];
    for (int k = 0; k < kBatch; k++) {
        rounded[k] = __builtin_convertvector(sums[k], LaneInts);
        rounded[k] -= sums[k] - __builtin_convertvector(rounded[k], Lanes) >= 0.5f;
    }
#if defined(__SSE2__)
    // Narrowing with saturation is the clamp.
    const __m128i low =
        _mm_packs_epi32(std::bit_cast<__m128i>(rounded[0]), std::bit_cast<__m128i>(rounded[1]));
    const __m128i high =
        _mm_packs_epi32(std::bit_cast<__m128i>(rounded[2]), std::bit_cast<__m128i>(rounded[3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
#else
    for (int k = 0; k < kBatch; k++)
        for (int c = 0; c < kChannels; c++)
            out[k * kChannels + c] = uint8_t(std::clamp(rounded[k][c], 0, 255));
#endif
}

// The first count bytes of the sums rounded.
void StoreBytes(const Lanes (&sums)[kBatch], uint8_t* out, size_t count) {
    if (count == kBatchBytes) {
        RoundToBytes(sums, out);
        return;
    }
    uint8_t bytes[kBatchBytes];
    RoundToBytes(sums, bytes);
    std::memcpy(out, bytes, count);
}

// The bytes as floats.
void ToFloats(const uint8_t* in, size_t count, float* out) {
    size_t k = 0;
#if defined(__SSE2__)
    // Sixteen at a time, widened with zeros: the compiler's own loop also
    // extends the sign of every word it made.
    constexpr size_t kStep = 16;
    const __m128i zero = _mm_setzero_si128();
    for (; k + kStep <= count; k += kStep) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        const __m128i high = _mm_unpackhi_epi8(bytes, zero);
        _mm_storeu_ps(out + k, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
        _mm_storeu_ps(out + k + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
        _mm_storeu_ps(out + k + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
        _mm_storeu_ps(out + k + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
    }
#endif
    for (; k < count; k++)
        out[k] = float(in[k]);
}

// A batch of a pass's output pixels: where each one's source pixels begin in a
// row of floats, and for each tap of the longest of them the weights of all,
// each in four lanes. Past an output's last tap its weights are 0, so that the
// batch is summed over the same taps: the products of 0 added leave a sum as it
// is (sums start at +0 and never become -0).
struct BATCH {
    size_t from[kBatch];
    const Lanes* weights; // taps x kBatch
    int taps;
    int count;
};

struct BATCHES {
    std::unique_ptr<BATCH[]> batches;
    std::unique_ptr<Lanes[]> weights;
    int count = 0;
};

// The table's output pixels in batches; a short batch at the end sums its last
// pixel again in the lanes left. No batches when they could not be allocated.
BATCHES MakeBatches(const RESAMPLE_TABLE& table) {
    BATCHES made;
    const int count = (table.count + kBatch - 1) / kBatch;
    const size_t batchWeights = size_t(table.window) * kBatch;
    made.batches = TryAllocate<BATCH>(size_t(count));
    made.weights = TryAllocate<Lanes>(size_t(count) * batchWeights);
    if (!made.batches || !made.weights) return {};
    std::fill(made.weights.get(), made.weights.get() + size_t(count) * batchWeights, Lanes{});
    for (int b = 0; b < count; b++) {
        BATCH& batch = made.batches[size_t(b)];
        Lanes* weights = made.weights.get() + size_t(b) * batchWeights;
        batch.weights = weights;
        batch.count = std::min(kBatch, table.count - b * kBatch);
        batch.taps = 0;
        for (int k = 0; k < kBatch; k++) {
            const int i = b * kBatch + std::min(k, batch.count - 1);
            const RESAMPLE_WEIGHTS& pixel = table.pixels[size_t(i)];
            batch.from[k] = size_t(pixel.left) * kChannels;
            batch.taps = std::max(batch.taps, pixel.right - pixel.left);
            for (int j = 0; j < pixel.right - pixel.left; j++)
                weights[size_t(j) * kBatch + size_t(k)] = Lanes{} + pixel.weights[j];
        }
    }
    made.count = count;
    return made;
}

// The batch's output pixels of a row whose source pixels, as floats, are
// followed by a window of zeros. Each channel adds its source pixels left to
// right, as the pixel alone would.
void SumBatch(const BATCH& batch, const float* row, uint8_t* out) {
    Lanes sums[kBatch] = {};
    for (int j = 0; j < batch.taps; j++)
        for (int k = 0; k < kBatch; k++)
            sums[k] += LoadLanes(row + batch.from[k] + size_t(j) * kChannels) *
                       batch.weights[size_t(j) * kBatch + size_t(k)];
    StoreBytes(sums, out, size_t(batch.count) * kChannels);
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
    size_t padding = size_t(table.window) * kChannels;
    std::unique_ptr<float[]> row = TryAllocate<float>(rowLength + padding);
    const BATCHES batches = table.pixels ? MakeBatches(table) : BATCHES();
    if (!batches.batches || !row) return false;
    std::fill(row.get() + rowLength, row.get() + rowLength + padding, 0.0f);
    for (int r = 0; r < rowCount; r++) {
        ToFloats(source + size_t(r) * rowLength, rowLength, row.get());
        uint8_t* out = destination + size_t(r) * size_t(destinationWidth) * kChannels;
        for (int b = 0; b < batches.count; b++)
            SumBatch(batches.batches[size_t(b)], row.get(), out + size_t(b) * kBatchBytes);
    }
    return true;
}

bool ResampleColumns(const RESAMPLE_TABLE& table, const uint8_t* source, int sourceTop,
                     uint8_t* destination, int rowLength) {
    // A whole output row is summed at once, source row by source row: every
    // byte still adds its contributions in source order.
    size_t rowBytes = size_t(rowLength) * kChannels;
    // Rounded a batch of pixels at a time; the last batch's sums run on into
    // bytes that are not kept.
    size_t batches = (rowBytes + kBatchBytes - 1) / kBatchBytes;
    std::unique_ptr<float[]> sums = TryAllocate<float>(batches * kBatchBytes);
    if (!table.pixels || !sums) return false;
    for (int i = 0; i < table.count; i++) {
        const RESAMPLE_WEIGHTS& pixel = table.pixels[size_t(i)];
        std::fill(sums.get(), sums.get() + batches * kBatchBytes, 0.0f);
        for (int j = pixel.left; j < pixel.right; j++) {
            const uint8_t* in = source + size_t(j - sourceTop) * rowBytes;
            float weight = pixel.weights[j - pixel.left];
            for (size_t k = 0; k < rowBytes; k++)
                sums[k] += float(in[k]) * weight;
        }
        uint8_t* out = destination + size_t(i) * rowBytes;
        for (size_t b = 0; b < batches; b++) {
            const size_t at = b * kBatchBytes;
            Lanes batch[kBatch];
            std::memcpy(batch, sums.get() + at, sizeof batch);
            StoreBytes(batch, out + at, std::min(rowBytes - at, size_t(kBatchBytes)));
        }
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
