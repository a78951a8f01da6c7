#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DragTimeline.h"
#include "core/formats/SJsonArray.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PGuiTimeline.h"
#include "editors/scene/PPageScene.h"
#include "editors/scene/PSheetShot.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiMenu.h"
#include "scene/PSceneModelItem.h"
#include "tests/app/SceneViewTest.h"

namespace {

constexpr int kShotY = 60;
constexpr int kCutY = 200;
constexpr int kTitleY = 262;

// The drag timeline with a title 0-10.
const std::string kDragTimelineText =
    MakeDragTimeline(R"([{"time": 0, "duration": 10}])", R"("id": 3, "name": "CUT", )");

// The timeline open in the scene page's view.
class PGuiTimelineDragTest : public SceneViewTest {
protected:
    void SetUp() override {
        SceneViewTest::SetUp();
        if (HasFatalFailure()) return;
        SJsonObj parsed;
        ASSERT_TRUE(parsed.Parse(kDragTimelineText.c_str(), nullptr));
        m_app->GetProject()
            .FindAsset(kScene)
            ->GetArray("timelines")
            ->AddObj(-1)
            ->CopyFrom(parsed);
        ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
        timeline = page->timeline;
        ASSERT_NE(timeline, nullptr);
        SGuiList* names = page->timelineNames;
        ASSERT_FALSE(names->root->children.empty());
        names->SelectItem(names->root->children.front()->id, true, true, true);
        DispatchWaiting();
        m_app->Redraw(/*force=*/true);
        ASSERT_TRUE(timeline->IsOpen());
        ASSERT_NE(timeline->cell, nullptr);
        ASSERT_GT(timeline->viewWidth, 500);
        ASSERT_GT(timeline->viewHeight, kTitleY);
    }
    const SGuiCell& GetInputCell() const override { return *timeline->cell; }
    PTimelineModel::_SHOT* Shot(int index) { return timeline->shots[size_t(index)].get(); }
    bool Modified() { return m_app->GetProject().IsModified(); }

    PGuiTimeline* timeline = nullptr;
};

} // namespace

// A chain follows the pointer, stops against the next shot and jumps over it
// to a free span big enough for it.
TEST_F(PGuiTimelineDragTest, AChainStopsAtItsNeighbourOrJumpsToAFreeSpan) {
    Drag({50, kShotY}, {{100, kShotY}, {200, kShotY}});
    EXPECT_EQ(Shot(0)->time, 10);
    EXPECT_EQ(Shot(1)->time, 20);
    EXPECT_TRUE(Modified());
    Drag({120, kShotY}, {{300, kShotY}, {420, kShotY}});
    EXPECT_EQ(Shot(0)->time, 40);
    EXPECT_EQ(Shot(1)->time, 50);
    EXPECT_EQ(timeline->shotTimes.at(40), Shot(0));
}

// The transition's ends keep both durations at least 1 and within the shots.
TEST_F(PGuiTimelineDragTest, TransitionEndsStayWithinTheirShots) {
    Drag({61, kCutY}, {{30, kCutY}, {-5, kCutY}});
    EXPECT_EQ(Shot(0)->cut.durationA, 10);
    Drag({1, kCutY}, {{100, kCutY}, {180, kCutY}});
    EXPECT_EQ(Shot(0)->cut.durationA, 1);
    Drag({158, kCutY}, {{300, kCutY}, {500, kCutY}});
    EXPECT_EQ(Shot(0)->cut.durationB, 10);
    EXPECT_EQ(Shot(0)->cut.durationA, 1);
}

// End points move only vertically, inner points keep 0.1 from their
// neighbours, and the curve takes a point only where the gap is above 0.19.
TEST_F(PGuiTimelineDragTest, PointsMoveAndAreAddedOnTheCurve) {
    const SCurve& x = Shot(0)->cut.curves[PTimelineModel::kChannelX];
    Drag({60, 226}, {{100, 200}, {200, 176}});
    EXPECT_FLOAT_EQ(x.points[0].x, 0.0f);
    EXPECT_FLOAT_EQ(x.points[0].y, 0.5f);
    Drag({110, 176}, {{130, 150}, {158, 126}});
    EXPECT_FLOAT_EQ(x.points[1].x, 0.9f);
    EXPECT_FLOAT_EQ(x.points[1].y, 1.0f);
    ASSERT_EQ(x.points.GetCount(), 3);
    // A press on the drawn curve between the first two points adds one there
    // and drags it.
    m_app->Redraw(/*force=*/true);
    const std::vector<int>& columns = Shot(0)->cut.columns[PTimelineModel::kChannelX];
    ASSERT_GT(columns.size(), 51u);
    const int onCurve = PTimelineModel::kChannelTop + columns[50];
    Drag({110, onCurve}, {{112, onCurve}, {112, 136}});
    ASSERT_EQ(x.points.GetCount(), 4);
    EXPECT_FLOAT_EQ(x.points[1].x, 0.52f);
    EXPECT_FLOAT_EQ(x.points[1].y, 0.9f);
    // 0.52 to 0.9 is wide enough, 0.9 to 1 is not.
    m_app->Redraw(/*force=*/true);
    const int nearEnd = PTimelineModel::kChannelTop + columns[95];
    Drag({155, nearEnd}, {});
    EXPECT_EQ(x.points.GetCount(), 4);
}

