/*
 * Shrinks previews and writes them as PNG files, encoding in memory first so that the disk is
 * touched only once the outcome is known.
 */
#include "assets/Thumbnails.h"

#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "core/text/SString.h"
#include "graphics/SImage.h"

void DownscaleThumbnail(SImage& image, int limit) {
    if (image.pixels && image.width > limit)
        image.Resize(limit, -1, nullptr, SImage::kFilterBilinear);
}

bool SaveThumbnail(const SImage& image, const SString& folder, const char* name) {
    SString file = folder + name + ".png";
    SMem png;
    if (!image.pixels || !image.SavePng(&png, nullptr, false)) {
        // A failed encode lands here too, so no outdated preview stays behind.
        DeleteFileForce(file.GetText());
        return false;
    }
    return png.SaveFile(file.GetText());
}
