#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/object/PPageObject.h"
#include "editors/object/PPageObjectPreview.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "graphics/Pictures.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "project/ObjectAnims.h"
#include "project/SceneQueries.h"
#include "scene/PSceneModelItem.h"
#include "shell/PBusy.h"
#include "tests/app/AppTest.h"
#include "tests/app/ObjectPageTest.h"
#include "tests/common/PushEvents.h"

using namespace objectpage;

TEST_F(ObjectPageTest, OpeningShowsStopFacingRightWithItsFrameLine) {
    EXPECT_TRUE(page->IsOpen());
    EXPECT_EQ(m_app->currentPage, PPage::kObjectPage);
    EXPECT_STREQ(page->GetSelectedAnimName().GetText(), "STOP");
    EXPECT_EQ(page->GetSelectedDirection(), 1);
    ASSERT_NE(page->timeline, nullptr);
    EXPECT_EQ(page->timeline->items.size(), 1u);
    EXPECT_TRUE(page->timeline->hScroll) << "the frames in one row";
    EXPECT_STREQ(TextOf(PPageObject::kInfoId).GetText(),
                 "STOP   \x95   RIGHT   \x95   000   \x95   1");
    EXPECT_FALSE(page->play->enabled) << "one frame does not play";
    ID row = page->listAnims->FindItemByText("JUMP", SGuiList::kRoot, SGuiList::kRoot, false, true);
    EXPECT_NE(row, SGuiList::kNone) << "JUMP is among the object's own animations";
}

TEST_F(ObjectPageTest, MirroredLeftShowsRightsFramesTurnedWithDarkToggleText) {
    struct CASE {
        int direction;
        const char* line;
        uint32_t left;
        uint32_t right;
    } cases[] = {
        {1, "JUMP   \x95   RIGHT   \x95   000   \x95   2", kRed, kBlue},
        {0, "JUMP   \x95   LEFT   \x95   000   \x95   2", kBlue, kRed},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.direction);
        Show("JUMP", c.direction);
        EXPECT_STREQ(TextOf(PPageObject::kInfoId).GetText(), c.line);
        EXPECT_EQ(page->timeline->items.size(), 2u);
        EXPECT_TRUE(page->play->enabled);
        const auto [left, right] = PaintedSides(c.direction ? "object-right" : "object-left");
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
    EXPECT_EQ(page->directions[0]->textColor, PPageObject::kMirroredTextColor);
    EXPECT_EQ(page->directions[1]->textColor, PPageObject::kToggleTextColor);
    EXPECT_TRUE(page->directions[2]->enabled);
    EXPECT_FALSE(page->directions[3]->enabled) << "BACK has no frames";
}

TEST_F(ObjectPageTest, MonochromeTintsOnlyWhilePreviewIsOn) {
    page->object->SetString("monochrome", "ff000080");
    Show("JUMP", 2);
    EXPECT_EQ(PaintedSides("object-untinted").first, kGreen) << "preview off";
    SGuiButton* preview = dynamic_cast<SGuiButton*>(Control(PApp::kPreviewId));
    ASSERT_NE(preview, nullptr);
    preview->Toggle();
    EXPECT_TRUE(m_app->IsPreviewOn());
    EXPECT_EQ(PaintedSides("object-tinted").first, kRed);
}

