/*
 * Scopes being saved form a thread-local chain through m_outer, innermost first, and a lookup
 * walks it to find the set of its list. Scopes must end in the reverse order of their making,
 * since each destructor puts back the outer one.
 */
#include "graph/GraphSaveScope.h"

namespace {

// The innermost scope saving on this thread.
thread_local GraphSaveScope* CurrentScope = nullptr;

} // namespace

GraphSaveScope::GraphSaveScope(const SArray<SGraphBox*>& list)
    : m_list(list), m_outer(CurrentScope) {
    m_boxes.reserve(size_t(list.GetCount()));
    for (int i = 0; i < list.GetCount(); i++)
        m_boxes.insert(list[i]);
    CurrentScope = this;
}

GraphSaveScope::~GraphSaveScope() {
    CurrentScope = m_outer;
}

bool GraphSaveScope::Contains(const SArray<SGraphBox*>& scope, const SGraphBox* box) {
    // Lists are matched by address, so an equal copy falls through to the linear search.
    for (const GraphSaveScope* saving = CurrentScope; saving; saving = saving->m_outer)
        if (&saving->m_list == &scope) return saving->m_boxes.contains(box);
    return scope.Find(const_cast<SGraphBox*>(box)) >= 0;
}
