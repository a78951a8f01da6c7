#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/script/CompletionProjectTest.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/ProcessInterpreter.h"
#include "editors/script/RecordingShell.h"
#include "gui/GuiTest.h"
#include "script/PInterpreter.h"

// A shown window whose content is one code view, 400 x 300 pixels, over the
// project of tests/data/script/Completion.varnok, with the process's interpreter.
class CodeViewTest : public CompletionProjectTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    static void SetUpTestSuite() { ProcessInterpreter::Make(); }
    static void TearDownTestSuite() { ProcessInterpreter::Drop(); }
    void SetUp() override {
        CompletionProjectTest::SetUp();
        code = ShowWithView<PGuiCode>(window, kWidth, kHeight,
                                      SGuiText::kStyleEditor | SGuiText::kOptionLineNumbers);
        ASSERT_NE(code, nullptr);
        code->UpdateKeywords();
        window.SetFocusControl(code, true);
        DispatchWaiting();
    }
    void TearDown() override {
        Destroy(window);
        CompletionProjectTest::TearDown();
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

    RecordingGui window;
    PGuiCode* code = nullptr;
};
