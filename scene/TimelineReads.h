#pragma once
#include <map>

#include "core/formats/Forward.h"

// How the timeline view and the build read a timeline object. The reads take a
// const document and make nothing, so the build's workers may call them.

// The entries of a timeline list by their "time", the first of a time kept; an
// entry that is no object reads as a null one at time 0.
std::map<int, const SJsonObj*> ReadTimelineByTime(const SJsonArray* list);
// A curve point's coordinate: a real, or a whole number as its value, so the
// editor shows what the game plays; 0 for anything else.
float ReadTimelineNumber(const SJsonObj* point, const char* key);
