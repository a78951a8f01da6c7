/*
 * Writes an axis-angle rotation into a 4x4 matrix meant for column vectors: a quarter turn about z
 * takes x to y.
 */
#include "core/geometry/RotationMatrix.h"

#include <cmath>

void SetRotationMatrix(float* m, const VEC3F& axis, float angle) {
    // Indices 0, 5, 10 and 15 form the diagonal; the last row and column keep these values.
    for (int i = 0; i < 16; i++)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    if (angle == 0) return;
    float c = std::cos(angle);
    float s = std::sin(angle);
    float t = 1 - c;
    float x = axis.x, y = axis.y, z = axis.z;
    m[0] = x * x * t + c;
    m[1] = x * y * t - z * s;
    m[2] = x * z * t + y * s;
    m[4] = x * y * t + z * s;
    m[5] = y * y * t + c;
    m[6] = y * z * t - x * s;
    m[8] = x * z * t - y * s;
    m[9] = y * z * t + x * s;
    m[10] = z * z * t + c;
}
