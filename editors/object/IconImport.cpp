#include "editors/object/IconImport.h"

#include <algorithm>

#include "assets/AtlasPages.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"

namespace {

int GetIconSide(int side) {
    int target = 1;
    while (target < side && target < kLargestIconSide)
        target *= 2;
    return target;
}

} // namespace

bool MakeIconPicture(SImage& picture) {
    if (!picture.pixels) return false;
    const int side = std::min(picture.width, picture.height);
    if (picture.width != picture.height) {
        const REC2 square{0, 0, side, side};
        if (!picture.Crop(&square, nullptr)) return false;
    }
    const int target = GetIconSide(side);
    return target == side || picture.Resize(target, target, nullptr, SImage::kFilterBilinear);
}

bool ImportIconPicture(const char* sourcePath, const char* iconPath, SImage& icon) {
    if (!sourcePath || !iconPath || !LoadPictureFile(sourcePath, icon) || !MakeIconPicture(icon))
        return false;
    SMem png;
    return icon.SavePng(&png, nullptr, /*grey=*/false) && png.SaveFile(iconPath);
}
