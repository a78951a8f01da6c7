#pragma once
#include "graphics/Forward.h"
#include "project/Forward.h"

// The project's named colour adjustments applied to pictures. A name matches
// ignoring case; ApplyEffectItems gives an adjustment whose "items" is missing or
// not an array an empty one first, ApplyEffectToImage reads it as empty.

// Gives every adjustment its "items" array before workers read them.
void RepairAdjustments(PProjectModel& project);
// Renders the adjustment over the image, which then holds the result at its
// size. False, the image untouched, for an empty or unknown name, an image
// without pixels or a render that gives nothing. Safe on several threads.
bool ApplyEffectToImage(PProjectModel& project, SImage& image, const char* adjustment);
// Appends the adjustment's effects to the chain, each for the slot alone (no
// target bits for -1).
void ApplyEffectItems(PProjectModel& project, SShader* chain, const char* adjustment, int slot);
