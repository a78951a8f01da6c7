/*
 * Works out where the shown cells of a window lie. A whole pass, LayoutCells(nullptr), can rebuild
 * the working sizes, sets the root's rectangle and goes down the tree, where ShareOut turns sizes
 * into pixels and LayoutLine places the children. It then refills leafCells and containerCells and
 * tells the controls in the leaves. Called for one cell, it lays out that branch within its
 * present rectangle. After an edit of the tree, working sizes must be recomputed before they are
 * shared out.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/containers/SRank.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SGuiCell.h"
#include "gui/core/SGuiPage.h"

namespace {

bool IsLine(const SGuiCell& cell) {
    return cell.kind == SGuiCell::kColumns || cell.kind == SGuiCell::kRows;
}

// Shares the extent among the children's sizes: flexible children share what the
// fixed ones leave, taking at least their minimum; when too little is left the
// children marked flexible give up the shortfall.
std::vector<int> ShareOut(const SGuiCell& cell, int extent) {
    const int count = cell.GetChildCount();
    std::vector<int> sizes(static_cast<size_t>(count));
    // The separators come off the extent first. Sizes 30, -1 and -1 in 100 pixels use 2 + 30, so
    // 68 are free and each flexible child gets 34.
    int64_t used = count - 1;
    int flexibleLeft = 0;
    for (int i = 0; i < count; i++) {
        sizes[size_t(i)] = SGuiCell::NormalizeSize(cell.workingSizes[i]);
        if (sizes[size_t(i)] == SGuiCell::kFlexible)
            flexibleLeft++;
        else
            used += sizes[size_t(i)];
    }
    int64_t free = extent - used;
    if (flexibleLeft > 0 && free > 0) {
        // One pass with the first share: a minimum above it is taken whole.
        const int64_t share = free / flexibleLeft;
        for (int i = 0; i < count; i++) {
            // With a share of 34, a minimum of 40 is taken whole and leaves 28 for the other
            // flexible child.
            if (sizes[size_t(i)] != SGuiCell::kFlexible || cell.minimumSizes[i] <= share) continue;
            sizes[size_t(i)] = cell.minimumSizes[i];
            free -= cell.minimumSizes[i];
            flexibleLeft--;
        }
        if (flexibleLeft > 0 && free > 0) {
            const int64_t each = free / flexibleLeft, rest = free % flexibleLeft;
            bool first = true;
            for (int i = 0; i < count; i++) {
                if (sizes[size_t(i)] != SGuiCell::kFlexible) continue;
                // The first one also takes the remainder, so no pixel is lost: 69 over two gives
                // 35 and 34.
                sizes[size_t(i)] = int(each + (first ? rest : 0));
                free -= sizes[size_t(i)];
                first = false;
            }
        }
    }
    // A child that got nothing still holds the -1 marker, which must not become a width or height.
    for (int& size : sizes)
        if (size == SGuiCell::kFlexible) size = 0;
    if (free < 0) {
        const int shrinking =
            int(std::count_if(cell.flexible.GetItemPtr(0), cell.flexible.GetItemPtr(0) + count,
                              [](bool on) { return on; }));
        if (shrinking > 0) {
            // Fixed sizes 80 and 50 in 100 pixels use 131 with the separator, 31 too many: two
            // shrinking children give up 16 and 15, leaving 64 and 35.
            const int64_t cut = -free / shrinking, rest = -free % shrinking;
            bool first = true;
            for (int i = 0; i < count; i++) {
                if (!cell.flexible[i]) continue;
                sizes[size_t(i)] =
                    int(std::max<int64_t>(0, sizes[size_t(i)] - cut - (first ? rest : 0)));
                first = false;
            }
        }
    }
    return sizes;
}

// A titled check box covers the separator before an empty neighbour.
bool CoversSeparator(const SGuiCell& cell, int index) {
    const SGuiCell* child = cell.GetChild(index);
    const SGuiCell* next = cell.GetChild(index + 1);
    return child->kind == SGuiCell::kControl && child->control &&
           child->control->typeCode == kTypeButton &&
           (child->control->style & kButtonStyleCheckBox) && child->control->HasText() && next &&
           next->kind == SGuiCell::kEmpty;
}

// Shrinks a side of a rectangle, never below nothing.
void ShrinkWidth(REC2& rect, int left, int right) {
    // With a width of 3, a left and right of 4 move x by 3 and leave a width of 0, so the edge
    // stays within the old rectangle.
    const int cut = std::min(rect.w, left + right);
    rect.x += std::min(left, rect.w);
    rect.w -= cut;
}

void ShrinkHeight(REC2& rect, int top, int bottom) {
    const int cut = std::min(rect.h, top + bottom);
    rect.y += std::min(top, rect.h);
    rect.h -= cut;
}

} // namespace

// False means that a stale branch made a whole new pass run; callers up the recursion then stop,
// since its results replace theirs.
bool SGui::LayoutCells(SGuiCell* cell, bool recompute) {
    const bool top = cell == nullptr;
    if (top) {
        cell = &rootCell;
        if (recompute) ComputeAutoSizes();
        if (offscreen) {
            rootCell.rect = {0, 0, std::max(designWidth - kPreviewFrameWidth, 0),
                             std::max(designHeight - kPreviewFrameHeight, 0)};
        } else {
            VEC2 size = GetClientSize();
            rootCell.rect = {0, 0, size.x, size.y};
        }
    }
    if (!LayoutCell(*cell, recompute)) return false;
    if (!top) return true;

    leafCells.RemoveAll();
    containerCells.RemoveAll();
    rootCell.laidOutSize = {rootCell.rect.w, rootCell.rect.h};
    CollectCells(&rootCell);
    // A control may change the layout when told; the list of this pass is told.
    SArray<SGuiCell*> laidOut = leafCells;
    for (int i = 0; i < laidOut.GetCount(); i++) {
        SGuiBase* control = laidOut[i]->control.get();
        if (!control) continue;
        control->OnMessage(kCtrlLaidOut, 0, 0, nullptr);
        control->NotifyOwner(kNotifyLaidOut, 0, 0, nullptr);
    }
    return true;
}

bool SGui::LayoutCell(SGuiCell& cell, bool recompute) {
    if (cell.kind == SGuiCell::kPages) {
        SGuiCell* shown = cell.GetChild(cell.currentPage);
        if (!shown) return true;
        // The shown page takes the whole rectangle; hidden pages are not laid out and keep their
        // old ones.
        shown->rect = cell.rect;
        return LayoutCell(*shown, recompute);
    }
    if (!IsLine(cell)) return true;
    // Working sizes of an edited tree are stale: the whole window starts again.
    if (cell.workingSizes.GetCount() != cell.GetChildCount()) {
        // ResetWorkingSizes must give each cell one entry per child, or this call would repeat
        // without end.
        LayoutCells(nullptr, /*recompute=*/true);
        return false;
    }
    LayoutLine(cell);
    for (auto& child : cell.children)
        if (!LayoutCell(*child, recompute)) return false;
    return true;
}

