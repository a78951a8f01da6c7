#pragma once
#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "project/FontPages.h"

struct LANGUAGE;

// The generated font of a CJK language: the family its game setting names, else
// the system's face for the language, at 34 pixels, holding the program's first
// character table and the characters the language's texts use. False after its
// log line when no face can be had or the glyphs do not render or pack.
bool BuildCjkFonts(PBuilder& builder, LANGUAGE& language, SJsonObj& description,
                   FontPageList& pages);
