#pragma once
#include <cstddef>

// The current user's file associations, kept as the freedesktop.org rules say
// under $XDG_DATA_HOME (default ~/.local/share); nothing needs elevated rights.
namespace platform {

// Declares the MIME type of files whose names end with '.' and the extension, in
// mime/packages, as a kind of parentType (may be null), then refreshes the user's
// MIME database with update-mime-database where that is installed. The refresh
// does not count towards the result: desktops also rebuild the database.
bool WriteMimeType(const char* mimeType, const char* extension, const char* description,
                   const char* parentType);

// Writes applications/<id>.desktop, the menu entry "name" with which the program (an
// internal path) opens one file of the MIME type, shown with the icon of that name.
// False for a path holding a control character.
bool WriteDesktopEntry(const char* id, const char* name, const char* programPath,
                       const char* mimeType, const char* iconName);

// Removes applications/<id>.desktop where there is one.
void RemoveDesktopEntry(const char* id);

// Writes the PNG picture as the program icon of that name in the hicolor theme, in the
// folder of its size (icons/hicolor/<width>x<height>/apps). False for bytes that are no
// square PNG.
bool WriteIcon(const char* name, const void* png, size_t size);

} // namespace platform
