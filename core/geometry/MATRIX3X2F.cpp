/*
 * Builds rotations from whole degrees and chains affine transforms, with the row-vector convention
 * deciding the order of the factors.
 */
#include "core/geometry/MATRIX3X2F.h"

#include <cmath>
#include <numbers>

MATRIX3X2F MATRIX3X2F::Rotation(int degrees) {
    // The remainder keeps the sign of its operand: -90 stays -90 and becomes 270, so the cases
    // below need to cover only 0 to 359.
    int turn = degrees % 360;
    if (turn < 0) turn += 360;
    float cos = 0, sin = 0;
    // Computed sines and cosines of quarter turns leave tiny residues instead of 0, so these
    // angles are set by hand.
    switch (turn) {
    case 0:
        cos = 1;
        break;
    case 90:
        sin = 1;
        break;
    case 180:
        cos = -1;
        break;
    case 270:
        sin = -1;
        break;
    default:
        double radians = turn * std::numbers::pi / 180.0;
        cos = float(std::cos(radians));
        sin = float(std::sin(radians));
    }
    return {cos, sin, -sin, cos, 0, 0};
}

MATRIX3X2F MATRIX3X2F::operator*(const MATRIX3X2F& other) const {
    return {m11 * other.m11 + m12 * other.m21,          m11 * other.m12 + m12 * other.m22,
            m21 * other.m11 + m22 * other.m21,          m21 * other.m12 + m22 * other.m22,
            dx * other.m11 + dy * other.m21 + other.dx, dx * other.m12 + dy * other.m22 + other.dy};
}
