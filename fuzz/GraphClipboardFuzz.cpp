// Pastes arbitrary bytes as clipboard text into a graph board and a diagram
// board that already hold linked boxes, then undoes and redoes the paste.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "GraphMeasureFixed.h"
#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGuiGraph.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SGuiDiagram.h"

namespace {

constexpr const char* kGraph =
    R"({"board":{"nextid":6,"boxes":[)"
    R"({"id":1,"x":8,"y":8,"plugs":[{"id":2,"type":3,"trgs":[4]}]},)"
    R"({"id":3,"x":200,"y":8,"plugs":[{"id":4,"type":2},{"id":5,"type":5}]}]}})";
constexpr const char* kDiagram =
    R"({"board":{"nextid":3,"boxes":[{"id":1},{"id":2,"x":90}],"links":[{"a":1,"b":2}]}})";

template <class VIEW> void PasteUndoRedo(VIEW& view, const std::string& text) {
    auto* board = view.GetBoard();
    int before = board->GetBoxArray().GetCount();
    if (!board->Paste(nullptr, text.c_str())) {
        FuzzCheck(view.GetBoard()->GetBoxArray().GetCount() == before,
                  "a refused paste changes nothing");
        return;
    }
    int after = board->GetBoxArray().GetCount();
    view.UndoStep();
    FuzzCheck(board->GetBoxArray().GetCount() == before, "undo takes the pasted boxes away");
    view.RedoStep();
    FuzzCheck(board->GetBoxArray().GetCount() == after, "redo brings them back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    GraphMeasureFixed measure;
    SJsonObj graphDocument, diagramDocument;
    graphDocument.Parse(kGraph, nullptr);
    diagramDocument.Parse(kDiagram, nullptr);
    SGuiGraph graph;
    graph.SetMeasure(&measure);
    FuzzCheck(graph.Load(graphDocument, nullptr), "the graph fixture loads");
    graph.GetBoard()->SelectBox(graph.GetBoard()->GetBox(0), false);
    PasteUndoRedo(graph, text);
    SGuiDiagram diagram;
    diagram.SetMeasure(&measure);
    FuzzCheck(diagram.Load(diagramDocument), "the diagram fixture loads");
    PasteUndoRedo(diagram, text);
    return 0;
}
