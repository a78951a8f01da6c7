/*
 * Checks the role page as a whole: making its controls, loading, saving and closing a role, its
 * palettes, and its answers to the property grid. Loading ties the page to the role and graph
 * objects inside the project's asset, and saving writes the board back there, followed by a
 * thumbnail and a refresh. A load or save that fails must leave the asset text exactly as it was.
 * Palette clicks and grid events are sent as notifications, and the shell, the clipboard and the
 * page's recorded prompts show what came of them.
 */
#include "editors/role/PPageRole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/role/PageRoleFixture.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "roles/RoleTypes.h"

namespace {

using PPageRoleTest = PageRoleFixture;

// The page tells its palettes apart by the list pointer and gets the clicked position in the
// LPARAM, so any list can be passed to see whether it is ignored.
int64_t Click(PPageRole& page, SGuiList* palette, int position) {
    return page.OnNotify(palette, SGuiList::kNotifyPart, 0, LPARAM(position), nullptr);
}

TEST_F(PPageRoleTest, CreateControlMakesTheCustomControlsByTypeAndId) {
    struct CASE {
        uint32_t type;
        uint32_t id;
        const char* made;
    };
    // The graph type makes a role view whatever the id. The text and user types need their own id
    // as well, and swapping the two ids gives nothing.
    const CASE cases[] = {
        {PPageRole::kTypeGraph, PPageRole::kGraphId, "role"},
        {PPageRole::kTypeGraph, 999, "role"},
        {PPageRole::kTypeText, PPageRole::kCodeId, "code"},
        {PPageRole::kTypeText, PPageRole::kVisualId, ""},
        {PPageRole::kTypeUser, PPageRole::kVisualId, "visual"},
        {PPageRole::kTypeUser, PPageRole::kCodeId, ""},
        {0x4C5354, PPageRole::kPropertyId, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.id));
        std::unique_ptr<SGuiBase> made = page->CreateControl(c.type, c.id, nullptr);
        // dynamic_cast turns a null pointer into null, so an empty kind covers both no control and
        // one of another class.
        std::string kind = dynamic_cast<PGuiRole*>(made.get())     ? "role"
                           : dynamic_cast<PGuiCode*>(made.get())   ? "code"
                           : dynamic_cast<PGuiVisual*>(made.get()) ? "visual"
                                                                   : "";
        EXPECT_EQ(kind, c.made);
    }
}

TEST_F(PPageRoleTest, LoadMakesTheMissingObjectsAndSaveWritesTheBoard) {
    ASSERT_TRUE(Open("R_EMPTY"));
    SJsonObj* asset = shell->project.FindAsset("R_EMPTY");
    EXPECT_NE(SJsonItem::AsObj(asset->Get("role")), nullptr);
    EXPECT_NE(SJsonItem::AsObj(asset->Get("graph")), nullptr);
    // The page works on the asset's own object, not on a copy, so its edits are edits of the
    // document.
    EXPECT_EQ(page->roleJson, asset->GetObj("role"));
    page->view->AddBox(kRoleStart, nullptr);
    page->Save();
    const SJsonObj* board = SJsonItem::AsObj(asset->GetObj("graph")->Get("board"));
    ASSERT_NE(board, nullptr);
    // The board is the graph object's only member after saving.
    EXPECT_EQ(asset->GetObj("graph")->GetCount(), 1);
    SString text;
    // Compact text has no space after the colon, which the search below depends on; 257 is the
    // start node's type.
    board->WriteCompact(text, 0);
    EXPECT_NE(text.Find("\"type\":257"), -1) << text.GetText();
    // The thumbnail path is the temporary folder followed by the role's name, with no extension.
    EXPECT_EQ(shell->thumbnails,
              (std::vector<std::string>{shell->project.GetProjectTempFolder().GetText() +
                                        std::string("R_EMPTY")}));
    EXPECT_EQ(shell->refreshed, (std::vector<std::string>{"R_EMPTY"}));
}

TEST_F(PPageRoleTest, SavingWithNoRoleOpenDoesNothing) {
    // Runs before a role was ever opened; the second call below covers the state after closing.
    page->Save();
    ASSERT_TRUE(Open("R_GUARD"));
    page->Close();
    const std::string before = AssetText("R_GUARD");
    page->Save();
    EXPECT_EQ(AssetText("R_GUARD"), before);
    EXPECT_TRUE(shell->thumbnails.empty());
}

TEST_F(PPageRoleTest, BadGraphsFailTheLoadAndLeaveTheDocumentAlone) {
    for (const char* name : {"R_UNKNOWN", "R_DANGLING", "R_ARRAY", "R_TEXT"}) {
        SCOPED_TRACE(name);
        const std::string before = AssetText(name);
        // Two empty texts would also compare equal at the end, so the text must hold something
        // before the load.
        ASSERT_FALSE(before.empty());
        EXPECT_FALSE(Open(name));
        EXPECT_FALSE(page->IsOpen());
        EXPECT_EQ(page->graphJson, nullptr);
        // Loading adds absent objects to an asset, so a load that fails must not leave such
        // additions behind.
        EXPECT_EQ(AssetText(name), before);
    }
}

