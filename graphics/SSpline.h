#pragma once
#include <cstdint>

#include "core/base/VEC2.h"
#include "core/base/VEC3F.h"
#include "core/containers/SArray.h"

// One sample of a spline's path.
struct SPLINE_STEP {
    int16_t index = 0;  // the control point reached
    float distance = 0; // path length from the first step, x and y only
    VEC3F position;
};

// A B-spline of a chosen order over control points in three dimensions (x and
// y in scene pixels, z a value carried along). Sampled, it answers the position
// reached after a distance along the path. Set the order and the clamped flag,
// then Build.
class SSpline {
public:
    SSpline();
    virtual ~SSpline() = default;

    // Empties the spline and sizes the work arrays for the order.
    void Clear();
    // False, with the spline cleared, for fewer points than the order or a
    // failed sampling.
    bool Build(const SArray<VEC3F>& points, bool sample);
    // The point at t in 0..1 (clamped); (0, 0, 0) without control points.
    VEC3F GetPoint(float t);
    // The point at a distance along the sampled path, interpolated between
    // steps; step, when given, receives the step before it (null without steps).
    VEC3F GetPointAt(float distance, const SPLINE_STEP** step) const;
    bool BuildSteps();

    bool clamped = true; // knots of an open uniform vector; else plain uniform
    int order = 2;       // control points that shape each span (degree + 1)
    // The root of the summed squared distances (x and y) between consecutive
    // control points.
    float estimate = 0;
    SArray<VEC3F> controlPoints;
    SArray<float> knots;
    SArray<VEC3F> workPoints;
    SArray<float> workKnots;
    SArray<SPLINE_STEP> steps;
    float length = 0;
    VEC3F firstPoint;
    VEC3F lastPoint;
    // Above order 2: the sampled position where each control point was passed.
    SArray<VEC2F> marks;

private:
    void MarkControlPoints();
};

// The de Boor recursion over count points and 2 x count - 2 knots, both
// overwritten.
VEC3F SplineDeBoor(float t, VEC3F* points, float* knots, int count);
