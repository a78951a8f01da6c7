/*
 * Checks the timeline model from JSON text to saved text: reading, links between shots, preview
 * frames, hit tests and edits. A test opens a text, works on the model's shots, scripts and
 * titles, and looks at the model, the host or the JSON object that Save writes back into. Times
 * are whole tenths, and on screen one tenth is ten pixels wide. Shots joined by a transition form
 * a chain that moves as one, and the shotTimes map must keep pace with every change of a start
 * time. CloseTimeline comes before each further opening within a test.
 */
#include <gtest/gtest.h>

#include "TimelineFixture.h"

namespace {

// Shots 0-10 and 10-20 (ids 1 and 2) joined by a transition over tenths 6 to
// 16, and a shot 30-40 (id 3) alone.
constexpr const char* kChain =
    R"({"id": 5, "name": "T", "shots": [
        {"id": 1, "time": 0, "duration": 10, "cut": {"exist": true, "durationA": 4, "durationB": 6,
         "splines": [{"pts": [{"x": 0.0, "y": 0.0}, {"x": 1.0, "y": 1.0}]},
                     {"pts": [{"x": 0.0, "y": 0.0}, {"x": 1.0, "y": 1.0}]},
                     {"pts": [{"x": 0.0, "y": 0.0}, {"x": 1.0, "y": 1.0}]},
                     {"pts": [{"x": 0.0, "y": 0.5}, {"x": 1.0, "y": 0.5}]}]}},
        {"id": 2, "time": 10, "duration": 10},
        {"id": 3, "time": 30, "duration": 10}]})";

// What a save writes for a shot that was read without a cut: not present, no durations, and one
// empty list of points for each of the four curves.
constexpr const char* kEmptyCut =
    R"({"exist": false, "durationA": 0, "durationB": 0,
        "splines": [{"pts": []}, {"pts": []}, {"pts": []}, {"pts": []}]})";

// Sends the expected text through the same parser and writer as the real one, so that spacing in
// the literals does not matter. It uses EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
std::string Reformat(const std::string& text) {
    SJsonObj object;
    EXPECT_TRUE(object.Parse(text.c_str(), nullptr)) << text;
    return object.ToString(0).GetText();
}

using TimelineModel = TimelineFixture;

TEST_F(TimelineModel, OpeningAddsTheListsAndTheFirstSaveTheSwitchAndTheSong) {
    Open(R"({"id": 3, "name": "T"})");
    // The three lists are added to the opened object itself, before anything is saved.
    EXPECT_EQ(object.ToString(0).GetText(),
              Reformat(R"({"id": 3, "name": "T", "scripts": [], "shots": [], "titles": []})"));
    EXPECT_EQ(Saved(), Reformat(R"({"id": 3, "name": "T", "scripts": [], "shots": [],
                                    "titles": [], "noskip": false, "song": {}})"));
}

TEST_F(TimelineModel, AShotWithoutACutIsSavedWithAnEmptyOne) {
    Open(R"({"shots": [{"id": 4, "time": 2, "duration": 5}]})");
    EXPECT_EQ(Saved(), Reformat(std::string(R"({"shots": [{"id": 4, "time": 2, "duration": 5,
                                             "cut": )") +
                                kEmptyCut + R"(}],
                                "scripts": [], "titles": [], "noskip": false, "song": {}})"));
}

