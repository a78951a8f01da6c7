#pragma once
#include <cstdint>

#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "project/Forward.h"

// The "cinematic" member of a cinematic asset, as the cinematic page, the build and
// the thumbnail read it: per language a video ("mp4"), an audio track ("ogg") and
// subtitles ("srt") of the asset's MEDIA\ folder, then "properties" with "skip" and
// "effect". Members are keyed by LANGUAGE::id; file names are kept in their normal
// form, upper-cased with the kind's lower-case extension ("ENGLISH.mp4").

// Skip modes as the build stores them; any text but "None" and "Click" delays.
constexpr uint8_t kSkipNone = 0;
constexpr uint8_t kSkipClick = 1;
constexpr uint8_t kSkipDelay = 2;
uint8_t GetSkipMode(const SString& skip);

// A name holding a separator or ".." would leave the MEDIA\ folder.
bool IsMediaName(const SString& file);
// The name upper-cased with its last three characters replaced by the extension.
SString GetMediaNormalName(const SString& file, const char* extension);

// The three kinds of media, in the order of the document's members.
enum CinematicMedia : int { kMediaVideo = 0, kMediaAudio = 1, kMediaSubtitle = 2, kMediaKinds = 3 };
// "mp4", "ogg", "srt".
const char* GetMediaExtension(int kind);

// What the media folder holds: per kind the normal names of its files, sorted, and
// the videos as the folder lists them, upper-cased, for the page's chooser.
struct CINEMATIC_MEDIA {
    SStringArray files[kMediaKinds];
    SStringArray videos;
};
void ListCinematicMedia(const SString& mediaFolder, CINEMATIC_MEDIA& media);

// The document's "cinematic" with its four objects, made when missing.
SJsonObj* GetCinematicObject(SJsonObj& asset, int kind);
SJsonObj* GetCinematicProperties(SJsonObj& asset);

// Brings one language's entries into normal form and repairs those that name no
// file of the folder: the file named after the language when it exists, else the
// first of the kind. True when it wrote an entry.
bool RepairCinematicLanguage(SJsonObj& asset, const LANGUAGE& language,
                             const CINEMATIC_MEDIA& media, const SString& mediaFolder);
// The entry of a language as the page shows it: its normal form, or empty.
SString GetCinematicEntry(SJsonObj& asset, const LANGUAGE& language, int kind);

// Writes an edited row: "skip", "effect", or "<language name>-<kind>" for every
// project language of that name. False when nothing was written.
bool ApplyCinematicProperty(SJsonObj& asset, const SArray<LANGUAGE*>& languages, const SString& key,
                            const SString& value);
