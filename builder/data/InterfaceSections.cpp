/*
 * Writes the interface part of the game data in a fixed order: splash images, help image, menu
 * shade, the image table, the user buttons, the sounds and last two effect names. The image steps
 * share one IMAGE_WRITER, which loads a file, converts it and decides whether a failure stops the
 * build. ConvertImage is given no file name, so an image is told apart by its place in the
 * sequence. The first failing step ends the run, and what was written before it stays in the
 * streams.
 */
#include "builder/data/InterfaceSections.h"

#include <cstdint>

#include "builder/BUILD_PARAMS.h"
#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "builder/compilers/ConvertImage.h"
#include "builder/data/SoundRecord.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"

namespace {
constexpr int kLargeLimit = kMaxTextureSide;
constexpr int kSmallLimit = 256;
constexpr int kShadeSide = 32;
constexpr uint8_t kShadeAlpha = 204;
constexpr int kUserButtonCount = 6;
// The number of sounds is written as a u16, which sets this limit.
constexpr int kMaxSounds = 0xFFFF;
constexpr int kWaveExtensionLength = 4; // ".wav"

// Images after the shade, each with its size limit; the first two must convert.
struct INTERFACE_IMAGE {
    const char* name;
    int limit;
    bool required;
};
// The row order is the order of the records in the game stream. Moving, adding or removing a row
// shifts those after it, so whatever reads the data must change in step.
constexpr INTERFACE_IMAGE kImages[] = {
    {"MENU.png", kLargeLimit, true},
    {"CURSOR.png", kSmallLimit, true},
    {"CURSOR_OBJECT.png", kSmallLimit, false},
    {"CURSOR_DOOR.png", kSmallLimit, false},
    {"CURSOR_BUSY.png", kSmallLimit, false},
    {"CHOICE.png", kSmallLimit, false},
    {"BALLOON.png", kSmallLimit, false},
    {"WAY.png", kSmallLimit, false},
    {"CHEAT.png", kSmallLimit, false},
    {"CHEAT_DOOR.png", kSmallLimit, false},
    {"CHEAT_LABEL.png", kSmallLimit, false},
    {"CHEAT_OBJECT.png", kSmallLimit, false},
    {"LAYOUT_AUTOSAVE.png", kSmallLimit, false},
    {"LAYOUT_BAG.png", kSmallLimit, false},
    {"LAYOUT_DETACH.png", kSmallLimit, false},
    {"LAYOUT_MAGNIFY.png", kSmallLimit, false},
    {"LAYOUT_MENU.png", kSmallLimit, false},
    {"LAYOUT_OBJECT.png", kSmallLimit, false},
    {"LAYOUT_OBJECT_PREV.png", kSmallLimit, false},
    {"LAYOUT_OBJECT_NEXT.png", kSmallLimit, false},
    {"LAYOUT_PLAYER.png", kSmallLimit, false},
    {"LAYOUT_PLAYER_PREV.png", kSmallLimit, false},
    {"LAYOUT_PLAYER_NEXT.png", kSmallLimit, false},
    {"LAYOUT_SHUTUP.png", kSmallLimit, false},
    {"LAYOUT_USER1.png", kSmallLimit, false},
    {"LAYOUT_USER2.png", kSmallLimit, false},
    {"LAYOUT_USER3.png", kSmallLimit, false},
    {"LAYOUT_USER4.png", kSmallLimit, false},
    {"LAYOUT_USER5.png", kSmallLimit, false},
    {"LAYOUT_USER6.png", kSmallLimit, false},
    {"LAYOUT_USER7.png", kSmallLimit, false},
    {"LAYOUT_USER8.png", kSmallLimit, false},
};

// The settings and streams every image of the sections shares.
struct IMAGE_WRITER {
    // The builder, settings and streams are held by reference, so a writer must not outlive them.
    PBuilder& builder;
    const BUILD_PARAMS& params;
    SStream& game;
    SStream& graphics;
    // Must end with a backslash, because file names are appended to it directly.
    SString folder;
    SString adjustment;

    // Converts an image with the shared flags and adjustment, so the built-in shade gets the same
    // treatment as images loaded from files.
    bool Convert(SImage& image, int limit) {
        return ConvertImage(builder, game, graphics, &image, params.flags, adjustment.GetText(),
                            nullptr, /*jpeg=*/false, limit);
    }

