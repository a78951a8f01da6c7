#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "editors/script/RecordingShell.h"
#include "gui/GuiTest.h"
#include "gui/core/SGuiCell.h"

// The framework running and a recording shell with the project of
// tests/data/script/Completion.varnok open from a copy in a temporary tree.
class CompletionProjectTest : public GuiTestOn<TempTree> {
protected:
    void SetUp() override {
        GuiTestOn<TempTree>::SetUp();
        shell = std::make_unique<RecordingShell>();
        ASSERT_TRUE(shell->project.LoadBuiltInLanguages());
        std::ifstream file(TestDataPath("script/Completion.varnok"), std::ios::binary);
        MakeFolder("Demo");
        MakeFile("Demo/Demo.varnok", {std::istreambuf_iterator<char>(file), {}});
        ASSERT_TRUE(shell->project.OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
    }
    void TearDown() override {
        shell->project.CloseProject();
        shell.reset();
        GuiTestOn<TempTree>::TearDown();
    }

    std::unique_ptr<RecordingShell> shell;
};

// Shows the window at the size with one view filling it; null when it is not made.
template <class View> View* ShowWithView(SGui& window, int width, int height, uint64_t style) {
    if (!window.Create(0, nullptr, 0, false)) return nullptr;
    window.SetClientSize(width, height);
    window.Show(true);
    SGuiCell* cell = window.rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
    auto made = std::make_unique<View>();
    View* view = made.get();
    cell->SetControl(std::move(made));
    if (!view->Create(style)) return nullptr;
    view->SetPage(nullptr);
    return window.LayoutCells(nullptr, /*recompute=*/true) ? view : nullptr;
}