TEST_F(ObjectPageTest, PlaybackStepsThroughTheFramesAndStops) {
    Show("JUMP", 1);
    page->play->Toggle();
    EXPECT_TRUE(page->preview->timerRunning);
    EXPECT_FALSE(page->properties->enabled);
    std::vector<int> shown;
    for (int step = 0; step < 4; step++) {
        page->preview->OnMessage(kCtrlTimer, 0, 0, nullptr);
        shown.push_back(page->timeline->GetItemIndex(page->timeline->selectedId));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_STREQ(TextOf(PPageObject::kInfoId).GetText(),
                 "JUMP   \x95   RIGHT   \x95   001   \x95   2");
    m_app->CloseAssetEditors(/*discard=*/true);
    EXPECT_FALSE(page->preview->timerRunning);
    EXPECT_FALSE(page->play->checked);
}

// The arrows step through the strip from a list, but not from the strip itself,
// which has its own keys, nor from a text control.
TEST_F(ObjectPageTest, ArrowsStepThroughTheStripUnlessTheStripOrATextHasTheKeys) {
    Show("JUMP", 1);
    auto shown = [&] { return page->timeline->GetItemIndex(page->timeline->selectedId); };
    auto press = [&](SGuiBase* focus, SDL_Keycode key) {
        m_app->SetFocusControl(focus, true);
        PressKey(key);
        DispatchWaiting();
    };
    ASSERT_EQ(shown(), 0);
    struct CASE {
        SGuiBase* focus;
        SDL_Keycode key;
        int frame;
    } cases[] = {
        {page->listAnims, SDLK_RIGHT, 1},
        {page->listAnims, SDLK_RIGHT, 1},
        {page->preview, SDLK_LEFT, 1},
        {page->listAnims, SDLK_LEFT, 0},
    };
    for (const CASE& c : cases) {
        press(c.focus, c.key);
        EXPECT_EQ(shown(), c.frame);
    }
    EXPECT_STREQ(TextOf(PPageObject::kInfoId).GetText(),
                 "JUMP   \x95   RIGHT   \x95   000   \x95   2");
}

TEST_F(ObjectPageTest, TheSmallestFpsGivesNoTimer) {
    page->anims->FindObj("name", "JUMP")->SetInt("fps", INT32_MIN);
    Show("JUMP", 1);
    page->play->Toggle();
    EXPECT_FALSE(page->preview->timerRunning);
}

TEST_F(ObjectPageTest, PointsMapBetweenPictureAndPreview) {
    Show("JUMP", 1);
    SGuiCell* cell = page->preview->cell;
    ASSERT_NE(cell, nullptr);
    struct CASE {
        int w, h;
        int in[2];
        int preview[2];
    } cases[] = {
        // Fitted to 20 x 10 at (0, 5): half size.
        {20, 20, {30, 10}, {15, 10}},
        // Larger than the picture: a pure shift.
        {100, 60, {4, 6}, {34, 26}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.w);
        cell->rect.w = c.w;
        cell->rect.h = c.h;
        int point[2] = {c.in[0], c.in[1]};
        ASSERT_TRUE(page->ImageToPreview(point));
        EXPECT_EQ(point[0], c.preview[0]);
        EXPECT_EQ(point[1], c.preview[1]);
        ASSERT_TRUE(page->PreviewToImage(point));
        EXPECT_EQ(point[0], c.in[0]);
        EXPECT_EQ(point[1], c.in[1]);
    }
    cell->rect.w = cell->rect.h = 0;
    int point[2] = {3, 4};
    EXPECT_FALSE(page->PreviewToImage(point)) << "no room maps no point";
    EXPECT_EQ(point[0], 3);
}

TEST_F(ObjectPageTest, TheDragRectangleKeepsItsAnchor) {
    page->dragAnchor[0] = 50;
    page->dragAnchor[1] = 60;
    struct CASE {
        int point[2];
        int rect[4];
    } cases[] = {
        {{20, 100}, {20, 60, 30, 40}}, {{10, 100}, {10, 60, 40, 40}}, {{70, 65}, {50, 60, 20, 5}}};
    for (const CASE& c : cases) {
        page->DragSubFrame(c.point);
        EXPECT_EQ(std::vector<int>(page->dragRect, page->dragRect + 4),
                  std::vector<int>(c.rect, c.rect + 4));
    }
}

TEST_F(ObjectPageTest, AMovedAnchorShiftsEveryPlacementByItsDepthScale) {
    PProjectModel& project = m_app->GetProject();
    const char* scenes[] = {"S_FULL", "S_HALF", "S_OPEN"};
    const char* depths[] = {R"([{"y":0,"a":100},{"y":1000,"a":100}])",
                            R"([{"y":0,"a":50},{"y":1000,"a":50}])",
                            R"([{"y":0,"a":50},{"y":1000,"a":50}])"};
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(project.CreateAsset(scenes[i], true, nullptr, nullptr));
        SJsonArray* objects = project.FindAsset(scenes[i])->GetArray("objects");
        ASSERT_TRUE(objects->Parse(
            (std::string(R"([{"uid":"O_HERO","x":100,"y":200,"depths":)") + depths[i] + "}]")
                .c_str(),
            nullptr));
    }
    App().openScene = "S_OPEN";
    // The anchor as it is: no scene changes.
    page->ShiftScenePlacements();
    EXPECT_TRUE(App().shifts.empty());
    Show("STOP", 1);
    page->object->SetInt("x", page->anchorX + 10);
    page->object->SetInt("y", page->anchorY - 4);
    page->ShiftScenePlacements();
    int position[2] = {};
    ASSERT_TRUE(GetSceneObjectPosition(project.FindAsset("S_FULL"), "O_HERO", position));
    EXPECT_EQ(position[0], 110);
    EXPECT_EQ(position[1], 196);
    ASSERT_TRUE(GetSceneObjectPosition(project.FindAsset("S_HALF"), "O_HERO", position));
    EXPECT_EQ(position[0], 105);
    EXPECT_EQ(position[1], 198);
    ASSERT_TRUE(GetSceneObjectPosition(project.FindAsset("S_OPEN"), "O_HERO", position));
    EXPECT_EQ(position[0], 100) << "the open scene's page moves it";
    EXPECT_EQ(App().shifts, (std::vector<std::string>{"O_HERO 10 -4"}));
    page->ShiftScenePlacements();
    EXPECT_EQ(App().shifts.size(), 1u) << "remembered";
}

