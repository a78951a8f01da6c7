/*
 * Turns scene members into bounded numbers: an integer is clamped, and a blend name, matched in
 * whatever case, becomes 0, 1 or 2.
 */
#include "builder/compilers/SceneFields.h"

#include <algorithm>

#include "builder/BuildValues.h"
#include "project/DocumentReads.h"

int ReadClamped(const SJsonObj* object, const char* key, int low, int high) {
    return std::clamp(ReadInt(object, key), low, high);
}

uint8_t ReadBlend(const SJsonObj* object, const char* key, bool soft) {
    const SString blend = ReadText(object, key);
    if (blend.Compare("Addition", /*caseSensitive=*/false) == 0) return 1;
    return soft && blend.Compare("Soft Light", /*caseSensitive=*/false) == 0 ? 2 : 0;
}
