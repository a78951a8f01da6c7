#pragma once
#include "core/io/Forward.h"
#include "graphics/Forward.h"

// The desktop's scale applied to the toolkit: sizes are given as at 96 dots per
// inch and shown at the desktop's, so a window at 1.5 is the 1.0 one, half as
// large again.

// 1 without a framework.
float GetDpiScale();
// A size at the desktop's scale, rounded; 0 and negative values (a flexible size,
// none) stay as they are.
int ScaleByDpi(int pixels);
// A picture of the program's own (an icon) as a surface of the context, drawn
// at the desktop's scale; null when it does not decode.
SSurface* LoadScaledSurface(SGpu* gpu, SStream* stream);
SSurface* LoadScaledResource(SGpu* gpu, int resourceId);

// A size given as at 96 dots per inch; read as an int, it is at the desktop's
// scale.
struct DPISIZE {
    int pixels = 0;
    operator int() const { return ScaleByDpi(pixels); }
};
