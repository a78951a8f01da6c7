/*
 * Turns control points into a B-spline and, on request, into samples with running path lengths.
 * Build lays out the knots; BuildSteps then samples the curve through GetPoint, marks where
 * control points are passed and adds up the distances that GetPointAt searches. Distances use x
 * and y only, while z is blended along with the position. The work arrays are sized by Clear for
 * the current order, so a changed order needs a new Build before GetPoint.
 */
#include "graphics/SSpline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kSamplesPerUnit = 0.5f;

float SquaredDistance2D(const VEC3F& a, const VEC3F& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

VEC3F Mix(const VEC3F& a, float wa, const VEC3F& b, float wb) {
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z};
}

VEC3F Lerp(const VEC3F& a, const VEC3F& b, float f) {
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

} // namespace

// Each round blends neighbouring points and leaves one fewer, until points[0] is the result;
// moving knots on by one drops the outermost knot at both ends. With two points, knots 0 and 1 and
// t = 0.25, the result is 0.75 of the first point and 0.25 of the second.
VEC3F SplineDeBoor(float t, VEC3F* points, float* knots, int count) {
    for (int m = count; m > 1; m--, knots++) {
        for (int i = 0; i < m - 1; i++) {
            float span = knots[i + m - 1] - knots[i];
            // A span of no width (a repeated knot out of range) keeps the point.
            float a = span == 0 ? 0.0f : (t - knots[i]) / span;
            float b = span == 0 ? 1.0f : (knots[i + m - 1] - t) / span;
            points[i] = Mix(points[i + 1], a, points[i], b);
        }
    }
    return count > 0 ? points[0] : VEC3F{};
}

SSpline::SSpline() {
    Clear();
}

void SSpline::Clear() {
    controlPoints.RemoveAll();
    knots.RemoveAll();
    steps.RemoveAll();
    marks.RemoveAll();
    workPoints.SetSize(std::max(order, 0), false);
    workKnots.SetSize(std::max(2 * order - 2, 0), false);
    estimate = 0;
    length = 0;
}

bool SSpline::Build(const SArray<VEC3F>& points, bool sample) {
    Clear();
    int n = points.GetCount();
    if (order < 1 || n < order) return false;
    controlPoints.CopyFrom(points);
    float sum = 0;
    for (int i = 1; i < n; i++)
        sum += SquaredDistance2D(points[i - 1], points[i]);
    estimate = std::sqrt(sum);
    int k = order;
    knots.SetSize(n + k, false);
    float spans = float(n - k + 1);
    float g = 1.0f / spans;
    // Both layouts put 0 at index k - 1 and 1 at index n, so t from 0 to 1 spans the curve. Five
    // points of order 3 give 0, 0, 0, 1/3, 2/3, 1, 1, 1 when clamped, and thirds from -2/3 to 5/3
    // otherwise. The repeated end knots make a clamped curve start and end on its outer control
    // points.
    for (int i = 0; i < n + k; i++) {
        if (!clamped)
            knots[i] = float(i) * g - float(k - 1) * g;
        else if (i < k)
            knots[i] = 0;
        else if (i <= n)
            knots[i] = float(i - k + 1) / spans;
        else
            knots[i] = 1;
    }
    if (sample && !BuildSteps()) {
        Clear();
        return false;
    }
    return true;
}

VEC3F SSpline::GetPoint(float t) {
    int n = controlPoints.GetCount();
    int k = order;
    if (n == 0 || n < k || knots.GetCount() != n + k) return {};
    t = std::clamp(t, 0.0f, 1.0f);
    // d is the first control point that shapes the span holding t. With those five points,
    // clamped, t = 0.5 passes the knot 1/3 but not 2/3, so d is 1: points 1 to 3 are used with the
    // knots 0, 1/3, 2/3 and 1.
    int d = 0;
    while (k + d < n + k - 1 && t > knots[k + d])
        d++;
    int count = std::min(n, k + d) - d;
    // SplineDeBoor overwrites its input, hence the copies. They sit in members, so calls on one
    // spline must not overlap.
    for (int i = 0; i < count; i++)
        workPoints[i] = controlPoints[d + i];
    for (int i = 0; i < 2 * k - 2; i++)
        workKnots[i] = knots[std::min(d + 1 + i, n + k - 1)];
    return SplineDeBoor(t, workPoints.GetItemPtr(0), workKnots.GetItemPtr(0), count);
}

