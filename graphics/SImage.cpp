/*
 * Manages the pixel buffer of an image and does the sizing, cropping, mirroring and alpha queries
 * on it. Buffers come in through Adopt, which sets the sizes along with the pixels, and go out
 * through Free, which keeps the two in step. Resize, ResizeRows and Crop build a changed picture
 * in a separate buffer before handing it over, so the target may be the image itself. FitSize and
 * CreateThumbnail work out proportions and leave the scaling to Resize, while GetOpaqueBounds
 * trims through Crop.
 */
#include "graphics/SImage.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "graphics/ResampleImage.h"

namespace {

constexpr int kBytesPerPixel = 4;
constexpr int kAlpha = 3;

// The byte size of an image, or -1 past the 32-bit range.
int64_t ByteSizeOf(int width, int height) {
    // Widened to 64 bits before multiplying: 23170 x 23170 gives 2,147,395,600 bytes and passes,
    // 23171 x 23171 gives 2,147,580,964 and is refused.
    int64_t size = int64_t(width) * height * kBytesPerPixel;
    return size > INT_MAX ? -1 : size;
}

} // namespace

// The result of Load is dropped here, so a caller recognises a failed load by pixels being null.
SImage::SImage(SStream* stream) {
    Load(stream, -1);
}

bool SImage::Allocate(int newWidth, int newHeight, int newKind) {
    // Freeing first means that every failure below leaves the image empty.
    Free();
    int64_t size = ByteSizeOf(newWidth, newHeight);
    if (newWidth < 1 || newHeight < 1 || size < 0) return false;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(size)]);
    if (!buffer) return false;
    // The bytes are still uninitialised, so the caller has to fill all of them or free the image.
    Adopt(std::move(buffer), newWidth, newHeight, newKind);
    return true;
}

// Checks nothing: the buffer must hold newWidth x newHeight x 4 bytes, and that product must fit
// an int. The kind arrives by value, so callers may pass this image's own kind although Free
// zeroes it.
void SImage::Adopt(std::unique_ptr<uint8_t[]> buffer, int newWidth, int newHeight, int newKind) {
    Free();
    pixels = std::move(buffer);
    width = newWidth;
    height = newHeight;
    kind = newKind == kKindAlpha ? kKindAlpha : kKindOpaque;
    stride = newWidth * kBytesPerPixel;
    byteSize = stride * newHeight;
    pixelCount = newWidth * newHeight;
}

bool SImage::Create(int newWidth, int newHeight, int newKind) {
    if (!Allocate(newWidth, newHeight, newKind)) return false;
    std::memset(pixels.get(), 0, size_t(byteSize));
    // The clearing above left alpha at 0, which an opaque image must not have.
    if (kind == kKindOpaque)
        for (int i = kAlpha; i < byteSize; i += kBytesPerPixel)
            pixels[size_t(i)] = 255;
    return true;
}

void SImage::Free() {
    pixels.reset();
    width = height = kind = stride = byteSize = pixelCount = 0;
}

bool SImage::Resize(int newWidth, int newHeight, SImage* target, int filterType) {
    if (!pixels) return false;
    if (!target) target = this;
    // The ratio in single precision, the product truncated.
    if (newWidth == -1 && newHeight != -1)
        newWidth = int(float(newHeight) * (float(width) / float(height)));
    else if (newHeight == -1 && newWidth != -1)
        newHeight = int(float(newWidth) * (float(height) / float(width)));
    // Also catches -1 given for both sides, which neither branch above resolves. The target is
    // emptied, and without a target that is this image. For a proportional size, 300 x 200 at
    // height 25 gives 1.5 * 25 = 37.5, so width 37.
    if (newWidth <= 0 || newHeight <= 0) {
        target->Free();
        return false;
    }
    if (newWidth == width && newHeight == height) {
        if (target == this) return true;
        if (!target->Allocate(width, height, kind)) return false;
        std::memcpy(target->pixels.get(), pixels.get(), size_t(byteSize));
        return true;
    }
    std::unique_ptr<uint8_t[]> resampled =
        ResampleImage(pixels.get(), width, height, newWidth, newHeight, filterType);
    // Unlike a bad size, a failed resampling leaves the target as it was.
    if (!resampled) return false;
    target->Adopt(std::move(resampled), newWidth, newHeight, kind);
    return true;
}

