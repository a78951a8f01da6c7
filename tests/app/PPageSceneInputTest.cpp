#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/LoopInput.h"
#include "core/formats/SJsonArray.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "graph/SGraphBoard.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiMenu.h"
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"
#include "tests/app/SceneViewTest.h"

namespace {

// The scene page with S_HOME open at zoom 100 and no pan, so that view pixels
// are scene pixels.
class PPageSceneInputTest : public SceneViewTest {
protected:
    void SetUp() override {
        SceneViewTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
        view = page->GetView();
        ASSERT_NE(view, nullptr);
        DispatchWaiting();
        ResetFrame();
        ASSERT_GT(view->cell->rect.w, 400);
        ASSERT_GT(view->cell->rect.h, 250);
    }
    const SGuiCell& GetInputCell() const override { return *view->cell; }
    void ResetFrame() {
        page->SetZoom(100, nullptr);
        view->SetZoomStep(0);
        view->panX = view->panY = 0;
        view->overviewShown = false;
    }
    void Click(VEC2 at, std::initializer_list<SDL_Keycode> held = {}) { Drag(at, {}, held); }
    // Keypad keys with Num Lock on, as digits.
    void Press(SDL_Keycode key, std::initializer_list<SDL_Keycode> held = {}) {
        view->SetFocus();
        if (key < SDLK_KP_1 || key > SDLK_KP_0) {
            PressKey(key, held);
            return;
        }
        PushKey(key, true, KMOD_NUM);
        PushKey(key, false, KMOD_NUM);
        DispatchWaiting();
    }
    PSceneModel::_PItem* NewLabel(int x, int y, int w, int h) {
        PSceneModel::_PItem* label = view->AddLabel();
        label->x = x;
        label->y = y;
        label->width = w;
        label->height = h;
        label->Save(false, nullptr);
        return label;
    }
    PSceneModel::_PItem* NewWall(int x, int y, int x2, int y2) {
        PSceneModel::_PItem* wall = view->AddWall();
        wall->x = x;
        wall->y = y;
        wall->x2 = x2;
        wall->y2 = y2;
        wall->Save(false, nullptr);
        return wall;
    }
    PSceneModel::_PItem* Hero() {
        PSceneModel::_PItem* hero = view->FindObject("O_HERO");
        return hero ? hero : view->AddObject("O_HERO");
    }

    PGuiScene* view = nullptr;
};

} // namespace

// A press on an item selects it; it moves once the pointer left the press by
// more than 4 view pixels, and where the button comes up.
TEST_F(PPageSceneInputTest, ClicksSelectAndMovesStartPastFourPixels) {
    struct CASE {
        VEC2 to;
        VEC2 moved;
    } cases[] = {{{104, 104}, {0, 0}},
                 {{105, 100}, {5, 0}},
                 {{100, 96}, {0, 0}},
                 {{100, 95}, {0, -5}},
                 {{130, 140}, {30, 40}}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        PSceneModel::_PItem* label = NewLabel(90, 90, 200, 100);
        m_app->SetModified(false);
        Drag({100, 100}, {{102, 102}, c.to});
        ASSERT_EQ(view->selection.GetCount(), 1);
        EXPECT_EQ(view->selection[0], label);
        EXPECT_EQ(label->x, 90 + c.moved.x);
        EXPECT_EQ(label->y, 90 + c.moved.y);
        EXPECT_EQ(label->json->GetInt("x"), 90 + c.moved.x);
        EXPECT_EQ(m_app->IsModified(), c.moved.x != 0 || c.moved.y != 0);
        EXPECT_FALSE(view->moveActive);
        view->DeleteItem(label);
    }
}

// Escape during a move puts the pointer back on the press: nothing moves.
TEST_F(PPageSceneInputTest, EscapeLeavesPositions) {
    PSceneModel::_PItem* label = NewLabel(90, 90, 200, 100);
    m_app->SetModified(false);
    HWND window = m_app->handle;
    const VEC2 press = Screen({100, 100});
    const VEC2 far = Screen({160, 170});
    LoopInput::Run(
        [&] {
            PushMotion(window, press.x, press.y);
            PushButton(window, SDL_BUTTON_LEFT, true, press.x, press.y);
        },
        {[&] { PushMotion(window, far.x, far.y); }, [] { PushKey(SDLK_ESCAPE, true); },
         [&] { PushButton(window, SDL_BUTTON_LEFT, false, far.x, far.y); }});
    PushKey(SDLK_ESCAPE, false);
    DispatchWaiting();
    EXPECT_EQ(label->x, 90);
    EXPECT_EQ(label->y, 90);
    EXPECT_FALSE(m_app->IsModified());
    EXPECT_FALSE(view->moveActive);
}

