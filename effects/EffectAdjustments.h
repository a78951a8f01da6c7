#pragma once
#include <variant>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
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

// The parts of an adjustment: its "items" at fixed positions.
enum AdjustmentItem : int {
    kAdjustmentCurve,
    kAdjustmentColorization,
    kAdjustmentLut,
    kAdjustmentItemCount,
};
// A value of the adjustment sheet as its row's kind reads it: a switch, a
// colour or an integer, a decimal, a choice or text.
using ADJUSTMENT_VALUE = std::variant<bool, int, float, SString>;

// Inserts a new adjustment "ADJUSTMENT" with its three parts at their new
// values at the position (a negative one or one past the end appends); null
// without an array.
SJsonObj* InsertNewAdjustment(SJsonArray* adjustments, int position);
// The part at the position; "items" is made when missing or of another type,
// empty objects appended up to the position, an item of another type replaced.
// Null without an adjustment or for a position outside the three parts.
SJsonObj* GetAdjustmentItem(SJsonObj* adjustment, int position);
// Writes a row of the sheet: the key's first four characters choose the part
// ("crv_", "clr_", "lut_", exactly), the rest names the member. False, nothing
// written, for another prefix or no adjustment.
bool WriteAdjustmentValue(SJsonObj* adjustment, const char* key, const ADJUSTMENT_VALUE& value);
