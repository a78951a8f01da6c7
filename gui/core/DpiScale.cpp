/*
 * Brings sizes and the program's own pictures to the desktop's scale held in AppState. A picture
 * is decoded, resized only if the scale changes its size, then handed over to the surface.
 */
#include "gui/core/DpiScale.h"

#include <cmath>
#include <memory>

#include "core/io/SMem.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/core/SAPPSTATE.h"

float GetDpiScale() {
    return AppState ? AppState->dpiScale : 1.0f;
}

int ScaleByDpi(int pixels) {
    if (pixels <= 0) return pixels;
    // Rounds to the nearest, halves up: 15 at a scale of 1.5 is 22.5 and gives 23.
    return int(std::lround(float(pixels) * GetDpiScale()));
}

SSurface* LoadScaledSurface(SGpu* gpu, SStream* stream) {
    if (!gpu || !stream) return nullptr;
    auto image = std::make_unique<SImage>();
    if (!image->Load(stream, -1)) return nullptr;
    const int width = ScaleByDpi(image->width), height = ScaleByDpi(image->height);
    if ((width != image->width || height != image->height) &&
        !image->Resize(width, height, nullptr, SImage::kFilterBicubic))
        return nullptr;
    return gpu->CreateSurfaceOwning(std::move(image));
}

SSurface* LoadScaledResource(SGpu* gpu, int resourceId) {
    SMem picture("PNG", resourceId);
    return picture.GetSize() > 0 ? LoadScaledSurface(gpu, &picture) : nullptr;
}