void SGui::LayoutLine(SGuiCell& cell) {
    const bool columns = cell.kind == SGuiCell::kColumns;
    const int count = cell.GetChildCount();
    std::vector<int> sizes = ShareOut(cell, columns ? cell.rect.w : cell.rect.h);
    REC2 left = cell.rect;
    for (int i = 0; i < count; i++) {
        REC2 place = left;
        (columns ? place.w : place.h) = sizes[size_t(i)];
        // The extra pixel widens this cell alone: the next one still starts after the unwidened
        // size and the separator.
        if (!offscreen && columns && CoversSeparator(cell, i)) place.w++;
        cell.children[size_t(i)]->rect = place;
        const int extent = columns ? left.w : left.h;
        // The last child has no separator after it. Clamping keeps the remaining rectangle from
        // going negative when the sizes do not fit.
        const int step = std::min(sizes[size_t(i)] + (i + 1 < count ? 1 : 0), extent);
        if (columns)
            left.x += step, left.w -= step;
        else
            left.y += step, left.h -= step;
    }
    if (!offscreen || count == 0) return;
    // The designer's preview keeps a margin around every cell.
    for (auto& child : cell.children) {
        if (columns)
            ShrinkHeight(child->rect, previewMargin, previewMargin);
        else
            ShrinkWidth(child->rect, previewMargin, previewMargin);
    }
    REC2& first = cell.children.front()->rect;
    REC2& last = cell.children.back()->rect;
    if (columns) {
        // Between neighbours only the separator remains; along the line the margin goes to the two
        // outer edges, both on the same cell when there is one child.
        ShrinkWidth(first, previewMargin, 0);
        ShrinkWidth(last, 0, previewMargin);
    } else {
        ShrinkHeight(first, previewMargin, 0);
        ShrinkHeight(last, 0, previewMargin);
    }
}

