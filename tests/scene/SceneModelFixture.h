#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/PngFiles.h"
#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"

// The page and view around a scene model: it hands out the project, the scene,
// ids and a drawing context, keeps a scrolling state as the base control keeps
// it, and records what the model asked of it.
class RecordingSceneHost : public PSceneHost {
public:
    struct ROW {
        int kind;
        std::string name;
        PSceneModel::_PItem* item;
    };

    PProjectModel* GetProject() override { return project; }
    SJsonObj* GetSceneAsset() override { return asset; }
    int TakeNextId() override { return nextId++; }
    int GetNextId() override { return nextId; }
    void AddItemRow(int kind, const SString& name, PSceneModel::_PItem* item) override {
        rows.push_back({kind, name.GetText(), item});
    }
    // The rows kept as a page list keeps them: objects found by name, the
    // others by their place among their kind's rows.
    void MarkItemRow(int, PSceneModel::_PItem* item, bool mark) override {
        if (mark)
            marked.insert(item);
        else
            marked.erase(item);
    }
    void UnmarkItemRows() override { marked.clear(); }
    void RemoveItemRow(int kind, int index, const SString& name) override {
        int place = 0;
        for (auto row = rows.begin(); row != rows.end(); ++row) {
            if (row->kind != kind) continue;
            const bool found =
                kind == PSceneModel::kKindObject ? row->name == name.GetText() : place == index;
            place++;
            if (!found) continue;
            marked.erase(row->item);
            rows.erase(row);
            return;
        }
    }
    void SwapItemRows(int kind, PSceneModel::_PItem* a, PSceneModel::_PItem* b) override {
        ROW* first = nullptr;
        ROW* second = nullptr;
        for (ROW& row : rows) {
            if (row.kind == kind && row.item == a) first = &row;
            if (row.kind == kind && row.item == b) second = &row;
        }
        if (first && second) std::swap(*first, *second);
    }
    void ShowMode(int mode, const char* title, const char* number) override {
        shownMode = mode;
        modeTitle = title;
        modeNumber = number;
    }
    void SetModeNumber(const char* number) override { modeNumber = number; }
    void RefreshShotPreviews() override { shotRefreshes++; }
    int GetPenSize() override { return penSize; }
    void SetModified() override { modified++; }
    bool AskInput(const char* caption, SString& text) override {
        askedCaption = caption;
        askedText = text.GetText();
        text = answer.c_str();
        return answered;
    }
    void FillPropertySheet() override { sheetFills++; }
    void SetModeTitle(const char* title) override { modeTitle = title; }
    bool IsRealTime() override { return realTime; }
    void StartRealTime() override {
        realTime = true;
        realTimeStarts++;
    }
    SGpu* GetGpu() override { return gpu; }
    VEC2 GetViewSize() override { return viewSize; }
    VEC2 GetContentSize() override { return contentSize; }
    void SetContentSize(int width, int height) override {
        contentSize = {std::max(width, 0), std::max(height, 0)};
        scroll.x = std::max(0, std::min(scroll.x, contentSize.x - viewSize.x));
        scroll.y = std::max(0, std::min(scroll.y, contentSize.y - viewSize.y));
    }
    VEC2 GetScroll() override { return scroll; }
    void SetScroll(VEC2 position) override {
        scroll = position;
        scrollWrites++;
    }

    PProjectModel* project = nullptr;
    SJsonObj* asset = nullptr;
    SGpu* gpu = nullptr;
    int nextId = 100;
    std::vector<ROW> rows;
    int sheetFills = 0;
    std::string modeTitle = "unchanged";
    bool realTime = false;
    int realTimeStarts = 0;
    VEC2 viewSize;
    VEC2 contentSize;
    VEC2 scroll;
    int scrollWrites = 0;
    std::set<PSceneModel::_PItem*> marked;
    int shownMode = -1;
    std::string modeNumber;
    int shotRefreshes = 0;
    int modified = 0;
    std::string askedCaption;
    std::string askedText;
    std::string answer;
    bool answered = true;
    int penSize = 0;
};

