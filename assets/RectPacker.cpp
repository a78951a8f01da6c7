#include "assets/RectPacker.h"

#include <algorithm>
#include <array>
#include <utility>

#include "assets/RECT_PACK.h"
#include "core/geometry/RECT_XYWHR.h"

namespace {

constexpr int kOrderCount = 5;

enum class Fit { None, Exact, Inside };

// One node of the free-space tree. Its children live in the tree's pool, so a
// tree of many thousand splits is freed without deep recursion. Each node keeps
// bounds of the free leaves below it (the largest shorter side and the largest
// longer side of any, -1 for none), so that a search passes by subtrees that
// cannot hold a rectangle without changing which node it finds.
struct PACK_NODE {
    struct SLOT {
        PACK_NODE* node = nullptr;
        bool used = false;
    };
    std::array<SLOT, 2> child;
    PACK_NODE* parent = nullptr;
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;
    bool occupied = false;
    int freeShort = -1;
    int freeLong = -1;

    bool IsSplit() const { return child[0].node && child[0].used; }
    // Whether some free leaf below may hold a rectangle of these sides.
    bool MayHold(int shortSide, int longSide) const {
        return freeShort >= shortSide && freeLong >= longSide;
    }
    // The bounds from the node's own state and its children's bounds; true
    // when they changed.
    bool UpdateBounds() {
        int shortSide = -1;
        int longSide = -1;
        if (IsSplit()) {
            for (const SLOT& slot : child) {
                shortSide = std::max(shortSide, slot.node->freeShort);
                longSide = std::max(longSide, slot.node->freeLong);
            }
        } else if (!occupied) {
            shortSide = std::min(r - l, b - t);
            longSide = std::max(r - l, b - t);
        }
        bool changed = shortSide != freeShort || longSide != freeLong;
        freeShort = shortSide;
        freeLong = longSide;
        return changed;
    }
};

// The free-space tree of one PackRectsInBin call: nodes are made the first time
// a slot is set and reused by every later trial.
class PACK_TREE {
public:
    // The root covers (0, 0, w, h); every used flag is cleared.
    void Reset(int w, int h) {
        for (const std::unique_ptr<PACK_NODE>& node : m_pool)
            for (PACK_NODE::SLOT& slot : node->child)
                slot.used = false;
        for (PACK_NODE::SLOT& slot : m_root.child)
            slot.used = false;
        m_root.l = m_root.t = 0;
        m_root.r = w;
        m_root.b = h;
        m_root.occupied = false;
        m_root.UpdateBounds();
    }

    // The node that holds the rectangle, or null: the first free node, depth
    // first, that it fits.
    PACK_NODE* Insert(RECT_XYWHR& rect) {
        int shortSide = std::min(rect.w, rect.h);
        int longSide = std::max(rect.w, rect.h);
        m_stack.assign(1, &m_root);
        while (!m_stack.empty()) {
            PACK_NODE* node = m_stack.back();
            m_stack.pop_back();
            if (!node->MayHold(shortSide, longSide)) continue;
            if (node->IsSplit()) {
                m_stack.push_back(node->child[1].node);
                m_stack.push_back(node->child[0].node);
                continue;
            }
            if (PACK_NODE* placed = Place(*node, rect)) {
                // Every node from the leaf that took it down changed; above it,
                // only as long as the bounds change.
                for (PACK_NODE* changed = placed; changed != node->parent;
                     changed = changed->parent)
                    changed->UpdateBounds();
                for (PACK_NODE* above = node->parent; above && above->UpdateBounds();)
                    above = above->parent;
                return placed;
            }
        }
        return nullptr;
    }

private:
    // Writes whether the rectangle goes turned into the node, and how it fits.
    static Fit TestFit(const PACK_NODE& node, RECT_XYWHR& rect) {
        int width = node.r - node.l;
        int height = node.b - node.t;
        rect.rotated = false;
        if (rect.w == width && rect.h == height) return Fit::Exact;
        rect.rotated = true;
        if (rect.h == width && rect.w == height) return Fit::Exact;
        rect.rotated = false;
        if (rect.w <= width && rect.h <= height) return Fit::Inside;
        rect.rotated = true;
        if (rect.h <= width && rect.w <= height) return Fit::Inside;
        rect.rotated = false;
        return Fit::None;
    }

    // Places the rectangle in a free leaf, splitting it around the rectangle.
    PACK_NODE* Place(PACK_NODE& node, RECT_XYWHR& rect) {
        Fit fit = TestFit(node, rect);
        if (fit == Fit::None) return nullptr;
        if (fit == Fit::Exact) {
            node.occupied = true;
            return &node;
        }
        int iw = rect.rotated ? rect.h : rect.w;
        int ih = rect.rotated ? rect.w : rect.h;
        if (node.r - node.l - iw > node.b - node.t - ih) {
            SetChild(node, 0, node.l, node.t, node.l + iw, node.b);
            SetChild(node, 1, node.l + iw, node.t, node.r, node.b);
        } else {
            SetChild(node, 0, node.l, node.t, node.r, node.t + ih);
            SetChild(node, 1, node.l, node.t + ih, node.r, node.b);
        }
        return Place(*node.child[0].node, rect);
    }

