#include "builder/data/SettingsSections.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "builder/BUILD_PARAMS.h"
#include "builder/BuildValues.h"
#include "builder/ItemFields.h"
#include "builder/PBuilder.h"
#include "builder/data/FontBlock.h"
#include "builder/data/GAME_DATA.h"
#include "builder/data/LayoutRecord.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/io/TildeText.h"
#include "core/text/SUniString.h"
#include "graphics/SImage.h"
#include "project/DocumentReads.h"
#include "project/GameFont.h"
#include "project/LANGUAGE.h"
#include "project/LanguageTexts.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"

namespace {
constexpr int kMinSubtitleMargin = 1;
constexpr int kMaxSubtitleMargin = 4096;
constexpr int kDefaultSubtitleMargin = 24;
constexpr double kMinButtonSize = 1.0;
constexpr double kMaxButtonSize = 10.0;
constexpr int kButtonSizeDecimals = 6;
constexpr int kNamedColourCount = 16;
constexpr const char16_t kBlankLine[] = u" ";

struct LAYOUT_ENTRY {
    const char* member;
    const char* image;
    bool magnify;
};
constexpr LAYOUT_ENTRY kLayoutEntries[] = {
    {"autosave", "LAYOUT_AUTOSAVE.png", false},
    {"bag", "LAYOUT_BAG.png", false},
    {"detach", "LAYOUT_DETACH.png", false},
    {"items", nullptr, false},
    {"legend", nullptr, false},
    {"magnify", "LAYOUT_MAGNIFY.png", true},
    {"menu", "LAYOUT_MENU.png", false},
    {"players", nullptr, false},
    {"shutup", "LAYOUT_SHUTUP.png", false},
    {"user1", "LAYOUT_USER1.png", false},
    {"user2", "LAYOUT_USER2.png", false},
    {"user3", "LAYOUT_USER3.png", false},
    {"user4", "LAYOUT_USER4.png", false},
    {"user5", "LAYOUT_USER5.png", false},
    {"user6", "LAYOUT_USER6.png", false},
    {"user7", "LAYOUT_USER7.png", false},
    {"user8", "LAYOUT_USER8.png", false},
};

constexpr const char* kTextColours[] = {
    "fontColor",      "fontColorHighlight", "fontColorDoor",
    "fontColorMenu1", "fontColorMenu2",     "fontColorMenu3",
    "fontColorMenu4", "fontColorCredits",   "fontColorCredits2"};

// The settings objects of the document, read without adding members.
struct SETTINGS {
    const SJsonObj* project;
    const SJsonObj* game;

    explicit SETTINGS(PBuilder& builder)
        : project(ReadObject(&builder.GetProject().GetProjectDocument(), "project")),
          game(ReadObject(project, "game")) {}

    SString Text(const char* key) const { return ReadText(game, key); }
    uint8_t Flag(const char* key) const { return IsSwitchMember(game, key) ? 1 : 0; }
    int Number(const char* key) const { return ReadDecimal(ReadText(game, key)); }
};

void WriteText(SStream& stream, const SString& text) {
    stream.WriteStringZ(text.GetText());
}

void WriteNamedColours(PBuilder& builder, SStream& game) {
    const PProjectModel& project = builder.GetProject();
    for (int i = 0; i < kNamedColourCount; i++) {
        const uint32_t value = uint32_t(project.GetNamedColor(i));
        game.WriteU8(uint8_t(value));
        game.WriteU8(uint8_t(value >> 8));
        game.WriteU8(uint8_t(value >> 16));
    }
}

void WriteDisplayOptions(const SETTINGS& settings, const BUILD_PARAMS& params, SStream& game) {
    game.WriteU8(settings.Flag("portrait"));
    game.WriteU8(settings.Flag("fullscreen"));
    game.WriteU8(settings.Flag("pixelPerfect"));
    game.WriteU8((params.flags & BUILD_PARAMS::kQuantisedPng) ? 1 : 0);
    WriteText(game, settings.Text("subtitleSpeed"));
    const int margin = settings.Number("subtitleMargin");
    game.WriteU16(uint16_t(margin >= kMinSubtitleMargin && margin <= kMaxSubtitleMargin
                               ? margin
                               : kDefaultSubtitleMargin));
    WriteText(game, settings.Text("privacyPolicy"));
    WriteText(game, settings.Text("customMenu"));
    game.WriteU8(settings.Flag("noLowQuality"));
    game.WriteU8(uint8_t(1 - settings.Flag("noFontSizeOption")));
    WriteText(game, settings.Text("storeUrl"));
    WriteText(game, settings.Text("userButtonPos"));
    WriteText(game, FormatButtonSize(settings.Text("userButtonSize")));
}

void WriteLanguageChoice(PBuilder& builder, const SETTINGS& settings, const BUILD_PARAMS& params,
                         SStream& game) {
    PProjectModel& project = builder.GetProject();
    const bool release = params.IsRelease();
    WriteText(game, release ? project.GetDefaultLanguageName() : project.GetNativeLanguageName());
    game.WriteU8(release && IsSwitchMember(ReadObject(settings.game, "languages"), "os") ? 1 : 0);
    const SArray<LANGUAGE*>& languages = project.GetProjectLanguages();
    game.WriteU8(uint8_t(languages.GetCount()));
    for (int i = 0; i < languages.GetCount(); i++) {
        const LANGUAGE& language = *languages[i];
        WriteText(game, language.key);
        game.WriteU8(language.cjk ? 1 : 0);
        game.WriteU8(language.leftToRight ? 0 : 1);
        game.WriteU16(uint16_t(language.fast));
        game.WriteU16(uint16_t(language.slow));
    }
}

void WriteTerms(PBuilder& builder, SStream& game) {
    const SArray<LANGUAGE*>& languages = builder.GetProject().GetProjectLanguages();
    for (const TERM& term : builder.GetProject().GetTerms())
        for (int i = 0; i < languages.GetCount(); i++)
            builder.WriteGameText(game, term[size_t(languages[i]->index)].GetText(), *languages[i]);
}

// Read as the credits tab writes them: under each language's code.
void WriteAllCredits(PBuilder& builder, const SETTINGS& settings, SStream& game) {
    LanguageStrings credits;
    ReadLanguageTexts(builder.GetProject(), credits, ReadObject(settings.game, "credits"), nullptr);
    const SArray<LANGUAGE*>& languages = builder.GetProject().GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++)
        WriteCredits(builder, game, credits[size_t(languages[i]->index)], *languages[i]);
}

