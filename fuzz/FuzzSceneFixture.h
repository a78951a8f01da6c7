#pragma once
// A damaged scene in a small project, its host, and the check that a fresh load
// of the scene document gives the records a model holds: what the scene fuzz
// targets edit.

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
#include "scene/PSceneModelItem.h"

namespace fuzzscene {

inline constexpr const char* kScene = "S_FUZZ";
inline constexpr int kSceneSide = 320;

// Cells past the map, bridges to nowhere and to the empty place 3, 3, entries of the wrong type (a
// cell that is no object reads as one at 0, 0), an object whose asset is gone, a still without a
// picture. No two cells share a place: a bridge is written as the place of its cell.
inline constexpr const char* kDamagedScene =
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

struct FuzzSceneProject {
    explicit FuzzSceneProject(const char* name) : state(name) {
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

    FuzzProjectState state;
    PProjectModel project;
    FuzzHost host;
};

inline std::string CopyText(const PSceneModel::_PItem* item) {
    SJsonObj copy;
    item->Save(/*withChildren=*/true, &copy);
    return copy.ToString(0).GetText();
}

inline std::vector<std::string> Records(const PSceneModel& model, int kind) {
    std::vector<std::string> texts;
    for (int i = 0; i < model.items.GetCount(); i++)
        if (model.items[i]->kind == kind) texts.push_back(CopyText(model.items[i]));
    return texts;
}

inline void CheckReloadsEqual(const FuzzHost& host, const PSceneModel& model) {
    FuzzHost other = host;
    PSceneModel fresh{&other};
    fresh.sceneWidth = fresh.sceneHeight = kSceneSide;
    fresh.LoadItems(/*imagesOnly=*/false);
    for (int kind = 0; kind < PSceneModel::kKindCount; kind++)
        FuzzCheck(Records(fresh, kind) == Records(model, kind),
                  "a fresh load gives the model's records");
}

// Enters the edit mode of the byte (its value modulo four), walks in grid or
// path editing belonging to the object.
inline void EnterEditMode(PSceneModel& model, uint8_t mode, PSceneModel::_PItem* object) {
    switch (mode % 4) {
    case PSceneModel::kModeGrid:
        model.EnterGridEditing(object);
        break;
    case PSceneModel::kModePath:
        model.EnterPathEditing(object);
        break;
    case PSceneModel::kModeStill:
        model.EnterStillEditing();
        break;
    default:
        model.EnterSceneEditing();
        break;
    }
}

} // namespace fuzzscene
