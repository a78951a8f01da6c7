#pragma once
#include <cstdint>

#include "core/containers/SArray.h"
#include "core/io/SStream.h"
#include "core/text/Forward.h"

// Zip archives held in a stream or written into it.

// Appends a memory stream per file entry, named by its path in the archive; all or nothing, and
// nothing when the entries hold more than maxSize bytes.
bool UnzipToArray(SStream& stream, SArray<SMem*>* streams,
                  int64_t maxSize = SStream::kDefaultUnpackLimit);
// Unpacks every entry into the folder (a separator after it is optional); what was unpacked
// before a failure stays. No entry is written outside the folder, through a link already in it
// or otherwise. unwritten, when given, gets the path of the file or folder that could not be
// made or written, with errno still telling why; it stays empty for a damaged archive.
bool UnzipToFolder(SStream& stream, const char* folder, SString* unwritten = nullptr);
// Writes an archive of the files (a path ending with a separator is a folder entry) or, without
// paths, of the memory streams, at the stream's position. names and compress, when given, hold
// one item per entry. Entries named as text files (.jsn, .txt, .csv, .htm) carry the text
// flag. Answers the archive's length, or 0; unreadable, when given, then holds the path
// of a file that could not be read, when that is why.
int WriteZip(SStream& stream, const SStringArray* paths, const SStringArray* names,
             const SArray<bool>* compress, const SArray<SMem*>* sources, bool storeOnly,
             SString* unreadable = nullptr);
