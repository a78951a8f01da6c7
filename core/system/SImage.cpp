#include "core/system/SImage.h"

void SImage::Free() {
    pixels.reset();
}