TEST_F(TimelineModel, MembersOfAnotherTypeReadAsDefaultsAndPointsAsNumbers) {
    struct CASE {
        const char* point;
        float x;
    };
    // Whole and fractional numbers both count as x, but a number in quotes reads as 0. An entry
    // that is no object at all still makes a point, at x 0, so the point count stays 1.
    const CASE cases[] = {
        {R"({"x": 1, "y": 0.0})", 1.0f},
        {R"({"x": 1.0, "y": 0.0})", 1.0f},
        {R"({"x": "1", "y": 0.0})", 0.0f},
        {R"("point")", 0.0f},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.point);
        model.CloseTimeline();
        Open(std::string(R"({"shots": [{"id": 1.5, "time": "3", "duration": 7,
                            "cut": {"splines": [{"pts": [)") +
             c.point + "]}]}}]}");
        ASSERT_EQ(model.shots.size(), 1u);
        // Id 1.5 is no whole number and time "3" is a string, so both read as 0, while the valid
        // duration beside them is kept.
        EXPECT_EQ(Shot(0)->id, 0);
        EXPECT_EQ(Shot(0)->time, 0);
        EXPECT_EQ(Shot(0)->duration, 7);
        ASSERT_EQ(Shot(0)->cut.curves[0].points.GetCount(), 1);
        EXPECT_EQ(Shot(0)->cut.curves[0].points[0].x, c.x);
    }
}

TEST_F(TimelineModel, SavingAndOpeningAgainGivesTheSameText) {
    Open(kChain);
    model.AddScript(7, SString("Say(1)"));
    PTimelineModel::_TITLE* title = model.AddTitle(2, 5);
    title->text[0] = "Hello";
    const std::string first = Saved();
    model.CloseTimeline();
    SJsonObj copy;
    ASSERT_TRUE(copy.Parse(first.c_str(), nullptr));
    // The copy is loaded and closed with no Save called on it, so the comparison shows that
    // opening a saved text adds nothing to it. Closing also has to come before copy goes out of
    // scope, as the model outlives it.
    ASSERT_TRUE(model.Load(&copy));
    model.CloseTimeline();
    EXPECT_EQ(copy.ToString(0).GetText(), first);
    EXPECT_NE(first.find("Hello"), std::string::npos);
}

TEST_F(TimelineModel, ATransitionLinksItsShotsAndFollowsTheChain) {
    Open(kChain);
    EXPECT_EQ(Shot(0)->cut.to, Shot(1));
    EXPECT_EQ(Shot(1)->incoming, &Shot(0)->cut);
    EXPECT_EQ(Shot(1)->FirstOfChain(), Shot(0));
    EXPECT_EQ(Shot(0)->LastOfChain(), Shot(1));
    EXPECT_EQ(Shot(2)->FirstOfChain(), Shot(2));
    // The second shot ends at 20 and the third starts at 30; only shots that touch are adjacent.
    EXPECT_EQ(model.NextAdjacentShot(Shot(1)), nullptr);
    EXPECT_EQ(model.PrevAdjacentShot(Shot(1)), Shot(0));
    EXPECT_EQ(model.PrevShotEnd(Shot(2)), 20);
    // The search is for a start later than the given time: from 10 it skips the shot at 10 itself
    // and finds 30. After the last shot the end of the timeline is the answer.
    EXPECT_EQ(model.NextShotStart(10), 30);
    EXPECT_EQ(model.NextShotStart(30), PTimelineModel::kMaxTime);
}

// A cut read as present with no shot right after it is kept and saved, and
// nothing follows it: shots 0-10 and 20-30, the first with a cut.
TEST_F(TimelineModel, ACutWithoutANextShotIsKeptAndNeverFollowed) {
    Open(R"({"shots": [{"id": 1, "time": 0, "duration": 10,
                        "cut": {"exist": true, "durationA": 5, "durationB": 5}},
                       {"id": 2, "time": 20, "duration": 10}]})");
    host.items[1] = {100, 100, 200};
    host.items[2] = {300, 100, 200};
    EXPECT_FALSE(Shot(0)->cut.IsLive());
    EXPECT_EQ(Shot(0)->LastOfChain(), Shot(0));
    // With no target there is no second shot to measure against, so the durations are left at 5.
    Shot(0)->cut.ClampDurations();
    EXPECT_EQ(Shot(0)->cut.durationA, 5);
    // With a target the cut would span tenths 5 to 15, pixels 50 to 150, and this point would lie
    // inside it. The next check is 2 pixels from the shot's end, where a joint would be.
    EXPECT_EQ(model.HitTest(95, 150).cut, nullptr);
    EXPECT_FALSE(model.HitTest(98, 50).boundary);
    PTimelineModel::_FRAME frame;
    // Tenth 8 is within the cut's first half, yet the shot's own camera is shown because there is
    // nothing to blend with.
    ASSERT_TRUE(model.GetPreviewFrame(8, frame));
    EXPECT_TRUE(frame.alone);
    // A walk along the chain has to stop at this shot, so the other one keeps its time of 20.
    model.MoveChain(Shot(0), 40);
    EXPECT_EQ(Shot(1)->time, 20);
    model.Save();
    EXPECT_TRUE(object.GetArray("shots")->GetObjAt(0)->GetObj("cut")->GetBool("exist"));
    model.RemoveShot(Shot(0));
    EXPECT_EQ(model.shots.size(), 1u);
    // After the removal index 0 is the former second shot.
    EXPECT_EQ(Shot(0)->incoming, nullptr);
}

