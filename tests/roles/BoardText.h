#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGuiGraph.h"
#include "graphics/Pictures.h"

// Graph views' boards as document texts, and their pictures, for the tests.

// Loads a board object text into the view.
inline bool LoadBoardText(SGuiGraph& view, const std::string& boardText) {
    SJsonObj graph;
    if (!graph.GetObj("board")->Parse(boardText.c_str(), nullptr)) return false;
    return view.Load(graph, nullptr);
}

// The saved board, or its box i; "" for a box that is not there.
inline std::string SaveBoardText(SGuiGraph& view, int box = -1) {
    SJsonObj graph;
    EXPECT_TRUE(view.SaveBoardJson(graph));
    if (box < 0) return graph.GetObj("board")->ToString(0).GetText();
    SJsonItem* item = graph.GetObj("board")->GetArray("boxes")->GetItemAt(box);
    return item ? item->ToString(0).GetText() : "";
}

// The board drawn on the graph background, read back, and saved under the name.
inline std::unique_ptr<SImage> DrawBoardPicture(SGpu& gpu, SGuiGraph& view, const char* name) {
    EXPECT_TRUE(gpu.BeginDraw());
    gpu.Clear(SGuiGraph::kGraphBackground);
    gpu.font = view.GetTextFont();
    view.board->Draw(&gpu);
    std::unique_ptr<SImage> image = ReadAll(gpu);
    gpu.EndDraw();
    SavePicture(*image, name);
    return image;
}
