/*
 * Draws an OR box and the dashed links between its paired plugs.
 */
#include "roles/PBoxOr.h"

#include <utility>

#include "graphics/SGpu.h"

void PBoxOr::Draw(SGpu* gpu) {
    PBox::Draw(gpu);
    if (!board) return;
    for (auto [from, to] : {std::pair{kOrInput0, kOrOutput2}, std::pair{kOrInput1, kOrOutput3}}) {
        if (!GetPlug(from) || !GetPlug(to)) continue;
        REC2 in = GetDrawnPlug(from);
        REC2 out = GetDrawnPlug(to);
        int y = in.y + in.h / 2;
        // Stays level at the input's height, with a one-pixel gap at each plug.
        gpu->DrawDashedLine(in.x + in.w + 1, y, out.x - 1, y, titleColor, 2.0f);
    }
}