bool SImage::ResizeRows(int newWidth, int newHeight, int first, int count, SImage* target,
                        int filterType) {
    // The subtraction avoids overflow in first + count. Together with count > 0 it also implies a
    // positive newHeight, which is why that has no test of its own.
    if (!pixels || first < 0 || count <= 0 || newWidth <= 0 || count > newHeight - first)
        return false;
    if (!target) target = this;
    // At an unchanged size the wanted rows already exist, so they are cut out without filtering.
    if (newWidth == width && newHeight == height) {
        REC2 rows;
        rows.Set(0, first, width, count);
        return Crop(&rows, target);
    }
    std::unique_ptr<uint8_t[]> resampled = ResampleImageRows(pixels.get(), width, height, newWidth,
                                                             newHeight, first, count, filterType);
    if (!resampled) return false;
    target->Adopt(std::move(resampled), newWidth, count, kind);
    return true;
}

bool SImage::FitSize(int maximum) {
    if (!pixels) return false;
    // Never enlarges: an image that already fits is left alone.
    if (maximum >= width && maximum >= height) return true;
    int newWidth = maximum, newHeight = maximum;
    if (width > height)
        newHeight = int(float(height) / float(width) * float(maximum));
    else
        newWidth = int(float(width) / float(height) * float(maximum));
    // The shorter side is truncated and can reach 0: 1000 x 1 with maximum 100 gives height 0, and
    // the image is emptied. A 400 x 100 image with maximum 50 becomes 50 x 12. The test also keeps
    // -1 from reaching Resize, where it has a meaning of its own.
    if (maximum <= 0 || newWidth <= 0 || newHeight <= 0) {
        Free();
        return false;
    }
    return Resize(newWidth, newHeight, nullptr, kFilterBilinear);
}

bool SImage::CreateThumbnail() {
    if (!pixels) return false;
    if (width == kThumbnailWidth && height == kThumbnailHeight) return true;
    // Tries the full height first and falls back to the full width if that is too wide. 200 x 200
    // becomes 180 x 180 at x = 70; 400 x 100 would be 720 wide, so it becomes 320 x 80 at y = 50.
    int scaledWidth = int(float(width) / float(height) * float(kThumbnailHeight));
    int scaledHeight = kThumbnailHeight;
    int x = 0, y = 0;
    if (scaledWidth <= kThumbnailWidth) {
        x = (kThumbnailWidth - scaledWidth) / 2;
    } else {
        scaledWidth = kThumbnailWidth;
        scaledHeight = int(float(height) / float(width) * float(kThumbnailWidth));
        y = (kThumbnailHeight - scaledHeight) / 2;
    }
    if (scaledWidth <= 0 || scaledHeight <= 0) return false;
    SImage scaled;
    // The scaled copy must exist before Create, which discards the pixels it is made from. A
    // failure up to here leaves the image intact.
    if (!Resize(scaledWidth, scaledHeight, &scaled, kFilterBilinear)) return false;
    if (!Create(kThumbnailWidth, kThumbnailHeight, scaled.kind)) return false;
    // Only the scaled block is written; the margins keep what Create put there.
    for (int row = 0; row < scaledHeight; row++)
        std::memcpy(pixels.get() + size_t(y + row) * size_t(stride) + size_t(x) * kBytesPerPixel,
                    scaled.pixels.get() + size_t(row) * size_t(scaled.stride),
                    size_t(scaled.stride));
    return true;
}