TEST_F(PPageRoleTest, ANodeThatFailsToSaveLeavesTheRoleAsItWas) {
    ASSERT_TRUE(Open("R_GUARD"));
    const std::string before = AssetText("R_GUARD");
    AddUnsavableBox();
    page->Save();
    EXPECT_EQ(AssetText("R_GUARD"), before);
    // Thumbnail and refresh follow only a successful write, so neither may show up here.
    EXPECT_TRUE(shell->thumbnails.empty());
    EXPECT_TRUE(shell->refreshed.empty());
}

TEST_F(PPageRoleTest, SystemAndBoxPalettesAddNodes) {
    ASSERT_TRUE(Open("R_EMPTY"));
    // The palette's positions follow the same order as the view's system menu, so a change to one
    // affects the other.
    const int system[] = {kRoleStart, kRoleUpdate, kRoleTask,    kRoleOr, kRoleRandom,
                          kRoleSchedule, kRoleSkip, kRoleRestart, kRoleEnd};
    for (int position = 0; position < 9; position++) {
        SCOPED_TRACE(position);
        Click(*page, page->palettes[0], position);
        ASSERT_EQ(Board().GetBoxCount(), position + 1);
        EXPECT_EQ(Node(position)->GetType(), system[position]);
    }
    // Position 9 is one past the last system entry and must add nothing: 9 nodes plus the script
    // and the comment make 11.
    Click(*page, page->palettes[0], 9);
    Click(*page, page->palettes[1], 3);
    Click(*page, page->palettes[1], 4);
    ASSERT_EQ(Board().GetBoxCount(), 11);
    EXPECT_EQ(Node(9)->GetType(), kRoleScript);
    EXPECT_EQ(Node(10)->GetType(), kRoleComment);
    // Clicks of other lists reach no palette.
    Click(*page, page->properties, 0);
    EXPECT_EQ(Board().GetBoxCount(), 11);
    // The first three entries open menus instead of adding a node. They mark the menu as opened by
    // key, because the mouse is over the palette and gives no useful place on the board.
    for (int position = 0; position < 3; position++) {
        // The flag stays set after a click, so it is cleared to make each position prove itself.
        page->view->openedByKey = false;
        Click(*page, page->palettes[1], position);
        EXPECT_TRUE(page->view->openedByKey);
    }
}

TEST_F(PPageRoleTest, EditViewAndScenePalettes) {
    ASSERT_TRUE(Open("R_GUARD"));
    shell->deleteAnswer = true;
    Select(Node(0));
    Click(*page, page->palettes[2], 1); // copy
    EXPECT_EQ(Target(), "UTF8_STRING");
    Click(*page, page->palettes[2], 2); // paste
    EXPECT_EQ(Board().GetBoxCount(), 3);
    // Pasting leaves the new node selected, so the deletion takes only that one and the count goes
    // from 3 back to 2.
    Click(*page, page->palettes[2], 3); // delete the pasted node
    EXPECT_EQ(Board().GetBoxCount(), 2);
    EXPECT_EQ(shell->questions, (std::vector<std::string>{"all selected boxes"}));
    Select(Node(1));
    Click(*page, page->palettes[2], 0); // cut
    EXPECT_EQ(Board().GetBoxCount(), 1);
    // No undo is recorded: undo and redo change nothing.
    page->view->Undo();
    page->view->Redo();
    EXPECT_EQ(Board().GetBoxCount(), 1);

    Click(*page, page->palettes[3], 0); // fit
    Click(*page, page->palettes[3], 1); // snapshot
    EXPECT_EQ(Target(), "image/png");
    // A PNG file starts with one byte that is not a letter, followed by "PNG", hence the offset of
    // 1.
    EXPECT_EQ(Content().substr(1, 3), "PNG");

    Click(*page, page->palettes[4], 0);
    EXPECT_EQ(shell->opened, (std::vector<std::pair<std::string, std::string>>{{"S_YARD", ""}}));
    page->Close();
    ASSERT_TRUE(Open("R_EMPTY"));
    Click(*page, page->palettes[4], 0);
    // R_EMPTY has no linked scene, so the count stays at the one scene opened before.
    EXPECT_EQ(shell->opened.size(), 1u);
}

