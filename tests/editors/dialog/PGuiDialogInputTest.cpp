#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/dialog/DialogViewTest.h"
#include "graphics/SClipboard.h"

// Mouse, keys and menu, driven by display events.

namespace {

// Boxes 1 [3 [4]] and 2, 5, then the choices 6 and 7.
constexpr const char* kTree =
    R"({"id":1,"speaker":"O_KEY","sentences":[{"id":3,"sentences":[{"id":4}]}]},{"id":2},{"id":5},)"
    R"({"id":6,"choice":true},{"id":7,"choice":true})";

} // namespace

TEST_F(DialogViewTest, DraggingShowsTheDropFromTheSecondMoveAndDropsByTheKeysHeld) {
    struct CASE {
        const char* name;
        std::vector<SDL_Keycode> held;
        int dropMode;
        std::string shape;
    } cases[] = {
        {"before the target", {}, 0, "2 1[3[4]] 5 6 7"},
        {"into the target", {SDLK_LCTRL}, PGuiDialog::kDropInto, "2 5[1[3[4]]] 6 7"},
        {"the box alone into the target",
         {SDLK_LSHIFT, SDLK_LCTRL},
         PGuiDialog::kDropInto | PGuiDialog::kDropBoxAlone,
         "3[4] 2 5[1] 6 7"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBoxes(kTree);
        Button(BodyOf(1), true);
        EXPECT_EQ(view->GetDragSource(), Box(1));
        Move(BodyOf(5));
        EXPECT_EQ(view->GetDropTarget(), Box(5));
        EXPECT_FALSE(view->IsDropValid());
        for (SDL_Keycode key : c.held)
            Hold(key, true);
        Move(BodyOf(5, 1));
        EXPECT_EQ(view->GetDropMode(), c.dropMode);
        ASSERT_TRUE(view->IsDropValid());
        const auto shot = Paint();
        const SImage& picture = *shot;
        const REC2 target = RectOf(5);
        const VEC2 line = c.dropMode & PGuiDialog::kDropInto
                              ? VEC2{target.x + target.w + 1, target.y + target.h / 2}
                              : VEC2{target.x + target.w / 2, target.y - 4};
        EXPECT_EQ(PixelAt(picture, line.x, line.y) & 0xFFFFFF, PGuiDialog::kHighlightColor);
        Button(BodyOf(5, 1), false);
        for (SDL_Keycode key : c.held)
            Hold(key, false);
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(view->GetDragSource(), nullptr);
        EXPECT_TRUE(shell->modified);
        shell->modified = false;
    }
}

TEST_F(DialogViewTest, ADropIntoTheOwnBranchShowsNothingAndChangesNothing) {
    LoadBoxes(kTree);
    Button(BodyOf(1), true);
    Hold(SDLK_LCTRL, true);
    Move(BodyOf(3));
    Move(BodyOf(3, 1));
    EXPECT_EQ(view->GetDropTarget(), Box(3));
    EXPECT_FALSE(view->IsDropValid());
    const auto shot = Paint();
    const SImage& picture = *shot;
    const REC2 target = RectOf(3);
    EXPECT_FALSE(HasColor(picture, {target.x + target.w + 1, target.y + 2, 3, target.h - 5},
                          PGuiDialog::kHighlightColor));
    Button(BodyOf(3, 1), false);
    Hold(SDLK_LCTRL, false);
    EXPECT_EQ(Shape(), "1[3[4]] 2 5 6 7");
}

TEST_F(DialogViewTest, TheCornerButtonLinksTheSelectedChoicesAndKeepsTheSelection) {
    LoadBoxes(kTree);
    Click(BodyOf(5));
    EXPECT_EQ(SelectedIds(), std::vector<int>{5});
    Hold(SDLK_LCTRL, true);
    Click(BodyOf(6));
    Click(BodyOf(7));
    Hold(SDLK_LCTRL, false);
    const REC2 owner = RectOf(2);
    Click(VEC2{owner.x + owner.w - 5, owner.y + 5});
    EXPECT_STREQ(Box(2)->GetString("mutualShow").GetText(), "6 7");
    EXPECT_TRUE(Box(6)->GetBool("hidden"));
    EXPECT_EQ(SelectedIds(), (std::vector<int>{5, 6, 7}));
    // The same click elsewhere in the box selects it.
    Click(BodyOf(2));
    EXPECT_EQ(SelectedIds(), std::vector<int>{2});
}

TEST_F(DialogViewTest, AltWithTheLeftButtonPansInsteadOfSelecting) {
    LoadBoxes(kTree);
    Hold(SDLK_LALT, true);
    Button(BodyOf(2), true);
    EXPECT_TRUE(view->IsPanning());
    EXPECT_EQ(MainId(), 0);
    Button(BodyOf(2), false);
    Hold(SDLK_LALT, false);
    EXPECT_FALSE(view->IsPanning());
}

TEST_F(DialogViewTest, ARightClickEnablesWhatTheBoxAllows) {
    struct CASE {
        const char* name;
        int box; // 0 none
        bool speakers;
        bool boxCommands;
    } cases[] = {
        {"a choice", 6, false, true},
        {"a sentence", 2, true, true},
        {"empty space", 0, false, false},
    };
    SGuiMenu& menu = view->GetContextMenu();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBoxes(kTree);
        Button(c.box ? BodyOf(c.box) : VEC2{kWidth - 10, kHeight - 10}, true, SDL_BUTTON_RIGHT);
        EXPECT_EQ(MainId(), c.box);
        for (int item : {101, 102, 103, 104})
            EXPECT_EQ(menu.IsItemEnabled(item), c.speakers) << item;
        for (int item : {108, 109, 110, 111, 112, 113, 115})
            EXPECT_EQ(menu.IsItemEnabled(item), c.boxCommands) << item;
        for (int item : {105, 106, 107, 114})
            EXPECT_TRUE(menu.IsItemEnabled(item)) << item;
        menu.Close(/*alsoUpward=*/true, /*closeSelf=*/true);
        Button(VEC2{kWidth - 10, kHeight - 10}, false, SDL_BUTTON_RIGHT);
    }
}

