/*
 * Writes a cinematic's record from the media files chosen for the project languages.
 * BuildCinematic goes through the languages once for videos, once for sounds and once for
 * subtitles, then adds the skip mode and the effect. Media names go through one lookup, which logs
 * a missing file and stops the build, while an empty name is valid and writes an empty entry.
 * Nothing in the record names a language, so the language order of the project is what ties an
 * entry to its language.
 */
#include "builder/compilers/CinematicCompiler.h"

#include <cstdint>

#include "builder/BuildValues.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/PBuilder.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "graphics/SVideo.h"
#include "project/CinematicDocument.h"
#include "project/PProjectModel.h"

namespace {
constexpr const char* kMissingFile = "ERROR: missing file\r\n";
constexpr const char* kCannotParse = "ERROR: Cannot parse file\r\n";
constexpr const char* kVideoExtension = ".mp4";
// The dot and three letters, as in ".mp4".
constexpr int kExtensionLength = 4;

// Columns of "HH:MM:SS,mmm --> HH:MM:SS,mmm": the digits of minutes, seconds and
// milliseconds of the start and of the end; the hours are not read.
struct TIME_COLUMNS {
    // The fields hold the zero-based column of a number's first digit.
    int minutes;
    int seconds;
    int milliseconds;
};
constexpr TIME_COLUMNS kStartColumns = {3, 6, 9};
// The second time starts at column 17, after twelve characters and the five of " --> ", so its
// columns are the first set plus 17.
constexpr TIME_COLUMNS kEndColumns = {20, 23, 26};
// The last millisecond digit is at column 28, so a shorter line cannot hold both times.
constexpr int kTimingLength = 29;
constexpr int kMillisecondsPerMinute = 60000;
constexpr int kMillisecondsPerSecond = 1000;

// The chosen file's full path, or false after the missing-file line.
bool FindMedia(PBuilder& builder, const char* cinematic, const SString& file, SString& path) {
    // The path is filled in before the checks because the log line shows it; a caller gets it on
    // failure too.
    path = builder.GetProject().GetAssetMediaFolder(cinematic) + file;
    SDisk disk;
    if (IsMediaName(file) && disk.FileExists(path.GetText())) return true;
    builder.Log((kMissingFile + ShownPath(path)).GetText());
    return false;
}

// With no file chosen the entry is just the empty name: the sizes, rate and frame count are left
// out, so a reader has to stop at an empty name. A failure writes nothing for this language, but
// entries of earlier languages remain.
bool WriteVideo(PBuilder& builder, SStream& stream, const char* cinematic, const SString& file) {
    if (file.IsEmpty()) {
        stream.WriteStringZ("");
        return true;
    }
    SString path;
    if (!FindMedia(builder, cinematic, file, path)) return false;
    SVideo video;
    VIDEO_INFO info;
    if (!video.GetInfo(path.GetText(), info)) {
        builder.Log((kCannotParse + ShownPath(path)).GetText());
        return false;
    }
    stream.WriteStringZ(GetVideoName(cinematic, file.GetText()).GetText());
    stream.WriteU16(uint16_t(info.width));
    stream.WriteU16(uint16_t(info.height));
    stream.WriteU8(uint8_t(info.framesPerSecond));
    stream.WriteU32(uint32_t(info.frameCount));
    return true;
}

bool WriteAudio(PBuilder& builder, SStream& stream, const char* cinematic, const SString& file) {
    SString path;
    if (!file.IsEmpty() && !FindMedia(builder, cinematic, file, path)) return false;
    // The sound itself is not opened; just its name goes in. The temporary string lives to the end
    // of the statement, long enough for the write.
    stream.WriteStringZ(file.IsEmpty() ? "" : GetAudioName(cinematic, file.GetText()).GetText());
    return true;
}

// The column has to lie inside the line; IsTimingLine checks the length before it calls this.
bool IsDigitAt(const SString& line, int column) {
    const char c = line.GetText()[column];
    return c >= '0' && c <= '9';
}

// Does no checking of its own, so the line must have passed IsTimingLine; other characters would
// give a meaningless number.
int DigitsAt(const SString& line, int column, int count) {
    int value = 0;
    for (int i = 0; i < count; i++)
        value = value * 10 + (line.GetText()[column + i] - '0');
    return value;
}

// Every read column holds a digit of a line long enough.
bool IsTimingLine(const SString& line) {
    if (line.GetLength() < kTimingLength) return false;
    // The hours and the separators are not tested, so a point in place of the comma also passes.
    for (const TIME_COLUMNS& columns : {kStartColumns, kEndColumns})
        for (int column :
             {columns.minutes, columns.minutes + 1, columns.seconds, columns.seconds + 1,
              columns.milliseconds, columns.milliseconds + 1, columns.milliseconds + 2})
            if (!IsDigitAt(line, column)) return false;
    return true;
}

// For "00:01:02,345" the start columns give 1 * 60000 + 2 * 1000 + 345 = 62345. Even 99 minutes,
// 99 seconds and 999 milliseconds make 6039999, well inside an int.
uint32_t ReadTime(const SString& line, const TIME_COLUMNS& columns) {
    return uint32_t(DigitsAt(line, columns.minutes, 2) * kMillisecondsPerMinute +
                    DigitsAt(line, columns.seconds, 2) * kMillisecondsPerSecond +
                    DigitsAt(line, columns.milliseconds, 3));
}

// The combined name upper-cased, its last four characters cut.
SString GetMediaStem(const char* cinematic, const char* file) {
    SString name = (SString(cinematic) + "-" + file).Upper();
    // The cut goes by length, whatever the characters are. A combined name of four characters or
    // fewer leaves an empty stem.
    return name.GetLength() > kExtensionLength ? name.Left(name.GetLength() - kExtensionLength)
                                               : SString();
}

bool ReadLanguageSubtitles(PBuilder& builder, const SString& file, SStream& stream,
                           LANGUAGE& language, const char* cinematic) {
    if (file.IsEmpty()) {
        // The closing 0 alone is an empty list, so this language keeps its place among the others.
        stream.WriteU32(0);
        return true;
    }
    SString path;
    if (!FindMedia(builder, cinematic, file, path)) return false;
    SFile text;
    if (!text.Open(path.GetText(), /*write=*/false, /*truncate=*/false, /*read=*/true,
                   /*shared=*/true)) {
        // A file that exists but cannot be opened counts as having no subtitles and the build goes
        // on, whereas a missing file fails it above.
        stream.WriteU32(0);
        return true;
    }
    return WriteSubtitles(builder, text, stream, language, path.GetText());
}
} // namespace

