/*
 * Edits rows of the role page's property sheet and checks where the values end up. A test adds
 * nodes, selects them so that the sheet fills, changes a cell's text and sends the notification
 * the grid would send. The page then writes to the selected nodes, or to the role's own settings
 * when none is selected, and answers zero if it took the value. Results are read from the nodes,
 * from the rows and from the role's asset text, because an accepted edit also goes into the
 * document.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "editors/role/PageRoleFixture.h"
#include "graph/SGraphPlug.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "roles/PRoleBoxCondition.h"
#include "roles/PRoleBoxEvent.h"
#include "roles/RoleTypes.h"

namespace {

// The role page on the project tests/data/role/Roles.varnok (scenes with objects,
// cells and animations, a dialog), with the role R_GUARD open.
class PPageRoleApplyTest : public PageRoleFixture {
protected:
    // Replaces the project the base fixture opened. The data is copied through MakeFile and opened
    // from there, so edits never reach the file under tests/data.
    void SetUp() override {
        PageRoleFixture::SetUp();
        shell->project.CloseProject();
        // Binary mode keeps the bytes as they are, line ends included. A file that fails to open
        // reads as empty content here instead of reporting an error.
        std::ifstream file(TestDataPath("role/Roles.varnok"), std::ios::binary);
        MakeFile("Demo/Demo.varnok", {std::istreambuf_iterator<char>(file), {}});
        ASSERT_TRUE(shell->project.OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
        ASSERT_TRUE(Open("R_GUARD"));
    }
    // Sets the parameters on the node itself, past the page, so no dependent value is refilled and
    // a test can start from a combination of its choice.
    PRoleBox* Add(int type,
                  std::initializer_list<std::pair<const char*, const char*>> params = {}) {
        PRoleBox* node = page->view->AddBox(type, nullptr);
        // An ASSERT would need a function returning void, so the failure is recorded here and null
        // is returned by hand.
        EXPECT_NE(node, nullptr);
        if (!node) return nullptr;
        for (const auto& [key, value] : params)
            EXPECT_TRUE(node->SetParam(key, value)) << key;
        return node;
    }
    // The selection as the author makes it; the board fills the sheet.
    void SelectNodes(std::initializer_list<PRoleBox*> nodes) {
        SArray<SGraphBox*> list;
        for (PRoleBox* node : nodes)
            list.Add(node);
        // The first node given is passed along as the single box, or null for an empty list.
        Board().SetSelection(list, list.GetCount() ? list[0] : nullptr, /*record=*/false);
    }
    SGuiListSub* Cell(const char* key) {
        // Searches below the root recursively, so rows nested under others are found too, and
        // matches the case of the key exactly.
        const ID row = page->properties->FindItemByKey(key, SGuiList::kSecond, SGuiList::kRoot,
                                                       /*recursive=*/true, /*matchCase=*/true);
        return page->properties->GetValueCell(row);
    }
    // The author's edit of the row as the grid tells it; on a non-zero answer the
    // grid takes the old text back (its own tests hold that).
    void Push(const char* key, const char* value) {
        SGuiListSub* cell = Cell(key);
        ASSERT_NE(cell, nullptr) << key;
        const SString old = cell->text;
        cell->text = value;
        if (Tell(cell) == 0) return;
        // Looks the row up again instead of using the old pointer, since the page may have rebuilt
        // the sheet while handling the edit.
        if (SGuiListSub* shown = Cell(key)) shown->text = old;
    }
    // Takes any cell, also one that is not in the grid. This lets a test send an edit for which
    // the current selection shows no row.
    int64_t Tell(SGuiListSub* cell) {
        return page->OnNotify(page->properties, SGuiList::kNotifyValueChanged, WPARAM(cell), 0,
                              nullptr);
    }
    std::string RowText(const char* key) {
        const SGuiListSub* cell = Cell(key);
        // The marker keeps an absent row apart from a row whose text is empty.
        return cell ? cell->text.GetText() : "<no row>";
    }
    // An absent row and a row without choices both give an empty list, so an expected list should
    // hold at least one entry.
    std::vector<std::string> RowChoices(const char* key) {
        std::vector<std::string> texts;
        if (const SGuiListSub* cell = Cell(key))
            for (int i = 0; i < cell->choices.GetCount(); i++)
                texts.push_back(cell->choices.GetAt(i).GetText());
        return texts;
    }
    // Returns a copy that no longer depends on what GetParam handed back.
    static std::string Param(const PRoleBox* node, const char* key) {
        return node->GetParam(key).GetText();
    }
};

