#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graph/GraphFixture.h"
#include "graph/SGraphSection.h"
#include "gui/boxes/BoxTest.h"
#include "gui/controls/ShownControl.h"
#include "gui/core/ControlFactory.h"
#include "gui/list/SGuiMenu.h"

// The commands a menu holds, in order, as "id label".
inline std::vector<std::string> ItemsOf(const SGuiMenu* menu, int lastCommand = 200) {
    std::vector<std::pair<int, std::string>> found;
    for (int command = 1; command <= lastCommand; command++) {
        int index = menu->GetItemIndex(command);
        if (index >= 0)
            found.emplace_back(index,
                               std::to_string(command) + " " + menu->GetItemText(command).GetText());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> items;
    for (const auto& item : found)
        items.push_back(item.second);
    return items;
}

// A hook board that also counts the view's drop, resize and section hooks and
// refuses links into one plug.
class ViewBoard : public HookBoard {
public:
    using HookBoard::HookBoard;
    void OnBoxMoved(SArray<SGraphBox*>& list) override {
        if (!alsoDragged) return;
        list.CopyFrom(selection);
        list.Add(alsoDragged);
    }
    void OnBoxDropped(SGraphBox*) override { dropped++; }
    void OnBoxResized(SGraphBox*) override { resized++; }
    void OnSectionsChanged() override { sectionsChanged++; }
    bool CanConnect(SGraphPlug*, SGraphPlug* second) override { return second != refusedPlug; }

    int dropped = 0;
    int resized = 0;
    int sectionsChanged = 0;
    SGraphPlug* refusedPlug = nullptr;
    // A box a move takes along besides the selection.
    SGraphBox* alsoDragged = nullptr;
};

// A graph view that keeps its menus closed, noting what they held, and notes its drags.
class TestGraphView : public SGuiGraph {
public:
    std::unique_ptr<SGraphBoard> CreateBoard() override {
        return std::make_unique<ViewBoard>(this);
    }
    bool BuildContextMenu(SGuiMenu* menu) override {
        shownItems = ItemsOf(menu);
        menusBuilt++;
        return false;
    }
    void OnFitModeLeft() override { fitModeLeft++; }
    bool EditSection(SGraphSection*) override {
        if (beforeSectionBox) beforeSectionBox();
        return opensSectionBox;
    }
    void OnDragBegin(int mode) override { begun.push_back(mode); }
    void OnDragEnd(int mode) override { ended.push_back(mode); }

    // Runs as the section box is about to open.
    std::function<void()> beforeSectionBox;
    bool opensSectionBox = true;
    std::vector<std::string> shownItems;
    int menusBuilt = 0;
    int fitModeLeft = 0;
    std::vector<int> begun;
    std::vector<int> ended;
};

// One graph view filling a shown window, driven by display events; boxes are
// measured with fixed sizes. Modal boxes it opens run the queued actions.
class GraphViewTest : public BoxTestOn<ShownControlTest> {
protected:
    static constexpr uint32_t kTypeTestGraph = MakeTypeCode("TGV");
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override {
        BoxTestOn<ShownControlTest>::SetUp();
        const CONTROLTYPE* graph = FindControlType(kTypeGraph);
        ASSERT_NE(graph, nullptr);
        RegisterControlType({kTypeTestGraph, MakeControlOf<TestGraphView, kTypeTestGraph>,
                             graph->readMembers, graph->fillSample});
    }
    void TearDown() override {
        UnregisterControlType(kTypeTestGraph);
        BoxTestOn<ShownControlTest>::TearDown();
    }
    TestGraphView* MakeView(int options, int width = kWidth, int height = kHeight) {
        view = BuildShown<TestGraphView>("{\"type\":" + std::to_string(kTypeTestGraph) + "}",
                                         width, height);
        EXPECT_NE(view, nullptr);
        EXPECT_NE(view->GetBoard(), nullptr);
        view->SetMeasure(&measure);
        view->options = options;
        view->SetFocus();
        return view;
    }
    ViewBoard& Board() { return static_cast<ViewBoard&>(*view->GetBoard()); }
    SGraphBox* AddBox(const char* name, int x, int y) {
        auto box = std::make_unique<SGraphBox>();
        box->view = view;
        box->board = &Board();
        box->id = Board().TakeNextId();
        box->name = name;
        box->x = x;
        box->y = y;
        box->UpdateLayout();
        return Board().AddBox(std::move(box), /*record=*/false);
    }
    void SelectBoxes(SGraphBox* first, SGraphBox* second) {
        SArray<SGraphBox*> list;
        list.Add(first);
        list.Add(second);
        Board().SetSelection(list, first, /*record=*/false);
    }
    // A point inside the box's body, in view pixels.
    VEC2 BodyOf(const SGraphBox* box) const {
        VEC2 at = view->GetBoard()->BoardToScreen(box->bodyRect.x + 4, box->bodyRect.y + 4);
        return at;
    }
    // A press, moves and a release, each taken as it comes.
    void DragThrough(VEC2 from, std::initializer_list<VEC2> moves, uint8_t button = SDL_BUTTON_LEFT) {
        Press(from.x, from.y, true, button);
        VEC2 last = from;
        for (VEC2 move : moves) {
            Move(move.x, move.y);
            last = move;
        }
        Press(last.x, last.y, false, button);
    }
    void KeyWith(SDL_Keycode key, std::initializer_list<SDL_Keycode> held) { PressKey(key, held); }

    FixedMeasure measure;
    TestGraphView* view = nullptr;
};
