#include "core/media/SImage.h"

void SImage::Free() {
    pixels.reset();
}
