#pragma once
#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"

struct LANGUAGE;

// Cinematic assets: per project language the video with its size, rate and length,
// the audio name and the subtitles, then the skip mode and the effect. False, after
// the log line, when a chosen file is missing or its video cannot be read.
bool BuildCinematic(PBuilder& builder, const SJsonObj& asset, SStream& stream);
// The subtitle lists of every project language from the "srt" names of the cinematic.
bool ReadItemFile(PBuilder& builder, const SJsonObj* subtitles, SStream& stream,
                  const char* cinematic);
// The cues of one SubRip text as start, end and text, then u32 0. False, after the
// log line naming the path, at a timing line that does not hold the layout.
bool WriteSubtitles(PBuilder& builder, SStream& file, SStream& stream, LANGUAGE& language,
                    const char* path);
// The names the packagers give a chosen media file: "C_INTRO-INTRO.mp4" for the
// video intro.mp4 of C_INTRO, "C_INTRO-VOICE" for the audio voice.ogg.
SString GetVideoName(const char* cinematic, const char* file);
SString GetAudioName(const char* cinematic, const char* file);
// The dispatch entry of the kind.
bool CompileCinematic(ITEM_COMPILE& job);
