#pragma once
#include <cstdint>

#include "core/formats/Forward.h"

// Reads of scene members as the scene body writes them: a member of another type
// reads as the default.

// The integer clamped to [low, high].
int ReadClamped(const SJsonObj* object, const char* key, int low, int high);
// 1 for "Addition", 2 for "Soft Light" when soft is allowed, else 0.
uint8_t ReadBlend(const SJsonObj* object, const char* key, bool soft);
