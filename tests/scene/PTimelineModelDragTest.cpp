#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimelineFixture.h"
#include "common/DragTimeline.h"

namespace {

// The drag timeline with titles 0-10 and 20-30.
const std::string kDragTimeline =
    MakeDragTimeline(R"([{"time": 0, "duration": 10}, {"time": 20, "duration": 10}])");

constexpr int kShotRowY = 60;
constexpr int kTitleRowY = 260;

using TimelineModel = TimelineFixture;

class TimelineDrag : public TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        Open(kDragTimeline);
    }
    // A press at the first point and steps through the others.
    PTimelineModel::_DRAG Drag(const std::vector<VEC2>& points) {
        PTimelineModel::_DRAG drag =
            model.BeginDrag(model.HitTest(points.front().x, points.front().y), points.front().x);
        for (VEC2 point : points)
            model.StepDrag(drag, point.x, point.y, false, false);
        return drag;
    }
    PTimelineModel::_TITLE* Title(int index) { return model.titles[size_t(index)].get(); }
};

// A chain stops at its neighbour and jumps over it to a free span big enough.
TEST_F(TimelineDrag, AChainStopsAtItsNeighbourOrJumpsToAFreeSpan) {
    const struct {
        const char* name;
        int toX;
        int firstTime;
    } cases[] = {
        {"within the room", 50, 5},       {"against the next shot", 150, 10},
        {"onto the shot after", 320, 10}, {"past it into the free span", 400, 40},
        {"before time 0", -80, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.CloseTimeline();
        Open(kDragTimeline);
        const PTimelineModel::_DRAG drag = Drag({{50, kShotRowY}, {c.toX + 50, kShotRowY}});
        EXPECT_EQ(drag.kind, PTimelineModel::kDragChain);
        EXPECT_EQ(Shot(0)->time, c.firstTime);
        EXPECT_EQ(Shot(1)->time, c.firstTime + 10);
        EXPECT_EQ(model.shotTimes.at(c.firstTime), Shot(0));
    }
    // After the jump the room is measured where the chain went.
    const PTimelineModel::_DRAG drag = Drag({{50, kShotRowY}, {450, kShotRowY}, {350, kShotRowY}});
    EXPECT_EQ(Shot(0)->time, 40);
    EXPECT_EQ(drag.lo, 40);
    EXPECT_EQ(drag.hi, 60);
    EXPECT_TRUE(host.modified);
}

// Ends of shots keep their neighbours' room and at least one tenth; a joint
// moves the shot its transition leads to and keeps the transition inside both.
TEST_F(TimelineDrag, EndsAndJointsKeepTheirRoom) {
    const struct {
        const char* name;
        std::vector<VEC2> points;
        int shot;
        int time;
        int duration;
    } cases[] = {
        {"right end out to the next shot", {{397, kShotRowY}, {700, kShotRowY}}, 2, 30, 30},
        {"right end in to one tenth", {{397, kShotRowY}, {100, kShotRowY}}, 2, 30, 1},
        {"left end back to the shot before", {{301, kShotRowY}, {100, kShotRowY}}, 2, 20, 20},
        {"left end in to one tenth", {{601, kShotRowY}, {900, kShotRowY}}, 3, 79, 1},
        {"joint later", {{98, kShotRowY}, {150, kShotRowY}}, 1, 15, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.CloseTimeline();
        Open(kDragTimeline);
        Drag(c.points);
        EXPECT_EQ(Shot(c.shot)->time, c.time);
        EXPECT_EQ(Shot(c.shot)->duration, c.duration);
        EXPECT_EQ(model.shotTimes.at(c.time), Shot(c.shot));
    }
    EXPECT_EQ(Shot(0)->duration, 15);
    EXPECT_EQ(Shot(0)->cut.durationA, 4);
    EXPECT_EQ(Shot(0)->cut.durationB, 5);
    // The joint stays inside the two shots.
    Drag({{148, kShotRowY}, {300, kShotRowY}});
    EXPECT_EQ(Shot(0)->duration, 15);
}

// Both ends of a transition stay at least 1 and within their shots.
TEST_F(TimelineDrag, TransitionEndsStayWithinTheirShots) {
    const struct {
        const char* name;
        VEC2 from;
        int toX;
        int durationA;
        int durationB;
    } cases[] = {
        {"left end to the first shot's start", {61, 200}, -50, 10, 6},
        {"left end past the joint", {61, 200}, 150, 1, 6},
        {"right end past the second shot", {158, 200}, 400, 4, 10},
        {"right end before the joint", {158, 200}, 20, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.CloseTimeline();
        Open(kDragTimeline);
        const PTimelineModel::_DRAG drag = Drag({c.from, {c.toX, c.from.y}});
        EXPECT_NE(drag.cut, nullptr);
        EXPECT_EQ(Shot(0)->cut.durationA, c.durationA);
        EXPECT_EQ(Shot(0)->cut.durationB, c.durationB);
    }
}

// The end points move only up and down; inner points keep 0.1 from their
// neighbours; with the channels linked Y and zoom follow X.
TEST_F(TimelineDrag, PointsKeepTheirOrder) {
    const SCurve& x = Shot(0)->cut.curves[PTimelineModel::kChannelX];
    Drag({{60, 226}, {200, 176}});
    EXPECT_FLOAT_EQ(x.points[0].x, 0.0f);
    EXPECT_FLOAT_EQ(x.points[0].y, 0.5f);
    model.linkChannels = true;
    Drag({{110, 176}, {155, 126}});
    EXPECT_FLOAT_EQ(x.points[1].x, 0.9f);
    EXPECT_FLOAT_EQ(x.points[1].y, 1.0f);
    EXPECT_EQ(Shot(0)->cut.curves[PTimelineModel::kChannelY].points.GetCount(), 3);
    Drag({{150, 126}, {0, 300}});
    EXPECT_FLOAT_EQ(x.points[1].x, 0.1f);
    EXPECT_FLOAT_EQ(x.points[1].y, 0.0f);
    EXPECT_FLOAT_EQ(Shot(0)->cut.curves[PTimelineModel::kChannelZoom].points[1].x, 0.1f);
    EXPECT_TRUE(host.modified);
}

// A point goes only into a gap wider than 0.19, at least 0.1 after the point
// before it; removing leaves a channel of fewer than two points at 0.
TEST_F(TimelineDrag, PointsAreAddedIntoWideGapsOnly) {
    PTimelineModel::_CUT* cut = &Shot(0)->cut;
    SCurve& x = cut->curves[PTimelineModel::kChannelX];
    EXPECT_TRUE(model.AddCurvePoint(cut, 62, 150));
    ASSERT_EQ(x.points.GetCount(), 4);
    EXPECT_FLOAT_EQ(x.points[1].x, 0.1f);
    EXPECT_FLOAT_EQ(x.points[1].y, 0.76f);
    // 0.1 to 0.5 takes one more; 0.1 to 0.2 then is too narrow.
    EXPECT_TRUE(model.AddCurvePoint(cut, 80, 150));
    EXPECT_FLOAT_EQ(x.points[2].x, 0.2f);
    EXPECT_FALSE(model.AddCurvePoint(cut, 72, 150));
    EXPECT_FALSE(model.AddCurvePoint(cut, 60, 150));
    EXPECT_EQ(x.points.GetCount(), 5);
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(model.RemoveCurvePoint(cut, x.points.GetCount() - 1));
    EXPECT_EQ(x.points.GetCount(), 1);
    EXPECT_EQ(x.Evaluate(0.5f), 0.0f);
    EXPECT_FALSE(model.RemoveCurvePoint(cut, 3));
}

// Transitions are added near a joint of adjacent shots without one.
TEST_F(TimelineDrag, TransitionsAreAddedAtFreeJoints) {
    model.AddShot(5, 40, 10, false);
    model.AddShot(6, 50, 10, false);
    const struct {
        const char* name;
        int x;
        bool added;
    } cases[] = {
        {"middle of a shot", 350, false},
        {"end of a shot with a next one", 395, true},
        {"start of a shot after one with a transition", 405, false},
        {"start of a shot after one a transition fills", 505, false},
        {"end of a shot before the last", 595, true},
        {"end of a shot with no next one", 795, false},
        {"start of the first shot", 2, false},
        {"a shot already in a transition", 195, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model.AddTransitionAt(c.x), c.added);
    }
    EXPECT_TRUE(Shot(2)->cut.IsLive());
    EXPECT_TRUE(Shot(5)->cut.IsLive());
    EXPECT_EQ(Shot(5)->cut.to, Shot(3));
}

// A title moves between its neighbours or jumps; its ends keep the room.
TEST_F(TimelineDrag, TitlesMoveAndResizeWithinTheirRoom) {
    Drag({{50, kTitleRowY}, {250, kTitleRowY}});
    EXPECT_EQ(Title(0)->time, 10);
    Drag({{150, kTitleRowY}, {450, kTitleRowY}});
    EXPECT_EQ(Title(0)->time, 40);
    EXPECT_EQ(model.titleTimes.at(40), Title(0));
    Drag({{497, kTitleRowY}, {900, kTitleRowY}});
    EXPECT_EQ(Title(0)->duration, 50);
    Drag({{401, kTitleRowY}, {100, kTitleRowY}});
    EXPECT_EQ(Title(0)->time, 30);
    EXPECT_EQ(Title(0)->duration, 60);
}

// A script moves to free tenths only; the ruler shifts the time after the
// cursor with Ctrl, but not with Alt too.
TEST_F(TimelineDrag, ScriptsAndTheRuler) {
    model.AddScript(5, "A");
    model.AddScript(8, "B");
    Drag({{50, 240}, {80, 240}});
    EXPECT_EQ(model.scripts[0]->time, 5);
    Drag({{50, 240}, {121, 240}});
    EXPECT_EQ(model.scripts[0]->time, 12);
    Drag({{120, 240}, {-500, 240}});
    EXPECT_EQ(model.scripts[0]->time, 0);

    model.SetTime(50);
    PTimelineModel::_DRAG ruler = model.BeginDrag(model.HitTest(500, 10), 500);
    EXPECT_TRUE(model.StepDrag(ruler, 530, 10, true, false) || Shot(3)->time == 63);
    EXPECT_EQ(Shot(3)->time, 63);
    EXPECT_EQ(model.currentTime, 53);
    model.StepDrag(ruler, 560, 10, true, true);
    EXPECT_EQ(model.currentTime, 56);
    EXPECT_EQ(Shot(3)->time, 63);
}

} // namespace

namespace {

// A cut kept without a target gives way to a transition added once a shot is
// next to it.
TEST_F(TimelineModel, ACutWithoutATargetGivesWayToANewTransition) {
    Open(R"({"shots": [{"id": 1, "time": 0, "duration": 10,
                        "cut": {"exist": true, "durationA": 5, "durationB": 5}},
                       {"id": 2, "time": 20, "duration": 10}]})");
    EXPECT_FALSE(model.AddTransitionAt(95));
    model.MoveChain(Shot(1), 10);
    EXPECT_TRUE(model.AddTransitionAt(95));
    EXPECT_TRUE(Shot(0)->cut.IsLive());
    EXPECT_EQ(Shot(1)->incoming, &Shot(0)->cut);
    EXPECT_EQ(Shot(0)->cut.durationA, 10);
}

} // namespace
