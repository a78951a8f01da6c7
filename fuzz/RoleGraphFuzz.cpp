// Loads arbitrary bytes as a role graph through the role view, measures every
// node and its texts again, saves, loads what was saved and saves again: the two
// saved texts must be the same, and the source document must stay as it was.
// Where two nodes or plugs share an id, or one has id 0, a link stored by id
// finds the first holder of it, so the texts are only compared where ids are
// distinct.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzBoardIds.h"
#include "FuzzCheck.h"
#include "FuzzSaveReload.h"
#include "GraphMeasureFixed.h"
#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphPlug.h"
#include "roles/PRoleBox.h"
#include "roles/PRoleBoxConditionList.h"
#include "roles/PRoleBoxEvent.h"
#include "roles/PRoleView.h"
#include "roles/RoleBadges.h"

namespace {

// Lays every node out again and builds the texts it measures and draws.
void MeasureNodes(const SGraphBoard& board) {
    for (int i = 0; i < board.GetBoxCount(); i++) {
        SGraphBox* box = board.GetBox(i);
        box->UpdateLayout();
        auto* node = dynamic_cast<PRoleBox*>(box);
        if (!node) continue;
        SString text;
        node->GetSummaryText(text, /*full=*/true);
        node->GetSummaryText(text, /*full=*/false);
        node->GetAssetName();
        node->GetScenarioBoxName();
        GetRoleBadges(*node);
        for (int filter = -1; filter <= 4; filter++) {
            node->GetPuzzleStateFilter(filter);
            node->GetSequenceStateFilter(filter);
        }
        // A list renames the plugs a stored node has, however few or many.
        if (auto* list = dynamic_cast<PRoleBoxConditionList*>(node)) list->RebuildOutputPlugs();
        if (auto* event = dynamic_cast<PRoleBoxEvent*>(node)) {
            event->GetStateText(text, /*showValues=*/true, /*showLabels=*/false);
            event->GetStateText(text, /*showValues=*/false, /*showLabels=*/true);
        }
    }
}

bool LoadRole(PRoleView& view, const SJsonObj& document) {
    if (!view.Load(document, nullptr)) return false;
    MeasureNodes(*view.GetBoard());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SJsonObj document;
    if (!document.Parse(text.c_str(), nullptr)) return 0;
    SString before = document.ToString(0);
    GraphMeasureFixed measure;
    PRoleView view;
    view.SetMeasure(&measure);
    if (LoadRole(view, document))
        SaveReloadSave(view, document, LoadRole, HasDistinctIds(*view.GetBoard()));
    FuzzCheck(document.ToString(0).Compare(before) == 0, "loading leaves the document as it was");
    return 0;
}
