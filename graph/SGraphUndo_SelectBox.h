#pragma once
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphUndo.h"
#include "graph/base/SelectBoxUndo.h"

// A change of the selection of a graph.
class SGraphUndo_SelectBox final : public SelectBoxUndo<SGraphUndo, SGraphBox> {
public:
    using SelectBoxUndo::SelectBoxUndo;
};
