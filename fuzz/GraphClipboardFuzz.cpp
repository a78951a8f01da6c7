// Pastes arbitrary bytes as clipboard text into graph and diagram boards that
// already hold linked boxes, some with their ids near the top of the range,
// then undoes and redoes the paste, and into a role board, where what was
// pasted must open again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzBoardIds.h"
#include "FuzzCheck.h"
#include "GraphMeasureFixed.h"
#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGuiGraph.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SGuiDiagram.h"
#include "roles/PRoleView.h"

namespace {

constexpr const char* kGraph =
    R"({"board":{"nextid":6,"boxes":[)"
    R"({"id":1,"x":8,"y":8,"plugs":[{"id":2,"type":3,"trgs":[4]}]},)"
    R"({"id":3,"x":200,"y":8,"plugs":[{"id":4,"type":2},{"id":5,"type":5}]}]}})";
// Eight ids left.
constexpr const char* kGraphNearTheLastId =
    R"({"board":{"nextid":2147483639,"boxes":[)"
    R"({"id":2147483630,"x":8,"y":8,"plugs":[{"id":2147483631,"type":3,"trgs":[2147483633]}]},)"
    R"({"id":2147483632,"x":200,"y":8,"plugs":[{"id":2147483633,"type":2}]}]}})";
constexpr const char* kDiagram =
    R"({"board":{"nextid":3,"boxes":[{"id":1},{"id":2,"x":90}],"links":[{"a":1,"b":2}]}})";
// Two ids left.
constexpr const char* kDiagramNearTheLastId =
    R"({"board":{"nextid":2147483645,"boxes":[{"id":1},{"id":2147483644,"x":90}],)"
    R"("links":[{"a":1,"b":2147483644}]}})";

template <class VIEW> SString SavedText(VIEW& view) {
    SJsonObj saved;
    view.SaveBoardJson(saved);
    return saved.ToString(0);
}

template <class VIEW> void PasteUndoRedo(VIEW& view, const std::string& text) {
    auto* board = view.GetBoard();
    int before = board->GetBoxArray().GetCount();
    const SString beforeText = SavedText(view);
    const bool distinct = HasDistinctIds(*board);
    if (!board->Paste(nullptr, text.c_str())) {
        FuzzCheck(SavedText(view).Compare(beforeText) == 0, "a refused paste changes nothing");
        return;
    }
    FuzzCheck(!distinct || HasDistinctIds(*board), "a paste gives no id twice");
    int after = board->GetBoxArray().GetCount();
    view.UndoStep();
    FuzzCheck(board->GetBoxArray().GetCount() == before, "undo takes the pasted boxes away");
    view.RedoStep();
    FuzzCheck(board->GetBoxArray().GetCount() == after, "redo brings them back");
}

// A pasted node has had the checks of a load: saving it and opening it again
// changes nothing.
void PasteIntoRole(GraphMeasureFixed& measure, const std::string& text) {
    PRoleView view;
    view.SetMeasure(&measure);
    SJsonObj empty;
    FuzzCheck(view.Load(empty, nullptr), "an empty role loads");
    if (!view.GetBoard()->Paste(nullptr, text.c_str())) return;
    FuzzCheck(HasDistinctIds(*view.GetBoard()), "a paste gives no id twice");
    SJsonObj pasted;
    FuzzCheck(view.SaveBoardJson(pasted), "a pasted role saves");
    PRoleView reopened;
    reopened.SetMeasure(&measure);
    FuzzCheck(reopened.Load(pasted, nullptr), "a pasted role opens again");
    FuzzCheck(SavedText(reopened).Compare(pasted.ToString(0)) == 0,
              "a pasted role opens again as it was pasted");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    GraphMeasureFixed measure;
    for (const char* fixture : {kGraph, kGraphNearTheLastId}) {
        SJsonObj document;
        document.Parse(fixture, nullptr);
        SGuiGraph graph;
        graph.SetMeasure(&measure);
        FuzzCheck(graph.Load(document, nullptr), "the graph fixture loads");
        graph.GetBoard()->SelectBox(graph.GetBoard()->GetBox(0), false);
        PasteUndoRedo(graph, text);
    }
    for (const char* fixture : {kDiagram, kDiagramNearTheLastId}) {
        SJsonObj document;
        document.Parse(fixture, nullptr);
        SGuiDiagram diagram;
        diagram.SetMeasure(&measure);
        FuzzCheck(diagram.Load(document), "the diagram fixture loads");
        PasteUndoRedo(diagram, text);
    }
    PasteIntoRole(measure, text);
    return 0;
}
