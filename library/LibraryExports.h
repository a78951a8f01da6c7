#pragma once
#include <functional>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "graphics/Forward.h"
#include "project/Forward.h"

// Library packages of the open project's items, written into a folder: a bundle
// of the exporter, or scenes and objects of an asset list, as files or one zip.
// Each runs on the busy task's worker and tells its progress through progress.

using LIBRARY_PROGRESS = std::function<void(const char* text)>;

// The scene and object names among the asset names, upper-cased, sorted, each once.
SStringArray ListLibraryExportNames(const SStringArray& names);

// Every item of the bundle ({"id": {"title", "prefix"}, "items": [...]}) as a
// package named prefix + short name + tag in the folder (ending with '\'). An
// interface item must name a folder of LIBRARY\ by an identifier and every file
// name must be a plain one, else nothing is written; a failing package deletes
// the packages this export saved. Scenes and objects the project lacks are skipped.
bool ExportLibraryBundle(PProjectModel& project, const char* folder, const SJsonObj& bundle,
                         const LIBRARY_PROGRESS& progress);

// The scenes and objects as packages in the folder (made when missing), or with
// zip as one archive of them; preview receives the path of the archive's JPEG
// preview, which SaveLibraryPreview makes on the main thread.
bool ExportLibraryAssets(PProjectModel& project, const char* folder, const SStringArray& names,
                         bool zip, const LIBRARY_PROGRESS& progress, SString* preview);

// An object's preview for a zip export: its icon frame cut to what it shows, or
// its first icon when it has no frame.
bool LoadLibraryObjectPreview(PProjectModel& project, const char* name, SImage& image);
// The preview of a zip export into path as a JPEG thumbnail of the picture (a
// scene drawn whole, or an object's preview, laid over grey with overGrey).
bool SaveLibraryPreview(SImage& picture, bool overGrey, const char* path);
