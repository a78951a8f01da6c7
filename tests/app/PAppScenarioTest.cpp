#include <gtest/gtest.h>

#include <string>

#include "app/AppTest.h"
#include "common/ImagePixels.h"
#include "core/formats/SJsonArray.h"
#include "editors/project/PPageProject.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/ProcessInterpreter.h"
#include "graph/SGraphBoard.h"
#include "graphics/Pictures.h"
#include "gui/core/SGuiCell.h"
#include "gui/text/SGuiText.h"
#include "roles/PBox.h"

namespace {

// start 1 -> #p 2 -> end 3, with scripts on each.
constexpr const char* kBoard =
    R"({"boxes":[{"type":257,"id":1,"name":"start","exit":"switch P_HERO","plugs":[{"id":4,"type":3,"trgs":[5]}]},)"
    R"({"type":256,"id":2,"name":"#p","x":100,"y":40,"enter":"jump S_A","exit":"jump S_B","comment":"A note",)"
    R"("plugs":[{"id":5,"type":2},{"id":6,"type":3,"trgs":[7]}]},)"
    R"({"type":260,"id":3,"name":"end","x":200,"y":40,"enter":"jump S_END","plugs":[{"id":7,"type":2}]}],"nextid":8})";

class PAppScenarioTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The block views read scripts with the process's interpreter.
        ProcessInterpreter::Make();
        ASSERT_TRUE(Build());
        // A first start edits scripts as blocks; these tests start from text.
        m_app->SwitchScriptViews(false);
    }
    // Opens a project whose "scenario" member holds the board text.
    void OpenWithBoard(const std::string& board) {
        MakeFolder("Game");
        MakeFile("Game/Game.varnok",
                 R"({"general":{"version":"15"},"scenario":{"board":)" + board + R"(,"kept":7}})");
        ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Game\\Game.varnok").c_str(), false));
    }
    std::string SavedScenario() {
        SJsonObj document;
        EXPECT_TRUE(document.Parse(ReadData(Os("Game/Game.varnok")).c_str(), nullptr));
        return document.GetObj("scenario")->ToString(0).GetText();
    }
    std::string OpenedScenario() {
        return m_app->GetProject().GetProjectDocument().GetObj("scenario")->ToString(0).GetText();
    }
    bool IsLoaded(uint32_t id) const {
        auto* text = dynamic_cast<SGuiText*>(Control(id));
        return text && text->IsLoaded();
    }
    void TearDown() override {
        AppTest::TearDown();
        ProcessInterpreter::Drop();
    }
    PPageScenario& Page() const { return *m_app->GetPageScenario(); }
};

} // namespace

TEST_F(PAppScenarioTest, ThePageShowsTheScriptsTheKindHas) {
    OpenWithBoard(kBoard);
    ASSERT_NE(m_app->GetPageScenario(), nullptr);
    ASSERT_EQ(Page().GetView(), Control(PPageScenario::kViewId));
    m_app->GoToScenarioBox("#P");
    EXPECT_STREQ(TextOf(PPageScenario::kTitleLabelId).GetText(), "#p");
    EXPECT_STREQ(TextOf(PPageScenario::kIdLabelId).GetText(), "2");
    struct CASE {
        int id;
        const char* enter; // null: the panel is inactive
        const char* exit;
    };
    const CASE cases[] = {
        {1, nullptr, "switch P_HERO"}, {2, "jump S_A", "jump S_B"}, {3, "jump S_END", nullptr}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(m_app->SelectScenarioBox(c.id));
        EXPECT_EQ(IsLoaded(PPageScenario::kEnterCodeId), c.enter != nullptr);
        EXPECT_EQ(IsLoaded(PPageScenario::kExitCodeId), c.exit != nullptr);
        EXPECT_STREQ(TextOf(PPageScenario::kEnterCodeId).GetText(), c.enter ? c.enter : "");
        EXPECT_STREQ(TextOf(PPageScenario::kExitCodeId).GetText(), c.exit ? c.exit : "");
    }
    EXPECT_FALSE(m_app->SelectScenarioBox(0));
    EXPECT_FALSE(m_app->SelectScenarioBox(99));

    // A rename shows in the title at once.
    ASSERT_TRUE(m_app->SelectScenarioBox(2));
    ASSERT_TRUE(Page().CheckBoxName(Page().GetShownBox(), "door", /*propagate=*/false));
    EXPECT_STREQ(TextOf(PPageScenario::kTitleLabelId).GetText(), "#door");
}

