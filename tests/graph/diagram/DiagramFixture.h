/*
 * Gives diagram tests a view and board in memory, without a window or events. NewBoard goes
 * through the view's CreateBoard, which is how the counting board gets in and why Board() may
 * cast. Tests add boxes, then compare the board's state, its saved text or the hook counters.
 */
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "../GraphFixture.h"
#include "core/formats/SJsonObj.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"
#include "graph/diagram/SGuiDiagram.h"

// A diagram board that counts its selection hook and refuses what a test asks.
class HookDiagramBoard : public SDiagramBoard {
public:
    using SDiagramBoard::SDiagramBoard;
    void OnSelect(SDiagramBox* box) override {
        selectCalls++;
        lastSelected = box;
    }
    // While refused is null no real box matches it, so unlinking is allowed.
    bool CanUnlink(SDiagramBox* first, SDiagramBox* second) override {
        return first != refused && second != refused;
    }
    int selectCalls = 0;
    // Null after a call that reported an empty selection, so read it together with selectCalls.
    SDiagramBox* lastSelected = nullptr;
    SDiagramBox* refused = nullptr;
};

class HookDiagramView : public SGuiDiagram {
public:
    std::unique_ptr<SDiagramBoard> CreateBoard() override {
        return std::make_unique<HookDiagramBoard>(this);
    }
};

// A diagram view made in code, measuring with fixed sizes, with an empty board.
class DiagramFixture : public testing::Test {
protected:
    void SetUp() override {
        view.SetMeasure(&measure);
        ASSERT_TRUE(view.NewBoard());
    }
    HookDiagramBoard& Board() { return static_cast<HookDiagramBoard&>(*view.GetBoard()); }
    // Layout runs before the board takes ownership, so the box arrives with its rectangle set. The
    // returned pointer is borrowed and ends with the box. Adding also records an undo step under
    // the default options.
    SDiagramBox* AddBox(const char* value, int x = 0, int y = 0) {
        auto box = std::make_unique<SDiagramBox>();
        box->view = &view;
        box->board = &Board();
        box->id = Board().TakeNextId();
        box->value = value;
        box->x = x;
        box->y = y;
        box->UpdateLayout();
        return Board().AddBox(std::move(box));
    }
    void SelectBoxes(std::initializer_list<SDiagramBox*> boxes) {
        SArray<SDiagramBox*> list;
        for (SDiagramBox* box : boxes)
            list.Add(box);
        Board().SetSelection(list, nullptr, /*record=*/false);
    }
    // The text is the inner board object; it is put under "board", where Load looks for it. False
    // means that either parsing or loading failed.
    bool LoadBoard(const char* boardText) {
        SJsonObj document;
        if (!document.GetObj("board")->Parse(boardText, nullptr)) return false;
        return view.Load(document);
    }
    std::string SaveBoard() {
        SJsonObj document;
        EXPECT_TRUE(view.SaveBoardJson(document));
        return document.GetObj("board")->ToString(0).GetText();
    }

    // Declared before the view, so it is destroyed after the view that holds its address.
    FixedMeasure measure;
    HookDiagramView view;
};
