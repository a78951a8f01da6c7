/*
 * Checks how a depth curve turns scene heights into scales, keeps its key lists in step, stores
 * and loads its JSON, and maps points to panel parts. The fixture binds a fresh curve to a scene
 * view and a JSON array for each test. Keys enter by hand or through parsed text and Load; the
 * tests then ask ScaleAt or HitTest, or read the lists directly. HitTest works on the rectangles
 * that PlacePanel lays out, so that call comes first.
 */
#include "scene/PSceneModelDepth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "scene/PSceneModel.h"

namespace {

// A depth curve of its own, bound to an array of its own.
class DepthCurve : public testing::Test {
protected:
    // Rows are 16 pixels high, so Key(3, 40) puts a key at 48. b stays defined at 100, leaving a
    // as the only value that varies.
    void Key(int row, int a, bool aIsDefined = true) {
        curve.AppendKey(row * 16, aIsDefined, a, true, 100);
    }
    void Read(const char* depths) {
        ASSERT_TRUE(array.Parse(depths, nullptr)) << depths;
        curve.Load();
    }

    PSceneModel view;
    SJsonArray array;
    // Declared last because it is built from the addresses of the two members above; it is also
    // destroyed before them.
    PSceneModel::_PDepth curve{&view, &array};
};

} // namespace

TEST_F(DepthCurve, FewerThanTwoKeysScaleByTheDefault) {
    EXPECT_EQ(curve.ScaleAt(50), 100);
    Key(3, 40);
    EXPECT_EQ(curve.ScaleAt(0), 100);
    EXPECT_EQ(curve.ScaleAt(48), 100);
}

TEST_F(DepthCurve, TheScaleHoldsNearEachKeyAndRunsLinearlyBetween) {
    Key(10, 50);
    Key(20, 150);
    struct CASE {
        int y;
        int scale;
    };
    // Each key holds its value for 8 pixels, so the slope runs from 168 to 312: y 170 gives 50 +
    // 100 * 2 / 144 = 51.39, cut to 51.
    const CASE cases[] = {{0, 50},    {160, 50},  {164, 50},  {168, 50}, {240, 100}, {312, 150},
                          {316, 150}, {320, 150}, {999, 150}, {169, 50}, {170, 51},  {-50, 50}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(curve.ScaleAt(c.y), c.scale);
    }
}

TEST_F(DepthCurve, AdjacentKeysMeetHalfWay) {
    Key(10, 50);
    Key(11, 150);
    // At 16 pixels apart both holds end at 168 and leave no slope to divide by, so the whole gap
    // takes the mean of 50 and 150.
    for (int y = 161; y < 176; y++)
        EXPECT_EQ(curve.ScaleAt(y), 100) << y;
}

TEST_F(DepthCurve, AMiddleKeyWithoutAIsPassedOver) {
    Key(10, 50);
    Key(15, 400, /*aIsDefined=*/false);
    Key(20, 150);
    // 240 is the middle key's own height, yet its 400 is ignored: half way from 160 to 320 gives
    // 100 until the flag is set.
    EXPECT_EQ(curve.ScaleAt(240), 100);
    curve.aDefined[1] = true;
    EXPECT_EQ(curve.ScaleAt(240), 400);
}

// Keys of a file need not rise in steps of 16.
TEST_F(DepthCurve, KeysEightApartOrFallingScaleSafely) {
    curve.AppendKey(0, true, 50, true, 100);
    curve.AppendKey(8, true, 150, true, 100);
    EXPECT_EQ(curve.ScaleAt(4), 100);
    EXPECT_EQ(curve.ScaleAt(0), 50);
    EXPECT_EQ(curve.ScaleAt(8), 150);

    PSceneModel::_PDepth falling(&view, nullptr);
    falling.AppendKey(20, true, 50, true, 100);
    falling.AppendKey(10, true, 150, true, 100);
    // 15 lies before the first key and also past the last one, and the first key wins. 25 lies
    // past both, so the last key in list order decides.
    EXPECT_EQ(falling.ScaleAt(15), 50);
    EXPECT_EQ(falling.ScaleAt(25), 150);
    falling.AppendKey(40, true, 300, true, 100);
    // The pair 20 -> 10 is passed over; 10 -> 40 holds 30.
    EXPECT_EQ(falling.ScaleAt(30), 150 + int(150 * (12.0f / 14.0f)));
    EXPECT_EQ(falling.keyRows[1], 10);

    PSceneModel::_PDepth extreme(&view, nullptr);
    // The distance between these keys does not fit a 32-bit int, so it has to be worked out in a
    // wider type to find 0 half way.
    extreme.AppendKey(INT32_MIN, true, 0, true, 100);
    extreme.AppendKey(INT32_MAX, true, 400, true, 100);
    EXPECT_EQ(extreme.ScaleAt(0), 200);
}

