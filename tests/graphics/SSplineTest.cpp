/*
 * Builds splines from a few control points and checks the knots, the sampled steps, the marks and
 * the lookups by parameter (GetPoint) and by distance (GetPointAt). Order and clamping have to be
 * set before Build, which derives everything else from them. Left at its default, the order gives
 * straight legs between the points, while order 3 gives curves that are sampled into steps.
 */
#include "graphics/SSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SArray<VEC3F> ControlPoints(std::initializer_list<VEC3F> list) {
    SArray<VEC3F> points;
    for (const VEC3F& point : list)
        points.Add(point);
    return points;
}

void ExpectNear(const VEC3F& actual, const VEC3F& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST(SSpline, OrderThreeClampedIsAQuadraticBezier) {
    SSpline spline;
    spline.order = 3;
    VEC3F p0{0, 0, 1}, p1{40, 80, 5}, p2{100, 20, 9};
    ASSERT_TRUE(spline.Build(ControlPoints({p0, p1, p2}), /*sample=*/false));
    // The knot count is points plus order: 3 + 3.
    ASSERT_EQ(spline.knots.GetCount(), 6);
    const float knots[] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(spline.knots[i], knots[i]);
    ExpectNear(spline.GetPoint(0), p0);
    ExpectNear(spline.GetPoint(1), p2);
    // At 0.5 the weights are 0.25, 0.5 and 0.25, so x is 0 + 20 + 25 = 45.
    ExpectNear(spline.GetPoint(0.5f), {0.25f * p0.x + 0.5f * p1.x + 0.25f * p2.x,
                                       0.25f * p0.y + 0.5f * p1.y + 0.25f * p2.y,
                                       0.25f * p0.z + 0.5f * p1.z + 0.25f * p2.z});
    // Parameters outside 0 to 1 are held at the nearest end.
    ExpectNear(spline.GetPoint(-3), p0);
    ExpectNear(spline.GetPoint(7), p2);
}

TEST(SSpline, KnotVectors) {
    // Knots are 1 / (points - order + 1) apart, a third for five points of order 3. Clamped
    // vectors repeat 0 and 1 as often as the order says; unclamped ones keep the same spacing
    // beyond both ends, starting at -(3 - 1) / 3.
    struct Case {
        bool clamped;
        int order, points;
        std::vector<float> knots;
    } cases[] = {
        {true, 3, 5, {0, 0, 0, 1 / 3.f, 2 / 3.f, 1, 1, 1}},
        {true, 2, 3, {0, 0, 0.5f, 1, 1}},
        {false, 3, 5, {-2 / 3.f, -1 / 3.f, 0, 1 / 3.f, 2 / 3.f, 1, 4 / 3.f, 5 / 3.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clamped << " " << c.order);
        SSpline spline;
        spline.order = c.order;
        spline.clamped = c.clamped;
        SArray<VEC3F> points;
        for (int i = 0; i < c.points; i++)
            points.Add({float(i * 10), float(i % 2 * 10), 0});
        ASSERT_TRUE(spline.Build(points, false));
        ASSERT_EQ(spline.knots.GetCount(), int(c.knots.size()));
        for (int i = 0; i < spline.knots.GetCount(); i++)
            EXPECT_NEAR(spline.knots[i], c.knots[size_t(i)], 1e-6) << i;
    }
}

TEST(SSpline, SamplesGrowWithTheEstimate) {
    SSpline spline;
    spline.order = 3;
    ASSERT_TRUE(spline.Build(ControlPoints({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}), true));
    // The estimate, about 141.4, only sets the number of samples; the length of 200 is measured
    // along them.
    EXPECT_NEAR(spline.estimate, std::sqrt(20000.0f), 1e-3);
    ASSERT_EQ(spline.steps.GetCount(), 70);
    for (int i : {0, 1, 35, 69}) {
        SCOPED_TRACE(i);
        // 70 samples span 69 intervals, so the last one falls exactly on parameter 1.
        ExpectNear(spline.steps[i].position, spline.GetPoint(float(i) / 69));
    }
    ExpectNear(spline.firstPoint, {0, 0, 0});
    ExpectNear(spline.lastPoint, {200, 0, 0});
    EXPECT_NEAR(spline.length, 200, 1e-3);
    // The middle point is passed once the samples start moving away from it.
    ASSERT_EQ(spline.marks.GetCount(), 3);
    EXPECT_EQ(spline.steps[0].index, 0);
    // The end point gets a mark but no step of its own index, so the last step still carries 1.
    EXPECT_EQ(spline.steps[69].index, 1);
    // Samples lie 200 / 69, about 2.9, apart, so the mark can miss 100 by about that much.
    EXPECT_NEAR(spline.marks[1].x, 100, 4);
    EXPECT_EQ(spline.marks[2], (VEC2F{200, 0}));
}

TEST(SSpline, TooFewPointsLeaveItEmpty) {
    SSpline spline;
    spline.order = 4;
    // Order 4 needs at least four points.
    EXPECT_FALSE(spline.Build(ControlPoints({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), true));
    EXPECT_EQ(spline.controlPoints.GetCount(), 0);
    EXPECT_EQ(spline.knots.GetCount(), 0);
    EXPECT_EQ(spline.steps.GetCount(), 0);
    ExpectNear(spline.GetPoint(0.5f), {0, 0, 0});
    // A pointer to a real step goes in, so the check below proves that it is reset to null.
    SPLINE_STEP stale;
    const SPLINE_STEP* step = &stale;
    ExpectNear(spline.GetPointAt(3, &step), {0, 0, 0});
    EXPECT_EQ(step, nullptr);
}

TEST(SSpline, OrderTwoWalksThePolyline) {
    SSpline spline;
    ASSERT_TRUE(spline.Build(ControlPoints({{0, 0, 0}, {30, 40, 10}, {30, 100, 30}}), true));
    // Order 2 uses the control points themselves as steps, even though sampling was asked for.
    ASSERT_EQ(spline.steps.GetCount(), 3);
    // Distances use x and y only; z follows along.
    EXPECT_EQ(spline.steps[1].distance, 50);
    // 50 for the 30-40-50 leg plus 60 for the upright one.
    EXPECT_EQ(spline.length, 110);
    EXPECT_TRUE(spline.marks.GetCount() == 0);
    // Distance 80 is 30 into the second leg of 60, so halfway: y 70, z 20. Exactly 50 already
    // belongs to step 1, and values outside 0 to 110 are held at the ends.
    struct Case {
        float distance;
        VEC3F point;
        int step;
    } cases[] = {
        {25, {15, 20, 5}, 0}, {50, {30, 40, 10}, 1},   {80, {30, 70, 20}, 1},
        {-5, {0, 0, 0}, 0},   {110, {30, 100, 30}, 2}, {111, {30, 100, 30}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const SPLINE_STEP* step = nullptr;
        ExpectNear(spline.GetPointAt(c.distance, &step), c.point);
        ASSERT_NE(step, nullptr);
        // The pointer difference gives the step's index, since the steps lie in one array.
        EXPECT_EQ(step - &spline.steps[0], c.step);
    }
}

TEST(SSpline, PathsThroughCornersMarkEveryPoint) {
    SSpline spline;
    spline.order = 3;
    ASSERT_TRUE(spline.Build(
        ControlPoints({{0, 0, 0}, {200, 0, 0}, {200, 200, 0}, {0, 200, 0}, {0, 400, 0}}), true));
    ASSERT_EQ(spline.marks.GetCount(), 5);
    int previous = 0;
    for (int i = 0; i < spline.steps.GetCount(); i++) {
        EXPECT_GE(spline.steps[i].index, previous) << i;
        previous = spline.steps[i].index;
    }
    // Indexes never fall and stop at 3, because the fifth mark is the end point itself.
    EXPECT_EQ(previous, 3);
    EXPECT_EQ(spline.marks[4], (VEC2F{0, 400}));
    // Lookups by distance stay on the path between the samples.
    VEC3F half = spline.GetPointAt(spline.length / 2, nullptr);
    // Both coordinates must be positive, so a lookup that fell back to the start or to zeros would
    // fail.
    EXPECT_GT(half.x, 0);
    EXPECT_GT(half.y, 0);
}

} // namespace