// A dragged wall end lands on another wall's end within 5 scene pixels.
TEST_F(PPageSceneInputTest, WallEndsSnapWithinFivePixels) {
    struct CASE {
        int off;
        VEC2 end;
    } cases[] = {{5, {300, 200}}, {6, {306, 200}}, {-5, {300, 200}}};
    PSceneModel::_PItem* other = NewWall(300, 200, 380, 260);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.off);
        PSceneModel::_PItem* wall = NewWall(100, 100, 200, 100);
        view->ClearSelection(true);
        view->SelectItem(wall, true);
        Drag({100, 100}, {{200, 150}, {300 + c.off, 200}});
        EXPECT_EQ(wall->x, c.end.x);
        EXPECT_EQ(wall->y, c.end.y);
        EXPECT_EQ(wall->x2, 200);
        EXPECT_EQ(wall->json->GetInt("x"), c.end.x);
        EXPECT_EQ(other->x, 300);
        view->DeleteItem(wall);
    }
}

// The resize corner: a shot keeps its left and top edges and stops at 100
// wide; a label stops at 16 x 16.
TEST_F(PPageSceneInputTest, ResizingStopsAtTheSmallestSizes) {
    PSceneModel::_PItem* shot = view->AddShot();
    shot->x = 250;
    shot->y = 120;
    shot->width = 200;
    shot->Save(false, nullptr);
    view->SelectItem(shot, true);
    REC2 before = shot->GetRect(nullptr);
    VEC2 corner{before.x + before.w - 4, before.y + before.h - 4};
    Drag(corner, {{corner.x - 100, corner.y}, {corner.x - 200, corner.y}});
    EXPECT_EQ(shot->width, 100);
    REC2 after = shot->GetRect(nullptr);
    EXPECT_GE(after.x, before.x);
    EXPECT_LE(after.x, before.x + 1);
    EXPECT_GE(after.y, before.y - 1);
    EXPECT_LE(after.y, before.y + 1);
    EXPECT_EQ(shot->json->GetInt("width"), 100);

    PSceneModel::_PItem* label = NewLabel(50, 50, 100, 60);
    view->ClearSelection(true);
    view->SelectItem(label, true);
    Drag({146, 106}, {{120, 100}, {20, 20}});
    EXPECT_EQ(label->width, 16);
    EXPECT_EQ(label->height, 16);
    EXPECT_EQ(label->x, 50);
}

