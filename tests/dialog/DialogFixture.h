#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TreeRecorder.h"
#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "dialog/DialogBox.h"
#include "dialog/PDialogTree.h"
#include "project/PProjectModel.h"

// A dialog tree with a recording host, over a project model with the built-in
// languages, in a fresh folder. A dialog comes either as an asset of its own or
// from the fixture project of tests/data/dialog.
class DialogFixture : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        ASSERT_TRUE(project.LoadBuiltInLanguages());
        tree.SetHost(&host);
    }
    void TearDown() override {
        tree.Reset();
        project.CloseProject();
        TempTree::TearDown();
    }

    // Loads the asset of the text into the tree and forgets what the host was told.
    void LoadAsset(const std::string& json) {
        ASSERT_TRUE(asset.Parse(json.c_str(), nullptr));
        ASSERT_TRUE(tree.Load(&asset));
        host.calls.clear();
    }
    // Loads a dialog D_TALK whose root holds the boxes, with the counter given.
    void LoadBoxes(const std::string& boxes, int nextId = 100) {
        LoadAsset(R"({"uid":"D_TALK","dialog":{"nextID":)" + std::to_string(nextId) +
                  R"(,"sentence":{"sentences":[)" + boxes + "]}}}");
    }
    // Copies the fixture project into the folder, opens it and loads its dialog D_TALK.
    void OpenTalk() {
        std::ifstream file(TestDataPath("dialog/Talk.varnok"), std::ios::binary);
        MakeFolder("Talk");
        MakeFile("Talk/Talk.varnok", {std::istreambuf_iterator<char>(file), {}});
        ASSERT_TRUE(project.OpenProject(Path("Talk\\Talk.varnok").c_str(), false));
        ASSERT_TRUE(tree.Load(project.FindAsset("D_TALK")));
        host.calls.clear();
    }

    SJsonObj* Box(int id) const { return tree.FindBoxById(id); }
    // Selects the boxes one by one, the last becoming the main box, and forgets
    // what the host was told.
    void Select(const std::vector<int>& ids) {
        tree.ClearSelection();
        for (int id : ids)
            tree.ToggleSelect(Box(id));
        host.calls.clear();
    }
    // The main box's id; 0 for none.
    int MainId() const { return tree.GetMainBox() ? GetBoxId(tree.GetMainBox()) : 0; }
    // The tree below the root as ids, each box's children in brackets: "1[2 3] 4".
    std::string Shape() const { return ShapeOf(tree.GetRoot()); }
    static std::string ShapeOf(const SJsonObj* box) {
        std::string shape;
        const SJsonArray* children = ReadBoxChildren(box);
        for (int i = 0; children && i < children->GetCount(); i++) {
            const SJsonObj* child = SJsonItem::AsObj(children->GetItemAt(i));
            if (!child) continue;
            if (!shape.empty()) shape += " ";
            shape += std::to_string(GetBoxId(child));
            const std::string below = ShapeOf(child);
            if (!below.empty()) shape += "[" + below + "]";
        }
        return shape;
    }
    // The ids of the boxes, in order.
    static std::vector<int> Ids(const std::vector<SJsonObj*>& boxes) {
        std::vector<int> ids;
        for (const SJsonObj* box : boxes)
            ids.push_back(GetBoxId(box));
        return ids;
    }
    std::string AssetText() const { return asset.ToString(0).GetText(); }
    static std::string TextOf(const SJsonItem* item) {
        return item ? item->ToString(0).GetText() : "";
    }

    PProjectModel project;
    PDialogTree tree{project};
    TreeRecorder host;
    SJsonObj asset;
};
