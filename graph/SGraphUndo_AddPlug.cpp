/*
 * Takes a plug out of its box or rebuilds it from saved JSON, for both adding and removing
 * records. A rebuilt plug is linked before it joins the box, so each later way out must drop those
 * links.
 */
#include "graph/SGraphUndo_AddPlug.h"

#include <memory>

#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/SGuiGraph.h"

bool SGraphUndo_AddPlug::TakePlugOut() const {
    SGraphBox* box = GetBoard()->FindBoxById(boxId);
    if (!box) return false;
    SGraphPlug* found = nullptr;
    box->ForEachPlug([&](SGraphPlug* candidate) {
        // The walk keeps the first match, and the removal waits until the walk is over.
        if (!found && candidate->id == plugId) found = candidate;
    });
    return found && box->RemovePlug(found);
}

namespace {

// A plug that will not join its box gives back the links its passes made.
void DropLinks(SGraphPlug& plug) {
    plug.UnlinkTargets();
    // RemoveLink shortens this plug's sources, so the loop takes the first entry until none is
    // left.
    while (plug.sources.GetCount() > 0)
        plug.sources[0]->RemoveLink(&plug);
}

} // namespace

bool SGraphUndo_AddPlug::PutPlugBack() const {
    SGraphBox* box = GetBoard()->FindBoxById(boxId);
    if (!box) return false;
    auto restored = std::make_unique<SGraphPlug>(box);
    if (!restored->Load(plug)) return false;
    for (int pass = 0; pass < view->linkPasses; pass++)
        if (!restored->ResolveLinks(pass)) {
            DropLinks(*restored);
            return false;
        }
    bool present = false;
    box->ForEachPlug(
        [&](SGraphPlug* candidate) { present = present || candidate->id == restored->id; });
    // A plug with this id is already in the box, so the redo counts as done.
    if (present) {
        DropLinks(*restored);
        return true;
    }
    // An index outside the list, such as 5 with 3 plugs, is passed as -1.
    int index = plugIndex < 0 || plugIndex > box->plugs.GetCount() ? -1 : plugIndex;
    box->plugs.Insert(restored.release(), index);
    box->UpdateLayout();
    return true;
}
