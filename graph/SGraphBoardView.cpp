#include <algorithm>
#include <memory>
#include <utility>

#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphSection.h"
#include "graph/SGuiGraph.h"

namespace {

constexpr float kMinFitZoom = 0.1f;
constexpr float kMaxFitZoom = 1.0f;
constexpr int kNewColumnShift = SGraphSection::kNewWidth + SGraphSection::kGap;

} // namespace

bool SGraphBoard::IsSectionsMode() const {
    return view && view->HasOption(SGuiGraph::kOptionSections);
}

void SGraphBoard::SetVerticalPosition(int position) {
    REC2 client = view->GetViewRect();
    view->scroll.y = std::clamp(position, 0, std::max(0, view->contentSize.y - client.h));
    view->scroll.x = std::clamp(view->scroll.x, 0, std::max(0, view->contentSize.x - client.w));
}

void SGraphBoard::SetScrollY(int value) {
    if (IsSectionsMode())
        SetVerticalPosition(-value);
    else
        scrollY = value;
}

void SGraphBoard::ScrollBy(int amount) {
    if (IsSectionsMode())
        SetVerticalPosition(view->scroll.y - amount);
    else
        scrollY += amount;
}

void SGraphBoard::CenterOnPoint(VEC2 point) {
    REC2 client = view ? view->GetViewRect() : REC2{};
    VEC2 screen = BoardToScreen(point.x, point.y);
    VEC2 corner = ScreenToBoard(screen.x - client.w / 2, screen.y - client.h / 2);
    scrollX = -corner.x;
    SetScrollY(-corner.y);
}

void SGraphBoard::CenterOnBox(SGraphBox* box) {
    if (!IsSectionsMode()) {
        if (box)
            CenterOnPoint(
                VEC2{box->nodeRect.x + box->nodeRect.w / 2, box->nodeRect.y + box->nodeRect.h / 2});
        return;
    }
    int top = GetHeaderTop();
    if (box) {
        scrollX = view->GetViewRect().w / 2 - box->nodeRect.w / 2 - box->nodeRect.x;
        SetScrollY(top - box->y);
    } else {
        SetVerticalPosition(GetBoxesBounds(boxes).y - top);
    }
}

void SGraphBoard::CenterView() {
    if (!view) return;
    REC2 rect = selection.GetCount() > 0 ? GetBoxesBounds(selection) : GetBounds(false);
    if (rect.w == 0 || rect.h == 0) return;
    REC2 client = view->GetViewRect();
    float fit = std::min(float(client.w) / float(rect.w), float(client.h) / float(rect.h));
    view->zoom = std::clamp(fit, kMinFitZoom, kMaxFitZoom);
    CenterOnPoint(VEC2{rect.x + rect.w / 2, rect.y + rect.h / 2});
}

SGraphSection* SGraphBoard::AddSection(SGraphSection* after) {
    int at = sections.Find(after);
    auto* section = new SGraphSection(this); // the board's list owns it
    if (at >= 0)
        sections.Insert(section, at + 1);
    else
        sections.Add(section);
    int threshold = GetSectionsWidth();
    if (at >= 0) {
        threshold = 0;
        for (int i = 0; i < at; i++)
            threshold += sections[i]->width + SGraphSection::kGap;
        threshold += after->width;
    }
    for (int i = 0; i < boxes.GetCount(); i++) {
        if (boxes[i]->x < threshold) continue;
        boxes[i]->x += kNewColumnShift;
        boxes[i]->UpdateLayout();
    }
    OnSectionsChanged();
    return section;
}

void SGraphBoard::MoveSectionRight(SGraphSection* section) {
    int at = sections.Find(section);
    if (sections.GetCount() < 2 || at < 0 || at + 1 >= sections.GetCount()) return;
    SwapSections(at, at + 1);
}

void SGraphBoard::MoveSectionLeft(SGraphSection* section) {
    int at = sections.Find(section);
    if (sections.GetCount() < 2 || at < 1) return;
    SwapSections(at - 1, at);
}

void SGraphBoard::SwapSections(int first, int second) {
    SGraphSection* a = sections[first];
    SGraphSection* b = sections[second];
    int widthA = a->width;
    a->width = a->FitWidth(b->width);
    b->width = b->FitWidth(widthA);
    sections[first] = b;
    sections[second] = a;
    OnSectionsChanged();
}
