/*
 * Checks the arithmetic and the stored forms of a curve made of cubic segments. Points are added
 * first, Compute then clamps them and derives two control points per segment, and Evaluate gives y
 * for an x from these. Tables, the binary form and JSON are checked for exact sizes and values,
 * and also with too few points, null targets and a stream that runs full. Changing the points does
 * not refresh the controls, so the order of add, compute and evaluate matters.
 */
#include "graphics/SCurve.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/FileLikeStream.h"
#include "common/MemBytes.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

namespace {

// Ignores the answer of Compute, so that curves with too few points can be made here as well.
SCurve Curve(std::initializer_list<VEC2F> points) {
    SCurve curve;
    for (const VEC2F& point : points)
        curve.points.Add(point);
    curve.Compute();
    return curve;
}

void ExpectNear(const VEC2F& actual, const VEC2F& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

TEST(SCurve, TwoPointsMakeAStraightSegment) {
    SCurve curve = Curve({{0, 0}, {1, 1}});
    // Controls at one third and two thirds of the way make x and y run evenly, so the segment is a
    // straight line.
    ExpectNear(curve.firstControls[0], {0.33333334f, 0.33333334f});
    ExpectNear(curve.secondControls[0], {0.6666667f, 0.6666667f});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.25f);
    // An x outside the curve takes the y of the nearer end.
    EXPECT_EQ(curve.Evaluate(-1), 0);
    EXPECT_EQ(curve.Evaluate(3), 1);
}

TEST(SCurve, TwoPointsAtOneXStandAtTheirEnd) {
    // The segment has no width, so a position within it cannot be found by dividing by its length;
    // the last point's y must come out instead.
    SCurve curve = Curve({{0, 0}, {0, 1}});
    EXPECT_EQ(curve.Evaluate(0), 1);
    EXPECT_EQ(curve.Evaluate(0.5f), 1);
    SMem stream;
    ASSERT_TRUE(curve.WriteTable(&stream, 256));
    EXPECT_EQ(stream.GetBuffer()[0], 255);
}

TEST(SCurve, ThreePointsSolveTheSpline) {
    SCurve curve = Curve({{0, 0}, {0.5f, 1}, {1, 0}});
    // For x, the first controls a and b satisfy 2a + b = 1 and 2a + 7b = 5, so a = 1/6 and b =
    // 2/3. The second controls follow from them: 2 * 0.5 - 2/3 = 1/3, and (1 + 2/3) / 2 = 5/6.
    ExpectNear(curve.firstControls[0], {1 / 6.0f, 0.5f});
    ExpectNear(curve.firstControls[1], {2 / 3.0f, 1});
    ExpectNear(curve.secondControls[0], {1 / 3.0f, 1});
    ExpectNear(curve.secondControls[1], {5 / 6.0f, 0.5f});
    // x = 0.5 lies in the second segment, at its start.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
    EXPECT_EQ(curve.Evaluate(1), 0);
    // x runs evenly in the first segment, so 0.25 is its middle, and y is (0 + 3 * 0.5 + 3 * 1 +
    // 1) / 8 = 0.6875.
    float quarter = curve.Evaluate(0.25f);
    EXPECT_GT(quarter, 0.5f);
    EXPECT_LT(quarter, 1);
    // The position within a segment is held to 0..1, so -2 gives its start.
    ExpectNear(curve.GetSegmentPoint(1, 1), {1, 0});
    ExpectNear(curve.GetSegmentPoint(0, -2), {0, 0});
}

TEST(SCurve, ComputeClampsThePointsThemselves) {
    SCurve curve = Curve({{0, 0}, {0.5f, 1.2f}, {1, 0.3f}});
    // Compute writes the clamped value back: the 1.2 that was entered is lost.
    EXPECT_EQ(curve.points[1].y, 1.0f);
    for (int i = 0; i < 2; i++) {
        EXPECT_LE(curve.firstControls[i].y, 1.0f);
        EXPECT_GE(curve.secondControls[i].y, 0.0f);
    }
    // One point makes no segment, so Compute fails, no controls exist and Evaluate answers 0.
    SCurve one = Curve({{0.5f, 0.5f}});
    EXPECT_FALSE(one.Compute());
    EXPECT_EQ(one.firstControls.GetCount(), 0);
    EXPECT_EQ(one.Evaluate(0.5f), 0);
}

TEST(SCurve, SegmentIndexesOutsideAnswerTheOrigin) {
    SCurve curve = Curve({{0, 0.2f}, {0.5f, 1}, {1, 0.4f}});
    // Three points make segments 0 and 1, so 2 is the first index past the end.
    for (int index : {-1, 2, 50}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(curve.GetSegmentPoint(index, 0.5f), (VEC2F{0, 0}));
    }
    SCurve empty;
    EXPECT_EQ(empty.GetSegmentPoint(0, 0.5f), (VEC2F{0, 0}));
}

TEST(SCurve, PointsOutOfOrderStillAnswer) {
    // The points are deliberately not sorted by x. The exact value is left open; the answer must
    // merely stay within 0..1.
    SCurve curve;
    curve.points.Add({0.8f, 0});
    curve.points.Add({0.2f, 1});
    curve.points.Add({0.6f, 0.5f});
    curve.Compute();
    float y = curve.Evaluate(0.5f);
    EXPECT_GE(y, 0);
    EXPECT_LE(y, 1);
}

TEST(SCurve, Tables) {
    SCurve curve = Curve({{0, 0}, {1, 1}});
    std::vector<int> table(5);
    ASSERT_TRUE(curve.BuildTable(table.data(), 5));
    // Entry i is the curve at i / (count - 1), scaled by count - 1: entry 1 is 0.25 * 4 = 1. A
    // count of 1 would make that divisor 0 and is refused.
    EXPECT_EQ(table, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(curve.BuildTable(table.data(), 1));
    EXPECT_FALSE(curve.BuildTable(nullptr, 5));
    // With 256 entries the highest value is 255 and one byte per entry is enough; 360 entries
    // reach 359 and take two bytes each.
    struct Case {
        int count, bytes;
    } cases[] = {{256, 256}, {360, 720}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SMem stream;
        ASSERT_TRUE(curve.WriteTable(&stream, c.count));
        EXPECT_EQ(stream.GetSize(), c.bytes);
    }
    SMem stream;
    ASSERT_TRUE(curve.WriteTable(&stream, 360));
    stream.Rewind();
    EXPECT_EQ(stream.ReadU16(), 0);
    stream.Seek(2 * 359);
    EXPECT_EQ(stream.ReadU16(), 359);
    FileLikeStream full;
    // Room for 100 of the 256 bytes: a write that falls short must be reported.
    full.room = 100;
    EXPECT_FALSE(curve.WriteTable(&full, 256));
    EXPECT_FALSE(curve.WriteTable(nullptr, 256));
    SCurve one;
    one.points.Add({0, 0});
    EXPECT_FALSE(one.WriteTable(&stream, 256));
}

TEST(SCurve, BinaryForm) {
    SCurve two = Curve({{0, 0.5f}, {1, 1}});
    SMem stream;
    ASSERT_TRUE(two.Write(&stream));
    // One byte for the number of segments and two points of 8 bytes. A curve of two points is a
    // straight line, and its controls are not stored.
    EXPECT_EQ(stream.GetSize(), 17);
    stream.Rewind();
    EXPECT_EQ(stream.ReadU8(), 1);
    EXPECT_EQ(stream.ReadU32(), 0u);
    // Values are scaled by 4294967295 and cut: 0.5 gives 2147483647.5 and is stored as 2147483647.
    EXPECT_EQ(stream.ReadU32(), 2147483647u);
    EXPECT_EQ(stream.ReadU32(), 4294967295u);

    SCurve three = Curve({{0, 0}, {0.5f, 1}, {1, 0}});
    SMem binary;
    ASSERT_TRUE(three.Write(&binary));
    // The count, the first point, then 24 bytes per segment for two controls and the end point: 1
    // + 8 + 2 * 24 = 57.
    EXPECT_EQ(binary.GetSize(), 57);
    binary.Seek(1 + 2 * 4);
    // The first control x follows the first point.
    EXPECT_EQ(binary.ReadU32(), uint32_t(double(three.firstControls[0].x) * 4294967295.0));
    SCurve one;
    EXPECT_FALSE(one.Write(&binary));
    EXPECT_FALSE(three.Write(nullptr));
}

// A curve not yet computed may stand far outside 0..1: its table stops at the
// ends of the int range instead of overflowing.
TEST(SCurve, TablesOfHugeValuesStopAtTheIntRange) {
    // INT_MAX - 127 is 2147483520, the largest float below 2^31; INT_MAX itself has no exact
    // float. The value 2 lies outside the square but fits an int, so it is merely scaled to 2 * 4
    // = 8.
    struct Case {
        float y;
        int last;
    } cases[] = {{1e30f, INT_MAX - 127}, {-1e30f, -(INT_MAX - 127)}, {2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        SCurve curve;
        curve.points.Add({0, 0});
        curve.points.Add({1, c.y});
        std::vector<int> table(5);
        ASSERT_TRUE(curve.BuildTable(table.data(), 5));
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[4], c.last);
    }
}

// The binary form counts segments in one byte: a curve of more cannot be written.
TEST(SCurve, BinaryFormRefusesMoreThan256Points) {
    // 256 points make 255 segments, the most one byte can hold; 257 points are refused before
    // anything is written.
    for (int count : {256, 257}) {
        SCOPED_TRACE(count);
        SCurve curve;
        for (int i = 0; i < count; i++)
            curve.points.Add({float(i) / float(count - 1), 0.5f});
        SMem stream;
        EXPECT_EQ(curve.Write(&stream), count <= 256);
        EXPECT_EQ(stream.GetSize(), count <= 256 ? 1 + 8 + (count - 1) * 24 : 0);
    }
}

TEST(SCurve, JsonRoundTrip) {
    SCurve curve = Curve({{0, 0.25f}, {0.5f, 0.75f}, {1, 0.5f}});
    SJsonArray array;
    array.AddInt(7); // replaced on saving
    ASSERT_TRUE(curve.SaveJson(&array));
    ASSERT_EQ(array.GetCount(), 3);
    EXPECT_EQ(array.GetObjAt(1)->GetFloat("x"), 0.5f);
    EXPECT_EQ(array.GetObjAt(1)->GetFloat("y"), 0.75f);
    SCurve loaded;
    ASSERT_TRUE(loaded.LoadJson(&array));
    ASSERT_EQ(loaded.points.GetCount(), 3);
    EXPECT_EQ(loaded.points[2], (VEC2F{1, 0.5f}));
    // Loading computes the controls too, so the curve can be used at once.
    EXPECT_EQ(loaded.firstControls.GetCount(), 2);
    // Integers and missing members read as 0.
    SJsonArray odd;
    odd.AddObj(-1)->SetInt("x", 1);
    // An entry that is not an object still counts as a point at the origin; without it there would
    // be too few points and loading would fail.
    odd.AddInt(3);
    ASSERT_TRUE(loaded.LoadJson(&odd));
    EXPECT_EQ(loaded.points[0], (VEC2F{0, 0}));
    SJsonArray single;
    // A failed load does not keep the points loaded earlier: both lists end up empty.
    single.AddObj(-1)->SetFloat("x", 0.5f);
    EXPECT_FALSE(loaded.LoadJson(&single));
    EXPECT_EQ(loaded.points.GetCount(), 0);
    EXPECT_EQ(loaded.firstControls.GetCount(), 0);
    EXPECT_FALSE(loaded.LoadJson(nullptr));
    EXPECT_FALSE(curve.SaveJson(nullptr));
}

TEST(SCurve, RemovePointIgnoresBadIndexes) {
    SCurve curve = Curve({{0, 0}, {0.5f, 0.5f}, {1, 1}});
    curve.RemovePoint(5);
    curve.RemovePoint(-1);
    EXPECT_EQ(curve.points.GetCount(), 3);
    // The controls still describe the old three points after this, so a caller has to run Compute
    // before using the curve again.
    curve.RemovePoint(1);
    EXPECT_EQ(curve.points.GetCount(), 2);
    EXPECT_EQ(curve.firstControls.GetCount(), 2); // not recomputed
}

} // namespace