TEST_F(PPageRoleApplyTest, ANewSceneRefillsTheWalksObjectCellsAndAnimation) {
    struct CASE {
        const char* name;
        const char* scene;
        const char* obj;
        const char* cells;
        const char* anim;
    };
    const CASE cases[] = {
        // An empty object offers every animation, so the animation stays.
        {"object not in the scene: emptied, the cells follow", "S_HALL", "", "", "WALK"},
        {"object in the scene: kept with its cells", "S_YARD", "O_KEY", "porch", "WALK"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The node starts with no scene but with an object and cells already set, so the scene
        // edit alone decides what survives. With S_HALL the object is emptied and both cells
        // follow it; with S_YARD object and cells stay.
        PRoleBox* walk = Add(kRoleActionWalk, {{"scene", ""},
                                               {"obj", "O_KEY"},
                                               {"cell", "porch"},
                                               {"cell2", "porch"},
                                               {"anim", "WALK"}});
        SelectNodes({walk});
        Push("scene", c.scene);
        EXPECT_EQ(Param(walk, "scene"), c.scene);
        EXPECT_EQ(Param(walk, "obj"), c.obj);
        EXPECT_EQ(Param(walk, "cell"), c.cells);
        EXPECT_EQ(Param(walk, "cell2"), c.cells);
        EXPECT_EQ(Param(walk, "anim"), c.anim);
        EXPECT_EQ(RowText("obj"), c.obj);
        EXPECT_EQ(RowText("anim"), c.anim);
        // Looks for the quoted scene name in the role's asset text: the edit must reach the
        // document, not just the node.
        EXPECT_NE(AssetText("R_GUARD").find(std::string("\"") + c.scene + "\""), std::string::npos);
        EXPECT_TRUE(shell->modified);
    }
}

TEST_F(PPageRoleApplyTest, ASceneEditSetsEveryNodeAndOffersTheSharedObjects) {
    PRoleBox* walk = Add(kRoleActionWalk, {{"scene", "S_HALL"}});
    PRoleBox* camera = Add(kRoleActionCamera, {{"scene", "S_HALL"}});
    PRoleBox* talk = Add(kRoleActionTalk, {{"dialog", "D_TALK"}});
    // With three types selected the sheet offers no scene row, so the edit cannot go through Push.
    SelectNodes({walk, camera, talk});
    // Rows of one type only: the edit comes from a cell of its own.
    SGuiListSub cell;
    cell.key = "scene";
    cell.text = "S_YARD";
    EXPECT_EQ(Tell(&cell), 0);
    EXPECT_EQ(Param(walk, "scene"), "S_YARD");
    EXPECT_EQ(Param(camera, "scene"), "S_YARD");
    // The edit passes over the talk node's own parameter while the other two nodes change.
    EXPECT_EQ(Param(talk, "dialog"), "D_TALK");
    PRoleBox* other = Add(kRoleActionWalk, {{"scene", "S_HALL"}, {"obj", "O_LAMP"}});
    SelectNodes({walk, other});
    Push("scene", "S_YARD");
    EXPECT_EQ(Param(other, "scene"), "S_YARD");
    // O_LAMP is not among the objects of S_YARD, so the new scene empties it, as for a single
    // node.
    EXPECT_EQ(Param(other, "obj"), "");
    // Both nodes are in S_YARD by now, the first from the edit above, so the choices are that
    // scene's objects after an empty entry.
    EXPECT_EQ(RowChoices("obj"), (std::vector<std::string>{"", "O_KEY", "P_HERO", "P_SIDE"}));
}

TEST_F(PPageRoleApplyTest, FamilyKeysReachOnlyTheirFamily) {
    PRoleBox* action = Add(kRoleActionDelay);
    PRoleBox* condition = Add(kRoleConditionBool);
    PRoleBox* event = Add(kRoleEventSong);
    SelectNodes({action, condition, event});
    // A row of one category only: the edit comes from a cell of its own.
    SGuiListSub cell;
    cell.key = "lock";
    cell.text = "True";
    EXPECT_EQ(Tell(&cell), 0);
    // The lock field belongs to the common node class, so all three nodes have one. Only the check
    // of the node's family keeps the edit away from the condition and the event.
    EXPECT_TRUE(action->lock);
    EXPECT_FALSE(condition->lock);
    EXPECT_FALSE(event->lock);
}

TEST_F(PPageRoleApplyTest, TheWhileFlagSetsTheLoopColours) {
    struct CASE {
        const char* value;
        bool on;
    };
    // "1" and "true" in any mix of case switch the flag on. Other words switch it off, so "yes"
    // counts as false.
    const CASE cases[] = {{"1", true}, {"tRuE", true}, {"yes", false}, {"0", false}};
    PRoleBox* condition = Add(kRoleConditionBool);
    auto* loop = dynamic_cast<PRoleBoxCondition*>(condition);
    ASSERT_NE(loop, nullptr);
    // Kept from before the first edit, so that the later "off" cases can prove the plain colour
    // returns after the loop colour.
    const uint32_t plainTitle = condition->titleColor;
    SelectNodes({condition});
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value);
        SGuiListSub* cell = Cell("while");
        ASSERT_NE(cell, nullptr);
        cell->text = c.value;
        // Calls the apply step directly, without the notification and its answer.
        page->ApplyBoxProperty(cell);
        EXPECT_EQ(loop->loop, c.on);
        EXPECT_EQ(condition->titleColor, c.on ? PRoleBoxCondition::kWhileBorder : plainTitle);
    }
}

