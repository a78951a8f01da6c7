#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "gui/list/SGuiListItem.h"

// Visits the rows below `from` in display order: a row, then its children, then
// its next sibling. Children of collapsed rows are visited only with
// intoCollapsed; with skipHidden a hidden row is passed over with its subtree.
// visit(row, level) answers false to stop the walk; level 0 is a child of
// `from`. The walk answers false when stopped. The tree must not change during
// the walk.
template <class F>
bool WalkRows(const SGuiListItem& from, bool intoCollapsed, bool skipHidden, F&& visit) {
    std::vector<std::pair<const SGuiListItem*, size_t>> stack{{&from, 0}};
    while (!stack.empty()) {
        auto& [row, next] = stack.back();
        if (next >= row->children.size()) {
            stack.pop_back();
            continue;
        }
        SGuiListItem* child = row->children[next++].get();
        if (skipHidden && !child->visible) continue;
        const int level = int(stack.size()) - 1;
        if (!visit(child, level)) return false;
        if (!child->children.empty() && (intoCollapsed || child->expanded))
            stack.emplace_back(child, 0);
    }
    return true;
}
