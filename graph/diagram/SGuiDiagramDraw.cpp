/*
 * Paints the diagram from back to front: background, links, boxes, then the band or link line of a
 * drag in progress. Boxes, links and drag points are kept in board coordinates, and adding scrollX
 * and scrollY turns them into view coordinates at the moment of drawing. Boxes are drawn in array
 * order, so a later box covers an earlier one, and HitTest searches the same array from its end to
 * match.
 */
#include <algorithm>
#include <cstdlib>

#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"
#include "graph/diagram/SGuiDiagram.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"

namespace {

constexpr int kBandRadius = 10;
constexpr float kLinkWidth = 1.25f;
constexpr int kTextFlags = SFont::kAlignCentre | SFont::kAlignMiddle | SFont::kWordWrap;
constexpr int kWholeText = -1;

} // namespace

void SGuiDiagram::Draw(SGpu* gpu, const REC2& area) {
    if (!board || !gpu) return;
    gpu->FillRect(area, backgroundColor);
    board->DrawBackground(gpu);
    board->DrawLinks(gpu);
    for (int i = 0; i < board->GetBoxArray().GetCount(); i++)
        board->GetBoxArray()[i]->Draw(gpu, /*noCull=*/false);
    const VEC2 scrolled{board->scrollX, board->scrollY};
    if (mouseState == MouseState::Band) {
        const REC2 band{std::min(bandStart.x, bandEnd.x) + scrolled.x,
                        std::min(bandStart.y, bandEnd.y) + scrolled.y,
                        std::abs(bandEnd.x - bandStart.x), std::abs(bandEnd.y - bandStart.y)};
        gpu->DrawRoundRect(band, kBandRadius, kBandRadius, currentColor, 1.0f);
    } else if (mouseState == MouseState::Linking && linkSource) {
        const REC2& from = linkSource->rect;
        gpu->DrawLine(from.x + from.w + scrolled.x, from.y + from.h + scrolled.y,
                      lastPoint.x + scrolled.x, lastPoint.y + scrolled.y, linkColor, kLinkWidth);
    }
}

void SDiagramBoard::DrawLinks(SGpu* gpu) {
    if (!gpu || !view) return;
    for (const auto& [key, link] : links) {
        if (link.IsEmpty()) continue;
        const VEC2 a = link.first->GetSideMidpoint(link.firstSide);
        const VEC2 b = link.second->GetSideMidpoint(link.secondSide);
        gpu->DrawLine(a.x + scrollX, a.y + scrollY, b.x + scrollX, b.y + scrollY, view->linkColor,
                      kLinkWidth);
    }
}

void SDiagramBox::Draw(SGpu* gpu, bool noCull) {
    if (!gpu || !view || !board) return;
    const int sx = board->scrollX, sy = board->scrollY;
    if (!noCull) {
        const REC2 content = view->GetViewRect();
        // Subtracting the scroll brings the view's rectangle into board coordinates. With
        // content.x 0 and scrollX -100 the visible part starts at 100, so a box at x 20 with width
        // 50 ends at 70 and is skipped.
        if (x > content.x - sx + content.w || x + rect.w < content.x - sx ||
            y > content.y - sy + content.h || y + rect.h < content.y - sy)
            return;
    }
    BeforeDraw(gpu, noCull);
    // The current box may be in the selection too, so its test comes first and its color wins.
    const uint32_t outline = board->currentBox == this           ? view->currentColor
                             : board->selection.Find(this) >= 0 ? view->selectedColor
                                                                : outlineColor;
    const REC2 shown{rect.x + sx, rect.y + sy, rect.w, rect.h};
    gpu->FillRect(shown, fillColor);
    gpu->DrawRect(shown, outline, 1.0f);
    if (!value.IsEmpty()) gpu->DrawText(value.GetText(), shown, textColor, kTextFlags, kWholeText);
    if (view->hoverBox == this && view->hoverCorner) {
        // The square is one pixel smaller than the corner: for a right edge at 180 it covers 164
        // to 178 and leaves 179 clear.
        const int corner = SGuiDiagram::kLinkCorner;
        gpu->FillRect(REC2{shown.x + shown.w - corner, shown.y + shown.h - corner, corner - 1,
                           corner - 1},
                      outlineColor);
    }
}
