#pragma once
#include "graph/base/SelectBoxUndo.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"
#include "graph/diagram/SDiagramUndo.h"

// A change of the selection of a diagram.
class SDiagramUndo_SelectBox final : public SelectBoxUndo<SDiagramUndo, SDiagramBox> {
public:
    using SelectBoxUndo::SelectBoxUndo;
};