SString GetVideoName(const char* cinematic, const char* file) {
    return GetMediaStem(cinematic, file) + kVideoExtension;
}

SString GetAudioName(const char* cinematic, const char* file) {
    return GetMediaStem(cinematic, file);
}

// Takes the text in groups of four lines: cue number, timing, text and separator. An empty line
// where a number should be ends the list, as does the end of the file. On a bad timing line the
// cues already written stay, without the closing 0.
bool WriteSubtitles(PBuilder& builder, SStream& file, SStream& stream, LANGUAGE& language,
                    const char* path) {
    while (!file.IsEnd()) {
        if (file.ReadLine(/*keepSpaces=*/true, -1, nullptr).IsEmpty()) break;
        const SString timing = file.ReadLine(/*keepSpaces=*/true, -1, nullptr);
        if (!IsTimingLine(timing)) {
            builder.Log((SString(kCannotParse) + ShownPath(path)).GetText());
            return false;
        }
        // A start of 0 would read as the end of the list, so starts are moved up by one: a cue at
        // 00:00:00,000 is written as 1. The end time needs no such shift.
        stream.WriteU32(ReadTime(timing, kStartColumns) + 1);
        stream.WriteU32(ReadTime(timing, kEndColumns));
        const SString text = file.ReadLine(/*keepSpaces=*/true, -1, nullptr);
        builder.WriteGameText(stream, text.GetText(), language);
        file.ReadLine(/*keepSpaces=*/true, -1, nullptr);
    }
    stream.WriteU32(0);
    return true;
}

bool ReadItemFile(PBuilder& builder, const SJsonObj* subtitles, SStream& stream,
                  const char* cinematic) {
    const SArray<LANGUAGE*>& languages = builder.GetProject().GetProjectLanguages();
    for (int l = 0; l < languages.GetCount(); l++)
        if (!ReadLanguageSubtitles(builder, ReadText(subtitles, languages[l]->id.GetText()), stream,
                                   *languages[l], cinematic))
            return false;
    return true;
}

bool BuildCinematic(PBuilder& builder, const SJsonObj& asset, SStream& stream) {
    const SString name = ReadText(&asset, "uid");
    const SJsonObj* cinematic = ReadObject(&asset, "cinematic");
    const SArray<LANGUAGE*>& languages = builder.GetProject().GetProjectLanguages();
    const SJsonObj* videos = ReadObject(cinematic, "mp4");
    // With languages A and B the record runs video A, video B, sound A, sound B, subtitles A,
    // subtitles B.
    for (int l = 0; l < languages.GetCount(); l++)
        if (!WriteVideo(builder, stream, name.GetText(),
                        ReadText(videos, languages[l]->id.GetText())))
            return false;
    const SJsonObj* sounds = ReadObject(cinematic, "ogg");
    for (int l = 0; l < languages.GetCount(); l++)
        if (!WriteAudio(builder, stream, name.GetText(),
                        ReadText(sounds, languages[l]->id.GetText())))
            return false;
    if (!ReadItemFile(builder, ReadObject(cinematic, "srt"), stream, name.GetText())) return false;
    const SJsonObj* properties = ReadObject(cinematic, "properties");
    stream.WriteU8(GetSkipMode(ReadText(properties, "skip")));
    stream.WriteStringZ(ReadText(properties, "effect").GetText());
    return true;
}

bool CompileCinematic(ITEM_COMPILE& job) {
    return BuildCinematic(job.builder, job.asset, job.item);
}
