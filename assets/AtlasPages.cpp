/*
 * Draws packed rectangles into square page images and replaces a folder's page files in two
 * phases. WritePageFile composes a page and saves it under a temporary name, or saves nothing when
 * the existing file already shows the same picture. Once the pages 0 to count - 1 are written,
 * CommitPageFiles renames the temporaries into place; DiscardPageFiles drops them instead. Folder
 * texts must end with a separator, since file names are appended directly.
 */
#include "assets/AtlasPages.h"

#include <cstdlib>
#include <cstring>

#include "assets/RECT_PACK.h"
#include "core/base/Numbers.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/geometry/RECT_XYWHR.h"
#include "core/io/SMem.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"

namespace {

// The margin kept free around each rectangle's pixels.
constexpr int kMargin = 2;
constexpr size_t kBytesPerPixel = 4;
// Not ".png", so the "*.png" listing in CommitPageFiles does not pick up temporaries.
constexpr const char* kTemporaryExtension = ".part";

SString GetTemporaryName(int page) {
    return SString().Format("%04d", page) + kTemporaryExtension;
}

// The trim rectangle's pixels, the part outside the picture cleared; empty for a
// rectangle that misses the picture.
void CutToTrim(const REC2& trim, SImage& image) {
    // The trim may start left of or above the picture, but at least one pixel has to overlap. With
    // x = -3, a width of 3 ends at 0 and misses, while a width of 4 keeps one column.
    bool inside = trim.w >= 1 && trim.h >= 1 && trim.x + trim.w >= 1 && trim.y + trim.h >= 1 &&
                  trim.x < image.width && trim.y < image.height;
    if (inside)
        image.Crop(&trim, nullptr);
    else
        image.Free();
}

// (x, y) of a W x H picture goes to (H - 1 - y, x) of the turned one.
void TurnClockwise(const SImage& image, SImage& turned) {
    // The sides swap: in a 3 x 2 picture, (0, 0) goes to (1, 0) and (2, 1) goes to (0, 2). Nothing
    // is reported on failure, so DrawRect checks the turned image's pixels.
    if (!turned.Create(image.height, image.width, image.kind)) return;
    for (int y = 0; y < image.height; y++) {
        const uint8_t* row = image.pixels.get() + size_t(y) * size_t(image.stride);
        for (int x = 0; x < image.width; x++)
            std::memcpy(turned.pixels.get() + size_t(x) * size_t(turned.stride) +
                            size_t(image.height - 1 - y) * kBytesPerPixel,
                        row + size_t(x) * kBytesPerPixel, kBytesPerPixel);
    }
}

// Trims first and turns second, because the trim rectangle is in the coordinates of the unturned
// picture. The rectangle's w and h are those of its place on the page, after turning. A picture
// that cannot be read is skipped and its place stays transparent.
void DrawRect(const RECT_XYWHR& rect, bool trimmed, SImage& page) {
    SImage frame;
    if (!LoadPictureFile(rect.name.GetText(), frame)) return;
    if (trimmed) CutToTrim(rect.trim, frame);
    if (!frame.pixels) return;
    SImage turned;
    SImage* source = &frame;
    if (rect.rotated) {
        TurnClockwise(frame, turned);
        source = &turned;
    }
    // The place includes the margin on both sides: a w of 68 leaves 64 pixels, and a w of 4 or
    // less leaves nothing to draw.
    int width = rect.w - 2 * kMargin;
    int height = rect.h - 2 * kMargin;
    if (width < 1 || height < 1 || !source->pixels) return;
    // Pixels that already have the right size are not resampled, so they reach the page unchanged.
    if ((source->width != width || source->height != height) &&
        !source->Resize(width, height, nullptr, SImage::kFilterBilinear))
        return;
    page.Blit(rect.x + kMargin, rect.y + kMargin, source, 0, 0, -1, -1);
}

} // namespace

// Frees the image first, so that an early failure does not leave the previous picture in it. The
// size is read from the header before decoding, which keeps an oversized picture from being
// decoded at all: a side of 16384 passes, 16385 does not.
bool LoadPictureFile(const char* path, SImage& image) {
    image.Free();
    SMem file;
    if (!file.LoadFile(path)) return false;
    int width = 0;
    int height = 0;
    if (!ProbeImageSize(&file, &width, &height) || width > kMaxPictureSide ||
        height > kMaxPictureSide)
        return false;
    return image.Load(&file, -1);
}

SString GetPageFileName(int page) {
    return SString().Format("%04d.png", page);
}