void SGui::ComputeAutoSizes() {
    rootCell.ResetWorkingSizes();
    if (!IsLine(rootCell) && rootCell.kind != SGuiCell::kPages) return;
    SRank<int, SGuiCell*> ranking;
    rootCell.CollectByDepth(ranking, 0);
    // The deepest cells first: a stack of fixed sizes makes its branch as long.
    for (int end = ranking.GetCount(); end > 0;) {
        // Equal depths form one group, taken from the end of the ranking. A raised entry counts in
        // its own cell's total later, so everything deeper must be done first.
        const int depth = ranking.GetKey(end - 1);
        int start = end;
        while (start > 0 && ranking.GetKey(start - 1) == depth)
            start--;
        for (int i = start; i < end; i++) {
            SGuiCell* cell = *ranking.GetValuePtr(i);
            if (!IsLine(*cell) || cell->GetChildCount() == 0) continue;
            int64_t total = cell->GetChildCount() - 1;
            bool fixed = true;
            for (int k = 0; k < cell->workingSizes.GetCount() && fixed; k++) {
                const int size = SGuiCell::NormalizeSize(cell->workingSizes[k]);
                fixed = size != SGuiCell::kFlexible;
                total += size;
            }
            // With a flexible child the sum says nothing about the length needed, so the cell
            // passes none up.
            if (!fixed) continue;
            const int length = int(std::min<int64_t>(total, SGuiCell::kMaxSize));
            for (SGuiCell *below = cell, *above = cell->parent; above;
                 below = above, above = above->parent) {
                // Pages cells and lines of the other direction are passed over. Inner rows of 20
                // and 30 need 51 with their separator, so the branch's entry in the nearest rows
                // above rises from -1 to 51; a larger entry stays.
                if (above->kind != cell->kind) continue;
                const int at = below->GetIndex();
                if (at >= 0 && at < above->workingSizes.GetCount())
                    above->workingSizes[at] = std::max(above->workingSizes[at], length);
                break;
            }
        }
        end = start;
    }
}

void SGui::CollectCells(SGuiCell* cell) {
    if (IsLine(*cell)) {
        containerCells.Add(cell);
        for (auto& child : cell->children) {
            child->laidOutSize = {child->rect.w, child->rect.h};
            CollectCells(child.get());
        }
    } else if (SGuiCell* shown =
                   cell->kind == SGuiCell::kPages ? cell->GetChild(cell->currentPage) : nullptr) {
        shown->laidOutSize = cell->laidOutSize;
        CollectCells(shown);
    } else {
        // Empty and control cells, and a pages cell without pages.
        leafCells.Add(cell);
    }
}

SGuiCell* SGui::FindCell(int cellId) const {
    if (cellId == 0) return nullptr;
    SGuiCell* found = nullptr;
    cellsById.Find(uint32_t(cellId), found);
    return found;
}

void SGui::ShowCell(int cellId, bool show) {
    SGuiCell* cell = FindCell(cellId);
    if (!cell || !cell->collapsible) return;
    const int at = cell->GetIndex();
    if (show) {
        // Page 0 is the shown state. A cell already in the wanted state returns early, without
        // another layout pass.
        if (cell->currentPage == 0) return;
        if (cell->kind == SGuiCell::kPages) cell->SetPage(0);
        if (at >= 0) cell->parent->declaredSizes[at] = cell->expandedSize;
    } else {
        if (cell->currentPage != 0) return;
        if (cell->kind == SGuiCell::kPages) cell->SetPage(std::min(1, cell->GetChildCount() - 1));
        if (at >= 0) cell->parent->declaredSizes[at] = 0;
    }
    // Working sizes derive from the declared ones just changed, so the pass has to recompute them.
    LayoutCells(nullptr, /*recompute=*/true);
    Invalidate();
}
