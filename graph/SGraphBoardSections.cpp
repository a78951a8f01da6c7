#include <algorithm>
#include <cstdint>

#include "core/formats/SJsonObj.h"
#include "graph/RoundToGrid.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphSection.h"
#include "graph/SGuiGraph.h"
#include "graph/base/GraphJson.h"
#include "graph/base/GraphMeasure.h"
#include "graph/diagram/SDiagramBoard.h"

namespace {

constexpr int kTopMargin = 8;
constexpr int kDescriptionInset = 8;
constexpr int kDescriptionAllowance = 16;
constexpr int kDescriptionMaxHeight = 65535;
constexpr int kDiagramAllowance = 8;
constexpr int kTextOnlyAllowance = 10;

} // namespace

int SGraphBoard::GetHeaderTop() const {
    return sections.GetCount() > 0 ? SGraphSection::kHeaderBand : kTopMargin;
}

int SGraphBoard::GetSectionsWidth() const {
    int64_t total = 0;
    for (int i = 0; i < sections.GetCount(); i++)
        total += int64_t(sections[i]->width) + SGraphSection::kGap;
    return int(std::min<int64_t>(total, INT32_MAX));
}

void SGraphBoard::KeepBoxesBelowHeader() {
    if (!IsSectionsMode()) return;
    REC2 bounds = GetBounds(false);
    int top = GetHeaderTop();
    if (boxes.GetCount() > 0 && bounds.y < top) {
        int drop = top - bounds.y;
        for (int i = 0; i < boxes.GetCount(); i++) {
            SGraphBox* box = boxes[i];
            box->x = RoundToGrid(box->x, grid);
            // Kept within what a document holds, so that a save loads back the same.
            box->y = RoundToGrid(std::min(box->y + drop, kMaxGraphCoordinate), grid);
            box->UpdateLayout();
        }
    }
    view->SetContentSize(view->contentSize.x, std::max(bounds.y, top) + bounds.h);
}

REC2 SGraphBoard::GetBounds(bool sectionsHeight) {
    REC2 bounds = GetBoxesBounds(boxes);
    if (sections.GetCount() == 0) return bounds;
    if (sectionsHeight) {
        int bottom = GetSectionsHeight(bounds);
        if (bottom < bounds.y) {
            bounds.y = bottom;
            bounds.h = 0;
        } else {
            bounds.h = bottom - bounds.y;
        }
    }
    int right = std::max(bounds.x + bounds.w, GetSectionsWidth());
    bounds.x = std::min(bounds.x, 0);
    bounds.w = right - bounds.x;
    return bounds;
}

int SGraphBoard::GetSectionsHeight(const REC2& bounds) {
    int tallest = 0;
    for (int i = 0, left = 0; i < sections.GetCount();
         left += sections[i]->width + SGraphSection::kGap, i++) {
        const SGraphSection* section = sections[i];
        int description = 0, diagram = 0, boxesHeight = 0;
        if (view && !section->desc.IsEmpty()) {
            REC2 block = view->GetMeasure().MeasureTextBlock(
                section->desc, std::max(section->width - kDescriptionInset, 0),
                kDescriptionMaxHeight);
            description = block.h + kDescriptionAllowance;
        }
        // A section that never had a diagram document adds nothing.
        bool hasDocument = section->diagram && FindJsonObj(*section->diagram, "board");
        if (view && hasDocument && view->sectionDiagram.Load(*section->diagram)) {
            const SDiagramBoard* board = view->sectionDiagram.GetBoard();
            REC2 extent = board ? SDiagramBoard::GetBoxesBounds(board->GetBoxArray()) : REC2{};
            diagram = std::max(extent.h, 0) + kDiagramAllowance;
        }
        bool hasBox = false;
        for (int b = 0; b < boxes.GetCount(); b++) {
            const SGraphBox* box = boxes[b];
            if (box->x < left || box->x >= left + section->width) continue;
            hasBox = true;
            boxesHeight = std::max(boxesHeight, box->nodeRect.y + box->nodeRect.h - bounds.y);
        }
        int column = boxesHeight + description + diagram;
        if (!hasBox && (description > 0 || diagram > 0)) column += kTextOnlyAllowance;
        tallest = std::max(tallest, column);
    }
    return tallest + SGraphSection::kHeaderBand;
}

int SGraphBoard::FindSectionAt(int x) const {
    if (x < 0) return -1;
    for (int i = 0, left = 0; i < sections.GetCount();
         left += sections[i]->width + SGraphSection::kGap, i++)
        if (left + sections[i]->width > x) return i;
    return -1;
}