// Shift with Ctrl on the ruler: what follows the cursor travels with it.
TEST_F(PGuiTimelineDragTest, TheRulerMovesTheTimeAndShiftsWithCtrl) {
    Drag({250, 10}, {{300, 10}});
    EXPECT_EQ(timeline->currentTime, 30);
    EXPECT_EQ(Shot(2)->time, 30);
    Drag({250, 10}, {{280, 10}, {320, 10}}, {SDLK_LCTRL});
    EXPECT_EQ(timeline->currentTime, 32);
    EXPECT_EQ(Shot(2)->time, 37);
    EXPECT_EQ(Shot(3)->time, 67);
}

// Titles move and their ends resize; scripts are dragged to free tenths.
TEST_F(PGuiTimelineDragTest, TitlesAndScriptsFollowThePointer) {
    Drag({50, kTitleY}, {{250, kTitleY}});
    EXPECT_EQ(timeline->titles[0]->time, 20);
    Drag({297, kTitleY}, {{400, kTitleY}});
    EXPECT_EQ(timeline->titles[0]->duration, 20);
    timeline->AddScript(5, "A");
    Drag({50, 240}, {{90, 240}});
    EXPECT_EQ(timeline->scripts[0]->time, 9);
    EXPECT_EQ(timeline->selectedScript, timeline->scripts[0].get());
}

// The menus remove a shot, the transition and a title; a right click on a
// point removes it; a relink needs the picker.
TEST_F(PGuiTimelineDragTest, TheMenusRemoveWhatTheyWereOpenedOn) {
    const SCurve& x = Shot(0)->cut.curves[PTimelineModel::kChannelX];
    Drag({110, 176}, {}, {}, SDL_BUTTON_RIGHT);
    EXPECT_EQ(x.points.GetCount(), 2);

    Drag({350, kShotY}, {}, {}, SDL_BUTTON_RIGHT);
    ASSERT_NE(timeline->shotMenu, nullptr);
    EXPECT_TRUE(timeline->shotMenu->IsOpen());
    EXPECT_EQ(timeline->shotMenu->IsItemEnabled(PGuiTimeline::kCommandRelinkShot),
              m_app->GetSheet(3) != nullptr);
    EXPECT_STREQ(timeline->shotMenu->GetItemText(PGuiTimeline::kCommandRelinkShot).GetText(),
                 "Relink shot\x85");
    timeline->shotMenu->Close(false, true);
    page->OnNotify(timeline->shotMenu.get(), SGuiMenu::kNotifyChosen,
                   PGuiTimeline::kCommandRemoveShot,
                   reinterpret_cast<LPARAM>(timeline->shotMenu.get()), nullptr);
    ASSERT_EQ(timeline->shots.size(), 3u);
    EXPECT_EQ(Shot(2)->id, 4);

    Drag({100, kCutY}, {}, {}, SDL_BUTTON_RIGHT);
    ASSERT_NE(timeline->transitionMenu, nullptr);
    timeline->transitionMenu->Close(false, true);
    timeline->OnMenuCommand(PGuiTimeline::kCommandRemoveTransition);
    EXPECT_FALSE(Shot(0)->cut.exist);
    EXPECT_EQ(Shot(1)->incoming, nullptr);

    Drag({50, kTitleY}, {}, {}, SDL_BUTTON_RIGHT);
    timeline->textMenu->Close(false, true);
    timeline->OnMenuCommand(PGuiTimeline::kCommandRemoveText);
    EXPECT_TRUE(timeline->titles.empty());
    // What the menu was opened on is gone: nothing happens.
    timeline->OnMenuCommand(PGuiTimeline::kCommandRemoveText);
    timeline->OnMenuCommand(PGuiTimeline::kCommandRemoveShot);
    EXPECT_EQ(timeline->shots.size(), 3u);
}

