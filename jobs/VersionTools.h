#pragma once
#include "core/text/Forward.h"
#include "core/text/SString.h"

// The version tools of the command line; each writes its file whole through a
// temporary file, so that a failed write leaves it as it was. A file named by a link
// is written where the link leads, and the link stays.

// -updateVersion header, resource script: the version of the header's first line keyed
// "#define APPVERSION" (key and value split at the line's first TAB) goes into every
// FILEVERSION and PRODUCTVERSION line of the script, as "FILEVERSION 2,0,21,0". False
// when the header, or the script of a version found, cannot be read, or the script
// cannot be written, telling why in failure when given; a header without the version
// leaves the script untouched.
bool UpdateVersionFiles(const SStringArray& arguments, SString* failure = nullptr);

// -unityVersion: the changelog's first line, when its entry (after three bytes, up to a
// space) is entryVersion, becomes TAB, bullet, space, the entry, " (Unity ", the editor's
// version name and ")"; the rest of the file stays byte for byte. False, leaving the
// file untouched and telling why in failure when given, when it cannot be read or
// written or has another entry.
bool WriteUnityChangelogVersion(const char* changelog, const char* editorPath,
                                const char* entryVersion, SString* failure = nullptr);
// The name of the folder two above the editor's program file (the version folder of an
// editor the Unity Hub installed); empty when the path has fewer than two folders below
// its root.
SString GetUnityVersionName(const char* editorPath);