bool SImage::Crop(const REC2* rect, SImage* target) {
    if (!pixels || !rect) return false;
    if (!target) target = this;
    const REC2& r = *rect;
    // The sums are taken in 64 bits because a large x plus w could overflow an int.
    bool inside = r.w > 0 && r.h > 0 && int64_t(r.x) + r.w > 0 && int64_t(r.y) + r.h > 0 &&
                  r.x < width && r.y < height;
    if (!inside) {
        target->Free();
        return true;
    }
    SImage cropped;
    if (!cropped.Create(r.w, r.h, kind)) return false;
    // Source limits of the overlap. For x = -10 and w = 50 on an image 100 wide, columns 0 to 39
    // are copied to columns 10 to 49 of the result, and its first 10 columns stay cleared.
    int left = std::max(r.x, 0), top = std::max(r.y, 0);
    int right = int(std::min<int64_t>(int64_t(r.x) + r.w, width));
    int bottom = int(std::min<int64_t>(int64_t(r.y) + r.h, height));
    for (int row = top; row < bottom; row++)
        std::memcpy(cropped.pixels.get() + size_t(row - r.y) * size_t(cropped.stride) +
                        size_t(left - r.x) * kBytesPerPixel,
                    pixels.get() + size_t(row) * size_t(stride) + size_t(left) * kBytesPerPixel,
                    size_t(right - left) * kBytesPerPixel);
    target->Adopt(std::move(cropped.pixels), cropped.width, cropped.height, kind);
    return true;
}

bool SImage::MirrorHorizontal() {
    if (!pixels || width == 0 || height == 0) return false;
    // Whole pixels are swapped as 32-bit units, so the channel order inside each survives.
    // Stepping by width relies on rows without padding.
    uint32_t* row = reinterpret_cast<uint32_t*>(pixels.get());
    for (int y = 0; y < height; y++, row += width)
        std::reverse(row, row + width);
    return true;
}

REC2 SImage::GetOpaqueBounds(bool measureOnly, int sides) {
    if (!pixels) return {};
    // Starts inside out, so that the first visible pixel sets all four limits. Right and bottom
    // are exclusive: visible columns 3 to 6 give left 3, right 7 and width 4.
    int left = width, right = 0, top = height, bottom = 0;
    for (int y = 0; y < height; y++) {
        const uint8_t* pixel = pixels.get() + size_t(y) * size_t(stride);
        for (int x = 0; x < width; x++, pixel += kBytesPerPixel) {
            if (pixel[kAlpha] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    // A side that was not asked for goes back to the image's edge.
    if (!(sides & kSideLeft)) left = 0;
    if (!(sides & kSideRight)) right = width;
    if (!(sides & kSideTop)) top = 0;
    if (!(sides & kSideBottom)) bottom = height;
    if (left > right || top > bottom) {
        if (!measureOnly) Free();
        return {};
    }
    REC2 bounds{left, top, right - left, bottom - top};
    if (!measureOnly) Crop(&bounds, nullptr);
    // The bounds are in the coordinates of the image before the crop.
    return bounds;
}

bool SImage::HasTransparency(int inset) const {
    if (!pixels || kind != kKindAlpha) return false;
    inset = std::max(inset, 0);
    int x0 = 0, y0 = 0, x1 = width, y1 = height;
    if (inset != 0) {
        // No rows remain, as with height 10 and inset 5. A width that is too small needs no test,
        // since the inner loop then never runs.
        if (inset >= height - inset) return false;
        x0 = y0 = inset;
        x1 = width - inset;
        y1 = height - inset;
    }
    for (int y = y0; y < y1; y++) {
        const uint8_t* pixel = pixels.get() + size_t(y) * size_t(stride);
        for (int x = x0; x < x1; x++)
            if (pixel[size_t(x) * kBytesPerPixel + kAlpha] != 255) return true;
    }
    return false;
}
