// Loads arbitrary bytes as a graph document and as a diagram document, resolves
// their links, saves them, loads what was saved and saves again: the two saved
// texts must be the same, for a graph where every box and plug has its own id
// (a link stored by an id two plugs share may find the other one). The
// structure checksum reads the input as well.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzBoardIds.h"
#include "FuzzCheck.h"
#include "FuzzSaveReload.h"
#include "GraphMeasureFixed.h"
#include "core/formats/SJsonObj.h"
#include "graph/GraphStructureCrc.h"
#include "graph/SGuiGraph.h"
#include "graph/diagram/SGuiDiagram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SJsonObj document;
    if (!document.Parse(text.c_str(), nullptr)) return 0;
    SString before = document.ToString(0);
    GetGraphStructureCrc(&document);
    GraphMeasureFixed measure;
    auto loadGraph = [](SGuiGraph& view, const SJsonObj& object) {
        return view.Load(object, nullptr);
    };
    SGuiGraph graph;
    graph.SetMeasure(&measure);
    if (loadGraph(graph, document))
        SaveReloadSave(graph, document, loadGraph, HasDistinctIds(*graph.GetBoard()));
    SGuiDiagram diagram;
    diagram.SetMeasure(&measure);
    SaveReloadSave(diagram, document,
                   [](SGuiDiagram& view, const SJsonObj& object) { return view.Load(object); });
    FuzzCheck(document.ToString(0).Compare(before) == 0, "loading leaves the document as it was");
    return 0;
}
