#pragma once
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"

// Mutual-show groups: a box's "mutualShow" lists the ids of the choices linked to
// it as decimal numbers. Any of space, comma, semicolon, vertical bar, colon and
// full stop separates them; a token reads as its leading decimal integer
// (saturated to 32 bits), and tokens that read as 0 are dropped.

// Appends the group's ids to the list; answers how many.
int ReadMutualShow(const SString& text, std::vector<int>& ids);
// The same of the box's member; a missing member or one of another kind is empty.
int GetMutualShow(const SJsonObj* box, std::vector<int>& ids);
// Writes the ids joined by single spaces; no ids write the empty text. A null box
// is left alone.
void SetMutualShow(SJsonObj* box, const std::vector<int>& ids);