    // A missing file writes u32 0; one that is there and does not convert fails.
    bool Write(const char* name, int limit, bool required) {
        const SString path = folder + name;
        SImage image;
        SFile file;
        const bool present = file.Open(path.GetText(), /*write=*/false, /*truncate=*/false,
                                       /*read=*/true, /*shared=*/true);
        if (present) image.Load(&file, -1);
        // Convert runs even when no file was opened: Write itself puts nothing into the game
        // stream, so the placeholder of a missing image has to come from this call on the empty
        // image.
        if (Convert(image, limit)) return true;
        // This test comes before the one for a missing file, so that a required image fails
        // whether it is absent or cannot be converted.
        if (required) {
            builder.Log(MissingFileLine(path, SString("ERROR: missing IMAGE/") + name).GetText());
            return false;
        }
        if (!present) return true;
        builder.Log(("ERROR: cannot convert " + ShownPath(path)).GetText());
        return false;
    }
};

bool WriteInterfaceImages(IMAGE_WRITER& writer) {
    PProjectModel& project = writer.builder.GetProject();
    for (int splash = 1; splash <= 2; splash++) {
        const SString name = "SPLASH" + SString(splash) + ".png";
        if (!writer.Write(name.GetText(), kLargeLimit, false)) return false;
        // The duration byte follows its splash image even when that image is missing, which keeps
        // the sequence the same for every project.
        writer.game.WriteU8(project.GetSplashDuration(splash));
    }
    if (!writer.Write("HELP.png", kLargeLimit, false)) return false;
    SImage shade;
    MakeShadeImage(shade);
    // The shade does not depend on a project file, so there is no "missing" case to tolerate and
    // any failure ends the build.
    if (!writer.Convert(shade, kLargeLimit)) {
        writer.builder.Log("ERROR: cannot convert the menu shade");
        return false;
    }
    for (const INTERFACE_IMAGE& image : kImages)
        if (!writer.Write(image.name, image.limit, image.required)) return false;
    return true;
}

// Writes three things for each of the six buttons: the image, the zero-ended address and a
// visibility byte. A hidden button or one without an image still gets its full set, so button n
// stays at position n.
bool WriteUserButtons(IMAGE_WRITER& writer, const SJsonObj* game) {
    const SString visible = ReadText(game, "userButtonVisible");
    for (int n = 1; n <= kUserButtonCount; n++) {
        const SString name = "USERBTN" + SString(n) + ".png";
        if (!writer.Write(name.GetText(), kSmallLimit, false)) return false;
        writer.game.WriteStringZ(
            ReadText(game, ("userButtonUrl" + SString(n)).GetText()).GetText());
        writer.game.WriteU8(IsUserButtonVisible(visible, n) ? 1 : 0);
    }
    return true;
}

bool WriteSounds(PBuilder& builder, const SJsonObj* settings, SStream& game, SStream& sounds) {
    const SString folder = GetProjectSoundFolder(builder.GetProject());
    SStringArray names;
    // The names are used relative to the folder, which is put in front again when each file is
    // opened. Sorting keeps the order of the sound records from depending on how the disk lists
    // them.
    SDisk().ListFiles(nullptr, (folder + "*.wav").GetText(), SDisk::kListFiles, nullptr, nullptr,
                      &names, folder.GetLength(), /*sorted=*/true);
    if (names.GetCount() > kMaxSounds) {
        builder.Log("ERROR: too many sounds in SOUND\\");
        return false;
    }
    game.WriteU8(ReadDecimal(ReadText(settings, "preloadSounds")) != 0 ? 1 : 0);
    // The count goes out before the sounds, so an abort or a bad file in the loop leaves a count
    // larger than the records behind it. After false the caller must not use the streams as
    // finished data.
    game.WriteU16(uint16_t(names.GetCount()));
    for (int i = 0; i < names.GetCount(); i++) {
        if (builder.IsBuildAborted()) {
            builder.Log("Aborted by user");
            return false;
        }
        const SString& name = names.GetAt(i);
        SFile file;
        const bool opened = file.Open((folder + name).GetText(), /*write=*/false,
                                      /*truncate=*/false, /*read=*/true, /*shared=*/true);
        // Cuts the four characters of the extension, so "door.wav" is recorded as "door".
        const SString title = name.Left(name.GetLength() - kWaveExtensionLength);
        // A file that could not be opened is passed as null, and if WriteSound then returns false
        // it is reported with the same line as an unsupported format.
        if (!WriteSound(builder, game, sounds, opened ? &file : nullptr, title.GetText())) {
            builder.Log(("ERROR: file format not supported => SOUND/" + name).GetText());
            return false;
        }
    }
    return true;
}
} // namespace

// Sets only the fourth byte of each pixel, its alpha; the colour bytes stay as Create left them.
// 204 of 255 is 80 percent opacity. If Create fails, the function returns early and the caller
// learns of it only through the conversion.
void MakeShadeImage(SImage& image) {
    if (!image.Create(kShadeSide, kShadeSide, SImage::kKindAlpha)) return;
    for (int i = 0; i < kShadeSide * kShadeSide; i++)
        image.pixels[4 * i + 3] = kShadeAlpha;
}

bool IsUserButtonVisible(const SString& setting, int n) {
    // Searches for the number as text, so "135" shows buttons 1, 3 and 5. This works only while n
    // is a single digit: "12" means buttons 1 and 2.
    return setting.IsEmpty() || setting.Find(SString(n).GetText()) >= 0;
}

bool WriteInterfaceSections(PBuilder& builder, const BUILD_PARAMS& params, SStream& game,
                            SStream& graphics, SStream& sounds) {
    PProjectModel& project = builder.GetProject();
    const SJsonObj* settings =
        ReadObject(ReadObject(&project.GetProjectDocument(), "project"), "game");
    IMAGE_WRITER writer{builder,
                        params,
                        game,
                        graphics,
                        project.GetProjectFolder() + "IMAGE\\",
                        ReadText(settings, "hudAdjustment")};
    if (!WriteInterfaceImages(writer) || !WriteUserButtons(writer, settings) ||
        !WriteSounds(builder, settings, game, sounds))
        return false;
    // These two names close the sections and come after the sounds, although they are read from
    // the same settings object as the buttons.
    game.WriteStringZ(ReadText(settings, "menuEffect").GetText());
    game.WriteStringZ(ReadText(settings, "effect").GetText());
    return true;
}
