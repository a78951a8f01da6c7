#pragma once
#include "core/base/REC2.h"
#include "core/formats/Forward.h"

// Numbers of asset JSON that the pipeline sizes things with, kept within bounds:
// a member of another kind reads as 0, a huge one as its bound.

// The largest trim or draw side read: a picture's largest side and the margins.
constexpr int kMaxDrawSide = 16384 + 4;

// The integer member within low..high.
int ReadIntWithin(const SJsonObj* object, const char* key, int low, int high);
// A trim rectangle whose edges all lie within the picture limit both ways, so
// that no sum of them overflows.
REC2 ReadTrim(const SJsonObj* frame, const char* x, const char* y, const char* w, const char* h);