// The middle button pans; the pan ends where the button comes up, outside the
// window too, and is kept in the scene as "x" and "y".
TEST_F(PPageSceneInputTest, PanEndsOutsideTheWindowAndIsStored) {
    const VEC2 outside{-40 - m_app->contentOrigin.x - view->cell->rect.x,
                       -30 - m_app->contentOrigin.y - view->cell->rect.y};
    Drag({200, 200}, {{150, 160}, outside}, {}, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(view->panX, 200 - outside.x);
    EXPECT_EQ(view->panY, 200 - outside.y);
    SJsonObj* scene = m_app->GetProject().FindAsset(kScene)->GetObj("scene");
    EXPECT_EQ(scene->GetInt("x"), view->panX);
    EXPECT_EQ(scene->GetInt("y"), view->panY);
}

// With Ctrl the spot brush toggles a spot each time it comes under the brush,
// not at every pass; without, it only selects.
TEST_F(PPageSceneInputTest, TheBrushTogglesASpotOncePerEntry) {
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    view->EnterPathEditing(hero);
    PSceneModel::_PSpot* spot = view->AddSpot(hero, 100, 100, -1);
    PSceneModel::_PSpot* far = view->AddSpot(hero, 400, 100, -1);
    ASSERT_NE(spot, nullptr);
    struct CASE {
        const char* name;
        std::vector<VEC2> moves;
        bool ctrl;
        bool selected;
    } cases[] = {
        {"once over", {{100, 110}, {105, 100}, {110, 95}}, true, true},
        {"in, out and in", {{100, 110}, {200, 200}, {100, 100}}, true, false},
        {"in and out three times",
         {{100, 110}, {200, 200}, {100, 100}, {200, 200}, {95, 95}},
         true,
         true},
        {"without Ctrl", {{100, 110}, {200, 200}, {100, 100}}, false, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearSpotSelection();
        if (c.ctrl)
            Drag({200, 200}, c.moves, {SDLK_LCTRL});
        else
            Drag({200, 200}, c.moves);
        EXPECT_EQ(spot->selected, c.selected);
        EXPECT_FALSE(far->selected);
        EXPECT_FALSE(view->brushActive);
    }
}

// A depth key's grip moves its row but never onto or past its neighbours; a
// value follows the pointer one per two pixels, whatever the passes.
TEST_F(PPageSceneInputTest, DepthKeysFollowTheirGripsAndValues) {
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    view->EnterGridEditing(hero);
    PSceneModel::_PDepth& depth = hero->depthCurve;
    constexpr int kPanelInSight = 100;
    auto placeKeys = [&] {
        while (depth.GetCount() > 0) {
            for (SArray<int32_t>* values : {&depth.keyRows, &depth.aValues, &depth.bValues})
                values->RemoveAt(0);
            for (SArray<bool>* flags : {&depth.aDefined, &depth.bDefined})
                flags->RemoveAt(0);
            for (SArray<REC2>* boxes : {&depth.rowBoxes, &depth.aFlagBoxes, &depth.bFlagBoxes,
                                        &depth.aValueBoxes, &depth.bValueBoxes, &depth.grips})
                boxes->RemoveAt(0);
        }
        for (int y : {0, 160, 320})
            depth.AppendKey(y, true, 100, true, 100);
        // The panel right of the scene in sight.
        view->panX = view->sceneWidth - kPanelInSight;
        depth.PlacePanel(int(float(view->sceneWidth) * view->cameraZoom * view->sceneScale));
    };
    struct GRIP {
        int toY;
        int row;
    } grips[] = {{400, 304}, {0, 16}, {200, 192}};
    for (const GRIP& g : grips) {
        SCOPED_TRACE(g.toY);
        placeKeys();
        const REC2 grip = depth.grips[1];
        const VEC2 at{grip.x - view->panX + 4, grip.y + 5};
        m_app->SetModified(false);
        Drag(at, {{at.x, at.y + 30}, {at.x, g.toY + 5}});
        EXPECT_EQ(depth.keyRows[1], g.row);
        EXPECT_EQ(hero->json->GetArray("depths")->GetObjAt(1)->GetInt("y"), g.row);
        EXPECT_TRUE(m_app->IsModified());
    }
    struct VALUE {
        const char* name;
        int steps;
    } values[] = {{"one pass", 1}, {"nine passes", 9}};
    for (const VALUE& v : values) {
        SCOPED_TRACE(v.name);
        placeKeys();
        const REC2 box = depth.aValueBoxes[1];
        const VEC2 at{box.x - view->panX + 4, box.y + 5};
        std::vector<VEC2> moves;
        for (int i = 1; i <= v.steps; i++)
            moves.push_back({at.x + 9 * i / v.steps, at.y});
        Drag(at, moves);
        EXPECT_EQ(depth.aValues[1], 104);
        EXPECT_EQ(hero->json->GetArray("depths")->GetObjAt(1)->GetInt("a"), 104);
    }
}

// The key table: each key with its modifiers in an edit mode runs its operation.
TEST_F(PPageSceneInputTest, KeysRunTheirOperationsByModeAndModifiers) {
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    PSceneModel::_PItem* label = NewLabel(100, 100, 120, 60);
    using STEP = std::function<void()>;
    using CHECK = std::function<bool()>;
    auto scene = [&] { view->SelectItem(label, true); };
    auto grid = [&] {
        view->EnterGridEditing(hero);
        view->AddCell(hero, 1, 1);
        view->AddCell(hero, 2, 1);
    };
    auto path = [&] {
        view->EnterPathEditing(hero);
        for (int x : {100, 200, 300})
            view->AddSpot(hero, x, 50, -1);
        hero->paths[size_t(hero->currentPath)][0]->selected = true;
    };
    auto spots = [&] { return hero->paths[size_t(hero->currentPath)]; };
    auto itemCount = [&](int kind) {
        int n = 0;
        for (int i = 0; i < view->items.GetCount(); i++)
            n += view->items[i]->kind == kind ? 1 : 0;
        return n;
    };
    int labels = 0;
    struct CASE {
        const char* name;
        SDL_Keycode key;
        std::initializer_list<SDL_Keycode> held;
        STEP setup;
        CHECK check;
    };
    const CASE cases[] = {
        {"Left moves the selection", SDLK_LEFT, {}, scene, [&] { return label->x == 99; }},
        {"Down moves the selection", SDLK_DOWN, {}, scene, [&] { return label->y == 101; }},
        {"K locks", SDLK_k, {}, scene, [&] { return label->ideLocked; }},
        {"V hides", SDLK_v, {}, scene, [&] { return !label->ideVisible; }},
        {"Escape empties the selection",
         SDLK_ESCAPE,
         {},
         scene,
         [&] { return view->selection.GetCount() == 0; }},
        {"Ctrl+A selects the shown unlocked items",
         SDLK_a,
         {SDLK_LCTRL},
         [&] { label->ideLocked = true; },
         [&] { return !view->IsSelected(label) && view->IsSelected(hero); }},
        {"Ctrl+Shift+A selects locked items too",
         SDLK_a,
         {SDLK_LCTRL, SDLK_LSHIFT},
         [&] { label->ideLocked = true; },
         [&] { return view->IsSelected(label); }},
        {"Enter edits the object",
         SDLK_RETURN,
         {},
         [&] { view->SelectItem(hero, true); },
         [&] { return view->editMode != PSceneModel::kModeScene; }},
        {"Enter leaves grid editing",
         SDLK_RETURN,
         {},
         grid,
         [&] { return view->editMode == PSceneModel::kModeScene; }},
        {"Shift+Enter with nothing selected does nothing",
         SDLK_RETURN,
         {SDLK_LSHIFT},
         [] {},
         [&] { return view->editMode == PSceneModel::kModeScene; }},
        {"keypad 3 picks grid 3", SDLK_KP_3, {}, grid, [&] { return hero->currentGrid == 3; }},
        {"Ctrl+A selects every cell",
         SDLK_a,
         {SDLK_LCTRL},
         grid,
         [&] {
             SArray<PSceneModel::_PCell*> cells;
             view->GetSelectedCells(cells);
             return cells.GetCount() == 2;
         }},
        {"Page Down steps to the next spot",
         SDLK_PAGEDOWN,
         {},
         path,
         [&] { return !spots()[0]->selected && spots()[1]->selected; }},
        {"Page Up wraps to the last spot",
         SDLK_PAGEUP,
         {},
         path,
         [&] { return spots()[2]->selected && !spots()[0]->selected; }},
        {"End selects the last spot", SDLK_END, {}, path, [&] { return spots()[2]->selected; }},
        {"Insert adds a spot half-way",
         SDLK_INSERT,
         {},
         path,
         [&] { return spots().GetCount() == 4 && spots()[1]->x == 150 && spots()[1]->selected; }},
        {"Shift+Right moves the spot along the path",
         SDLK_RIGHT,
         {SDLK_LSHIFT},
         path,
         [&] {
             return spots()[1]->selected && spots()[1]->x == 200 && !spots()[0]->selected &&
                    spots()[0]->x == 100;
         }},
        {"Ctrl+C and Ctrl+V copy spots",
         SDLK_c,
         {SDLK_LCTRL},
         path,
         [&] {
             PressKey(SDLK_v, {SDLK_LCTRL});
             return spots().GetCount() == 4 && spots()[3]->x == 100 && spots()[3]->selected;
         }},
        {"L adds a selected label",
         SDLK_l,
         {},
         [&] { labels = itemCount(1); },
         [&] {
             return itemCount(1) == labels + 1 && view->selection.GetCount() == 1 &&
                    view->focusItem->kind == PSceneModel::kKindLabel;
         }},
        {"W adds a wall at the pointer",
         SDLK_w,
         {},
         [&] {
             const VEC2 at = Screen({200, 150});
             PushMotion(m_app->handle, at.x, at.y);
             DispatchWaiting();
         },
         [&] {
             const PSceneModel::_PItem* wall = view->focusItem;
             return wall && wall->kind == PSceneModel::kKindWall && wall->x == 200 &&
                    wall->y == 150 && wall->x2 == 300 && wall->y2 == 250 &&
                    wall->json->GetInt("x2") == 300;
         }},
        {"Shift+K does nothing", SDLK_k, {SDLK_LSHIFT}, scene, [&] { return !label->ideLocked; }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        view->EnterSceneEditing();
        view->ClearSelection(true);
        label->x = label->y = 100;
        label->ideLocked = false;
        label->ideVisible = true;
        for (int p = 0; p < PSceneModel::kPathCount; p++)
            while (hero->paths[size_t(p)].GetCount() > 0)
                view->RemoveSpot(hero->paths[size_t(p)][0], true);
        hero->currentGrid = 0;
        for (int g = 0; g < PSceneModel::kGridCount; g++)
            while (hero->grids[size_t(g)].GetCount() > 0)
                view->RemoveCell(hero->grids[size_t(g)][0], false);
        c.setup();
        Press(c.key, c.held);
        EXPECT_TRUE(c.check());
    }
}

// A frame is picked by its caption strip until it is selected; inside it the
// press reaches what lies behind.
TEST_F(PPageSceneInputTest, ClicksInsideAFrameReachTheItemBehindUntilItIsSelected) {
    PSceneModel::_PItem* bokeh = view->AddBokeh();
    bokeh->x = 200;
    bokeh->y = 250;
    bokeh->Save(false, nullptr);
    PSceneModel::_PItem* door = view->AddDoor();
    door->x = 100;
    door->y = 100;
    door->width = 300;
    door->height = 200;
    door->Save(false, nullptr);
    Click({205, 255});
    ASSERT_EQ(view->selection.GetCount(), 1);
    EXPECT_EQ(view->selection[0], bokeh);
    Click({150, 105});
    ASSERT_EQ(view->selection.GetCount(), 1);
    EXPECT_EQ(view->selection[0], door);
    Click({205, 255});
    ASSERT_EQ(view->selection.GetCount(), 1);
    EXPECT_EQ(view->selection[0], door);
    // A locked item is picked only with Shift.
    view->ClearSelection(true);
    bokeh->ideLocked = true;
    Click({205, 255});
    EXPECT_EQ(view->selection.GetCount(), 0);
    Click({205, 255}, {SDLK_LSHIFT});
    EXPECT_TRUE(view->IsSelected(bokeh));
}

// The wheel zooms by 5 % within 10 % to 100 %; with Ctrl+Shift it sets the depth
// scale of the selected objects; with other modifiers it does nothing.
TEST_F(PPageSceneInputTest, TheWheelZoomsOrScalesByItsModifiers) {
    struct CASE {
        int zoom;
        int turn;
        std::initializer_list<SDL_Keycode> held;
        int after;
    } cases[] = {{98, 1, {}, 100},
                 {12, -1, {}, 10},
                 {50, 1, {}, 55},
                 {50, 1, {SDLK_LSHIFT}, 50},
                 {50, -1, {SDLK_LCTRL}, 50}};
    const VEC2 at = Screen({200, 150});
    SJsonObj* scene = m_app->GetProject().FindAsset(kScene)->GetObj("scene");
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + " " + std::to_string(c.turn));
        page->SetZoom(c.zoom, nullptr);
        Hold(c.held, true);
        PushMotion(m_app->handle, at.x, at.y);
        PushWheel(m_app->handle, c.turn, false);
        DispatchWaiting();
        Hold(c.held, false);
        EXPECT_EQ(scene->GetInt("zoom"), c.after);
    }
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->depthCurve.GetCount(), 0);
    view->SelectItem(hero, true);
    m_app->SetModified(false);
    Hold({SDLK_LCTRL, SDLK_LSHIFT}, true);
    PushWheel(m_app->handle, 1, false);
    DispatchWaiting();
    Hold({SDLK_LCTRL, SDLK_LSHIFT}, false);
    SJsonArray* depths = hero->json->GetArray("depths");
    ASSERT_EQ(depths->GetCount(), 2);
    EXPECT_EQ(depths->GetObjAt(0)->GetInt("a"), 101);
    EXPECT_EQ(depths->GetObjAt(1)->GetInt("a"), 101);
    EXPECT_EQ(depths->GetObjAt(1)->GetInt("y"), view->sceneHeight / 16 * 16);
    EXPECT_TRUE(m_app->IsModified());
}

