#pragma once

// A 2-D affine transform. A point is a row vector multiplied by the matrix:
// x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy. In a product A x B a point
// is moved by A first, then by B.
struct MATRIX3X2F {
    float m11 = 1;
    float m12 = 0;
    float m21 = 0;
    float m22 = 1;
    float dx = 0;
    float dy = 0;

    static MATRIX3X2F Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static MATRIX3X2F Scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    // About the origin; a positive angle turns clockwise on a screen whose y
    // grows downward. Quarter turns are exact.
    static MATRIX3X2F Rotation(int degrees);

    MATRIX3X2F operator*(const MATRIX3X2F& other) const;
    bool operator==(const MATRIX3X2F&) const = default;
};
