#pragma once
#include "assets/Forward.h"
#include "core/base/REC2.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "project/Forward.h"

// Frame and icon pictures of objects and players, the cache of small frame
// pictures in the project's TEMP folder, and list icons. Each answers failure
// through its result and leaves a built-in picture where it says so.

// The frame of a direction entry (0 <= frame < its "count"); fills trim from
// the frame's entry when given, or with the whole picture when the entry or its
// trim is missing. With apply, the named colour adjustment is rendered over it.
bool LoadObjectFrame(PProjectModel& project, SJsonObj* asset, SJsonObj* direction, int frame,
                     SImage& image, const char* adjustment, bool apply, REC2* trim);
// Frame 0 of the first direction of "STOP" (of the clone, when the object shows
// another's frames) that loads; the built-in object icon until one does.
bool LoadObjectIconFrame(PProjectModel& project, SJsonObj* asset, SImage& image, bool apply,
                         REC2* trim);
// The stored checksum of the first "STOP" frame facing right, or empty.
SString GetObjectFirstFrameMd5(const PProjectModel& project, SJsonObj* asset);
// The first of ICON\0.png to 3.png that loads.
bool LoadAssetIcon(const PProjectModel& project, const char* name, SImage& image);
bool LoadPlayerIcon(const PProjectModel& project, const char* name, SImage& image);
// Frame n of a direction's files, fitted into 72 x 72, from the cache
// TEMP\<uid>-<anim>-<DIR>-<n>.png (made when missing), mirrored when asked; the
// built-in no-preview picture when the frame does not load. Nothing is cached
// unless a project is open and the names are an asset's, an animation's and a
// direction's.
void LoadFramePreview(const PProjectModel& project, SImage* image, const char* uid,
                      const char* anim, const char* direction, int frame, bool mirror);
// The 45-pixel list icon of an object, a player or the voice-over; false, with a
// built-in picture, when nothing visible loaded.
bool LoadAssetThumbnail(PProjectModel& project, const char* name, SImage& image);
// Whether the asset's thumbnail in TEMP reads, made first when missing; path
// receives "TEMP\<name>.png".
bool GetAssetThumbnailFile(PAssetPipeline& pipeline, const char* name, SString* path);
// The same without making it: for workers, which leave the making to the main thread.
bool FindAssetThumbnailFile(const PProjectModel& project, const char* name, SString* path);
