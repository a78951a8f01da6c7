#pragma once
#include "core/text/SString.h"

// Conversions between the stored names of choices and their numbers.

// Directions: left 0, right 1, front 2, back 3, front-left 4, front-right 5,
// back-left 6, back-right 7; -1 is none.
constexpr int kDirectionNone = -1;
constexpr int kDirectionCount = 8;

// Box references: "#" and a name of ASCII letters, digits and '_'.
bool IsBoxReference(const char* text);
// "#" in front of a non-empty text that lacks it.
SString MakeBoxReference(const char* text);

// "left" ... "br", letter case ignored; -1 for anything else.
int GetDirectionOfName(const char* name);
// "LEFT", "RIGHT", ...; mirrored, a left-facing direction is named by the
// direction whose frames it shows. Empty outside 0..7.
SString GetDirectionName(int direction, bool mirrored);
// The direction whose frames are stored for a direction: left ones show right ones mirrored.
int GetStoredDirection(int direction);

// Text alignment flags of a name ("bottom right" 0x22); centred both ways (0x11)
// for an unknown or missing name.
int GetTextAlignOfName(const char* name);
// Anchor modes: near 0, center 1, far 2, size 3.
int GetAnchorOfName(const char* name);
SString GetAnchorName(int mode);
// Scene layers: "hud a" 0 ... "clear" 12, letter case ignored; the default otherwise.
int GetLayerOfName(const char* name, int defaultLayer);