TEST_F(PAppScenarioTest, DeletingTheShownBoxEmptiesThePage) {
    OpenWithBoard(kBoard);
    m_app->SelectPage(PPage::kScenarioPage);
    ASSERT_TRUE(m_app->SelectScenarioBox(2));
    ASSERT_NE(Page().GetShownBox(), nullptr);
    Page().GetView()->Delete();
    ASSERT_EQ(Page().GetView()->board->GetBoxCount(), 2);
    EXPECT_EQ(Page().GetShownBox(), nullptr);
    EXPECT_STREQ(TextOf(PPageScenario::kTitleLabelId).GetText(), "");
    EXPECT_FALSE(IsLoaded(PPageScenario::kEnterCodeId));
    EXPECT_FALSE(IsLoaded(PPageScenario::kExitCodeId));
    // Typing in the script field afterwards writes into no box.
    m_app->SetFocusControl(Control(PPageScenario::kEnterCodeId), /*notify=*/true);
    PushText("x");
    DispatchWaiting();
    EXPECT_EQ(Page().GetShownBox(), nullptr);
}

TEST_F(PAppScenarioTest, SwitchingTheCodeViewKeepsTheFocusAndTheScript) {
    OpenWithBoard(kBoard);
    m_app->SelectPage(PPage::kScenarioPage);
    ASSERT_TRUE(m_app->SelectScenarioBox(2));
    SGuiBase* enter = Control(PPageScenario::kEnterCodeId);
    m_app->SetFocusControl(enter, /*notify=*/true);
    m_app->SwitchScriptViews(true);
    auto* blocks = dynamic_cast<PGuiVisual*>(Control(PPageScenario::kEnterVisualId));
    ASSERT_NE(blocks, nullptr);
    EXPECT_STREQ(blocks->GetCode(false).GetText(), "jump S_A");
    EXPECT_EQ(m_app->FindCell(PPageScenario::kEnterStackCell)->currentPage, 1);
    m_app->SwitchScriptViews(false);
    EXPECT_EQ(m_app->FindCell(PPageScenario::kEnterStackCell)->currentPage, 0);
    EXPECT_EQ(GetFocusControl(), enter);
    EXPECT_STREQ(TextOf(PPageScenario::kEnterCodeId).GetText(), "jump S_A");

    // A focus outside the panels stays where it is.
    m_app->SetFocusControl(Page().GetView(), /*notify=*/true);
    m_app->SwitchScriptViews(true);
    EXPECT_EQ(GetFocusControl(), Page().GetView());
    m_app->SwitchScriptViews(false);
}

