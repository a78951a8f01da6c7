#pragma once
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"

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

// Takes or drops the box's AI proposals: with accept, each language of the keys
// whose proposal is not empty and not marked failed replaces the box's text; then
// "aiText" goes in every case. False for a null box.
bool ResolveAiText(SJsonObj* box, bool accept, const SStringArray& keys);

// The boxes, in the order given, whose text in the key's language is not empty,
// with those texts; true when it found any.
bool CollectBoxTexts(const std::vector<SJsonObj*>& selection, const SString& key,
                     std::vector<SJsonObj*>& boxes, SStringArray& texts);
