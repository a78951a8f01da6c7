#pragma once
#include "core/formats/Forward.h"
#include "core/text/SString.h"

// A box's texts in one language: its "text" member of the language's key, and
// what an AI request proposed under "aiText" with its failure mark (the key and
// the letter e).
struct BOX_TEXTS {
    SString text;
    SString proposal;
    bool hasProposals = false;
    bool proposalNotEmpty = false;
    bool failed = false;
};

// Reads the texts of the key; a box without a "text" object gains an empty one.
// A null box or an empty key reads nothing. An "aiText" of another kind counts as
// no proposals.
void GetBoxTexts(SJsonObj* box, const SString& key, BOX_TEXTS& texts);
