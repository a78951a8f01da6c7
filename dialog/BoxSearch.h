#pragma once
#include "core/formats/Forward.h"
#include "core/text/SString.h"

// Where a search of the dialog's texts matched: the box and the index of the
// match in its text of the language.
struct TEXT_MATCH {
    SJsonObj* box = nullptr;
    int index = -1;
};

// Searches the texts of the box's children in the language of the key, without
// regard to case (the core's fold, Windows-1252 letters too): from the start child
// (the first child when the start is none of them) to the last, the start's text
// from the position; then the branch of each child in order, its children's texts
// first. The first match wins. Makes nothing in the document; an empty search or
// key never matches.
bool FindBoxText(SJsonObj* box, const SString& search, const SJsonObj* start, int position,
                 const SString& key, TEXT_MATCH& match);

// The text of a box in a language, read without making anything; empty when
// missing or of another kind.
SString ReadBoxText(const SJsonObj* box, const SString& key);

// A decimal box id typed by the author: its leading digits, 0 without any; -1
// past the largest id, so that it names no box.
int ParseBoxId(const SString& text);
