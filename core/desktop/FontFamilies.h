#pragma once
#include "core/text/Forward.h"

// Installed font families, for font choosers, and the process's private fonts.

// Fills the list with the family names that the enumeration finds and the font
// lookup knows, sorted, each once; answers their number. Families whose names
// Windows-1252 cannot hold are left out.
int GetFontFamilies(SStringArray& families);
// Adds one enumerated family name at its sorted place unless it is there; answers
// 0, which stops the enumeration, for an empty name, else 1.
int EnumFontFamilyProc(const char* family, SStringArray* families);

// Makes the fonts of a file usable by this process only; false when it holds none.
bool AddPrivateFont(const char* path);
// Takes each file of the list out of the process's fonts, then empties the list.
void RemovePrivateFonts(SStringArray& fonts);