// Presses on the transition row near free joints add transitions.
TEST_F(PGuiTimelineDragTest, APressNearAFreeJointAddsATransition) {
    Drag({395, kCutY}, {});
    EXPECT_FALSE(Shot(2)->cut.exist);
    timeline->AddShot(5, 40, 20, false);
    Drag({395, kCutY}, {});
    EXPECT_TRUE(Shot(2)->cut.IsLive());
    EXPECT_TRUE(Modified());
}

// The pointer shows the sizing shape over ends and joints only.
TEST_F(PGuiTimelineDragTest, ThePointerShowsWhereEndsResize) {
    const struct {
        const char* name;
        VEC2 at;
        bool sizing;
    } cases[] = {
        {"joint", {98, kShotY}, true},
        {"middle of a shot", {350, kShotY}, false},
        {"shot's right end", {398, kShotY}, true},
        {"transition's left end", {61, kCutY}, true},
        {"inside the transition", {100, kCutY}, false},
        {"title's end", {98, kTitleY}, true},
    };
    const platform::HCURSOR sizing = platform::LoadSystemCursor(platform::SystemCursor::SizeWE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timeline->UpdateCursor(c.at.x, c.at.y);
        EXPECT_EQ(m_app->cursor == sizing, c.sizing);
    }
}

// The scroll bar spans the ten minutes; a press on its track scrolls the view.
TEST_F(PGuiTimelineDragTest, TheScrollBarSpansTheTimeline) {
    EXPECT_EQ(timeline->contentSize.x, PTimelineModel::kMaxTime);
    EXPECT_EQ(timeline->viewSize.x, timeline->viewWidth / PTimelineModel::kTenthPixels);
    ASSERT_TRUE(timeline->IsHScrollVisible());
    REC2 track;
    REC2 thumb;
    timeline->GetHScrollRects(track, &thumb, false);
    Drag({track.x + track.w / 2, track.y + 2}, {});
    EXPECT_GT(timeline->scrollTenths, 2000);
    EXPECT_EQ(timeline->scroll.x, timeline->scrollTenths);
}

// A double click on a shot selects its scene item and moves the time there.
TEST_F(PGuiTimelineDragTest, ADoubleClickOnAShotSelectsItsItem) {
    PSceneModel::_PItem* item = page->GetView()->AddShot();
    ASSERT_NE(item, nullptr);
    Shot(2)->id = item->id;
    timeline->shotIds.emplace(item->id, Shot(2));
    timeline->OnMouse(kCtrlLeftDoubleClick, GUIMOUSE{350, kShotY});
    EXPECT_EQ(timeline->currentTime, 30);
    ASSERT_EQ(page->GetView()->selection.GetCount(), 1);
    EXPECT_EQ(page->GetView()->selection[0], item);
}

// A drag held past the view's right edge scrolls it a tenth at a time, the
// time following the pointer.
TEST_F(PGuiTimelineDragTest, ADragPastTheEdgeScrollsTheView) {
    const int outside = timeline->viewWidth + 20;
    Drag({100, 10}, {{outside, 10}, {outside, 11}, {outside, 10}});
    EXPECT_GT(timeline->scrollTenths, 0);
    EXPECT_GT(timeline->currentTime, timeline->viewWidth / PTimelineModel::kTenthPixels);
    EXPECT_EQ(timeline->scroll.x, timeline->scrollTenths);
}

// The shot row opens the picker: a press on an empty place with its time, a
// double click on a shot without a picture and "Relink shot" with the shot.
TEST_F(PGuiTimelineDragTest, TheShotRowOpensThePicker) {
    auto* sheet = dynamic_cast<PSheetShot*>(m_app->GetSheet(PSheetShot::kSheetIndex));
    ASSERT_NE(sheet, nullptr);
    Drag({505, kShotY}, {});
    EXPECT_EQ(StackIndex(PApp::kSheetStackCell), PSheetShot::kSheetIndex);
    EXPECT_FALSE(sheet->hasEntry);
    EXPECT_EQ(sheet->time, 51);
    m_app->CancelSheet();
    timeline->OnMouse(kCtrlLeftDoubleClick, GUIMOUSE{350, kShotY});
    EXPECT_TRUE(sheet->hasEntry);
    EXPECT_EQ(sheet->entryTime, Shot(2)->time);
    m_app->CancelSheet();
    timeline->menuShot = Shot(3);
    timeline->OnMenuCommand(PGuiTimeline::kCommandRelinkShot);
    EXPECT_TRUE(sheet->hasEntry);
    EXPECT_EQ(sheet->entryTime, Shot(3)->time);
    m_app->CancelSheet();
}