bool SSpline::BuildSteps() {
    steps.RemoveAll();
    marks.RemoveAll();
    length = 0;
    int n = controlPoints.GetCount();
    // An order 2 curve is the line through its control points, so these serve as the steps and no
    // marks are made.
    if (order <= 2) {
        if (n < 2) return false;
        steps.SetSize(n, false);
        for (int i = 0; i < n; i++) {
            SPLINE_STEP& step = steps[i];
            step.index = int16_t(i);
            step.position = controlPoints[i];
            step.distance =
                i == 0 ? 0.0f
                       : steps[i - 1].distance +
                             std::sqrt(SquaredDistance2D(controlPoints[i - 1], controlPoints[i]));
        }
        firstPoint = controlPoints[0];
        lastPoint = controlPoints[n - 1];
        length = steps[n - 1].distance;
        return true;
    }
    if (n < 2) return false;
    // Eleven points 100 apart give an estimate of about 316 and so 158 samples. At least n, and n
    // is at least 2 here, so count - 1 below is never zero.
    int count = std::max(int(estimate * kSamplesPerUnit), n);
    steps.SetSize(count, false);
    for (int i = 0; i < count; i++) {
        steps[i].index = -1;
        steps[i].position = GetPoint(float(i) / float(count - 1));
    }
    firstPoint = steps[0].position;
    lastPoint = steps[count - 1].position;
    // Needs the sampled positions and both end points, which are set just above.
    MarkControlPoints();
    steps[0].distance = 0;
    for (int i = 1; i < count; i++)
        steps[i].distance = steps[i - 1].distance +
                            std::sqrt(SquaredDistance2D(steps[i - 1].position, steps[i].position));
    length = steps[count - 1].distance;
    return true;
}

// Walks the samples and notes where each control point is passed: where the
// distance to it stops shrinking.
void SSpline::MarkControlPoints() {
    int n = controlPoints.GetCount(), count = steps.GetCount();
    steps[0].index = 0;
    marks.SetSize(n, false);
    marks[0] = {firstPoint.x, firstPoint.y};
    int c = 1;
    float previous = FLT_MAX;
    int j = 1;
    for (; j < count && c < n - 1; j++) {
        float s = SquaredDistance2D(steps[j].position, controlPoints[c]);
        // The curve may pass a control point without touching it, so a growing distance tells that
        // the sample before was the nearest. Both samples then take the index c, and the search
        // goes on with the next point.
        if (s == 0 || s > previous) {
            marks[c] = {steps[j].position.x, steps[j].position.y};
            steps[j - 1].index = steps[j].index = int16_t(c);
            c++;
            if (c < n) previous = SquaredDistance2D(steps[j].position, controlPoints[c]);
        } else {
            steps[j].index = int16_t(c - 1);
            previous = s;
        }
    }
    for (; j < count; j++)
        steps[j].index = int16_t(n - 2);
    marks[std::min(c, n - 1)] = {lastPoint.x, lastPoint.y};
}

VEC3F SSpline::GetPointAt(float distance, const SPLINE_STEP** step) const {
    int count = steps.GetCount();
    if (step) *step = nullptr;
    if (count == 0) return {};
    distance = std::max(distance, 0.0f);
    if (step) *step = &steps[count - 1];
    if (distance >= length) return lastPoint;
    for (int i = 1; i < count; i++) {
        const SPLINE_STEP& after = steps[i];
        // Skipping steps at or below the distance also skips coincident ones, so the divisor below
        // is above zero. With steps at 0, 10 and 30, a distance of 15 lies 0.25 of the way from
        // the second to the third.
        if (after.distance <= distance) continue;
        const SPLINE_STEP& before = steps[i - 1];
        if (step) *step = &before;
        float f = std::clamp((distance - before.distance) / (after.distance - before.distance),
                             0.0f, 1.0f);
        return Lerp(before.position, after.position, f);
    }
    return lastPoint;
}