// An extent of 300 x 700 gives a side of 1024 when maxSide allows it. False means that the page
// image could not be created; a rectangle whose picture fails to load does not change the result.
bool ComposePage(const RECT_PACK& page, int maxSide, bool trimmed, SImage& image) {
    int side = GetPowerOfTwoSize(page.w, page.h, maxSide);
    // Reusing the buffer saves an allocation per page, but it must be cleared, or the previous
    // page would show through between the rectangles.
    if (image.width == side && image.height == side && image.kind == SImage::kKindAlpha)
        std::memset(image.pixels.get(), 0, size_t(image.byteSize));
    else if (!image.Create(side, side, SImage::kKindAlpha))
        return false;
    // An index2 other than -1 marks a rectangle that shares another's pixels, so there is nothing
    // to draw for it.
    for (const RECT_XYWHR* rect : page.rects)
        if (rect->index2 == -1) DrawRect(*rect, trimmed, image);
    return true;
}

void WritePackFrames(const RECT_PACK& page, bool withFlipped, SJsonArray& frames) {
    for (const RECT_XYWHR* rect : page.rects) {
        SJsonObj* frame = frames.AddObj(-1);
        frame->SetInt("pack", int(page.tag));
        frame->SetInt("index", rect->index);
        frame->SetInt("index2", rect->index2);
        if (withFlipped) frame->SetBool("flipped", rect->flipped);
        if (rect->index2 != -1) continue;
        // The same margin as in DrawRect, so that the entry matches the drawn pixels: x = 10 and w
        // = 68 are written as 12 and 64. For a rotated rectangle, w and h are the turned sizes.
        frame->SetInt("x", rect->x + kMargin);
        frame->SetInt("y", rect->y + kMargin);
        frame->SetInt("w", rect->w - 2 * kMargin);
        frame->SetInt("h", rect->h - 2 * kMargin);
        frame->SetBool("rotated", rect->rotated);
    }
}

// The build's PNG repair fills the colour under transparent pixels: a page it
// repaired still shows the same picture.
bool ShowSamePicture(const SString& file, const SImage& image) {
    SImage shown;
    if (!LoadPictureFile(file.GetText(), shown)) return false;
    if (shown.width != image.width || shown.height != image.height ||
        shown.kind != SImage::kKindAlpha || image.kind != SImage::kKindAlpha)
        return false;
    for (int i = 0; i < shown.pixelCount; i++) {
        const uint8_t* a = shown.pixels.get() + 4 * i;
        const uint8_t* b = image.pixels.get() + 4 * i;
        // Colour under alpha 0 is ignored: (9, 9, 9, 0) equals (0, 0, 0, 0), but at alpha 1 the
        // same colours count as different.
        if (a[3] != b[3] || (a[3] != 0 && std::memcmp(a, b, 3) != 0)) return false;
    }
    return true;
}

// The image is a work buffer that the caller can pass again for the next page. The page's own file
// is not changed here.
bool WritePageFile(const RECT_PACK& page, int number, const SString& folder, int maxSide,
                   bool trimmed, SImage& image) {
    if (!ComposePage(page, maxSide, trimmed, image)) return false;
    const SString made = folder + GetTemporaryName(number);
    // A kept page leaves no temporary, so that the commit keeps it: not even one
    // an interrupted call left behind.
    if (ShowSamePicture(folder + GetPageFileName(number), image))
        return !SDisk().FileExists(made.GetText()) || DeleteFileForce(made.GetText());
    SMem png;
    return image.SavePng(&png, nullptr, /*grey=*/false) && png.SaveFile(made.GetText());
}

bool CommitPageFiles(const SString& folder, int count) {
    SDisk disk;
    for (int page = 0; page < count; page++) {
        const SString target = folder + GetPageFileName(page);
        const SString made = folder + GetTemporaryName(page);
        // No temporary means that WritePageFile kept the page, so its file must already be there.
        if (!disk.FileExists(made.GetText())) {
            if (disk.FileExists(target.GetText())) continue;
            return false;
        }
        // The old page is deleted first to free its name for the rename.
        if (disk.FileExists(target.GetText()) && !DeleteFileForce(target.GetText())) return false;
        if (!disk.RenameFile(made.GetText(), target.GetText())) return false;
    }
    SStringArray files;
    disk.ListFiles(&files, (folder + "*.png").GetText(), SDisk::kListFiles);
    for (int i = 0; i < files.GetCount(); i++) {
        const SString& path = files.GetAt(i);
        SString name = SPath(path.GetText()).GetFileName();
        long number = std::strtol(name.GetText(), nullptr, 10);
        // The number alone is not enough, because strtol gives 0 for "cover.png" and 1 for
        // "1.png". Rebuilding the name and comparing it rejects both. With a count of 2,
        // "0002.png" goes as well, and with a count of 0 every listed PNG does.
        bool named =
            number >= 0 && number < count && name.Compare(GetPageFileName(int(number))) == 0;
        if (!named) DeleteFileForce(path.GetText());
    }
    return true;
}

// Results are ignored, since a page that was kept has no temporary to delete.
void DiscardPageFiles(const SString& folder, int count) {
    for (int page = 0; page < count; page++)
        DeleteFileForce((folder + GetTemporaryName(page)).GetText());
}