TEST_F(DialogViewTest, KeysActOnTheMainBoxWithTheirModifiersOnly) {
    struct CASE {
        const char* name;
        SDL_Keycode key;
        std::vector<SDL_Keycode> held;
        std::vector<int> selected; // the last one clicked is the main box
        bool yes;
        std::string shape;
        std::vector<std::string> log;
    } cases[] = {
        {"Delete asks with nothing selected",
         SDLK_DELETE,
         {},
         {},
         true,
         "1[3[4]] 2 5 6 7",
         {"ask the selected boxes"}},
        {"Shift+Delete asks for the branches",
         SDLK_DELETE,
         {SDLK_LSHIFT},
         {1},
         true,
         "2 5 6 7",
         {"ask the selected branches"}},
        {"Delete keeps the children",
         SDLK_DELETE,
         {},
         {1},
         true,
         "3[4] 2 5 6 7",
         {"ask the selected boxes"}},
        {"a declined delete",
         SDLK_DELETE,
         {},
         {1},
         false,
         "1[3[4]] 2 5 6 7",
         {"ask the selected boxes"}},
        {"C makes a choice", SDLK_c, {}, {2}, true, "1[3[4]] 2[100] 5 6 7", {}},
        {"S makes a sentence at the top", SDLK_s, {}, {}, true, "1[3[4]] 2 5 6 7 100", {}},
        {"Shift+Insert makes a choice",
         SDLK_INSERT,
         {SDLK_LSHIFT},
         {5},
         true,
         "1[3[4]] 2 5[100] 6 7",
         {}},
        {"Ctrl+Alt+A is no select-all",
         SDLK_a,
         {SDLK_LCTRL, SDLK_LALT},
         {},
         true,
         "1[3[4]] 2 5 6 7",
         {}},
        {"Ctrl+X cuts the branch",
         SDLK_x,
         {SDLK_LCTRL},
         {2, 1},
         true,
         "2 5 6 7",
         {"ask the selected main branch"}},
        {"F3 looks for the scripts that talk",
         SDLK_F3,
         {},
         {3},
         true,
         "1[3[4]] 2 5 6 7",
         {"find talk D_TALK 3"}},
        {"F4 opens the speaker", SDLK_F4, {}, {1}, true, "1[3[4]] 2 5 6 7", {"open O_KEY"}},
        {"Space with no main box stops",
         SDLK_SPACE,
         {},
         {},
         true,
         "1[3[4]] 2 5 6 7",
         {"play none"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBoxes(kTree);
        for (int id : c.selected)
            view->ToggleSelect(Box(id));
        shell->yes = c.yes;
        shell->TakeLog();
        PressWith(c.key, c.held);
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(shell->TakeLog(), c.log);
    }
}

TEST_F(DialogViewTest, CtrlShiftCCopiesOnlyTheMainBox) {
    LoadBoxes(kTree);
    for (int id : {2, 5, 1})
        view->ToggleSelect(Box(id));
    PressKey(SDLK_c, {SDLK_LCTRL, SDLK_LSHIFT});
    DispatchWaiting();
    SJsonObj record;
    ASSERT_TRUE(record.Parse(SClipboard().GetText().GetText(), nullptr));
    SJsonObj* copied = record.GetObj("sentence");
    EXPECT_EQ(copied->GetInt("id"), 1);
    EXPECT_EQ(copied->Get("sentences"), nullptr);
    // Pasted with nothing selected, it is a new top-level box.
    view->ClearSelection();
    PressKey(SDLK_v, {SDLK_LCTRL});
    DispatchWaiting();
    EXPECT_EQ(Shape(), "1[3[4]] 2 5 6 7 100");
}

TEST_F(DialogViewTest, F2SetsTheSpeakerOfAnyBoxAndMarksTheDialogModified) {
    LoadBoxes(kTree);
    view->GetTree().SelectBox(Box(6));
    shell->modified = false;
    shell->host.answer = "VOICE-OVER";
    PressKey(SDLK_F2);
    DispatchWaiting();
    EXPECT_EQ(shell->TakeLog(), std::vector<std::string>{"list Speaker [] - VOICE-OVER"});
    EXPECT_STREQ(Box(6)->GetString("speaker").GetText(), "VOICE-OVER");
    EXPECT_EQ(Box(6)->Get("anim"), nullptr);
    EXPECT_TRUE(shell->modified);
    // Cancelled, nothing changes.
    shell->modified = false;
    shell->host.answer.clear();
    PressKey(SDLK_F2);
    DispatchWaiting();
    EXPECT_FALSE(shell->modified);
}

TEST_F(DialogViewTest, ADoubleClickWithoutRecentSpeakersOnlySelects) {
    LoadBoxes(kTree);
    const VEC2 at = BodyOf(2);
    PushMotion(window.handle, at.x, at.y);
    PushButton(window.handle, SDL_BUTTON_LEFT, true, at.x, at.y, 5000);
    PushButton(window.handle, SDL_BUTTON_LEFT, false, at.x, at.y, 5010);
    PushButton(window.handle, SDL_BUTTON_LEFT, true, at.x, at.y, 5100);
    PushButton(window.handle, SDL_BUTTON_LEFT, false, at.x, at.y, 5110);
    DispatchWaiting();
    EXPECT_EQ(MainId(), 2);
    EXPECT_EQ(Box(2)->Get("speaker"), nullptr);
    EXPECT_FALSE(shell->modified);
}
