/*
 * Builds 4×4 rotation matrices from an axis and an angle in radians and compares them with values
 * worked out by hand. Cells are addressed as row * 4 + column, and a point is multiplied from the
 * right as a column, so a transposed matrix would fail the quarter turn and the turn about the
 * diagonal.
 */
#include "core/geometry/RotationMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

TEST(RotationMatrix, ZeroAngleGivesTheIdentity) {
    float m[16];
    // The filler 7 shows that all sixteen cells get written, zeros included.
    std::fill(std::begin(m), std::end(m), 7.0f);
    SetRotationMatrix(m, VEC3F{3, 4, 5}, 0.0f);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m[i], kIdentity[i]) << i;
}

TEST(RotationMatrix, QuarterTurnAboutZ) {
    float m[16];
    SetRotationMatrix(m, VEC3F{0, 0, 1}, std::numbers::pi_v<float> / 2);
    // The first column is (0, 1, 0), so a positive quarter turn carries x to y.
    const float expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(m[i], expected[i], 1e-6f) << i;
}

TEST(RotationMatrix, TurnsAPointAboutAnAxis) {
    // A third of a turn about (1, 1, 1) / sqrt(3) carries x to y.
    float k = 1 / std::sqrt(3.0f);
    float m[16];
    SetRotationMatrix(m, VEC3F{k, k, k}, 2 * std::numbers::pi_v<float> / 3);
    const float point[3] = {1, 0, 0};
    const float expected[3] = {0, 1, 0};
    for (int row = 0; row < 3; row++) {
        float v = 0;
        for (int col = 0; col < 3; col++)
            v += m[row * 4 + col] * point[col];
        EXPECT_NEAR(v, expected[row], 1e-6f) << row;
        EXPECT_EQ(m[row * 4 + 3], 0.0f);
        EXPECT_EQ(m[12 + row], 0.0f);
    }
    EXPECT_EQ(m[15], 1.0f);
}

TEST(RotationMatrix, AxisIsNotNormalised) {
    float m[16];
    SetRotationMatrix(m, VEC3F{2, 0, 0}, std::numbers::pi_v<float>);
    // x²(1-c)+c with c = -1 and x = 2: 4 × 2 - 1.
    EXPECT_NEAR(m[0], 7.0f, 1e-5f);
}
