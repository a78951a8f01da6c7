/*
 * Covers the role page's script panel and the link between a role and a scene. The panel shows the
 * script of one selected node, as text or as blocks, and edits in either control flow back to that
 * node. The helpers act as the user does: they change a control or pick a row, then send the
 * notification the page listens to. Later tests check how the panel adapts to the node and that a
 * role and a scene are linked one to one.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/BlankPng.h"
#include "editors/role/PageRoleFixture.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/ProcessInterpreter.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiCombo.h"
#include "roles/RoleTypes.h"

namespace {

// Blocks need the process's interpreter.
class PPageRoleScriptTest : public PageRoleFixture {
protected:
    // Made once for the whole suite and dropped after its last test, not once per test.
    static void SetUpTestSuite() { ProcessInterpreter::Make(); }
    static void TearDownTestSuite() { ProcessInterpreter::Drop(); }
};

std::string TextOf(const SGuiText& view) {
    SString text;
    view.GetText(text);
    return text.GetText();
}

// The text has to be in the control before the notification goes out, since the page is told only
// that something changed.
void Type(PPageRole& page, const char* text) {
    page.code->SetText(text);
    page.OnNotify(page.code, SGuiText::kNotifyChanged, 0, 0, nullptr);
}

void ChooseScene(PPageRole& page, const char* scene) {
    // The row found in the page's own list of choices is sent as the combo's row, so both must
    // keep the same order. A failed assertion leaves only this helper, not the calling test.
    const int row = page.sceneChoices.Find(scene);
    ASSERT_GE(row, 0) << scene;
    page.OnNotify(page.sceneCombo, SGuiCombo::kNotifySelection, /*byUser=*/1, row, nullptr);
}

TEST_F(PPageRoleScriptTest, TheSelectedNodesScriptFlowsBothWays) {
    ASSERT_TRUE(Open("R_GUARD"));
    PRoleBox* script = Node(1);
    Select(script);
    EXPECT_EQ(TextOf(*page->code), "if (#door) {\r\n}");
    // Cleared after opening and selecting, so that only the typing can set it again.
    shell->modified = false;
    Type(*page, "say(1)");
    EXPECT_STREQ(script->script.GetText(), "say(1)");
    EXPECT_TRUE(shell->modified);

    page->SwitchCodeView(true);
    EXPECT_TRUE(page->visualHoldsScript);
    EXPECT_NE(page->visual->GetCode(false).Find("say(1)"), -1);
    page->visual->SetCode("say(2)", /*clearUndo=*/true);
    page->OnNotify(page->visual, PGuiVisual::kNotifyBlocksChanged, 0, 0, nullptr);
    // Compares with the code the blocks give back, not with "say(2)", because blocks may write the
    // same script with other formatting.
    EXPECT_STREQ(script->script.GetText(), page->visual->GetCode(false).GetText());

    // Another node shows in blocks at once; back to text it shows there.
    Select(Node(0));
    EXPECT_STREQ(page->visual->GetCode(false).GetText(), "");
    Select(script);
    // Going back must fill the text control from the node, which by now holds the edit made in
    // blocks.
    page->SwitchCodeView(false);
    EXPECT_EQ(TextOf(*page->code), script->script.GetText());
}

TEST_F(PPageRoleScriptTest, TypingWithoutANodeChangesNothing) {
    ASSERT_TRUE(Open("R_GUARD"));
    shell->modified = false;
    // Opening a role shows no node, so the typed text has nowhere to go and neither script may
    // change.
    Type(*page, "say(1)");
    EXPECT_FALSE(shell->modified);
    EXPECT_STREQ(Node(0)->script.GetText(), "");
    EXPECT_STREQ(Node(1)->script.GetText(), "if (#door) {\r\n}");
}

TEST_F(PPageRoleScriptTest, DeletingOrCuttingTheShownNodeEmptiesThePanel) {
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "delete");
        // The deletion is not saved, so the second round opens the role with both nodes again.
        ASSERT_TRUE(Open("R_GUARD"));
        shell->deleteAnswer = true;
        Select(Node(1));
        ASSERT_EQ(page->scriptNode, Node(1));
        if (cut)
            page->view->Cut();
        else
            page->view->Delete();
        EXPECT_EQ(Board().GetBoxCount(), 1);
        // The page must let go of the node together with the board, or typing would write into a
        // box that is no longer there.
        EXPECT_EQ(page->scriptNode, nullptr);
        EXPECT_FALSE(page->code->HasText());
        shell->modified = false;
        Type(*page, "say(1)");
        EXPECT_FALSE(shell->modified);
        // The text typed after the removal must not land on the remaining node either.
        EXPECT_STREQ(Node(0)->script.GetText(), "");
        page->Close();
    }
}

