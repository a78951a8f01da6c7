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
        return view.AddNewBox(type, name, VEC2{x, y});
    }
    static void Link(PBox* from, int fromPlug, PBox* to, int toPlug) {
        ASSERT_TRUE(from->GetPlug(fromPlug)->Link(to->GetPlug(toPlug), /*notify=*/false));
    }

    RoleMeasure measure;
    HookScenarioView view;
};
