#pragma once
#include <cstdint>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "graphics/Forward.h"

// A smooth curve through control points in the unit square: a cubic Bezier
// spline whose inner controls make it continuous in slope. Colour curves of
// effects and the easing curves of timelines. Callers that change the points
// call Compute before evaluating; the readers and writers call it themselves.
class SCurve {
public:
    virtual ~SCurve() = default;

    // Rebuilds the inner controls (one pair per segment); with three points or
    // more every coordinate, points included, is clamped to 0..1. False with
    // fewer than 2 points.
    bool Compute();
    // y for an x; 0 with fewer than 2 points.
    float Evaluate(float x) const;
    // The Bezier point of segment i at t (clamped to 0..1); (0, 0) with fewer
    // than 2 points or an index outside the segments.
    VEC2F GetSegmentPoint(int index, float t) const;
    // count entries: Evaluate at count evenly spaced x from 0 to 1, times
    // count - 1, rounded, stopping at the ends of the int range. False for a
    // null table or a count below 2.
    bool BuildTable(int* table, int count) const;
    // The table as bytes (count <= 256) or 16-bit values; false without a
    // stream, with fewer than 2 points or when the stream takes fewer bytes.
    bool WriteTable(SStream* stream, int count);
    // The runtime's binary form: segment count (one byte), then fixed-point
    // fractions. False for fewer than 2 points or more than 256.
    bool Write(SStream* stream);
    // One object a point with the float members "x" and "y".
    bool SaveJson(SJsonArray* array) const;
    // False, leaving the curve empty, for a null array or fewer than 2 items.
    bool LoadJson(const SJsonArray* array);
    // Indexes outside the points are ignored; the controls are not recomputed.
    void RemovePoint(int index);
    // Draws the curve in lines 1.25 wide, the unit square stretched over the
    // rectangle, y upwards. A table of rect.w + 1 entries gets, per column, the
    // row of the curve from the rectangle's top; columns the curve skips repeat
    // the one before, those left of it stay -1. Nothing without a context; a
    // rectangle under 1 pixel wide draws nothing.
    void Draw(SGpu* gpu, uint32_t color, const REC2& rect, int* table) const;

    SArray<VEC2F> points; // in order of increasing x
    SArray<VEC2F> firstControls;
    SArray<VEC2F> secondControls;

private:
    void ComputeTwoPoints();
    void ComputeSpline();
};