TEST_F(TimelineModel, NewTransitionsKeepTheirDurationsInsideTheirShots) {
    struct CASE {
        const char* name;
        int firstDuration;
        int secondDuration;
        int durationA;
        int durationB;
    };
    // Each side of a new transition takes 10 tenths, or the whole shot if that is shorter: a first
    // shot of 4 gives 4 and 10.
    const CASE cases[] = {
        {"long shots", 30, 30, 10, 10},
        {"a short first", 4, 30, 4, 10},
        {"a short second", 30, 3, 10, 3},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        model.CloseTimeline();
        Open("{}");
        PTimelineModel::_SHOT* a = model.AddShot(1, 0, c.firstDuration, false);
        PTimelineModel::_SHOT* b = model.AddShot(2, c.firstDuration, c.secondDuration, false);
        ASSERT_TRUE(a->AddTransition(b));
        // A shot holds one outgoing transition, so a second request is refused and the first stays
        // as it was.
        EXPECT_FALSE(a->AddTransition(b));
        EXPECT_EQ(a->cut.durationA, c.durationA);
        EXPECT_EQ(a->cut.durationB, c.durationB);
        EXPECT_EQ(a->cut.curves[PTimelineModel::kChannelLight].Evaluate(0.0f), 1.0f);
    }
}

TEST_F(TimelineModel, ATransitionLeavesRoomForTheOneBeforeIt) {
    Open("{}");
    PTimelineModel::_SHOT* a = model.AddShot(1, 0, 10, false);
    PTimelineModel::_SHOT* b = model.AddShot(2, 10, 12, false);
    PTimelineModel::_SHOT* c = model.AddShot(3, 22, 10, false);
    ASSERT_TRUE(a->AddTransition(b));
    ASSERT_TRUE(b->AddTransition(c));
    // The first transition takes 10 of the middle shot's 12 tenths, which leaves 2 for the start
    // of the second one.
    EXPECT_EQ(a->cut.durationB, 10);
    EXPECT_EQ(b->cut.durationA, 2);
    // Clamping also has a lower end: a side never falls below 1, whatever was stored.
    b->cut.durationA = -5;
    b->cut.ClampDurations();
    EXPECT_EQ(b->cut.durationA, 1);
}

TEST_F(TimelineModel, TimesOutsideTheTimelineChangeNothing) {
    Open(R"({"titles": [{"time": 5, "duration": 10, "text": {"en": "Hi"}}]})");
    // A valid time first, so that a rejected one can be told from a jump to 0 or to the end.
    model.SetTime(7);
    EXPECT_EQ(host.titleText, "Hi");
    for (int time : {6001, -1}) {
        SCOPED_TRACE(time);
        model.SetTime(time);
        EXPECT_EQ(model.currentTime, 7);
        EXPECT_EQ(host.shownTime, 7);
    }
    // The title runs from 5 for 10 tenths, so 14 is its last tenth and at 15 the text is cleared.
    model.SetTime(15);
    EXPECT_EQ(host.titleText, "");
}

