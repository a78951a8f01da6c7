// Edits of a damaged scene chosen by the input, three bytes each: selecting items,
// cells and spots, switching modes, adding, filling, moving and removing cells,
// bridges and spots, copying, pasting and deleting items. After every edit a
// fresh load of the scene document gives the records the model holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSceneFixture.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"

namespace {

// Replays the input as a list of edits on one scene model that all runs share. Each run clears the
// model, parses the same starting scene and loads it, then reads steps of an operation byte and
// two argument bytes. The pick helpers turn argument bytes into items, cells or spots by
// remainder, so any byte value makes a usable step. The reload check runs after the load and again
// after each step.
constexpr size_t kLargestInput = 192;
// The size limit of 192 bytes allows 64 steps.
constexpr size_t kStep = 3;
struct FuzzSetup {
    // Must stay declared before the model, which is built with a pointer to this member's host.
    fuzzscene::FuzzSceneProject scene{"sceneedit"};
    PSceneModel model{&scene.host};
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

void CheckReloadsEqual(FuzzSetup& setup) {
    fuzzscene::CheckReloadsEqual(setup.scene.host, setup.model);
}

// The remainder wraps the pick into the list: with 3 items, pick 7 gives item 1. An empty list
// gives null, which also avoids a remainder by zero.
PSceneModel::_PItem* PickItem(PSceneModel& model, uint8_t pick) {
    return model.items.GetCount() ? model.items[pick % model.items.GetCount()] : nullptr;
}

// Does not look further when the picked item is of another kind; the result is then null.
PSceneModel::_PItem* PickObject(PSceneModel& model, uint8_t pick) {
    PSceneModel::_PItem* item = PickItem(model, pick);
    return item && item->kind == PSceneModel::kKindObject ? item : nullptr;
}

// Without a current grid item only the first item is tried, and it counts only if it is an object.
PSceneModel::_PItem* GridObject(PSceneModel& model) {
    return model.gridItem ? model.gridItem : PickObject(model, 0);
}

PSceneModel::_PItem* PathObject(PSceneModel& model) {
    return model.pathItem ? model.pathItem : PickObject(model, 0);
}

// Picks from the object's current grid alone, so an earlier SelectGrid decides which cells can be
// reached.
PSceneModel::_PCell* PickCell(PSceneModel& model, uint8_t pick) {
    PSceneModel::_PItem* object = GridObject(model);
    if (!object) return nullptr;
    SArray<PSceneModel::_PCell*>& grid = object->grids[size_t(object->currentGrid)];
    return grid.GetCount() ? grid[pick % grid.GetCount()] : nullptr;
}

PSceneModel::_PSpot* PickSpot(PSceneModel& model, uint8_t pick) {
    PSceneModel::_PItem* object = PathObject(model);
    if (!object) return nullptr;
    SArray<PSceneModel::_PSpot*>& path = object->paths[size_t(object->currentPath)];
    return path.GetCount() ? path[pick % path.GetCount()] : nullptr;
}

// Here b serves twice: it picks the object to enter with, then the grid or path number.
void EnterMode(PSceneModel& model, uint8_t a, uint8_t b) {
    fuzzscene::EnterEditMode(model, a, PickObject(model, b));
    if (a % 4 == PSceneModel::kModeGrid) model.SelectGrid(b % PSceneModel::kGridCount);
    if (a % 4 == PSceneModel::kModePath) model.SelectPath(b % PSceneModel::kPathCount);
}

// Cells are added only on free places, as every caller does.
void RunStep(PSceneModel& model, uint8_t op, uint8_t a, uint8_t b) {
    // Read as signed bytes so that edits can go both ways: 0xFF becomes -1 and 200 becomes -56.
    const int da = int8_t(a);
    const int db = int8_t(b);
    PSceneModel::_PItem* grid = GridObject(model);
    switch (op % 16) {
    case 0:
        if (b & 1)
            model.DeselectItem(PickItem(model, a), /*unmark=*/true);
        else
            model.SelectItem(PickItem(model, a), /*mark=*/true);
        break;
    case 1:
        EnterMode(model, a, b);
        break;
    case 2:
        if (grid && !grid->FindCell(grid->currentGrid, da, db)) model.AddCell(grid, da, db);
        break;
    case 3:
        // The remainder keeps its sign, so each value lies between -7 and 7: byte 0xF5 is -11 and
        // gives -3.
        model.FillEmptyCells(grid, da % 8, db % 8);
        break;
    case 4:
        model.RemoveCell(PickCell(model, a), /*markModified=*/true);
        break;
    case 5:
        if (PSceneModel::_PCell* cell = PickCell(model, a)) {
            cell->selected = !cell->selected;
            // Deselecting a cell clears the focus even if another cell held it.
            model.focusCell = cell->selected ? cell : nullptr;
        }
        break;
    case 6:
        model.AddBridge((b & 1) != 0);
        break;
    case 7:
        model.ClearBridges();
        break;
    case 8:
        model.MoveSelection(da, db);
        break;
    case 9:
        model.AddSpot(PathObject(model), da, db, db % 4);
        break;
    case 10:
        if (PSceneModel::_PSpot* spot = PickSpot(model, a)) spot->selected = !spot->selected;
        break;
    case 11:
        // Ranges from -3 to 3, zero included.
        model.MoveSelectedSpot(da % 4);
        break;
    case 12:
        model.RemoveSpot(PickSpot(model, a), /*rebuild=*/true);
        break;
    case 13:
        model.CopyItems();
        break;
    case 14:
        model.PasteItems();
        break;
    // Reached only by remainder 15, as the cases above take 0 to 14.
    default:
        model.DeleteItem(PickItem(model, a));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLargestInput) return 0;
    FuzzSetup& setup = GetSetup();
    PSceneModel& model = setup.model;
    model.Clear(/*closing=*/false);
    model.Clear(/*closing=*/true);
    setup.scene.host.asset->Parse(fuzzscene::kDamagedScene, nullptr);
    // Together with the fresh parse this makes a run repeatable: ids used up by an earlier input
    // do not shift the ones given now.
    setup.scene.host.nextId = 100;
    model.sceneWidth = model.sceneHeight = fuzzscene::kSceneSide;
    model.LoadItems(/*imagesOnly=*/false);
    // Checking before the first edit tells a fault in loading from one made by a step.
    CheckReloadsEqual(setup);
    // One or two bytes left over at the end are ignored: 7 bytes run two steps.
    for (size_t i = 0; i + kStep <= size; i += kStep) {
        RunStep(model, data[i], data[i + 1], data[i + 2]);
        CheckReloadsEqual(setup);
    }
    model.Clear(/*closing=*/true);
    return 0;
}
