#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/ProcessInterpreter.h"
#include "editors/script/RecordingShell.h"
#include "gui/GuiTest.h"
#include "script/PInterpreter.h"

// A shown window whose content is one code view, 400 x 300 pixels, over the
// project of tests/data/script/Completion.varnok, with the process's interpreter.
class CodeViewTest : public GuiTestOn<TempTree> {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    static void SetUpTestSuite() { ProcessInterpreter::Make(); }
    static void TearDownTestSuite() { ProcessInterpreter::Drop(); }
    void SetUp() override {
        GuiTestOn<TempTree>::SetUp();
        shell = std::make_unique<RecordingShell>();
        ASSERT_TRUE(shell->project.LoadBuiltInLanguages());
        std::ifstream file(TestDataPath("script/Completion.varnok"), std::ios::binary);
        MakeFolder("Demo");
        MakeFile("Demo/Demo.varnok", {std::istreambuf_iterator<char>(file), {}});
        ASSERT_TRUE(shell->project.OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
        ASSERT_TRUE(window.Create(0, nullptr, 0, false));
        window.SetClientSize(kWidth, kHeight);
        window.Show(true);
        SGuiCell* cell = window.rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
        auto made = std::make_unique<PGuiCode>();
        code = made.get();
        cell->SetControl(std::move(made));
        ASSERT_TRUE(code->Create(SGuiText::kStyleEditor | SGuiText::kOptionLineNumbers));
        code->SetPage(nullptr);
        code->UpdateKeywords();
        ASSERT_TRUE(window.LayoutCells(nullptr, /*recompute=*/true));
        window.SetFocusControl(code, true);
        DispatchWaiting();
    }
    void TearDown() override {
        Destroy(window);
        shell->project.CloseProject();
        shell.reset();
        GuiTestOn<TempTree>::TearDown();
    }

    // Typed as the window procedure sends characters and keys.
    void Type(const std::string& characters) {
        for (char c : characters)
            code->OnMessage(kCtrlChar, WPARAM(static_cast<unsigned char>(c)), 0, nullptr);
    }
    void Key(int key) { code->OnMessage(kCtrlKeyDown, WPARAM(key), 0, nullptr); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < code->GetLineCount(); i++)
            lines.emplace_back(code->GetLine(i).GetText());
        return lines;
    }
    std::vector<bool> Marks() const {
        std::vector<bool> marks;
        for (int i = 0; i < code->markersA.GetCount(); i++)
            marks.push_back(code->markersA[i]);
        return marks;
    }
    // The words of the completion popup, none without one.
    std::vector<std::string> Offered() const;

    std::unique_ptr<RecordingShell> shell;
    RecordingGui window;
    PGuiCode* code = nullptr;
};
