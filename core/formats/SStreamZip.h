#pragma once
#include "core/containers/SArray.h"
#include "core/io/Forward.h"
#include "core/text/Forward.h"

// Zip archives held in a stream or written into it.

// Appends a memory stream per file entry, named by its path in the archive; all or nothing.
bool UnzipToArray(SStream& stream, SArray<SMem*>* streams);
// Unpacks every entry to the folder text followed by its name; what was unpacked before a
// failure stays.
bool UnzipToFolder(SStream& stream, const char* folder);
// Writes an archive of the files (a path ending with a separator is a folder entry) or, without
// paths, of the memory streams, at the stream's position. names and compress, when given, hold
// one item per entry. Answers the archive's length, or 0.
int WriteZip(SStream& stream, const SStringArray* paths, const SStringArray* names,
             const SArray<bool>* compress, const SArray<SMem*>* sources, bool storeOnly);