namespace {

// The boxes of R_HOME, the role S_HOME links, as "type name=value" texts of the
// keys asked.
std::vector<std::string> RoleBoxes(PApp& app, std::initializer_list<const char*> keys) {
    std::vector<std::string> texts;
    PPageRole* role = app.GetPageRole();
    SGraphBoard* board = role && role->GetView() ? role->GetView()->GetBoard() : nullptr;
    for (int i = 0; board && i < board->GetBoxCount(); i++) {
        auto* box = dynamic_cast<PRoleBox*>(board->GetBox(i));
        const int type = box ? box->GetType() : 0;
        if (type < kRoleEventBase || type > kRoleEventSpot) continue;
        std::string text = std::to_string(type);
        for (const char* key : keys)
            if (!box->GetParam(key).IsEmpty())
                text += std::string(" ") + key + "=" + box->GetParam(key).GetText();
        texts.push_back(text);
    }
    return texts;
}

} // namespace

// "Add event" puts a box for each selected item that takes one into the linked
// role; a spot event with one selected spot reports its box.
TEST_F(PPageSceneInputTest, RoleEventsAddBoxesForTheSelection) {
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    PSceneModel::_PItem* first = NewLabel(10, 10, 50, 50);
    first->name = "GATE";
    PSceneModel::_PItem* second = NewLabel(100, 10, 50, 50);
    second->name = "WELL";
    const std::string label = std::to_string(kRoleEventLabel);
    const std::string useLabel = std::to_string(kRoleEventUseLabel);
    const std::string spot = std::to_string(kRoleEventSpot);
    struct CASE {
        const char* name;
        int command;
        std::function<void()> setup;
        bool added;
        std::vector<std::string> boxes;
    } cases[] = {
        {"two labels and an object",
         PGuiScene::kCommandEventLabel,
         [&] {
             for (auto* item : {hero, first, second})
                 view->SelectItem(item, true);
         },
         true,
         {label + " label=GATE", label + " label=WELL"}},
        {"an object and a label",
         PGuiScene::kCommandEventUseLabel,
         [&] {
             for (auto* item : {hero, first})
                 view->SelectItem(item, true);
         },
         true,
         {useLabel + " obj=O_HERO", useLabel + " label=GATE"}},
        {"one spot",
         PGuiScene::kCommandEventSpot,
         [&] {
             view->EnterPathEditing(hero);
             view->AddSpot(hero, 10, 10, -1)->selected = true;
             view->AddSpot(hero, 90, 10, -1);
         },
         true,
         {spot + " obj=O_HERO spot=SPOT"}},
        {"two spots",
         PGuiScene::kCommandEventSpot,
         [&] {
             view->EnterPathEditing(hero);
             view->AddSpot(hero, 10, 10, -1)->selected = true;
             view->AddSpot(hero, 90, 10, -1)->selected = true;
         },
         false,
         {}},
        {"nothing selected", PGuiScene::kCommandEventSelect, [] {}, false, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
        view->EnterSceneEditing();
        view->ClearSelection(true);
        for (int p = 0; p < PSceneModel::kPathCount; p++)
            while (hero->paths[size_t(p)].GetCount() > 0)
                view->RemoveSpot(hero->paths[size_t(p)][0], true);
        c.setup();
        const size_t before = RoleBoxes(*m_app, {}).size();
        const int type = c.command == PGuiScene::kCommandEventSpot       ? kRoleEventSpot
                         : c.command == PGuiScene::kCommandEventLabel    ? kRoleEventLabel
                         : c.command == PGuiScene::kCommandEventUseLabel ? kRoleEventUseLabel
                                                                         : kRoleEventSelect;
        EXPECT_EQ(view->AddRoleEvent(type, false), c.added);
        std::vector<std::string> boxes = RoleBoxes(*m_app, {"obj", "label", "spot"});
        boxes.erase(boxes.begin(), boxes.begin() + long(before));
        // The selection is kept in identity order, so the boxes come in any order.
        std::vector<std::string> expected = c.boxes;
        std::sort(boxes.begin(), boxes.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(boxes, expected);
    }
}

// The context menu holds what the mode and the selection allow.
TEST_F(PPageSceneInputTest, TheContextMenuFollowsModeAndSelection) {
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    view->BuildContextMenu();
    SGuiMenu* menu = view->GetMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->GetItemText(PGuiScene::kCommandAddStills).GetText(), "Add stills");
    EXPECT_LT(menu->GetItemIndex(PGuiScene::kCommandDelete), 0);
    view->AddSpot(hero, 10, 10, -1);
    view->SelectItem(hero, true);
    view->BuildContextMenu();
    EXPECT_STREQ(menu->GetItemText(PGuiScene::kCommandEditPaths).GetText(), "Edit paths");
    EXPECT_STREQ(menu->GetItemText(PGuiScene::kCommandEditGrids).GetText(), "Edit grids");
    EXPECT_STREQ(menu->GetItemText(PGuiScene::kCommandOpenAsset).GetText(), "Open asset");
    PSceneModel::_PItem* label = NewLabel(10, 10, 50, 50);
    view->SelectItem(label, true);
    view->BuildContextMenu();
    EXPECT_LT(menu->GetItemIndex(PGuiScene::kCommandOpenAsset), 0);
    SGuiMenu* events = view->GetEventMenu();
    EXPECT_GE(events->GetItemIndex(PGuiScene::kCommandEventUseLabel), 0);
    EXPECT_GE(events->GetItemIndex(PGuiScene::kCommandEventLabel), 0);
    EXPECT_GE(events->GetItemIndex(PGuiScene::kCommandEventSelect), 0);
    // The right button opens it at the pointer.
    view->ClearSelection(true);
    Drag({200, 150}, {}, {}, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(menu->IsOpen());
    menu->Close(true, true);
    // Right of the scene in grid editing: the depth-key menu.
    view->EnterGridEditing(hero);
    view->panX = view->sceneWidth - 100;
    Drag({150, 40}, {}, {}, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(view->GetLabelMenu()->IsOpen());
    view->GetLabelMenu()->Close(true, true);
    const int keys = hero->depthCurve.GetCount();
    view->OnCommand(view->GetLabelMenu(), PGuiScene::kCommandNewDepthKey, 0);
    EXPECT_EQ(hero->depthCurve.GetCount(), keys + 1);
    EXPECT_EQ(hero->depthCurve.keyRows[1], 32);
    view->OnCommand(view->GetLabelMenu(), PGuiScene::kCommandNewDepthKey, 0);
    EXPECT_EQ(hero->depthCurve.GetCount(), keys + 1);
}

// Deleting from an item list deletes the items of the rows chosen, not the
// first item of their name.
TEST_F(PPageSceneInputTest, DeletingFromAListTakesTheRowsItem) {
    PSceneModel::_PItem* first = NewLabel(10, 10, 50, 50);
    PSceneModel::_PItem* second = NewLabel(100, 10, 50, 50);
    ASSERT_STREQ(first->name.GetText(), second->name.GetText());
    SGuiList* labels = page->itemLists[PSceneModel::kKindLabel];
    const ID row = labels->FindItemByPtr(second, SGuiList::kFirst, SGuiList::kRoot);
    labels->SelectItem(row, false, false, false);
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
    page->OnNotify(labels, kNotifyKeyDown, WPARAM(VK_DELETE), 0, nullptr);
    bool firstLeft = false, secondLeft = false;
    for (int i = 0; i < view->items.GetCount(); i++) {
        firstLeft = firstLeft || view->items[i] == first;
        secondLeft = secondLeft || view->items[i] == second;
    }
    EXPECT_TRUE(firstLeft);
    EXPECT_FALSE(secondLeft);
}
