/*
 * Paints the view: the background, then either the overview scaled by fitZoom or the board at its
 * own zoom with the running band or link on top. The text font replaces the gpu's font for the
 * whole pass, and both ways out put the old one back.
 */
#include <algorithm>
#include <cstdlib>

#include "graph/SGraphBoard.h"
#include "graph/SGraphPlug.h"
#include "graph/SGuiGraph.h"
#include "graphics/SGpu.h"

namespace {

constexpr int kBandRadius = 10;

} // namespace

void SGuiGraph::Draw(SGpu* gpu, const REC2& area) {
    if (!board || !gpu) return;
    gpu->FillRect(area, backgroundColor);
    SFont* previous = gpu->font;
    gpu->font = GetTextFont();
    if (fitMode) {
        DrawFitMode(gpu);
        gpu->font = previous;
        return;
    }
    const bool scaled = zoom != 1.0f;
    if (scaled) gpu->PushScale(zoom);
    board->Draw(gpu);
    if (scaled) gpu->PopTransform(1);
    if (dragMode == kDragBand) {
        // The zoom transform is already popped, so the band's board corners are converted to view
        // points here.
        const VEC2 start = board->BoardToScreen(bandStart.x, bandStart.y);
        const VEC2 end = board->BoardToScreen(bandEnd.x, bandEnd.y);
        const REC2 band{std::min(start.x, end.x), std::min(start.y, end.y),
                        std::abs(end.x - start.x), std::abs(end.y - start.y)};
        gpu->DrawRoundRect(band, kBandRadius, kBandRadius, currentColor, 1.0f);
    } else if (dragMode == kDragLink && linkSource) {
        linkSource->DrawDragLink(gpu, board->BoardToScreen(dragPoint.x, dragPoint.y));
    }
    gpu->font = previous;
}

void SGuiGraph::DrawFitMode(SGpu* gpu) {
    // The scroll values are zeroed only while the overview is drawn and go back after the lens, so
    // leaving the overview finds them unchanged.
    const int savedX = board->scrollX, savedY = board->scrollY, savedBar = scroll.y;
    board->scrollX = 0;
    if (HasOption(kOptionSections))
        scroll.y = 0;
    else
        board->scrollY = 0;
    gpu->PushScale(fitZoom);
    gpu->PushTranslate(-fitBounds.x, 0);
    board->DrawOverview(gpu);
    gpu->PopTransform(2);
    board->DrawOverviewLens(gpu);
    board->scrollX = savedX;
    board->scrollY = savedY;
    scroll.y = savedBar;
}