TEST_F(DepthCurve, KeysAreAddedAndRemovedTogetherWithTheirRectangles) {
    curve.AddKeyAtRow(10, -1);
    curve.AddKeyAtRow(2, 0);
    curve.AddKeyAtRow(5, 1);
    ASSERT_EQ(curve.GetCount(), 3);
    EXPECT_EQ(curve.keyRows[0], 32);
    EXPECT_EQ(curve.keyRows[1], 80);
    EXPECT_EQ(curve.keyRows[2], 160);
    EXPECT_EQ(curve.aValues[1], 100);
    EXPECT_TRUE(curve.bDefined[1]);
    // The rectangle lists share the keys' indexes, so adding or removing a key must resize all
    // six.
    for (const SArray<REC2>* boxes : {&curve.rowBoxes, &curve.aFlagBoxes, &curve.bFlagBoxes,
                                      &curve.aValueBoxes, &curve.bValueBoxes, &curve.grips})
        EXPECT_EQ(boxes->GetCount(), 3);
    EXPECT_FALSE(curve.RemoveKey(3));
    EXPECT_FALSE(curve.RemoveKey(-1));
    EXPECT_TRUE(curve.RemoveKey(1));
    EXPECT_EQ(curve.keyRows[1], 160);
    EXPECT_EQ(curve.grips.GetCount(), 2);
    // Two keys stay.
    EXPECT_FALSE(curve.RemoveKey(0));
    EXPECT_EQ(curve.GetCount(), 2);
}

TEST_F(DepthCurve, StoringMarksOnlyMiddleKeysAsUndefined) {
    curve.AppendKey(0, false, 50, false, 120);
    curve.AppendKey(16, false, 60, true, 130);
    curve.AppendKey(32, false, 70, false, 140);
    curve.Store(nullptr);
    // The end keys were undefined as well, but only the middle key is written with na true.
    EXPECT_STREQ(array.ToString(0).GetText(), R"([{"y":0,"a":50,"b":120,"na":false,"nb":false},)"
                                              R"({"y":16,"a":60,"b":130,"na":true,"nb":false},)"
                                              R"({"y":32,"a":70,"b":140,"na":false,"nb":false}])");
    SJsonArray other;
    other.AddInt(7);
    curve.Store(&other);
    EXPECT_EQ(other.GetCount(), 3);
}

TEST_F(DepthCurve, LoadingClampsTheValues) {
    Read(
        R"([{"y":16,"a":999,"b":20},{"y":32,"a":-4},{"y":48,"a":30,"b":500,"na":true,"nb":true}])");
    ASSERT_EQ(curve.GetCount(), 3);
    // a is held to 0..400 and b to 100..400, so a b of 20 rises to 100, which is also what a
    // missing b reads as.
    EXPECT_EQ(curve.aValues[0], 400);
    EXPECT_EQ(curve.bValues[0], 100);
    EXPECT_EQ(curve.aValues[1], 0);
    EXPECT_EQ(curve.bValues[1], 100);
    EXPECT_EQ(curve.bValues[2], 400);
    EXPECT_FALSE(curve.aDefined[2]);
    EXPECT_EQ(curve.keyRows[2], 48);
}

TEST_F(DepthCurve, HitTestsFindTheRectanglesOfThePanel) {
    Key(0, 50);
    Key(10, 150);
    view.sceneScale = 0.5f;
    view.cameraX = 10;
    view.panX = -10;
    curve.PlacePanel(400);
    // The panel starts 404 view pixels right of the scene's left edge: 808 scene
    // pixels; key 1's row is at view y 80, scene y 160.
    EXPECT_EQ(curve.rowBoxes[1], (REC2{808, 160, 340, 32}));
    EXPECT_EQ(curve.aFlagBoxes[1], (REC2{808 + 44, 164, 24, 24}));
    EXPECT_EQ(curve.grips[1], (REC2{808 + 300, 160, 40, 32}));
    struct CASE {
        VEC2 point;
        int key;
        int kind;
    };
    using Depth = PSceneModel::_PDepth;
    // The right edge is outside: 1147 is the last column of a row starting at 808 and 340 wide,
    // and 876 is just past the flag. Flags, values and grips win over the row box beneath them,
    // and a miss gives -1 for both key and kind.
    const CASE cases[] = {{{808, 160}, 1, Depth::kRowBox},
                          {{852, 164}, 1, Depth::kAFlag},
                          {{876, 164}, 1, Depth::kRowBox},
                          {{884, 164}, 1, Depth::kAValue},
                          {{982, 170}, 1, Depth::kBFlag},
                          {{1018, 170}, 1, Depth::kBValue},
                          {{1147, 191}, 1, Depth::kGrip},
                          {{1148, 170}, -1, -1},
                          {{900, 5}, 0, Depth::kAValue},
                          {{900, 40}, -1, -1},
                          {{807, 170}, -1, -1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        int kind = -1;
        EXPECT_EQ(curve.HitTest(c.point, kind), c.key);
        EXPECT_EQ(kind, c.kind);
    }
}
