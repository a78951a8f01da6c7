#pragma once
#include "core/base/VEC3F.h"

// Fills m (16 floats, row by row) with the rotation by angle radians about axis,
// which is used as given, not normalised. An angle of 0 gives the identity.
void SetRotationMatrix(float* m, const VEC3F& axis, float angle);