TEST_F(TimelineModel, ShiftingTimeMovesWhatFollowsAndRemovesOnlyFreeTime) {
    struct CASE {
        const char* name;
        const char* timeline;
        int at;
        int delta;
        bool shifted;
        int applied;
        int firstTime;
    };
    // Removing 10 at time 0 with a shot at 4 takes only the 4 free tenths and reports -4; with a
    // shot at 0 nothing is free and the call returns false. Inserting 10 at 2 moves the shot from
    // 4 to 14. A shot may be pushed beyond the timeline's end, 5990 + 30 = 6020.
    const CASE cases[] = {
        {"remove before a shot at 4", R"({"shots": [{"id": 1, "time": 4, "duration": 5}]})", 0, -10,
         true, -4, 0},
        {"content at 0", R"({"shots": [{"id": 1, "time": 0, "duration": 5}]})", 0, -10, false, 0,
         0},
        {"insert", R"({"shots": [{"id": 1, "time": 4, "duration": 5}]})", 2, 10, true, 10, 14},
        {"inside a transition's shot", kChain, 5, 1, false, 0, 0},
        {"zero", R"({"shots": [{"id": 1, "time": 4, "duration": 5}]})", 0, 0, false, 0, 4},
        {"past the end", R"({"shots": [{"id": 1, "time": 5990, "duration": 5}]})", 0, 30, true, 30,
         6020},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        model.CloseTimeline();
        Open(c.timeline);
        int applied = 0;
        EXPECT_EQ(model.ShiftTime(c.at, c.delta, &applied), c.shifted);
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(Shot(0)->time, c.firstTime);
        // The map is ordered by time, so its first entry must still be the earliest shot after the
        // move.
        EXPECT_EQ(model.shotTimes.begin()->second, Shot(0));
    }
}

TEST_F(TimelineModel, ShiftingInsideAShotWithoutATransitionMovesOnlyLaterEntries) {
    Open(R"({"shots": [{"id": 1, "time": 0, "duration": 10}, {"id": 2, "time": 10, "duration": 5}],
             "scripts": [{"time": 3}, {"time": 12}]})");
    // The cursor stands inside the first shot, 0-10, which keeps its start. Entries from there on
    // move by 3: the shot at 10 to 13 and the script at 12 to 15.
    ASSERT_TRUE(model.ShiftTime(5, 3));
    EXPECT_EQ(Shot(0)->time, 0);
    EXPECT_EQ(Shot(1)->time, 13);
    EXPECT_EQ(model.scripts[0]->time, 3);
    EXPECT_EQ(model.scripts[1]->time, 15);
    model.Save();
    EXPECT_EQ(object.GetArray("shots")->GetObjAt(1)->GetInt("time"), 13);
}

TEST_F(TimelineModel, ThePreviewFollowsTheCurvesBetweenTwoShots) {
    Open(kChain);
    host.items[1] = {100, 50, 200};
    host.items[2] = {300, 150, 400};
    PTimelineModel::_FRAME frame;
    // The transition runs from 10 - 4 = 6 to 10 + 6 = 16. An item is given as centre x, centre y
    // and width, so halfway the centre is 200, 100 and the width 300; the height is half the
    // width.
    ASSERT_TRUE(model.GetPreviewFrame(11, frame));
    EXPECT_FALSE(frame.alone);
    EXPECT_EQ(frame.shotId, 1);
    // g = (11 - 6) / 10 = 0.5 on straight curves.
    EXPECT_EQ(frame.rect, REC2(200 - 150, 100 - 75, 300, 150));
    EXPECT_FLOAT_EQ(frame.light, 0.5f);
    // Tenth 2 lies before the transition starts at 6, so the first shot is shown alone.
    ASSERT_TRUE(model.GetPreviewFrame(2, frame));
    EXPECT_TRUE(frame.alone);
    // Tenth 25 falls into the gap between 20 and 30, where no shot gives a picture.
    EXPECT_FALSE(model.GetPreviewFrame(25, frame));
}

