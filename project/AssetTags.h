#pragma once
#include "core/formats/Forward.h"
#include "core/text/Forward.h"

// Adds "@" and each non-empty text of a "tags" array at its sorted place among
// the list's entries from start on, once; entries that are not texts are skipped.
void AddTagsToList(SStringArray& list, const SJsonArray* tags, int start);
