#pragma once
#include <functional>
#include <string>

// Fonts through fontconfig's current configuration, which pango uses too. Faces
// that the program names and Linux lacks are aliases there of installed ones:
// "Segoe UI" of DejaVu Sans, "Consolas" of DejaVu Sans Mono. An installed face of
// that name still comes first. Family names are UTF-8.
namespace platform {

// Starts fontconfig and adds the aliases, once; the functions below call it
// first. False when fontconfig cannot be started.
bool InitFonts();

// Calls visit with every family name of the installed and private fonts, in no
// set order and possibly more than once, until it answers false.
void EnumerateFontFamilies(const std::function<bool(const char* family)>& visit);
// True when an installed or private font has the family, compared as fontconfig
// compares family names (case and spaces aside); an alias is not a family.
bool HasFontFamily(const char* family);

// The installed or private family that text of a family is drawn with: the family
// itself, else the stand-in of an alias; empty for a family neither.
std::string ResolveFontFamily(const char* family);

// Fonts of a file (an internal path) that only this process sees. Each addition
// of a file needs its own removal. False when the file holds no font or was not
// added.
bool AddPrivateFont(const char* path);
bool RemovePrivateFont(const char* path);
// Grows whenever a private font file comes or goes.
int GetFontsChangeCount();

} // namespace platform
