#pragma once
#include "builder/Forward.h"
#include "core/containers/Forward.h"
#include "core/disk/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"

// File steps of the packagers that fail the build with a line naming the file.

// What a packager logs when the runtime player of its platform, the template folder,
// is missing or empty: the folder, who makes the players and where they go. A
// packager that stops there says so with "ERROR: ".
SString MissingRuntimeLine(const char* platformName, const SString& folder, bool stops);

// The line of a copy of the disk object that failed: the file it could not read, or
// the file or folder it could not make, why and what to do; "ERROR: cannot copy " +
// source when the disk does not say which.
void LogCopyFailure(PBuilder& builder, const SDisk& disk, const SString& source);
// Copies over an existing file, making the folder; its failure as LogCopyFailure.
bool CopyOrLog(PBuilder& builder, const SString& source, const SString& destination);
// Writes a zip archive of the files under their names in it (compress as CreateZipFile
// takes it); "ERROR: cannot read " + a file it could not read, or "ERROR: cannot write "
// + the archive, why and what to do.
bool ZipOrLog(PBuilder& builder, const SString& archive, const SStringArray& paths,
              const SStringArray& names, const SArray<bool>* compress = nullptr);
// Makes the folder with its parents; "ERROR: cannot create " + folder, why and what to do.
bool CreateFolderOrLog(PBuilder& builder, const SString& folder);
// Saves the stream whole; "ERROR: cannot write " + path, why and what to do.
bool SaveOrLog(PBuilder& builder, const SMem& data, const SString& path);
// The same for a JSON document, in its indented form.
bool SaveJsonOrLog(PBuilder& builder, const SJsonObj& document, const SString& path);
// The same for a text as the whole file.
bool SaveTextOrLog(PBuilder& builder, const SString& path, const SString& text);
// The whole file as text; false when it cannot be read.
bool LoadText(const SString& path, SString& text);
// The packager's last lines: words + " finished " + the time since start + ".",
// then an empty line.
void LogFinished(PBuilder& builder, const char* words, float start);