TEST_F(PPageRoleTest, TheVariablePromptKeepsOneDollarChoice) {
    struct CASE {
        const char* name;
        bool choiceRow;
        std::vector<std::string> choices;
        const char* value;
        const char* answer;
        bool confirms;
        const char* prompt;
        const char* newValue;
        std::vector<std::string> newChoices;
    };
    // The prompt starts with the current variable name without its "$", taken from the choices or
    // from the value itself. A confirmed name of letters, digits and underscores is stored with
    // "$" in front. In a choice row it replaces the existing "$" entry in place or is appended, so
    // "$old" between "a" and "b" becomes "$v_2" there.
    const CASE cases[] = {
        {"no $ choice: appended", true, {"a", "b"}, "a", "v1", true, "", "$v1", {"a", "b", "$v1"}},
        {"one $ choice: replaced", true, {"a", "$old", "b"}, "a", "v_2", true, "old", "$v_2",
         {"a", "$v_2", "b"}},
        {"a value of its own", false, {}, "$x", "Y9", true, "x", "$Y9", {}},
        {"a plain value", false, {}, "12", "n", true, "", "$n", {}},
        {"empty name", true, {"a"}, "a", "", true, "", "a", {"a"}},
        {"other characters", true, {"a"}, "a", "a-b", true, "", "a", {"a"}},
        {"not ASCII", false, {}, "1", "\xE9t\xE9", true, "", "1", {}},
        {"cancelled", false, {}, "$x", "y", false, "x", "$x", {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SGuiListSub cell;
        // The cell stands alone, outside the grid, so its type alone decides whether the page
        // treats it as a choice row.
        cell.type = c.choiceRow ? PPageRole::kChoiceRowFlags : SGuiListSub::kKindText;
        for (const std::string& choice : c.choices)
            cell.choices.Add(choice.c_str());
        cell.text = c.value;
        page->prompts.clear();
        page->answer = c.answer;
        page->confirms = c.confirms;
        shell->modified = false;
        page->OnNotify(page->properties, SGuiList::kNotifyBrowse, WPARAM(&cell), 0, nullptr);
        // Exactly one prompt per event: a rejected name is not asked for again.
        EXPECT_EQ(page->prompts, (std::vector<std::string>{c.prompt}));
        EXPECT_STREQ(cell.text.GetText(), c.newValue);
        std::vector<std::string> choices;
        for (int i = 0; i < cell.choices.GetCount(); i++)
            choices.push_back(cell.choices.GetAt(i).GetText());
        EXPECT_EQ(choices, c.newChoices);
        // Modified only when the value really changed, so a cancelled or rejected prompt leaves
        // the project as it was.
        EXPECT_EQ(shell->modified, std::string(c.value) != c.newValue);
    }
}

TEST_F(PPageRoleTest, TypedVariablesAndEmptyNumbersGoInUnchanged) {
    struct CASE {
        const char* name;
        uint64_t type;
        const char* text;
        const char* defaultText;
        bool unchanged;
    };
    // Only a number row that allows variables lets text through: "$x", or an empty text when there
    // is no default. With the default "3" an empty text is left to the usual handling, as are
    // plain numbers and other row types.
    const CASE cases[] = {
        {"a variable", PPageRole::kVariableNumberFlags, "$x", "", true},
        {"empty without default", PPageRole::kVariableNumberFlags, "", "", true},
        {"empty with a default", PPageRole::kVariableNumberFlags, "", "3", false},
        {"a number", PPageRole::kVariableNumberFlags, "12", "", false},
        {"a number row without variables", SGuiListSub::kKindInteger, "$x", "", false},
        {"a text row", SGuiListSub::kKindText | SGuiListSub::kTypeBrowseButton, "$x", "", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SGuiListSub cell;
        cell.type = c.type;
        cell.text = c.text;
        cell.defaultText = c.defaultText;
        const int64_t answer =
            page->OnNotify(page->properties, SGuiList::kNotifyValueTyped, WPARAM(&cell), 0, nullptr);
        // An answer of -1 means the typed text goes in as it is; what else the page may answer is
        // not checked.
        EXPECT_EQ(answer == -1, c.unchanged);
    }
}

TEST_F(PPageRoleTest, CloseEmptiesTheScriptPanelAndForgetsTheRole) {
    ASSERT_TRUE(Open("R_GUARD"));
    Select(Node(1));
    // Shows that the panel really held this node, so the null after closing means something.
    EXPECT_EQ(page->scriptNode, Node(1));
    SString text;
    page->code->GetText(text);
    EXPECT_STREQ(text.GetText(), "if (#door) {\r\n}");
    page->Close();
    EXPECT_EQ(page->scriptNode, nullptr);
    EXPECT_FALSE(page->code->HasText());
    EXPECT_FALSE(page->visualHoldsScript);
    // These pointers lead into the project's asset, so the page must not keep them once the role
    // is closed.
    EXPECT_EQ(page->roleJson, nullptr);
    EXPECT_EQ(page->graphJson, nullptr);
    EXPECT_TRUE(page->linkedScene.IsEmpty());
    EXPECT_FALSE(page->IsOpen());
}

} // namespace