TEST_F(PPageRoleApplyTest, ARefusedPlayerFilterKeepsTheNodeAndTheRow) {
    struct CASE {
        const char* value;
        const char* kept;
    };
    // A "$" needs a name after it, and a hyphen is not allowed in that name, so "$" and "$a-b" are
    // refused. An underscore and digits pass, and an empty text is taken as clearing the filter.
    const CASE cases[] = {
        {"$", "P_HERO"}, {"$a-b", "P_HERO"},   {"$a_1", "$a_1"},
        {"@b", "@b"},    {"P_SIDE", "P_SIDE"}, {"", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value);
        PRoleBox* event = Add(kRoleEventSong);
        auto* filters = dynamic_cast<PRoleBoxEvent*>(event);
        ASSERT_NE(filters, nullptr);
        // Set before the selection is made, because selecting is what copies the value into the
        // row.
        filters->curPlayer = "P_HERO";
        SelectNodes({event});
        ASSERT_EQ(RowText("curPlayer"), "P_HERO");
        Push("curPlayer", c.value);
        EXPECT_EQ(std::string(filters->curPlayer.GetText()), c.kept);
        // For a refused value the old text returns only because Push restores it on a non-zero
        // answer, so this checks the page's answer as well.
        EXPECT_EQ(RowText("curPlayer"), c.kept);
    }
}

TEST_F(PPageRoleApplyTest, GuardedParametersRefuseMalformedReferences) {
    PRoleBox* scene = Add(kRoleConditionScene, {{"scene", "S_YARD"}});
    SelectNodes({scene});
    SGuiListSub* cell = Cell("scene");
    ASSERT_NE(cell, nullptr);
    // Uses Tell and not Push, so the refused text stays in the cell and the same cell is simply
    // given the next value.
    cell->text = "$a-b";
    EXPECT_NE(Tell(cell), 0);
    EXPECT_EQ(Param(scene, "scene"), "S_YARD");
    cell->text = "$here";
    EXPECT_EQ(Tell(cell), 0);
    // The reference is stored as typed, with its dollar sign.
    EXPECT_EQ(Param(scene, "scene"), "$here");
}

