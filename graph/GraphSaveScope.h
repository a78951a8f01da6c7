#pragma once
#include <unordered_set>

#include "core/containers/SArray.h"
#include "graph/Forward.h"

// The scope a list of boxes is saved with, looked up in a set while the list
// saves, so that testing each link's far box costs the same for any size of
// list. Scopes made otherwise are searched.
class GraphSaveScope {
public:
    explicit GraphSaveScope(const SArray<SGraphBox*>& list);
    ~GraphSaveScope();
    GraphSaveScope(const GraphSaveScope&) = delete;
    GraphSaveScope& operator=(const GraphSaveScope&) = delete;

    static bool Contains(const SArray<SGraphBox*>& scope, const SGraphBox* box);

private:
    const SArray<SGraphBox*>& m_list;
    std::unordered_set<const SGraphBox*> m_boxes;
    GraphSaveScope* m_outer;
};