// A new project "Demo" (objects O_HERO and O_FRIEND among its assets) open in a
// fresh folder, its scene S_HOME under a model whose host draws offscreen.
class SceneModelFixture : public TempTree {
protected:
    static constexpr const char* kScene = "S_HOME";

    void SetUp() override {
        TempTree::SetUp();
        ASSERT_TRUE(project.LoadBuiltInLanguages());
        MakeFolder("games");
        const SString path = project.NewProject(Path("games\\").c_str(), "Demo");
        ASSERT_FALSE(path.IsEmpty());
        ASSERT_TRUE(project.OpenProject(path.GetText(), false));
        ASSERT_TRUE(project.CreateAsset("O_FRIEND", /*quiet=*/true, nullptr, nullptr));
        ASSERT_TRUE(gpu.InitOffscreen(kGpuSide, kGpuSide));
        host.project = &project;
        host.gpu = &gpu;
        host.asset = project.FindAsset(kScene);
        ASSERT_NE(host.asset, nullptr);
    }
    void TearDown() override {
        model.Clear(/*closing=*/true);
        project.CloseProject();
        TempTree::TearDown();
    }

    // The scene's content replaced by the JSON text; its name and number stay.
    void SetScene(const std::string& text) {
        SJsonObj* asset = host.asset;
        const SString uid = asset->GetString("uid");
        const int sid = asset->GetInt("sid");
        ASSERT_TRUE(asset->Parse(text.c_str(), nullptr)) << text;
        asset->SetString("uid", uid);
        asset->SetInt("sid", sid);
    }
    // The fixture of tests/data.
    void SetSceneFile(const std::string& relative) {
        std::ifstream file(TestDataPath(relative), std::ios::binary);
        SetScene(std::string(std::istreambuf_iterator<char>(file), {}));
    }
    std::string SceneText() const { return host.asset->ToString(0).GetText(); }
    SJsonArray* Array(const char* key) { return host.asset->GetArray(key); }
    SJsonObj* Element(const char* key, int index) { return Array(key)->GetObjAt(index); }

    // The model emptied and filled again from the document.
    void Reload() {
        model.Clear(/*closing=*/false);
        model.LoadItems(/*imagesOnly=*/false);
    }
    // Every item written in place, with its children.
    void SaveAll() {
        for (int i = 0; i < model.items.GetCount(); i++)
            model.items[i]->Save(/*withChildren=*/true, nullptr);
    }
    // The clipboard copy of the item as text.
    static std::string CopyText(const PSceneModel::_PItem* item) {
        SJsonObj copy;
        item->Save(/*withChildren=*/true, &copy);
        return copy.ToString(0).GetText();
    }

    // A background of the size whose colour runs from the top's to the bottom's
    // (0xBBGGRR), loaded.
    template <class Model>
    void LoadBackground(Model& view, int w, int h, uint32_t top, uint32_t bottom) {
        SImage image;
        ASSERT_TRUE(image.Create(w, h, SImage::kKindOpaque));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint8_t* p = image.pixels.get() + y * image.stride + x * 4;
                for (int c = 0; c < 3; c++) {
                    const int a = int(top >> (8 * c) & 0xFF);
                    const int b = int(bottom >> (8 * c) & 0xFF);
                    p[c] = uint8_t(a + (b - a) * y / std::max(h - 1, 1));
                }
                p[3] = 255;
            }
        WritePngFile(LayerFile("BACK.png"), image);
        view.LoadBackImage();
    }
    // The OS path of a file of the scene's layer or still folder.
    std::string LayerFile(const std::string& name) const {
        return platform::ToOsPath((project.GetAssetLayerFolder(kScene) + name.c_str()).GetText());
    }
    std::string StillFile(int id) const {
        return platform::ToOsPath(
            (project.GetAssetStillFolder(kScene, /*create=*/true) + SString(id) + ".png")
                .GetText());
    }
    static constexpr int kGpuSide = 64;
    PProjectModel project;
    SGpu gpu;
    RecordingSceneHost host;
    PSceneModel model{&host};
};