TEST_F(PPageRoleApplyTest, SentencesStoreTheirNumberAndANewDialogEmptiesThem) {
    PRoleBox* talk = Add(kRoleActionTalk, {{"dialog", "D_TALK"}});
    SelectNodes({talk});
    // The row text carries the number and the sentence; only the part before the colon is stored,
    // so "12: Hi" becomes "12". A bare number is stored unchanged.
    Push("sentence", "12: Hi");
    EXPECT_EQ(Param(talk, "sentence"), "12");
    Push("sentence2", "12");
    EXPECT_EQ(Param(talk, "sentence2"), "12");
    // A sentence number means something only within its dialog, so changing the dialog clears both
    // sentences.
    Push("dialog", "");
    EXPECT_EQ(Param(talk, "sentence"), "");
    EXPECT_EQ(Param(talk, "sentence2"), "");
}

TEST_F(PPageRoleApplyTest, NodeSettingsConvertTheirText) {
    PRoleBox* task = Add(kRoleTask);
    SelectNodes({task});
    // Text without a number results in 1, so the task keeps one output.
    Push("plugCount", "x");
    EXPECT_EQ(task->plugCount, 1);
    // The number is read from the front: the leading space is skipped and the letters after the
    // digits are dropped.
    Push("plugCount", " 3ab");
    EXPECT_EQ(task->plugCount, 3);
    PRoleBox* start = Add(kRoleStart);
    SelectNodes({start});
    Push("order", "-5");
    EXPECT_EQ(start->order, -5);
    PRoleBox* comment = Add(kRoleComment);
    SelectNodes({comment});
    // The comment row of such a node writes its name, which is also its title.
    Push("comment", "Note");
    EXPECT_STREQ(comment->name.GetText(), "Note");
}

TEST_F(PPageRoleApplyTest, AListValueRenamesItsOutput) {
    PRoleBox* list = Add(kRoleConditionList);
    SelectNodes({list});
    // The value's number matches the plug index, so value2 renames plug 2.
    Push("value2", "blue");
    const SGraphPlug* second = list->GetPlug(2);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->name.GetText(), "blue");
}

TEST_F(PPageRoleApplyTest, WithoutNodesTheRoleSettingsChangeAndTheGraphStays) {
    Add(kRoleActionDelay);
    // Writes the board first, so the graph text compared at the end already holds the first node.
    ASSERT_TRUE(page->WriteBoard());
    Board().ClearSelection(/*record=*/false);
    const std::string graph = page->graphJson->ToText(0).GetText();
    Push("order", "-5");
    Push("start", "True");
    EXPECT_EQ(page->roleJson->GetInt("order"), -5);
    EXPECT_TRUE(page->roleJson->GetBool("start"));
    // This node is on the board but never written. Adding selects it, so the selection has to be
    // cleared again before the sheet edits the role.
    Add(kRoleActionDelay);
    Board().ClearSelection(/*record=*/false);
    Push("start", "no");
    EXPECT_FALSE(page->roleJson->GetBool("start"));
    // Still the text from before the second node: editing a role setting must not write the board
    // along with it.
    EXPECT_EQ(page->graphJson->ToText(0).GetText(), graph);
}

TEST_F(PPageRoleApplyTest, ANodeFailingToSaveLeavesTheRoleAsItWas) {
    PRoleBox* delay = Add(kRoleActionDelay);
    ASSERT_TRUE(page->WriteBoard());
    const std::string before = AssetText("R_GUARD");
    AddUnsavableBox();
    // Selects the delay node again, so the edit goes to a node that can be saved while the other
    // one makes the write fail.
    SelectNodes({delay});
    Push("duration", "250");
    EXPECT_EQ(Param(delay, "duration"), "250");
    // The node in memory has the new duration, but one failing node stops the whole write, so the
    // document keeps its previous text in full.
    EXPECT_EQ(AssetText("R_GUARD"), before);
}

} // namespace
