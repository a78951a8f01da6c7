/*
 * Works out angles and segment crossings for the geometry code. The angle functions build on each
 * other: AngleDifference first normalises both inputs, so a single wrap is enough to bring their
 * difference back into range. The crossing test stays in 64-bit integers until a crossing is
 * certain, and only then uses floating point to place it.
 */
#include "core/geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;

int RoundHalfUp(double v) {
    return int(std::floor(v + 0.5));
}

int64_t Cross(int64_t ux, int64_t uy, int64_t vx, int64_t vy) {
    return ux * vy - uy * vx;
}

// Zero counts as positive.
bool SameSign(int64_t a, int64_t b) {
    return (a >= 0) == (b >= 0);
}

float WrapPositive(float angle) {
    return angle < 0 ? angle + kTwoPi : angle;
}

void SetResult(VEC2* point, int* distance, int x, int y, int length) {
    if (point) *point = VEC2{x, y};
    if (distance) *distance = length;
}

} // namespace

float NormalizeAngle(float x) {
    if (x >= 0 && x < kTwoPi) return x;
    // In double: in float the cosine of a small negative angle rounds to 1,
    // which would fold the angle to 0 instead of just below a full turn.
    double angle = x;
    // acos gives the angle only as 0 to π, so the sign of the sine tells which half of the circle
    // it was. For x = -1, a is 1 and the result is about 5.283.
    double a = std::min(double(kPi), std::acos(std::cos(angle)));
    if (std::sin(angle) < 0) {
        // Narrowing to float can round a value just below a full turn up to kTwoPi itself, which
        // is outside the half-open range, hence the fold to 0.
        float result = float(double(kTwoPi) - a);
        return result < kTwoPi ? result : 0.0f;
    }
    return float(a);
}

float AngleDifference(float a, float b) {
    a = NormalizeAngle(a);
    b = NormalizeAngle(b);
    // With a = 0.1 and b = 6.2, up is 6.1 and down about 0.183, so the answer is -0.183.
    float up = WrapPositive(b - a);
    float down = WrapPositive(a - b);
    return down >= up ? up : -down;
}

bool IntersectSegments(int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy, VEC2* point,
                       int* distance) {
    if ((ax == cx && ay == cy) || (ax == dx && ay == dy)) {
        SetResult(point, distance, ax, ay, 0);
        return true;
    }
    if ((bx == cx && by == cy) || (bx == dx && by == dy)) {
        SetResult(point, distance, bx, by,
                  RoundHalfUp(std::hypot(double(bx) - ax, double(by) - ay)));
        return true;
    }
    // m and o tell on which sides of AB the points D and C lie. e does the same for A against CD,
    // and B's value follows as o + e - m without another cross product.
    int64_t m = Cross(int64_t(ax) - dx, int64_t(ay) - dy, int64_t(bx) - dx, int64_t(by) - dy);
    int64_t o = Cross(int64_t(ax) - cx, int64_t(ay) - cy, int64_t(bx) - cx, int64_t(by) - cy);
    if (SameSign(m, o)) return false; // collinear included
    int64_t e = Cross(int64_t(ax) - cx, int64_t(ay) - cy, int64_t(ax) - dx, int64_t(ay) - dy);
    int64_t other = o + e - m;
    if (SameSign(e, other)) return false;
    if (!point && !distance) return true;
    // The signs differ here, so the divisor cannot be zero. For A(0,0), B(4,0), C(2,-2), D(2,2), e
    // is 8 and other is -8, so r is 0.5 and the point is (2,0).
    double r = double(e) / double(e - other);
    int offsetX = RoundHalfUp((double(bx) - ax) * r);
    int offsetY = RoundHalfUp((double(by) - ay) * r);
    SetResult(point, distance, ax + offsetX, ay + offsetY,
              RoundHalfUp(std::hypot(double(offsetX), double(offsetY))));
    return true;
}
