// A tutorial thumbnail of any bytes, decoded and fitted to the view: the picture
// is the display size or empty, and a picture within the decoders' pixel limit
// costs no more than its kept rows, however tall it would be once scaled.

#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "editors/help/TutorialPicture.h"
#include "graphics/SImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    SImage picture;
    if (!picture.LoadFromMemory(data, int(size))) return 0;
    FitTutorialPicture(picture);
    FuzzCheck(!picture.pixels || (picture.width == kTutorialPictureWidth &&
                                  picture.height == kTutorialPictureHeight),
              "a fitted picture has the display size or none");
    return 0;
}
