/*
 * Changes one section of the board: its width, fitted to its content, or its name, description and
 * diagram, edited in a box. Both methods turn away a section that is not on the board and call
 * OnSectionsChanged after a change. Fitting also shifts the boxes from the click rightwards by the
 * same amount as the width.
 */
#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphSection.h"
#include "graph/SGuiGraph.h"
#include "graph/diagram/SDiagramBoard.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/core/FrameworkCursor.h"

namespace {

// Fitting measures from the click rounded to this step.
constexpr int kFitStep = 8;
constexpr int kDiagramMargin = 8;
// A column with a description is at least this wide.
constexpr int kDescribedWidth = 448;

} // namespace

void SGuiGraph::FitSectionWidth(SGraphSection* section, int boardX) {
    if (!board || board->sections.Find(section) < 0) return;
    // Division drops the remainder, so a click at 437 measures from 432.
    const int p = boardX / kFitStep * kFitStep;
    int leftEdge = 0;
    SArray<SGraphBox*> right;
    for (int i = 0; i < board->GetBoxCount(); i++) {
        SGraphBox* box = board->GetBox(i);
        if (box->x >= p)
            right.Add(box);
        else
            leftEdge = std::max(leftEdge, box->nodeRect.x + box->nodeRect.w);
    }
    // The free room left of the click; negative when a box reaches past it.
    const int slack = p - leftEdge - SGraphSection::kGap;
    int diagramWidth = 0;
    if (section->HasDiagram()) {
        int extent = 0;
        if (sectionDiagram.Load(*section->diagram) && sectionDiagram.GetBoard())
            extent = SDiagramBoard::GetBoxesBounds(sectionDiagram.GetBoard()->GetBoxArray()).w;
        diagramWidth = section->FitWidth(extent + kDiagramMargin);
    }
    // With a description, a 300 wide diagram gives 448 and a 600 wide one stays 600.
    int wanted = !section->desc.IsEmpty() && diagramWidth < kDescribedWidth ? kDescribedWidth
                 : diagramWidth != 0                                         ? diagramWidth
                                                                             : SGraphSection::kMinWidth;
    if (wanted == section->width) return;
    // A column never shrinks into its boxes.
    if (section->width - wanted > slack) wanted += section->width - wanted - slack;
    // With width 600, wanted 448 and slack 100, wanted has become 500, giving up just the slack.
    wanted = section->FitWidth(wanted);
    // Taken after FitWidth, so the boxes move by what the column really changed.
    const int change = wanted - section->width;
    section->width = wanted;
    for (int i = 0; i < right.GetCount(); i++) {
        right[i]->x += change;
        right[i]->UpdateLayout();
    }
    board->OnSectionsChanged();
    if (SGui* window = GetWindow()) SetFrameworkCursor(window, kCursorArrow);
}

bool SGuiGraph::EditSectionInBox(SGraphSection* section) {
    if (!board || board->sections.Find(section) < 0) return false;
    // Results land in locals, so a cancelled box leaves the section untouched.
    SString name, description;
    SJsonObj diagram;
    if (!ShowSectionBox(name, description, &diagram, GetWindow(), section->name.GetText(),
                        section->desc.GetText(), section->diagram.get(), placementKey.GetText()))
        return false;
    section->name = name;
    section->desc = description;
    section->diagram = std::make_unique<SJsonObj>();
    section->diagram->CopyFrom(diagram);
    board->OnSectionsChanged();
    return true;
}
