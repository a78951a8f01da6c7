// One to three pictures of any bytes imported as an object's frames: the first byte
// tells how many, u32 lengths (little-endian) cut all but the last. The visible
// box lies in the composite and is found within the layers' boxes alone, every
// cut piece has the box's size and its PNG's MD5 is 32 lowercase hexadecimal digits.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzCheck.h"
#include "assets/ImportLayers.h"
#include "graphics/SImage.h"

namespace {

constexpr size_t kLargestInput = 1 << 22;
constexpr int kMostLayers = 3;
constexpr int kMd5Digits = 32;

bool IsMd5(const SString& text) {
    if (text.GetLength() != kMd5Digits) return false;
    for (int i = 0; i < kMd5Digits; i++) {
        const char c = text.GetText()[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kLargestInput) return 0;
    const int count = 1 + data[0] % kMostLayers;
    size_t at = 1;
    SImage layers[kMostLayers];
    for (int i = 0; i < count; i++) {
        size_t length = size - at;
        if (i < count - 1) {
            uint32_t given = 0;
            if (size - at < sizeof(given)) return 0;
            std::memcpy(&given, data + at, sizeof(given));
            at += sizeof(given);
            length = given < size - at ? given : size - at;
        }
        layers[i].LoadFromMemory(data + at, int(length));
        at += length;
    }
    SImage composite;
    StartComposite(composite, layers[0]);
    REC2 reach = GetVisibleBox(composite);
    for (int i = 1; i < count; i++)
        reach = UniteBoxes(reach, AddLayer(composite, layers[i]));
    const REC2 box = GetVisibleBox(composite);
    FuzzCheck(GetVisibleBox(composite, reach) == box, "the layers' boxes hold the composite's");
    FuzzCheck(box.w >= 0 && box.h >= 0, "a box of no negative size");
    FuzzCheck(box.x >= 0 && box.y >= 0 && int64_t(box.x) + box.w <= composite.width &&
                  int64_t(box.y) + box.h <= composite.height,
              "the box lies in the composite");
    for (int i = 0; i < count; i++) {
        SImage piece;
        if (!CutToBox(layers[i], box, piece)) {
            FuzzCheck(!piece.pixels, "a refused cut leaves no picture");
            continue;
        }
        FuzzCheck(piece.width == box.w && piece.height == box.h, "the piece has the box's size");
        FuzzCheck(IsMd5(GetPngMd5(piece)), "the piece's MD5 is 32 lowercase digits");
    }
    return 0;
}