    void SetChild(PACK_NODE& node, int slot, int l, int t, int r, int b) {
        PACK_NODE::SLOT& child = node.child[slot];
        if (!child.node) {
            m_pool.push_back(std::make_unique<PACK_NODE>());
            child.node = m_pool.back().get();
        }
        child.node->l = l;
        child.node->t = t;
        child.node->r = r;
        child.node->b = b;
        child.node->occupied = false;
        child.node->parent = &node;
        child.used = true;
        child.node->UpdateBounds();
    }

    PACK_NODE m_root;
    std::vector<std::unique_ptr<PACK_NODE>> m_pool;
    std::vector<PACK_NODE*> m_stack;
};

// Inserts the rectangles in order; with stopAtMiss the first that does not fit
// ends the trial. Answers whether all were placed, and the area of those placed.
std::pair<bool, int64_t> TryOrder(PACK_TREE& tree, const std::vector<RECT_XYWHR*>& order,
                                  bool stopAtMiss) {
    bool all = true;
    int64_t area = 0;
    for (RECT_XYWHR* rect : order) {
        if (tree.Insert(*rect)) {
            area += int64_t(rect->w) * rect->h;
        } else {
            all = false;
            if (stopAtMiss) break;
        }
    }
    return {all, area};
}

bool IsPackable(const RECT_XYWHR* rect, int maxSide) {
    return rect->w >= 0 && rect->h >= 0 && rect->w <= maxSide && rect->h <= maxSide;
}

} // namespace

PACK_EXTENT PackRectsInBin(std::span<RECT_XYWHR* const> rects, int maxSide,
                           std::vector<RECT_XYWHR*>& placed, std::vector<RECT_XYWHR*>& unplaced) {
    std::array<std::vector<RECT_XYWHR*>, kOrderCount> orders;
    for (int k = 0; k < kOrderCount; k++) {
        orders[k].assign(rects.begin(), rects.end());
        std::sort(orders[k].begin(), orders[k].end(), RectPackOrders[k]);
    }
    PACK_TREE tree;
    int best = maxSide;
    int bestOrder = -1;
    int fallbackOrder = 0;
    int64_t fallbackArea = 0;
    for (int k = 0; k < kOrderCount; k++) {
        int step = best / 2;
        int trial = best;
        for (;;) {
            if (trial > best) {
                if (bestOrder >= 0) break;
                tree.Reset(best, best);
                int64_t area = TryOrder(tree, orders[k], /*stopAtMiss=*/false).second;
                if (area > fallbackArea) {
                    fallbackArea = area;
                    fallbackOrder = k;
                }
                break;
            }
            tree.Reset(trial, trial);
            bool all = TryOrder(tree, orders[k], /*stopAtMiss=*/true).first;
            if (all && step <= 1) {
                if (int64_t(best) * best >= int64_t(trial) * trial) {
                    best = trial;
                    bestOrder = k;
                }
                break;
            }
            trial += all ? -step : step;
            step = std::max(step / 2, 1);
        }
    }

    tree.Reset(best, best);
    PACK_EXTENT extent;
    for (RECT_XYWHR* rect : orders[bestOrder >= 0 ? bestOrder : fallbackOrder]) {
        PACK_NODE* node = tree.Insert(*rect);
        if (!node) {
            rect->rotated = false;
            unplaced.push_back(rect);
            continue;
        }
        rect->x = node->l;
        rect->y = node->t;
        if (rect->rotated) std::swap(rect->w, rect->h);
        extent.w = std::max(extent.w, node->r);
        extent.h = std::max(extent.h, node->b);
        placed.push_back(rect);
    }
    return extent;
}

bool PackRects(std::span<RECT_XYWHR* const> rects, int maxSide,
               std::vector<std::unique_ptr<RECT_PACK>>& bins, uint64_t tag) {
    for (const RECT_XYWHR* rect : rects)
        if (!IsPackable(rect, maxSide)) return false;
    size_t first = bins.size();
    std::vector<RECT_XYWHR*> remaining(rects.begin(), rects.end());
    std::vector<RECT_XYWHR*> empties;
    while (!remaining.empty()) {
        auto bin = std::make_unique<RECT_PACK>();
        bin->tag = tag;
        std::vector<RECT_XYWHR*> unplaced;
        PACK_EXTENT extent = PackRectsInBin(remaining, maxSide, bin->rects, unplaced);
        bin->w = extent.w;
        bin->h = extent.h;
        if (extent.w == 0 && extent.h == 0)
            empties.insert(empties.end(), bin->rects.begin(), bin->rects.end());
        else
            bins.push_back(std::move(bin));
        remaining.swap(unplaced);
    }
    if (empties.empty()) return true;
    if (bins.size() == first) {
        bins.push_back(std::make_unique<RECT_PACK>());
        bins.back()->tag = tag;
    }
    std::vector<RECT_XYWHR*>& list = bins[first]->rects;
    list.insert(list.end(), empties.begin(), empties.end());
    return true;
}
