#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/SGuiGraph.h"
#include "graph/base/GraphMeasure.h"

// Every character 10 pixels wide, every line 12 high, so sizes are exact.
class FixedMeasure : public GraphMeasure {
public:
    static constexpr int kCharWidth = 10;
    static constexpr int kLineHeight = 12;
    VEC2 MeasureText(const SString& text) override {
        return VEC2{text.GetLength() * kCharWidth, text.IsEmpty() ? 0 : kLineHeight};
    }
    REC2 MeasureTextBlock(const SString& text, int width, int) override {
        REC2 block;
        block.Set(0, 0, std::min(width, text.GetLength() * kCharWidth), kLineHeight);
        return block;
    }
};

// A board that counts its hooks and refuses what a test asks it to.
class HookBoard : public SGraphBoard {
public:
    using SGraphBoard::SGraphBoard;
    void OnSelect(SGraphBox* box) override {
        selectCalls++;
        lastSelected = box;
    }
    bool CanDeleteSelection(const SArray<SGraphBox*>&) override { return !refuseSelection; }
    bool CanDelete(SGraphBox* box) override { return box != refusedBox; }
    bool CanUnlink(SGraphPlug*, SGraphPlug* target) override { return target != refusedTarget; }
    bool CanPaste(SGraphBox* box) override { return box->name.Compare(refusedPasteName) != 0; }
    void OnLinked(SGraphPlug*, SGraphPlug*) override { linkedCalls++; }

    int selectCalls = 0;
    SGraphBox* lastSelected = nullptr;
    bool refuseSelection = false;
    SGraphBox* refusedBox = nullptr;
    SGraphPlug* refusedTarget = nullptr;
    SString refusedPasteName = "\x01";
    int linkedCalls = 0;
};

// A box whose link pass fails on a board whose data text is "fail".
class FailingBox : public SGraphBox {
public:
    static constexpr int kType = 7;
    int GetType() const override { return kType; }
    bool ResolveLinks(int pass) override {
        return board->data.Compare("fail") != 0 && SGraphBox::ResolveLinks(pass);
    }
};

// Makes hook boards and knows the failing box.
class HookView : public SGuiGraph {
public:
    std::unique_ptr<SGraphBoard> CreateBoard() override {
        return std::make_unique<HookBoard>(this);
    }
    std::unique_ptr<SGraphBox> CreateBox(int type) override {
        if (type == FailingBox::kType) return std::make_unique<FailingBox>();
        return SGuiGraph::CreateBox(type);
    }
};

// A view made in code, measuring with fixed sizes, with an empty board.
class GraphFixture : public testing::Test {
protected:
    void SetUp() override {
        view.SetMeasure(&measure);
        view.board = view.CreateBoard();
    }
    HookBoard& Board() { return static_cast<HookBoard&>(*view.board); }
    SGraphBox* AddBox(const char* name, int x = 0, int y = 0) {
        auto box = std::make_unique<SGraphBox>();
        box->view = &view;
        box->board = view.board.get();
        box->id = Board().TakeNextId();
        box->name = name;
        box->x = x;
        box->y = y;
        box->UpdateLayout();
        return Board().AddBox(std::move(box), /*record=*/true);
    }
    SGraphPlug* AddPlug(SGraphBox* box, int kind, const char* label = "") {
        return box->AddPlug(kind, label);
    }
    void SelectBoxes(std::initializer_list<SGraphBox*> boxes, SGraphBox* current = nullptr) {
        SArray<SGraphBox*> list;
        for (SGraphBox* box : boxes)
            list.Add(box);
        Board().SetSelection(list, current, /*record=*/false);
    }
    // A chain of boxes, each output plug linked to the next box's input, made
    // without records or layout; answers the last box and sets the first.
    SGraphBox* AddChain(int count, SGraphBox*& first) {
        SGraphBox* previous = nullptr;
        first = nullptr;
        for (int i = 0; i < count; i++) {
            auto box = std::make_unique<SGraphBox>();
            box->view = &view;
            box->board = &Board();
            box->id = Board().TakeNextId();
            SGraphBox* added = Board().AddBox(std::move(box), /*record=*/false);
            added->plugs.Add(new SGraphPlug(added, SGraphPlug::kKindInput));
            added->plugs.Add(new SGraphPlug(added, SGraphPlug::kKindOutput));
            if (previous) previous->plugs[1]->AddLink(added->plugs[0]);
            if (!first) first = added;
            previous = added;
        }
        return previous;
    }
    // Both lists of a plug and its two colour lists agree with each other.
    static void ExpectConsistent(const SGraphBoard& board) {
        for (int b = 0; b < board.GetBoxCount(); b++)
            board.GetBox(b)->ForEachPlug([](SGraphPlug* plug) {
                EXPECT_EQ(plug->linkColors.GetCount(), plug->targets.GetCount());
                EXPECT_EQ(plug->liveColors.GetCount(), plug->targets.GetCount());
                for (int i = 0; i < plug->targets.GetCount(); i++)
                    EXPECT_GE(plug->targets[i]->sources.Find(plug), 0);
                for (int i = 0; i < plug->sources.GetCount(); i++)
                    EXPECT_GE(plug->sources[i]->targets.Find(plug), 0);
            });
    }
    // Loads the graph document; the board member is the text.
    bool LoadBoard(const char* boardText) {
        SJsonObj graph;
        if (!graph.GetObj("board")->Parse(boardText, nullptr)) return false;
        return view.Load(graph, nullptr);
    }
    std::string SaveBoard() {
        SJsonObj graph;
        EXPECT_TRUE(view.SaveBoardJson(graph));
        return graph.GetObj("board")->ToString(0).GetText();
    }

    FixedMeasure measure;
    HookView view;
};