void WriteScreen(PBuilder& builder, const SETTINGS& settings, SStream& game) {
    game.WriteU16(uint16_t(settings.Number("width")));
    game.WriteU16(uint16_t(settings.Number("height")));
    game.WriteU8(uint8_t(builder.GetProject().GetRatioMode(/*less=*/true)));
    game.WriteU8(uint8_t(builder.GetProject().GetRatioMode(/*less=*/false)));
}

bool WriteGameFont(PBuilder& builder, GAME_DATA& data) {
    SArray<SMem*> package;
    PProjectModel& project = builder.GetProject();
    if (!LoadGameFont(project.GetProjectFolder(), project.GetGameFont().GetText(), package)) {
        builder.Log("ERROR: cannot open font");
        return false;
    }
    const bool written = ReadFontDescription(data.game, &data.graphics, package, /*noSlot=*/false);
    package.DeleteItems();
    if (!written) builder.Log("ERROR: missing font");
    return written;
}

// The sides of IMAGE\BALLOON.png as u16 each, or u32 0 when it cannot be read.
void WriteBalloonSize(PBuilder& builder, SStream& game) {
    const SString path = builder.GetProject().GetProjectFolder() + "IMAGE\\BALLOON.png";
    SFile file;
    int width = 0;
    int height = 0;
    if (file.Open(path.GetText(), /*write=*/false, /*truncate=*/false, /*read=*/true,
                  /*shared=*/true) &&
        ProbeImageSize(&file, &width, &height)) {
        game.WriteU16(uint16_t(width));
        game.WriteU16(uint16_t(height));
        return;
    }
    game.WriteU32(0);
}

void WriteTextOptions(PBuilder& builder, const SETTINGS& settings, SStream& game) {
    for (const char* key : kTextColours)
        WriteText(game, settings.Text(key));
    game.WriteU32(uint32_t(settings.Number("fontColorBack")));
    for (const char* key : {"randDlgChoices", "typewriter", "vibration", "balloon"})
        game.WriteU8(settings.Flag(key));
    WriteBalloonSize(builder, game);
    WriteCommaList8(game, settings.Text("balloonImageMargin").GetText());
    WriteCommaList8(game, settings.Text("balloonTextMargin").GetText());
    game.WriteU8(settings.Flag("choice"));
    game.WriteU16(uint16_t(settings.Number("choiceSize")));
    game.WriteU16(uint16_t(settings.Number("choiceIconSize")));
    game.WriteU8(uint8_t(settings.Number("choiceSpaceWidth")));
    game.WriteU8(uint8_t(settings.Number("choiceSpaceHeight")));
    WriteCommaList8(game, settings.Text("choiceMargin").GetText());
}

