/*
 * Drives a role graph view with synthetic mouse, key and menu events and checks the nodes that
 * land on its board. SetUp registers a control type for the view, builds it from JSON and gives it
 * the focus that the key tests rely on. Nodes arrive by a direct AddBox, by a key, or by a menu
 * notification, and the helpers read them back as plain strings. A newly added node becomes the
 * sole selection, which F4 then acts on. The shell stands in for the surrounding editor: it
 * records questions, opened assets and shown boxes, and gives the answers a test sets.
 */
#include "editors/role/PGuiRole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/role/RoleShell.h"
#include "graph/GraphViewFixture.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphPlug.h"
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

namespace {

// A role view filling a shown window of 400 x 300, grid 8, driven by display events.
class PGuiRoleTest : public ShownControlTest {
protected:
    // Registered in SetUp and removed in TearDown, so the type exists only while one test runs.
    static constexpr uint32_t kTypeTestRole = MakeTypeCode("TRV");

    void SetUp() override {
        ShownControlTest::SetUp();
        const CONTROLTYPE* graph = FindControlType(kTypeGraph);
        // The registration below reads through this pointer, so SetUp must stop here when the
        // plain graph type is not found.
        ASSERT_NE(graph, nullptr);
        // Only the factory is new; reading members and filling the sample are borrowed from the
        // plain graph type.
        RegisterControlType({kTypeTestRole, MakeControlOf<PGuiRole, kTypeTestRole>,
                             graph->readMembers, graph->fillSample});
        // The JSON names the type by its decimal number, so the type has to be registered before
        // the view is built.
        view = BuildShown<PGuiRole>("{\"type\":" + std::to_string(kTypeTestRole) + "}", 400, 300);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetBoard(), nullptr);
        // The view gets the address of a fixture member, which lives until after TearDown has run.
        view->SetMeasure(&measure);
        view->SetPage(nullptr);
        view->SetFocus();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp stopped at a failed assertion, so the view may
        // still be null here. Open menus are closed before the base fixture takes its controls
        // down.
        for (int which = 0; which < PGuiRole::kAddMenuCount; which++)
            if (SGuiMenu* menu = view ? view->GetAddMenu(which) : nullptr) menu->Close(true, true);
        ShownControlTest::TearDown();
        // Comes after the base TearDown, so the type stays registered while the base fixture
        // cleans up.
        UnregisterControlType(kTypeTestRole);
    }
    SGraphBoard& Board() { return *view->GetBoard(); }
    // Reads the box at the highest index as the newest one. Callers assert the box count first,
    // since an empty board would ask for index -1.
    PRoleBox* Last() { return dynamic_cast<PRoleBox*>(Board().GetBox(Board().GetBoxCount() - 1)); }
    // The items of an add-node menu as "id title", in menu order.
    std::vector<std::string> MenuItems(int which) {
        return ItemsOf(view->GetAddMenu(which), 0x600);
    }
    // Sends the notification of a menu pick without clicking an item. Where the node lands depends
    // on how the last menu was opened, so a test opens a menu by key or right click first.
    void Choose(int type) {
        view->OnNotify(nullptr, SGuiMenu::kNotifyChosen, WPARAM(type), 0, nullptr);
    }

    RoleShell shell;
    FixedMeasure measure;
    PGuiRole* view = nullptr;
};

// Flattens the plugs into one string in their stored order. Inputs lose their name, outputs keep
// it: a schedule node reads "in,out:1,out:2", an output without a name "out:", and a node without
// plugs gives an empty string.
std::string Plugs(const SGraphBox& box) {
    std::string names;
    for (int i = 0; i < box.plugs.GetCount(); i++) {
        const SGraphPlug* plug = box.plugs[i];
        names += i ? "," : "";
        names += plug->kind == SGraphPlug::kKindInput ? std::string("in")
                                                      : "out:" + std::string(plug->name.GetText());
    }
    return names;
}

TEST_F(PGuiRoleTest, NewNodesGetTheirTypesPlugsTitlesAndIds) {
    struct CASE {
        int type;
        const char* title;
        const char* plugs;
    };
    const CASE cases[] = {
        {kRoleStart, "start", "out:"},
        {kRoleUpdate, "update", "out:"},
        {kRoleSchedule, "schedule", "in,out:1,out:2"},
        {kRoleTask, "task", "out:0"},
        {kRoleScript, "script", "in,out:0"},
        {kRoleEventClick, "on click", "out:"},
        {kRoleConditionBool, "boolean is", "in,out:true,out:false"},
        {kRoleComment, "Information", ""},
    };
    // Starting at 0 makes the first id prove itself positive; after that each id must exceed the
    // one before.
    int lastId = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.title);
        PRoleBox* node = view->AddBox(c.type, nullptr);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetType(), c.type);
        EXPECT_STREQ(node->name.GetText(), c.title);
        EXPECT_EQ(Plugs(*node), c.plugs);
        EXPECT_GT(node->id, lastId);
        lastId = node->id;
        for (int i = 0; i < node->plugs.GetCount(); i++)
            EXPECT_GT(node->plugs[i]->id, 0);
        // Earlier nodes stay on the board, so a count of 1 shows that adding replaces the
        // selection instead of extending it.
        ASSERT_EQ(Board().selection.GetCount(), 1);
        EXPECT_EQ(Board().selection[0], node);
    }
    EXPECT_TRUE(shell.modified);
    // For this number AddBox answers null, and the title is an empty string, not a null pointer,
    // which EXPECT_STREQ would tell apart.
    EXPECT_EQ(view->AddBox(0x304, nullptr), nullptr);
    EXPECT_STREQ(view->GetBoxTitle(0x304).GetText(), "");
}

