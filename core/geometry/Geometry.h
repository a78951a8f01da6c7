#pragma once
#include "core/base/VEC2.h"

// The angle in radians taken into [0, 2π).
float NormalizeAngle(float x);
// The signed turn from a to b the short way round; a half turn is positive.
float AngleDifference(float a, float b);

// Whether the segments AB and CD cross. When they do, point (when given) gets
// the crossing and distance (when given) its distance from A, both rounded.
// Segments that share an end point meet there; collinear ones do not cross.
bool IntersectSegments(int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy,
                       VEC2* point = nullptr, int* distance = nullptr);