// The blocks give back every argument the author wrote: switching the views and
// saving keeps the scripts as they were.
TEST_F(PAppScenarioTest, SwitchingTheViewsLosesNoArgument) {
    OpenWithBoard(R"({"boxes":[{"type":256,"id":2,"name":"#p","enter":"alert *",)"
                  R"("exit":"set x \"\"a\"b\"","plugs":[{"id":5,"type":2},{"id":6,"type":3}]}],)"
                  R"("nextid":8})");
    m_app->SelectPage(PPage::kScenarioPage);
    ASSERT_TRUE(m_app->SelectScenarioBox(2));
    m_app->SwitchScriptViews(true);
    auto* blocks = dynamic_cast<PGuiVisual*>(Control(PPageScenario::kExitVisualId));
    ASSERT_NE(blocks, nullptr);
    EXPECT_STREQ(blocks->GetCode(false).GetText(), "set x \"\"a\"b\"");
    m_app->SwitchScriptViews(false);
    EXPECT_STREQ(TextOf(PPageScenario::kEnterCodeId).GetText(), "alert *");
    EXPECT_STREQ(TextOf(PPageScenario::kExitCodeId).GetText(), "set x \"\"a\"b\"");
    m_app->SetModified(true);
    ASSERT_TRUE(m_app->SaveProject());
    const std::string saved = SavedScenario();
    EXPECT_NE(saved.find(R"("enter":"alert *")"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("exit":"set x \"\"a\"b\"")"), std::string::npos) << saved;
}

TEST_F(PAppScenarioTest, SavingWritesTheBoardAndKeepsWhatDidNotLoad) {
    struct CASE {
        const char* trace;
        std::string board;
        bool loads;
    };
    const CASE cases[] = {
        {"a board that loads", kBoard, true},
        {"a box of type 259", R"({"boxes":[{"type":259,"id":2,"name":"#odd"}],"nextid":3})", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.trace);
        OpenWithBoard(c.board);
        const std::string opened = OpenedScenario();
        EXPECT_EQ(Page().GetView()->enabled, c.loads);
        m_app->SetModified(true);
        ASSERT_TRUE(m_app->SaveProject());
        if (c.loads) {
            SJsonObj reread;
            ASSERT_TRUE(reread.Parse(SavedScenario().c_str(), nullptr));
            EXPECT_EQ(reread.GetObj("board")->GetArray("boxes")->GetCount(), 3);
            EXPECT_EQ(reread.GetInt("kept"), 7);
        } else {
            EXPECT_EQ(SavedScenario(), opened);
        }
        m_app->GetProject().CloseProject();
        // Closing leaves the view an empty board.
        ASSERT_NE(Page().GetView()->board, nullptr);
        EXPECT_EQ(Page().GetView()->board->GetBoxCount(), 0);
        EXPECT_EQ(Page().GetShownBox(), nullptr);
    }
}

TEST_F(PAppScenarioTest, TheCommandsReachTheView) {
    OpenWithBoard(
        R"({"boxes":[{"type":257,"id":1,"name":"start","plugs":[{"id":4,"type":3,"trgs":[5]}]},)"
        R"({"type":256,"id":2,"name":"#p","x":300,"plugs":[{"id":5,"type":2},{"id":6,"type":3}]}],"nextid":8})");
    PGuiScenario& view = *Page().GetView();
    m_app->GoToStartBox();
    EXPECT_EQ(view.board->currentBox, view.startBox);
    m_app->ToggleBoxResolved();
    EXPECT_TRUE(view.startBox->resolved);
    view.board->ClearSelection(false);
    m_app->ToggleBoxResolved();
    EXPECT_FALSE(view.startBox->resolved);
    view.failedBoxId = 2;
    m_app->GoToLastError();
    EXPECT_EQ(view.board->currentBox->id, 2);
    EXPECT_EQ(m_app->currentPage, PPage::kScenarioPage);
    SStringArray names;
    m_app->ListScenarioBoxNames(names, 0);
    EXPECT_EQ(names.GetCount(), 1);
    EXPECT_EQ(m_app->FindScenarioBox("#P"), 2);
    m_app->SetScenarioFitMode(true);
    EXPECT_TRUE(view.IsFitMode());
    m_app->SetScenarioFitMode(false);
}

TEST_F(PAppScenarioTest, ThePageDrawsTheGraphAboveTheScripts) {
    OpenWithBoard(kBoard);
    m_app->SelectPage(PPage::kScenarioPage);
    ASSERT_TRUE(m_app->SelectScenarioBox(2));
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "scenario-page");
    // The view over the header row over the three panels, and the puzzle's body
    // colour drawn inside the view.
    const SGuiBase* view = Page().GetView();
    const SGuiBase* header = Control(PPageScenario::kScriptHeaderId);
    const SGuiBase* enter = Control(PPageScenario::kEnterCodeId);
    ASSERT_TRUE(view && header && enter);
    EXPECT_LT(view->cell->rect.y + view->cell->rect.h, header->cell->rect.y + 1);
    EXPECT_LT(header->cell->rect.y, enter->cell->rect.y);
    EXPECT_EQ(header->cell->rect.h, 20);
    bool bodySeen = false;
    const REC2& area = view->cell->rect;
    for (int y = area.y; y < area.y + area.h && !bodySeen; y++)
        for (int x = area.x; x < area.x + area.w && !bodySeen; x++)
            bodySeen = (PixelAt(*image, x, y) & 0xFFFFFF) == 0x804939;
    EXPECT_TRUE(bodySeen);
}

// The scenario's two script editors and the project's colour the project's asset
// names, and a new asset's name too.
TEST_F(PAppScenarioTest, TheScriptEditorsColourTheAssetNames) {
    MakeFolder("Game");
    MakeFile("Game/Game.varnok", R"({"general":{"version":"15"},"roles":[{"uid":"R_GUARD"}],)"
                                 R"("scenario":{"board":)" +
                                     std::string(kBoard) + "}}");
    ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Game\\Game.varnok").c_str(), false));
    ASSERT_TRUE(m_app->GetProject().CreateAsset("R_THIEF", /*quiet=*/true, nullptr, nullptr));
    for (uint32_t id :
         {PPageScenario::kEnterCodeId, PPageScenario::kExitCodeId, PPageProject::kCodeId}) {
        SCOPED_TRACE(id);
        auto* code = dynamic_cast<PGuiCode*>(Control(id));
        ASSERT_NE(code, nullptr);
        for (const char* name : {"R_GUARD", "R_THIEF"}) {
            const int at = code->words.Find(name);
            ASSERT_GE(at, 0) << name;
            EXPECT_EQ(code->wordColors[at], PGuiCode::kAssetColor) << name;
        }
    }
    m_app->GetProject().CloseProject();
}
