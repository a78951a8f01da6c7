#pragma once
#include <cstdint>

#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "library/Forward.h"
#include "project/Forward.h"

namespace platform {
class OpenFolder;
}

// The .library package: a header, a manifest, the thumbnail and content tables, a
// content block and the data blob (see LibraryFile.cpp for the layout).

constexpr const char* kLibraryMagic = "VARNOK.LIBRARY";
// The header's fields that the writer patches and the reader checks.
constexpr int kLibraryCrcOffset = 15;
constexpr int kLibraryCrcStart = 19;
constexpr int kLibraryLengthOffset = 23;
// A package is listed from the bytes before its content block, at most this many.
constexpr int kLibraryMaxHeadBytes = 16 << 20;

// The package of a scene or object (its asset name) or of an interface ("@" and
// its folder name) into the empty stream; kind is "scene", "object" or
// "interface" and must match the item. False leaves an incomplete package.
bool WriteLibraryFile(SMem& out, PProjectModel& project, const char* item, const char* kind);

// Reads the header and both tables from head, the package's first bytes, into the
// record, whose path names the package of fileSize bytes; makes its display name.
// False for a package that is not listed: wrong magic, version, kind or manifest,
// offsets, counts or sizes outside the file, or a table path that is not a plain
// relative path.
bool ReadLibraryHeader(SMem& head, int64_t fileSize, LIBRARY& record);
// The same from offset 27 on: kind, offsets, manifest and tables.
bool ReadLibraryItemHeader(SMem& head, int64_t fileSize, LIBRARY& record);
// Reads the package file's bytes before its content block and its header; a
// folder held open, the package's own, spares walking its path.
bool ReadLibraryPackage(const char* path, LIBRARY& record,
                        const platform::OpenFolder* folder = nullptr);

// The name a package file is shown by: its file name without the extension and
// the tag before it, without "S_" or "O_" and its folder's name with "_", words
// capitalised.
SString MakeLibraryDisplayName(const char* path);
// Whether a table path is relative with '\': no "..", drive, leading separator,
// empty part or '/'.
bool IsSafeLibraryPath(const char* path);
