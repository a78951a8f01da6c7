#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BoardText.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphPlug.h"
#include "graph/base/GraphMeasure.h"
#include "roles/PRoleBox.h"
#include "roles/PRoleView.h"

// Every character 6 pixels wide, every line 10 high: "" is 0 x 0, "x\n" two lines.
class RoleMeasure : public GraphMeasure {
public:
    static constexpr int kCharWidth = 6;
    static constexpr int kLineHeight = 10;
    VEC2 MeasureText(const SString& text) override {
        if (text.IsEmpty()) return VEC2{0, 0};
        int lines = 1, widest = 0, width = 0;
        for (const char* p = text.GetText(); *p; p++) {
            if (*p == '\n') {
                lines++;
                width = 0;
                continue;
            }
            widest = std::max(widest, ++width);
        }
        return VEC2{widest * kCharWidth, lines * kLineHeight};
    }
    REC2 MeasureTextBlock(const SString& text, int width, int) override {
        VEC2 size = MeasureText(text);
        return REC2{0, 0, std::min(width, size.x), size.y};
    }
};

// A role view that records what its board and nodes ask of the page.
class HookRoleView : public PRoleView {
public:
    void SetModified(bool) override { calls.push_back("modified"); }
    void FillBoxProperties(PRoleBox* box) override {
        calls.push_back(box ? "fill " + std::to_string(box->id) : std::string("fill none"));
    }
    void ClearBoxProperties() override { calls.push_back("clear"); }
    void OnBoxSelected(PRoleBox* box) override {
        calls.push_back(box ? "selected " + std::to_string(box->id) : std::string("selected none"));
    }
    SString GetDialogSentenceText(const SString& dialog, int id) override {
        auto found = sentences.find({dialog.GetText(), id});
        return found == sentences.end() ? SString() : SString(found->second.c_str());
    }

    std::vector<std::string> calls;
    // Sentence texts by dialog and id, as the project gives them.
    std::map<std::pair<std::string, int>, std::string> sentences;
};

// A role view measuring with fixed sizes, loading and saving board texts.
class RoleFixture : public testing::Test {
protected:
    void SetUp() override { view.SetMeasure(&measure); }
    // Loads a board whose "boxes" member is the text.
    bool LoadBoxes(const std::string& boxes, const std::string& extra = "") {
        return LoadBoard("{" + extra + "\"boxes\":[" + boxes + "]}");
    }
    bool LoadBoard(const std::string& boardText) { return LoadBoardText(view, boardText); }
    std::string SaveBoard() { return SaveBoardText(view); }
    // The saved text of node i.
    std::string SaveNode(int i) { return SaveBoardText(view, i); }
    PRoleBox* Node(int i) const { return dynamic_cast<PRoleBox*>(view.board->GetBox(i)); }
    template <class T> T* NodeAs(int i) const { return dynamic_cast<T*>(view.board->GetBox(i)); }
    // A node of the type on the board, with its input and outputs as the view adds them.
    PRoleBox* AddNode(int type, int x = 0, int y = 0) {
        if (!view.board) view.board = view.CreateBoard();
        std::unique_ptr<PRoleBox> box = PRoleBox::Create(type);
        if (!box) return nullptr;
        box->board = view.board.get();
        box->view = &view;
        box->id = view.board->TakeNextId();
        box->name = view.GetBoxTitle(type);
        box->x = x;
        box->y = y;
        if (type != 0x100) {
            if (box->HasInputPlug()) box->AddPlug(SGraphPlug::kKindInput, "");
            for (int i = 0; i < box->plugCount; i++)
                box->AddPlug(SGraphPlug::kKindOutput, "");
            box->RebuildOutputPlugs();
        }
        box->UpdateLayout();
        return static_cast<PRoleBox*>(view.board->AddBox(std::move(box), /*record=*/false));
    }
    // The names of the node's plugs, inputs as "in".
    static std::string PlugNames(const SGraphBox& box) {
        std::string names;
        for (int i = 0; i < box.plugs.GetCount(); i++) {
            if (i > 0) names += ",";
            const SGraphPlug* plug = box.plugs[i];
            names += plug->kind == SGraphPlug::kKindInput ? "in" : plug->name.GetText();
        }
        return names;
    }

    RoleMeasure measure;
    HookRoleView view;
};