TEST_F(PPageRoleScriptTest, ACallConditionShowsItsScriptOnOneLine) {
    ASSERT_TRUE(Open("R_EMPTY"));
    // Adding selects the new node, so the panel adapts without a separate selection.
    page->view->AddBox(kRoleConditionCall, nullptr);
    EXPECT_NE(page->code->option & SGuiText::kOptionSingleLine, 0u);
    EXPECT_EQ(page->visual->mode, PGuiVisual::kModeCondition);
    // A script on one line can only grow sideways, so the blocks scroll horizontally and not
    // vertically.
    EXPECT_TRUE(page->visual->hScroll);
    EXPECT_FALSE(page->visual->vScroll);
    page->view->AddBox(kRoleScript, nullptr);
    EXPECT_EQ(page->code->option & SGuiText::kOptionSingleLine, 0u);
    EXPECT_EQ(page->visual->mode, PGuiVisual::kModeNormal);
    EXPECT_TRUE(page->visual->vScroll);
}

TEST_F(PPageRoleScriptTest, SwitchingToBlocksWithNothingShownLeavesThemEmpty) {
    ASSERT_TRUE(Open("R_EMPTY"));
    page->SwitchCodeView(true);
    // With no node shown the blocks must not count as holding a script, or an empty one could be
    // written back.
    EXPECT_FALSE(page->visualHoldsScript);
    EXPECT_STREQ(page->visual->GetCode(false).GetText(), "");
    page->SwitchCodeView(false);
    EXPECT_FALSE(page->codeHoldsScript);
    EXPECT_FALSE(page->code->HasText());
}

TEST_F(PPageRoleScriptTest, TheScriptPagesFollowTheModeWithinTheirCount) {
    SGui window;
    ASSERT_TRUE(window.Create(0, nullptr, 0, false));
    // The root cell takes the id the page looks for and is entered in the id map, so the page
    // finds its script pages in this bare window.
    window.rootCell.id = PPageRole::kScriptPagesCell;
    window.cellsById.Add(uint32_t(PPageRole::kScriptPagesCell), &window.rootCell);
    ASSERT_NE(window.rootCell.AddPage(), nullptr);
    page->window = &window;
    page->SwitchCodeView(true);
    // Blocks belong on page 1, but the cell has a single page so far, so page 0 has to stay.
    EXPECT_EQ(window.rootCell.currentPage, 0);
    ASSERT_NE(window.rootCell.AddPage(), nullptr);
    page->SwitchCodeView(true);
    EXPECT_EQ(window.rootCell.currentPage, 1);
    page->SwitchCodeView(false);
    EXPECT_EQ(window.rootCell.currentPage, 0);
    // The window is a local object, so the page must drop its pointer before the window goes.
    page->window = nullptr;
    Destroy(window);
}

TEST_F(PPageRoleScriptTest, TheComboLinksOneRoleToOneScene) {
    ASSERT_TRUE(Open("R_GUARD"));
    // Showing the link does not change it.
    EXPECT_STREQ(page->linkedScene.GetText(), "S_YARD");
    EXPECT_EQ(SceneRole("S_YARD"), "R_GUARD");
    EXPECT_FALSE(shell->project.IsModified());
    // The first row is empty; choosing it removes the link.
    EXPECT_STREQ(page->sceneChoices.GetAt(0).GetText(), "");

    ChooseScene(*page, "S_HALL");
    // The link is kept with the scene, so choosing another scene has to clear the old one as well
    // as set the new one.
    EXPECT_EQ(SceneRole("S_YARD"), "");
    EXPECT_EQ(SceneRole("S_HALL"), "R_GUARD");
    EXPECT_STREQ(page->linkedScene.GetText(), "S_HALL");
    EXPECT_TRUE(shell->project.IsModified());

    ChooseScene(*page, "");
    EXPECT_EQ(SceneRole("S_HALL"), "");
    EXPECT_TRUE(page->linkedScene.IsEmpty());
    EXPECT_EQ(shell->project.GetRoleScene("R_GUARD").GetText(), std::string());

    // A scene another role had is taken over.
    ChooseScene(*page, "S_YARD");
    page->Close();
    ASSERT_TRUE(Open("R_EMPTY"));
    ChooseScene(*page, "S_YARD");
    // A scene names one role, so linking it here takes it from R_GUARD, whose own lookup then
    // finds nothing.
    EXPECT_EQ(SceneRole("S_YARD"), "R_EMPTY");
    EXPECT_EQ(shell->project.GetRoleScene("R_GUARD").GetText(), std::string());
}

TEST_F(PPageRoleScriptTest, ThePreviewJoinsOnlyAScenesOwnName) {
    ASSERT_TRUE(Open("R_GUARD"));
    // The file name is appended directly, so the folder text must already end with its separator.
    EXPECT_EQ(page->GetScenePreviewPath().GetText(),
              shell->project.GetProjectTempFolder().GetText() + std::string("S_YARD.png"));
    page->Close();
    // A scene of another name is never linked, and never joined to the folder.
    ASSERT_TRUE(Open("R_CAVE"));
    EXPECT_TRUE(page->linkedScene.IsEmpty());
    for (const char* scene : {"S_..\\..\\x", "S_../x", "..\\S_YARD", "R_GUARD", ""}) {
        SCOPED_TRACE(scene);
        // Set straight on the page, past the combo, so the path function itself has to reject
        // names with separators or without the scene prefix and answer an empty path.
        page->linkedScene = scene;
        EXPECT_TRUE(page->GetScenePreviewPath().IsEmpty());
    }
}

} // namespace
