// Edits of a damaged scene chosen by the input, three bytes each: selecting items,
// cells and spots, switching modes, adding, filling, moving and removing cells,
// bridges and spots, copying, pasting and deleting items. After every edit a
// fresh load of the scene document gives the records the model holds.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzProjectState.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"

namespace {

constexpr size_t kLargestInput = 192;
constexpr size_t kStep = 3;
constexpr const char* kScene = "S_FUZZ";
constexpr int kSceneSide = 320;

// Cells past the map, bridges to nowhere and to the empty place 3, 3, entries of the wrong type (a
// cell that is no object reads as one at 0, 0), an object whose asset is gone, a still without a
// picture. No two cells share a place: a bridge is written as the place of its cell.
constexpr const char* kDamagedScene =
    R"({"uid": "S_FUZZ", "sid": 2,
        "objects": [{"uid": "O_HERO", "id": 1, "x": 40, "y": 40,
                     "grids": [{"cells": [{"col": 2, "row": 0, "bridge": "65537,x,196611",
                                           "dirBridge": "1"},
                                          {"col": 1, "row": 1}, {"col": 5000, "row": 2}, 7]},
                               "not a grid"],
                     "paths": [{"spots": [{"x": 1, "y": 2}, {"x": 30, "y": 4, "name": "END"}, "x"]}],
                     "depths": [{"y": 0, "a": 999}, {"y": "16"}]},
                    {"uid": "O_GONE", "id": 2}, 3,
                    {"uid": "O_FRIEND", "id": 4, "parent": "O_HERO"}],
        "labels": [{"name": "SIGN", "id": 5, "parent": "O_FRIEND"}, "odd"],
        "doors": "not an array",
        "shots": [{"name": "WIDE", "id": 6, "width": 0}],
        "walls": [{"name": "WALL", "id": 7, "x2": 20}],
        "stills": [{"id": 8, "width": 5, "height": 5}]})";

class FuzzHost : public PSceneHost {
public:
    PProjectModel* GetProject() override { return project; }
    SJsonObj* GetSceneAsset() override { return asset; }
    int TakeNextId() override { return nextId++; }
    int GetNextId() override { return nextId; }

    PProjectModel* project = nullptr;
    SJsonObj* asset = nullptr;
    int nextId = 100;
};

struct FuzzSetup {
    FuzzSetup() {
        SetUpCoreRecords();
        const std::filesystem::path file = state.GetFolder() / "Fuzz.varnok";
        std::ofstream(file) << R"({"general":{"version":"15"},"project":{"game":{"name":"F",)"
                               R"("width":320,"height":200,"languages":{"english":"1"}}},)"
                               R"("objects":[{"uid":"O_HERO","sid":1},{"uid":"O_FRIEND","sid":3}],)"
                               R"("scenes":[{"uid":"S_FUZZ","sid":2}]})";
        project.LoadBuiltInLanguages();
        project.OpenProject(platform::ToInternalPath(file.c_str()).c_str(), false);
        host.project = &project;
        host.asset = project.FindAsset(kScene);
    }

    FuzzProjectState state{"sceneedit"};
    PProjectModel project;
    FuzzHost host;
    PSceneModel model{&host};
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

std::string CopyText(const PSceneModel::_PItem* item) {
    SJsonObj copy;
    item->Save(/*withChildren=*/true, &copy);
    return copy.ToString(0).GetText();
}

std::vector<std::string> Records(const PSceneModel& model, int kind) {
    std::vector<std::string> texts;
    for (int i = 0; i < model.items.GetCount(); i++)
        if (model.items[i]->kind == kind) texts.push_back(CopyText(model.items[i]));
    return texts;
}

void CheckReloadsEqual(FuzzSetup& setup) {
    FuzzHost other = setup.host;
    PSceneModel fresh{&other};
    fresh.sceneWidth = fresh.sceneHeight = kSceneSide;
    fresh.LoadItems(/*imagesOnly=*/false);
    for (int kind = 0; kind < PSceneModel::kKindCount; kind++)
        FuzzCheck(Records(fresh, kind) == Records(setup.model, kind),
                  "a fresh load gives the model's records");
}

PSceneModel::_PItem* PickItem(PSceneModel& model, uint8_t pick) {
    return model.items.GetCount() ? model.items[pick % model.items.GetCount()] : nullptr;
}

PSceneModel::_PItem* PickObject(PSceneModel& model, uint8_t pick) {
    PSceneModel::_PItem* item = PickItem(model, pick);
    return item && item->kind == PSceneModel::kKindObject ? item : nullptr;
}

PSceneModel::_PItem* GridObject(PSceneModel& model) {
    return model.gridItem ? model.gridItem : PickObject(model, 0);
}

PSceneModel::_PItem* PathObject(PSceneModel& model) {
    return model.pathItem ? model.pathItem : PickObject(model, 0);
}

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

void EnterMode(PSceneModel& model, uint8_t a, uint8_t b) {
    switch (a % 4) {
    case PSceneModel::kModeScene:
        model.EnterSceneEditing();
        break;
    case PSceneModel::kModeGrid:
        model.EnterGridEditing(PickObject(model, b));
        model.SelectGrid(b % PSceneModel::kGridCount);
        break;
    case PSceneModel::kModePath:
        model.EnterPathEditing(PickObject(model, b));
        model.SelectPath(b % PSceneModel::kPathCount);
        break;
    default:
        model.EnterStillEditing();
        break;
    }
}

// Cells are added only on free places, as every caller does.
void RunStep(PSceneModel& model, uint8_t op, uint8_t a, uint8_t b) {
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
        model.FillEmptyCells(grid, da % 8, db % 8);
        break;
    case 4:
        model.RemoveCell(PickCell(model, a), /*markModified=*/true);
        break;
    case 5:
        if (PSceneModel::_PCell* cell = PickCell(model, a)) {
            cell->selected = !cell->selected;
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
    setup.host.asset->Parse(kDamagedScene, nullptr);
    setup.host.nextId = 100;
    model.sceneWidth = model.sceneHeight = kSceneSide;
    model.LoadItems(/*imagesOnly=*/false);
    CheckReloadsEqual(setup);
    for (size_t i = 0; i + kStep <= size; i += kStep) {
        RunStep(model, data[i], data[i + 1], data[i + 2]);
        CheckReloadsEqual(setup);
    }
    model.Clear(/*closing=*/true);
    return 0;
}
