#pragma once
#include "core/formats/Forward.h"
#include "core/text/LanguageStrings.h"
#include "project/Forward.h"

// A text in every language is held in memory as one string per language slot,
// and in the document as an object of one member per language code ("en").

// Fills the texts from the object, or from its member object of the key when a
// key is given; codes are matched without regard to case, unknown ones skipped,
// and the later of two members of one language wins. Every slot is emptied first.
void ReadLanguageTexts(const PProjectModel& model, LanguageStrings& texts, const SJsonObj* object,
                       const char* key);
// Writes every project language's text, empty ones too, then the non-empty texts
// of the other languages, into the object or its member object of the key
// (made when missing). Members of other languages are left in place.
void WriteLanguageTexts(const PProjectModel& model, const LanguageStrings& texts, SJsonObj* object,
                        const char* key);
