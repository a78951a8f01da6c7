#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoleFixture.h"
#include "roles/PBox.h"
#include "roles/PScenarioBoard.h"
#include "roles/PScenarioView.h"

// A scenario view that records what its board asks of the page.
class HookScenarioView : public PScenarioView {
public:
    void SetModified(bool) override { calls.push_back("modified"); }
    void ShowBox(PBox* box) override {
        calls.push_back(box ? "show " + std::to_string(box->id) : std::string("show none"));
    }
    std::vector<std::string> calls;
};

// A scenario view measuring with fixed sizes, loading and saving board texts.
class ScenarioFixture : public testing::Test {
protected:
    void SetUp() override { view.SetMeasure(&measure); }
    bool LoadBoxes(const std::string& boxes) { return LoadBoard("{\"boxes\":[" + boxes + "]}"); }
    bool LoadBoard(const std::string& boardText) { return LoadBoardText(view, boardText); }
    std::string SaveBoard() { return SaveBoardText(view); }
    std::string SaveBox(int i) { return SaveBoardText(view, i); }
    PBox* Box(int i) const { return dynamic_cast<PBox*>(view.board->GetBox(i)); }
    PScenarioBoard& Board() { return *view.GetScenarioBoard(); }
    // A box of the type with the plugs of its kind, on the board.
    PBox* AddBox(int type, const char* name = "", int x = 0, int y = 0) {
        if (!view.board) view.board = view.CreateBoard();
        std::unique_ptr<PBox> box = PBox::Create(type);
        if (!box) return nullptr;
        box->board = view.board.get();
        box->view = &view;
        box->id = view.board->TakeNextId();
        if (!box->fixedName) box->name = name;
        box->x = x;
        box->y = y;
        for (int kind : PlugKinds(type))
            box->AddPlug(kind, "");
        box->UpdateLayout();
        return static_cast<PBox*>(view.board->AddBox(std::move(box), /*record=*/false));
    }
    static std::vector<int> PlugKinds(int type) {
        constexpr int in = SGraphPlug::kKindInput, out = SGraphPlug::kKindOutput;
        switch (type) {
        case 257:
            return {out};
        case 260:
            return {in};
        case 261:
            return {in, in, out, out, out};
        default:
            return {in, out};
        }
    }
    static void Link(PBox* from, int fromPlug, PBox* to, int toPlug) {
        ASSERT_TRUE(from->GetPlug(fromPlug)->Link(to->GetPlug(toPlug), /*notify=*/false));
    }

    RoleMeasure measure;
    HookScenarioView view;
};