TEST_F(PGuiRoleTest, MenusListTheTypesInTheirOrderWithTheirIds) {
    // The item id is the node type itself in decimal. The system menu follows an order of its own,
    // not that of the numbers: 264 comes before 260, and 258 is last.
    EXPECT_EQ(
        MenuItems(PGuiRole::kMenuSystem),
        (std::vector<std::string>{"257 start", "261 update", "264 task", "260 or", "262 random",
                                  "263 schedule", "265 skip", "259 restart", "258 end"}));
    // These three lists are alphabetical by title, so a new type has to be inserted at its
    // alphabetical place.
    const std::vector<std::string> actions = {
        "animate", "camera", "cinematic", "examine",  "interpolate", "jump", "light", "path",
        "player",  "popup",  "role",      "select",   "show",        "song", "stop",  "success",
        "take",    "talk",   "task",      "timeline", "wait",        "walk"};
    const std::vector<std::string> conditions = {
        "boolean is", "dialog has", "dialog is", "object has", "player has",  "player is",
        "puzzle is",  "result is",  "scene has", "scene is",   "sequence is", "value is"};
    const std::vector<std::string> events = {
        "on click",         "on detach object", "on drag object", "on drop object",
        "on end song",      "on enter dialog",  "on enter scene", "on exit dialog",
        "on exit scene",    "on input",         "on reach cell",  "on reach spot",
        "on repeat",        "on say",           "on select door", "on select label",
        "on select layout", "on select object", "on show choice", "on success",
        "on switch player", "on use label",     "on use object",  "on walk"};
    struct CASE {
        int menu;
        const std::vector<std::string>* titles;
        int category;
    };
    const CASE cases[] = {{PGuiRole::kMenuActions, &actions, kRoleCategoryAction},
                          {PGuiRole::kMenuConditions, &conditions, kRoleCategoryCondition},
                          {PGuiRole::kMenuEvents, &events, kRoleCategoryEvent}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.menu);
        const std::vector<std::string> items = MenuItems(c.menu);
        // Must stop on a mismatch, because the loop indexes the expected titles by the menu's own
        // item count.
        ASSERT_EQ(items.size(), c.titles->size());
        for (size_t i = 0; i < items.size(); i++) {
            // std::stoi stops at the first space, and the title is what follows that space, so
            // titles with spaces of their own, such as "on click", stay whole.
            const int id = std::stoi(items[i]);
            EXPECT_EQ(items[i].substr(items[i].find(' ') + 1), (*c.titles)[i]);
            // The bits above the low eight hold the category: 257 >> 8 is 1.
            EXPECT_EQ(id >> 8, c.category);
            EXPECT_STREQ(GetRoleTypeTitle(id), (*c.titles)[i].c_str());
        }
    }
}

TEST_F(PGuiRoleTest, KeyMenusPlaceAtTheCentreAndTheContextMenuAtTheRightClick) {
    // A with the mouse over the board: the node goes to the view's centre, on the grid.
    Move(50, 60);
    // The mouse rests at (50, 60), yet the node must not land there; a menu opened by key places
    // at the centre.
    Key(SDLK_a);
    ASSERT_NE(view->GetAddMenu(PGuiRole::kMenuActions), nullptr);
    EXPECT_TRUE(view->GetAddMenu(PGuiRole::kMenuActions)->IsOpen());
    view->GetAddMenu(PGuiRole::kMenuActions)->Close(true, true);
    Choose(kRoleActionWalk);
    ASSERT_EQ(Board().GetBoxCount(), 1);
    EXPECT_EQ(Last()->GetType(), kRoleActionWalk);
    // The centre of 400 x 300 is (200, 150). On the grid of 8, 200 stays and 150 drops to 18 * 8 =
    // 144.
    EXPECT_EQ(VEC2(Last()->x, Last()->y), VEC2(200, 144));

    // A right click at a point, then Synced Actions > walk: the node goes to the point.
    Press(107, 77, true, SDL_BUTTON_RIGHT);
    Press(107, 77, false, SDL_BUTTON_RIGHT);
    SGuiMenu* context = view->GetContextMenu(SGuiGraph::kMenuSpace);
    ASSERT_NE(context, nullptr);
    EXPECT_GE(context->GetItemIndex(kRoleComment), 0);
    EXPECT_STREQ(context->GetItemText(kRoleComment).GetText(), "Information");
    // The index of the comment item was just shown to be at least 0, so this also proves that the
    // script item is present.
    EXPECT_GT(context->GetItemIndex(kRoleScript), context->GetItemIndex(kRoleComment));
    context->Close(true, true);
    Choose(kRoleActionWalk);
    ASSERT_EQ(Board().GetBoxCount(), 2);
    // Snapping goes down, not to the nearest line: 107 becomes 13 * 8 = 104, and 77 becomes 9 * 8
    // = 72 although 80 is closer.
    EXPECT_EQ(VEC2(Last()->x, Last()->y), VEC2(104, 72));

    // Picks outside the node types add nothing.
    Choose(SGuiGraph::kCommandSelectNext);
    // Graph commands and node types arrive through the same notification, so the view has to tell
    // them apart by number before adding.
    Choose(3840);
    EXPECT_EQ(Board().GetBoxCount(), 2);
}