void WriteMenuOptions(PBuilder& builder, const SETTINGS& settings, SStream& game) {
    game.WriteU8(settings.Number("mergeAudioText") != 0 ? 1 : 0);
    WriteText(game, settings.Text("audioLevel"));
    const SString songs = GetProjectSongFolder(builder.GetProject());
    SDisk disk;
    const bool menuSong = disk.FileExists((songs + "MENU.ogg").GetText()) ||
                          disk.FileExists((songs + "MENU.mp3").GetText());
    game.WriteU8(menuSong ? 1 : 0);
    game.WriteU8(uint8_t(1 - settings.Flag("noOptions")));
    game.WriteU8(uint8_t(1 - settings.Flag("noSubtitleOption")));
}

void WriteLayout(PBuilder& builder, const SETTINGS& settings, SStream& game) {
    const SJsonObj* layout = ReadObject(settings.project, "layout");
    int index = 0;
    for (const LAYOUT_ENTRY& entry : kLayoutEntries)
        BuildLayout(builder, game, ReadObject(layout, entry.member), index++, entry.image,
                    entry.magnify);
}

void WriteLights(const SETTINGS& settings, SStream& game) {
    game.WriteU8(settings.Flag("lightBaked"));
    game.WriteU8(uint8_t(settings.Number("lightAmbient")));
    game.WriteU8(uint8_t(settings.Number("lightBlur")));
    game.WriteU8(settings.Flag("lightLow"));
    game.WriteU16(uint16_t(ReadInt(settings.game, "bokehShapeWidth")));
    game.WriteU16(uint16_t(ReadInt(settings.game, "bokehShapeHeight")));
}

void WriteSavegame(PBuilder& builder, const SETTINGS& settings, const BUILD_PARAMS& params,
                   SStream& game) {
    const SJsonObj* savegame = ReadObject(settings.game, "savegame");
    const bool saving =
        !(params.flags & BUILD_PARAMS::kDebug) && builder.GetProject().IsSavegameEnabled();
    game.WriteU8(saving ? 1 : 0);
    WriteText(game, saving ? ReadText(savegame, "server") : SString());
    WriteText(game, saving ? ReadText(savegame, "serverGame") : SString());
    game.WriteU8(saving && IsSwitchMember(savegame, "autoSavePuzzles") ? 1 : 0);
}
} // namespace

SString FormatButtonSize(const SString& setting) {
    double size = 0;
    if (setting.GetLength() > 1) {
        const char* begin = setting.GetText() + 1;
        while (*begin == ' ' || *begin == '\t')
            begin++;
        std::from_chars(begin, setting.GetText() + setting.GetLength(), size);
    }
    if (!(size >= kMinButtonSize && size <= kMaxButtonSize)) size = kMinButtonSize;
    char text[32] = {};
    const auto end = std::to_chars(text, text + sizeof(text) - 1, size, std::chars_format::fixed,
                                   kButtonSizeDecimals)
                         .ptr;
    std::string fixed(text, end);
    while (fixed.size() > 2 && fixed.back() == '0' && fixed[fixed.size() - 2] != '.')
        fixed.pop_back();
    return SString(fixed.c_str());
}

void WriteCredits(PBuilder& builder, SStream& stream, const SString& credits, LANGUAGE& language) {
    const char* text = credits.GetText();
    const char* end = text + credits.GetLength();
    for (const char* line = text; line < end;) {
        const char* stop = line;
        while (stop < end && *stop != '\r' && *stop != '\n')
            stop++;
        const SString content(std::string(line, stop).c_str());
        bool allSupported = true;
        const SUniString wide = TildeTextToUnicode(content.GetText(), &allSupported);
        // A line that converts to nothing would end the credits early.
        if (wide.GetLength() == 0) {
            stream.WriteWide(kBlankLine, 1);
        } else {
            if (language.cjk)
                builder.AddUsedChar(language, wide.GetBuffer(), wide.GetLength());
            else if (!allSupported)
                builder.Log(("Character not supported in credits: " + content).GetText());
            stream.WriteWide(wide.GetBuffer(), wide.GetLength());
        }
        stream.WriteU16(0);
        if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n') stop++;
        line = stop + 1;
    }
    stream.WriteU16(0);
}

bool WriteSettingsSections(PBuilder& builder, const BUILD_PARAMS& params, GAME_DATA& data) {
    const SETTINGS settings(builder);
    SStream& game = data.game;
    WriteText(game, settings.Text("symbols"));
    WriteNamedColours(builder, game);
    WriteDisplayOptions(settings, params, game);
    WriteLanguageChoice(builder, settings, params, game);
    WriteTerms(builder, game);
    WriteAllCredits(builder, settings, game);
    WriteScreen(builder, settings, game);
    if (!WriteGameFont(builder, data)) return false;
    WriteTextOptions(builder, settings, game);
    WriteMenuOptions(builder, settings, game);
    WriteLayout(builder, settings, game);
    WriteLights(settings, game);
    WriteSavegame(builder, settings, params, game);
    return true;
}
