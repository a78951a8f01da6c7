/*
 * Paints a section in two passes chosen by the header flag, so that the board's boxes can be drawn
 * between them. The body pass fills the gaps, writes the description and then places the flowchart
 * above the base line that the description left. The flowchart is drawn through the view's single
 * sectionDiagram, which is loaded again for each section that has boxes.
 */
#include <algorithm>

#include "graph/SGraphSection.h"
#include "graph/SGuiGraph.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"

namespace {

constexpr const char* kUnnamedTitle = "DOUBLE CLICK TO EDIT";
constexpr int kMinTitleWidth = 50;
constexpr int kTitleFlags = SFont::kAlignCentre | SFont::kAlignMiddle | SFont::kWordWrap;
constexpr int kGripWidth = 2;
constexpr int kSecondGripOffset = 6;
constexpr int kDescriptionSideInset = 4;
constexpr int kDescriptionBottomInset = 8;
constexpr int kDiagramLift = 8;
constexpr int kWholeText = -1;

} // namespace

void SGraphSection::Draw(SGpu* gpu, int index, int x, bool header, const REC2* clip,
                         bool always) {
    if (!gpu) return;
    const REC2 area = clip ? *clip : view ? view->GetViewRect() : REC2{};
    // The gap counts as part of the column: with width 256, a column at x -264 ends exactly at 0
    // and is skipped for an area starting there, while one at -263 is drawn.
    if (!always && (x + width + kGap <= area.x || x >= area.x + area.w)) return;
    if (header)
        DrawHeader(gpu, x, area);
    else
        DrawBody(gpu, index, x, area);
}

void SGraphSection::DrawHeader(SGpu* gpu, int x, const REC2& clip) {
    gpu->FillRect(REC2{x, 0, width, kHeaderHeight}, kBandColor);
    // The title is centred in the visible part of the column. At x -100 with width 256, it gets 0
    // to 156 and stays readable while scrolling.
    const int left = std::max(x, 0), right = std::min(x + width, clip.x + clip.w);
    if (right - left > kMinTitleWidth) {
        // A project's name may be any length: it stays inside its column.
        const SString title = name.IsEmpty() ? SString(kUnnamedTitle) : name.Upper();
        const REC2 titleArea{left, 0, right - left, kHeaderHeight};
        gpu->PushClip(titleArea);
        gpu->DrawText(title.GetText(), titleArea, kTitleColor, kTitleFlags, kWholeText);
        gpu->PopClip();
    }
    gpu->FillRect(REC2{x + width, 0, kGripWidth, kHeaderHeight}, kGripColor);
    gpu->FillRect(REC2{x + width + kSecondGripOffset, 0, kGripWidth, kHeaderHeight}, kGripColor);
}

void SGraphSection::DrawBody(SGpu* gpu, int index, int x, const REC2& clip) {
    DrawBackground(gpu, index, x);
    const int bottom = clip.y + clip.h;
    const REC2 column{x, kHeaderHeight, width, std::max(bottom - kHeaderHeight, 0)};
    gpu->FillRect(REC2{x + width, kHeaderHeight, kGap, column.h}, kBandColor);
    // Each column paints the gap on its right, so the first one also paints the gap on its left.
    if (index == 0) gpu->FillRect(REC2{x - kGap, 0, kGap, bottom}, kBandColor);
    // Without a description the diagram stands on the bottom of the clip area.
    int base = bottom;
    if (!desc.IsEmpty()) {
        const REC2 text{x + kDescriptionSideInset, kHeaderHeight,
                        std::max(width - 2 * kDescriptionSideInset, 0),
                        std::max(column.h - kDescriptionBottomInset, 0)};
        // The context's font is shared with later drawing, so it is put back after the text.
        SFont* previous = gpu->font;
        if (view) gpu->font = view->GetTextFont();
        gpu->PushClip(column);
        base = gpu->DrawFormattedText(desc.GetText(), text, nullptr).y;
        gpu->PopClip();
        gpu->font = previous;
    }
    if (view && HasDiagram() && view->sectionDiagram.Load(*diagram))
        DrawDiagram(gpu, x, base, column);
}

void SGraphSection::DrawDiagram(SGpu* gpu, int x, int base, const REC2& column) {
    SDiagramBoard* flowchart = view->sectionDiagram.GetBoard();
    if (!flowchart) return;
    const REC2 bounds = SDiagramBoard::GetBoxesBounds(flowchart->GetBoxArray());
    // Centres the boxes in the column: with width 256, x 100 and bounds from 20 to 120, the scroll
    // is 158, which moves their middle from 70 to 228, the column's own middle.
    flowchart->scrollX = width / 2 + x - bounds.w / 2 - bounds.x;
    flowchart->scrollY = base - bounds.y - bounds.h - kDiagramLift;
    gpu->PushClip(column);
    flowchart->DrawBackground(gpu);
    flowchart->DrawLinks(gpu);
    for (int i = 0; i < flowchart->GetBoxArray().GetCount(); i++)
        flowchart->GetBoxArray()[i]->Draw(gpu, /*noCull=*/true);
    gpu->PopClip();
}