// A scene open on the scene page moves its item, which the page saves, by the
// same depth scale as a closed scene.
TEST_F(ObjectPageTest, AMovedAnchorMovesTheItemOfTheSceneOpenOnTheScenePage) {
    App().realScenes = true;
    PProjectModel& project = m_app->GetProject();
    ASSERT_TRUE(project.CreateAsset("S_OPEN", true, nullptr, nullptr));
    ASSERT_TRUE(project.FindAsset("S_OPEN")->GetArray("objects")->Parse(
        R"([{"uid":"O_HERO","x":100,"y":200,"depths":[{"y":0,"a":50},{"y":1000,"a":50}]}])",
        nullptr));
    ASSERT_TRUE(m_app->OpenAsset("S_OPEN", nullptr, nullptr, false));
    PPageScene* scenes = m_app->GetPageScene();
    ASSERT_TRUE(scenes->IsOpen());
    const PSceneModel::_PItem* item = scenes->GetView()->FindObject("O_HERO");
    ASSERT_NE(item, nullptr);
    Show("STOP", 1);
    page->object->SetInt("x", page->anchorX + 10);
    page->object->SetInt("y", page->anchorY - 4);
    page->ShiftScenePlacements();
    EXPECT_EQ(item->x, 105);
    EXPECT_EQ(item->y, 198);
    int position[2] = {};
    ASSERT_TRUE(GetSceneObjectPosition(project.FindAsset("S_OPEN"), "O_HERO", position));
    EXPECT_EQ(position[0], 105);
    EXPECT_EQ(position[1], 198);
    EXPECT_TRUE(m_app->IsModified());
}

TEST_F(ObjectPageTest, SavingChangedFramesUpdatesTheObjectAndShowsTheSameView) {
    Show("JUMP", 2);
    page->framesChanged = true;
    page->Save();
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainBusy);
    EXPECT_STREQ(TextOf(PBusy::kTitleId).GetText(), "UPDATING THE OBJECT\x85");
    // The page shows something else while the update runs.
    Show("STOP", 1);
    Finish();
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
    EXPECT_FALSE(page->framesChanged);
    EXPECT_STREQ(page->GetSelectedAnimName().GetText(), "JUMP");
    EXPECT_EQ(page->GetSelectedDirection(), 2);
    EXPECT_TRUE(OsExists("Games/Demo/TEMP/O_HERO.png")) << "its thumbnail";
    // Nothing changed since: saving only makes the thumbnail.
    page->Save();
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
}