TEST_F(PGuiRoleTest, KeysOpenTheirMenusOnlyWithoutModifiers) {
    struct CASE {
        SDL_Keycode key;
        int menu;
    };
    const CASE cases[] = {{SDLK_SPACE, PGuiRole::kMenuSystem},
                          {SDLK_a, PGuiRole::kMenuActions},
                          {SDLK_c, PGuiRole::kMenuConditions},
                          {SDLK_e, PGuiRole::kMenuEvents}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.menu);
        Move(100, 100);
        PressKey(c.key, {SDLK_LSHIFT});
        // The menu is read before any plain key has opened it, so it has to exist from the start,
        // merely closed.
        EXPECT_FALSE(view->GetAddMenu(c.menu)->IsOpen());
        view->SetFocus();
        Key(c.key);
        EXPECT_TRUE(view->GetAddMenu(c.menu)->IsOpen());
        EXPECT_TRUE(view->openedByKey);
        // Closing the menu and taking the focus back lets the key of the next case reach the view
        // and not this menu.
        view->GetAddMenu(c.menu)->Close(true, true);
        view->SetFocus();
    }
}

TEST_F(PGuiRoleTest, InformationAndScriptKeysAddAtTheMouse) {
    Move(53, 61);
    PressKey(SDLK_i, {SDLK_LCTRL});
    EXPECT_EQ(Board().GetBoxCount(), 0);
    Key(SDLK_i);
    ASSERT_EQ(Board().GetBoxCount(), 1);
    EXPECT_EQ(Last()->GetType(), kRoleComment);
    // No menu is involved, so the mouse position is used and snapped down: 53 becomes 48 and 61
    // becomes 56.
    EXPECT_EQ(VEC2(Last()->x, Last()->y), VEC2(48, 56));
    EXPECT_EQ(VEC2(Last()->width, Last()->height), VEC2(96, 96));
    Move(130, 90);
    Key(SDLK_s);
    ASSERT_EQ(Board().GetBoxCount(), 2);
    EXPECT_EQ(Last()->GetType(), kRoleScript);
    EXPECT_EQ(VEC2(Last()->x, Last()->y), VEC2(128, 88));
}

TEST_F(PGuiRoleTest, F4OpensTheAssetElseTheScenarioBox) {
    struct CASE {
        const char* name;
        int type;
        const char* key;
        const char* value;
        bool opens;
        std::vector<std::pair<std::string, std::string>> opened;
        std::vector<std::string> boxes;
    };
    // The asset comes first: once it opens, no box is shown. The success node opens no asset and
    // shows the box of its puzzle, and a start node has neither.
    const CASE cases[] = {
        {"nothing to open", kRoleStart, nullptr, nullptr, false, {}, {}},
        {"success shows its puzzle", kRoleActionSuccess, "puzzle", "#door", false, {}, {"#door"}},
        {"an asset that opens",
         kRoleActionCinematic,
         "cinematic",
         "CINTRO",
         true,
         {{"CINTRO", ""}},
         {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The shell's records add up over calls, so each case starts with empty lists.
        shell.opened.clear();
        shell.boxes.clear();
        shell.assetOpens = c.opens;
        // Adding selects the node, so F4 acts on it although the nodes of earlier cases are still
        // on the board.
        PRoleBox* node = view->AddBox(c.type, nullptr);
        ASSERT_NE(node, nullptr);
        if (c.key) {
            ASSERT_TRUE(node->SetParam(c.key, SString(c.value)));
        }
        Key(SDLK_F4);
        EXPECT_EQ(shell.opened, c.opened);
        EXPECT_EQ(shell.boxes, c.boxes);
    }
}

TEST_F(PGuiRoleTest, DeletingAsksFirstAndNoKeepsEveryNode) {
    view->AddBox(kRoleStart, nullptr);
    view->AddBox(kRoleEnd, nullptr);
    view->SelectAll();
    Key(SDLK_DELETE);
    // One question covers the whole selection, not one per node.
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"all selected boxes"}));
    EXPECT_EQ(Board().GetBoxCount(), 2);
    shell.deleteAnswer = true;
    // Nothing is selected again in between, so the refused deletion must also have kept the
    // selection.
    Key(SDLK_DELETE);
    EXPECT_EQ(Board().GetBoxCount(), 0);
}

} // namespace
