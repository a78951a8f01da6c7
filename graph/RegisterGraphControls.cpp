/*
 * Gives the layout factory what it needs for the two graph controls: a maker, a reader that equips
 * a new control with an empty board, and for the graph view a filler that adds a sample box. The
 * filler needs the board that the reader made, and does nothing without one.
 */
#include "graph/RegisterGraphControls.h"

#include <memory>
#include <utility>

#include "graph/RoundToGrid.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGuiGraph.h"
#include "graph/diagram/SGuiDiagram.h"
#include "gui/core/ControlFactory.h"

namespace {

constexpr const char* kSampleName = "Box";
constexpr int kSampleCorner = 10;

// Whichever class the page or window hooks made gets an empty board.
void ReadGraphMembers(SGuiBase* control, SJsonObj*) {
    auto* graph = dynamic_cast<SGuiGraph*>(control);
    if (!graph) return;
    graph->ClearBoard();
    graph->board = graph->CreateBoard();
    // A board that fails to initialise is dropped, so GetBoard may answer null later.
    if (!graph->InitBoard()) graph->ClearBoard();
}

void FillGraphSample(SGuiBase* control) {
    auto* graph = dynamic_cast<SGuiGraph*>(control);
    SGraphBoard* board = graph ? graph->GetBoard() : nullptr;
    if (!board) return;
    std::unique_ptr<SGraphBox> box = graph->CreateBox(0);
    if (!box) return;
    box->view = graph;
    box->board = board;
    box->id = board->TakeNextId();
    box->name = kSampleName;
    // With a grid of 8 the corner 10 becomes 8; with a grid of 0 or 1 it stays 10.
    box->x = RoundToGrid(kSampleCorner, board->grid);
    box->y = RoundToGrid(kSampleCorner, board->grid);
    box->UpdateLayout();
    board->AddBox(std::move(box), /*record=*/false);
    // AddBox selects what it adds, and the sample is to be shown unselected.
    board->ClearSelection(/*record=*/false);
}

void ReadDiagramMembers(SGuiBase* control, SJsonObj*) {
    if (auto* diagram = dynamic_cast<SGuiDiagram*>(control)) diagram->NewBoard();
}

} // namespace

void RegisterGraphControls() {
    RegisterControlType(
        {kTypeGraph, MakeControlOf<SGuiGraph, kTypeGraph>, ReadGraphMembers, FillGraphSample});
    RegisterControlType({kTypeDiagram, MakeControlOf<SGuiDiagram, kTypeDiagram>,
                         ReadDiagramMembers, nullptr});
}
