#include "core/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 6.2831855f;
} // namespace

TEST(Geometry, NormalizeAngleTakesAnglesIntoOneTurn) {
    struct CASE {
        float angle, expected;
    };
    const CASE cases[] = {
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {kTwoPi, 0.0f},
        {-kPi / 2, 3 * kPi / 2},
        {7.0f, 7.0f - kTwoPi},
        {-7.0f, 2 * kTwoPi - 7.0f},
        {3 * kPi, kPi},
        {-1e-9f, 0.0f},
        // Small negative angles land just below a full turn, not on 0.
        {-0.0001f, 6.283085f},
        {-0.001f, kTwoPi - 0.001f},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.angle);
        float result = NormalizeAngle(c.angle);
        EXPECT_NEAR(result, c.expected, 1e-5f);
        EXPECT_GE(result, 0.0f);
        EXPECT_LT(result, kTwoPi);
    }
}

TEST(Geometry, AngleDifferenceGoesTheShortWay) {
    EXPECT_NEAR(AngleDifference(0.1f, 6.2f), -0.1831853f, 1e-5f);
    EXPECT_NEAR(AngleDifference(6.2f, 0.1f), 0.1831853f, 1e-5f);
    EXPECT_NEAR(AngleDifference(1.0f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(AngleDifference(2.0f, 1.0f), -1.0f, 1e-6f);
    EXPECT_EQ(AngleDifference(1.5f, 1.5f), 0.0f);
    // A half turn either way comes out positive.
    EXPECT_NEAR(AngleDifference(0.0f, kPi), kPi, 1e-6f);
    EXPECT_GT(AngleDifference(kPi, 0.0f), 0.0f);
}

TEST(Geometry, CrossingSegments) {
    VEC2 point{-1, -1};
    int distance = -1;
    EXPECT_TRUE(IntersectSegments(0, 0, 10, 0, 5, -5, 5, 5, &point, &distance));
    EXPECT_EQ(point, (VEC2{5, 0}));
    EXPECT_EQ(distance, 5);
    // Diagonals of a square cross in its centre, at 7.07 from the corner.
    EXPECT_TRUE(IntersectSegments(0, 0, 10, 10, 0, 10, 10, 0, &point, &distance));
    EXPECT_EQ(point, (VEC2{5, 5}));
    EXPECT_EQ(distance, 7);
    // The crossing is rounded half up: x = 2.5.
    EXPECT_TRUE(IntersectSegments(0, 0, 5, 0, 2, -1, 3, 1, &point, nullptr));
    EXPECT_EQ(point, (VEC2{3, 0}));
    EXPECT_TRUE(IntersectSegments(0, 0, 10, 0, 5, -5, 5, 5));
}

TEST(Geometry, SharedEndPointsMeet) {
    VEC2 point;
    int distance = -1;
    EXPECT_TRUE(IntersectSegments(1, 1, 4, 5, 1, 1, 9, 9, &point, &distance));
    EXPECT_EQ(point, (VEC2{1, 1}));
    EXPECT_EQ(distance, 0);
    EXPECT_TRUE(IntersectSegments(1, 1, 4, 5, 0, 7, 4, 5, &point, &distance));
    EXPECT_EQ(point, (VEC2{4, 5}));
    EXPECT_EQ(distance, 5);
}

TEST(Geometry, SegmentsThatDoNotCross) {
    struct CASE {
        const char* name;
        int coordinates[8];
    };
    const CASE cases[] = {
        {"parallel", {0, 0, 10, 0, 0, 5, 10, 5}},
        {"collinear overlapping", {0, 0, 10, 0, 5, 0, 15, 0}},
        {"apart", {0, 0, 10, 0, 20, -5, 20, 5}},
        {"short of the other", {0, 0, 4, 0, 5, -5, 5, 5}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const int* p = c.coordinates;
        VEC2 point{-1, -1};
        EXPECT_FALSE(IntersectSegments(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], &point));
        EXPECT_EQ(point, (VEC2{-1, -1}));
    }
}