// Shot ids that name no item of the scene: the camera stays on the one that is
// there, and with none there is no frame.
TEST_F(TimelineModel, ThePreviewOfAShotWithoutItsItemHoldsTheOtherCamera) {
    Open(kChain);
    PTimelineModel::_FRAME frame;
    EXPECT_FALSE(model.GetPreviewFrame(11, frame));
    host.items[2] = {300, 150, 400};
    ASSERT_TRUE(model.GetPreviewFrame(11, frame));
    // The second camera is used unblended, although tenth 11 is halfway through the transition:
    // centre 300, 150 and width 400 give a left edge of 100 and a top of 50.
    EXPECT_EQ(frame.rect, REC2(100, 50, 400, 200));
}

TEST_F(TimelineModel, TheHitTestFindsTimesEndsAndPoints) {
    Open(R"({"shots": [{"id": 1, "time": 0, "duration": 10, "cut": {"exist": true,
              "durationA": 4, "durationB": 6, "splines": [{"pts": [{"x": 0.0, "y": 0.0},
              {"x": 0.5, "y": 0.5}, {"x": 1.0, "y": 1.0}]}]}},
             {"id": 2, "time": 10, "duration": 10}, {"id": 3, "time": 40, "duration": 3}]})");
    struct CASE {
        const char* name;
        int x;
        int y;
        int kind;
        int time;
        int edge;
        bool boundary;
        int point;
    };
    // The transition spans pixels 60-160: points at (60, 226), (110, 176), (160, 126).
    const CASE cases[] = {
        {"ruler half up", 25, 0, PTimelineModel::kHitRuler, 3, 0, false, -1},
        {"ruler below half", 24, 0, PTimelineModel::kHitRuler, 2, 0, false, -1},
        {"short shot's left end", 402, 60, PTimelineModel::kHitShot, 40, -1, false, -1},
        {"short shot's right end", 427, 60, PTimelineModel::kHitShot, 43, 1, false, -1},
        {"joint", 97, 60, PTimelineModel::kHitShot, 10, 0, true, -1},
        {"left end of a chained shot", 102, 60, PTimelineModel::kHitShot, 10, 0, false, -1},
        {"first point far across", 67, 222, PTimelineModel::kHitCut, 7, 0, false, 0},
        {"inner point", 113, 179, PTimelineModel::kHitCut, 11, 0, false, 1},
        {"inner point too far", 115, 176, PTimelineModel::kHitCut, 12, 0, false, -1},
        {"last point", 153, 130, PTimelineModel::kHitCut, 15, 0, false, 2},
        {"outside", -1, 0, PTimelineModel::kHitNone, 0, 0, false, -1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const PTimelineModel::_HIT hit = model.HitTest(c.x, c.y);
        EXPECT_EQ(hit.kind, c.kind);
        EXPECT_EQ(hit.time, c.time);
        EXPECT_EQ(hit.edge, c.edge);
        EXPECT_EQ(hit.boundary, c.boundary);
        EXPECT_EQ(hit.point, c.point);
    }
}

TEST_F(TimelineModel, TheChainMoveCarriesEveryShotOfTheChain) {
    Open(kChain);
    model.MoveChain(Shot(0), 45);
    EXPECT_EQ(Shot(0)->time, 45);
    EXPECT_EQ(Shot(1)->time, 55);
    EXPECT_EQ(model.shotTimes.at(45), Shot(0));
    // The old key has to leave the map, or time 0 would still lead to a shot that is no longer
    // there.
    EXPECT_EQ(model.shotTimes.count(0), 0u);
    // The third shot still covers 30-40. A span of 0-30 only touches it and is free, while 25-35
    // overlaps it.
    EXPECT_TRUE(model.IsShotSpanFree(0, 30));
    EXPECT_FALSE(model.IsShotSpanFree(25, 10));
}

} // namespace
