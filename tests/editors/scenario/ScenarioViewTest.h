#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TempTree.h"
#include "core/formats/SJsonObj.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "editors/scenario/ScenarioShell.h"
#include "editors/script/CompletionProjectTest.h"
#include "graph/SGraphBoard.h"
#include "gui/GuiTest.h"
#include "roles/PBox.h"
#include "roles/PScenarioBoard.h"

// A scenario view whose input box answers from a list (an empty answer cancels)
// and records each question as "title|text|selection start".
class StandInScenario : public PGuiScenario {
public:
    bool AskText(const char* title, SString& text, int selectFrom) override {
        asked.push_back(std::string(title) + "|" + text.GetText() + "|" +
                        std::to_string(selectFrom));
        if (answers.empty()) return false;
        const std::optional<std::string> answer = answers.front();
        answers.erase(answers.begin());
        if (!answer) return false;
        text = answer->c_str();
        return true;
    }

    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> asked;
};

// A shown window whose content is one scenario view, 600 x 400 pixels, bound to a
// scenario page without layout, and a logging application around them.
class ScenarioViewTest : public GuiTestOn<TempTree> {
protected:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    void SetUp() override {
        GuiTestOn<TempTree>::SetUp();
        shell = std::make_unique<ScenarioShell>();
        view = ShowWithView<StandInScenario>(window, kWidth, kHeight, 0);
        ASSERT_NE(view, nullptr);
        page.BindView(view);
        window.SetFocusControl(view, true);
        DispatchWaiting();
    }
    void TearDown() override {
        Destroy(window);
        shell.reset();
        GuiTestOn<TempTree>::TearDown();
    }

    // A scenario object of the board text, loaded into the page.
    bool Load(const std::string& boardText) {
        SJsonObj scenario;
        return scenario.GetObj("board")->Parse(boardText.c_str(), nullptr) &&
               page.LoadScenario(scenario);
    }
    PScenarioBoard& Board() const { return *view->GetScenarioBoard(); }
    PBox* Box(int id) const { return dynamic_cast<PBox*>(Board().FindBoxById(id)); }
    PBox* Current() const { return dynamic_cast<PBox*>(Board().currentBox); }
    void Select(int id) { Board().SelectBox(Box(id), /*record=*/false); }
    // The marks of the boxes of the ids, as "R" resolved, "L" lost, "-" none.
    std::string Marks(std::initializer_list<int> ids) const {
        std::string marks;
        for (int id : ids) {
            const PBox* box = Box(id);
            marks += !box ? "?" : box->lost ? "L" : box->resolved ? "R" : "-";
        }
        return marks;
    }
    // The board's boxes as "id:name" in board order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < Board().GetBoxCount(); i++)
            names.push_back(std::to_string(Board().GetBox(i)->id) + ":" +
                            Board().GetBox(i)->name.GetText());
        return names;
    }

    std::unique_ptr<ScenarioShell> shell;
    RecordingGui window;
    PPageScenario page;
    StandInScenario* view = nullptr;
};
