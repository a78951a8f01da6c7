#include "project/GameSettings.h"

#include <climits>
#include <cstring>

#include "core/formats/SJsonObj.h"
#include "core/geometry/Color.h"
#include "project/DocumentReads.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"

namespace {

constexpr int kMaxNumber = INT_MAX;
constexpr int kMaxByte = 255;
constexpr int kMaxBlur = 100;
constexpr int kMaxSplash = 60;
constexpr int kMaxMargin = 4096;
constexpr int kColorDigits = 8;

constexpr const char* kSavegame = "savegame";
constexpr const char* kLanguages = "languages";

constexpr const char* kGame = "Game";
constexpr const char* kGraphics = "Graphics";
constexpr const char* kFilter = "Filter";
constexpr const char* kLight = "Light";
constexpr const char* kBokeh = "Bokeh";
constexpr const char* kMenu = "Menu";
constexpr const char* kText = "Text";
constexpr const char* kAudio = "Audio";
constexpr const char* kSavegameGroup = "Savegame";
// Windows-1252: the dashes are byte 0x97.
constexpr const char* kPostBuild = "Post-build \x97 Release build";

// A row of the game object, of no choices, range or flags.
constexpr GAMEKEY Row(const char* key, const char* group, const char* label, GameRow kind,
                      const char* shown) {
    GAMEKEY row{};
    row.key = key;
    row.member = key;
    row.group = group;
    row.label = label;
    row.row = kind;
    row.shownDefault = shown;
    return row;
}

constexpr GAMEKEY TextRow(const char* key, const char* group, const char* label,
                          const char* shown = "", uint8_t flags = 0) {
    GAMEKEY row = Row(key, group, label, GameRow::kText, shown);
    row.flags = flags;
    return row;
}

constexpr GAMEKEY SwitchRow(const char* key, const char* member, const char* group,
                            const char* label, bool shownOn, uint8_t flags = 0) {
    GAMEKEY row = Row(key, group, label, GameRow::kSwitch, shownOn ? "1" : "0");
    row.member = member;
    row.flags = flags;
    return row;
}

constexpr GAMEKEY IntegerRow(const char* key, const char* group, const char* label,
                             const char* shown, int minimum, int maximum, uint8_t flags = 0) {
    GAMEKEY row = Row(key, group, label, GameRow::kInteger, shown);
    row.minimum = minimum;
    row.maximum = maximum;
    row.flags = flags;
    return row;
}

constexpr GAMEKEY ChoiceRow(const char* key, const char* group, const char* label,
                            const char* shown, GameChoices choices) {
    GAMEKEY row = Row(key, group, label, GameRow::kChoice, shown);
    row.choices = choices;
    return row;
}

// A row of a sub-object of game.
constexpr GAMEKEY In(const char* object, const char* member, GAMEKEY row) {
    row.object = object;
    row.member = member;
    return row;
}

// The decimal number at the start of the text, kept to its low 32 bits as "%u"
// would give it back.
uint32_t ParseUnsigned(const SString& text) {
    uint32_t value = 0;
    for (const char* p = text.GetText(); *p >= '0' && *p <= '9'; p++)
        value = value * 10 + uint32_t(*p - '0');
    return value;
}

bool IsOnText(const SString& text) {
    return text.Equals("1") || text.Compare("True", /*caseSensitive=*/false) == 0;
}

SString FormatNumber(int value) {
    SString text;
    text.Format("%d", value);
    return text;
}

const SJsonObj* GetHolder(const SJsonObj* game, const GAMEKEY& key) {
    return key.object ? ReadObj(game, key.object) : game;
}

SJsonObj* GetHolder(PProjectModel& project, const GAMEKEY& key) {
    if (!key.object) return project.GetGameJson();
    return std::strcmp(key.object, kSavegame) == 0 ? project.GetSavegameJson()
                                                   : project.GetLanguagesJson();
}

} // namespace

const std::array<GAMEKEY, kGameKeyCount> kGameKeys = {{
    TextRow("name", kGame, "Name", "GameName"),
    TextRow("title", kGame, "Title", "Title of the game"),
    TextRow("version", kGame, "Version (x.x.x)", "1.0.0"),
    TextRow("package", kGame, "Package"),
    TextRow("author", kGame, "Author"),
    TextRow("copyright", kGame, "Copyright"),
    TextRow("earlyAccessDate", kGame, "Early access end date"),
    TextRow("symbols", kGame, "Symbols (space separator)"),
    SwitchRow("portrait", "portrait", kGraphics, "Portrait (iOS/Android)", false),
    SwitchRow("fullscreen", "fullscreen", kGraphics, "Fullscreen (Desktop)", false),
    IntegerRow("width", kGraphics, "Width (e.g. 1820, 2048, 2444)", "1820", 1, kMaxNumber),
    IntegerRow("height", kGraphics, "Height (e.g. 1024, 858, 1024)", "1024", 1, kMaxNumber),
    ChoiceRow("ratioLess", kGraphics, "Ratio (Screen < Game)", "Scroll", GameChoices::kRatioLess),
    ChoiceRow("ratioGreat", kGraphics, "Ratio (Screen > Game)", "Letterbox",
              GameChoices::kRatioGreat),
    SwitchRow("pixelPerfect", "pixelPerfect", kGraphics, "Pixel perfect (Point)", false),
    SwitchRow("noPng256", "noPng256", kGraphics, "PngQuant \x97 Release build", true,
              kGameInverted),
    SwitchRow("noResizePack", "noResizePack", kGraphics, "Auto resize packs", true, kGameInverted),
    ChoiceRow("effect", kFilter, "Effect", "", GameChoices::kEffects),
    ChoiceRow("adjustment", kFilter, "Adjustment", "", GameChoices::kAdjustments),
    ChoiceRow("hudAdjustment", kFilter, "Hud adjustment", "", GameChoices::kAdjustments),
    SwitchRow("lightBaked", "lightBaked", kLight, "Baked", false),
    IntegerRow("lightAmbient", kLight, "Ambient (byte)", "255", 0, kMaxByte),
    IntegerRow("lightBlur", kLight, "Blur scale", "0", 0, kMaxBlur),
    SwitchRow("lightLow", "lightLow", kLight, "Low quality", false),
    IntegerRow("bokehShapeWidth", kBokeh, "Shape width (0: def)", "0", 0, kMaxNumber,
               kGameJsonInteger),
    IntegerRow("bokehShapeHeight", kBokeh, "Shape height (0: def)", "0", 0, kMaxNumber,
               kGameJsonInteger),
    ChoiceRow("customMenu", kMenu, "Custom menu", "", GameChoices::kScenes),
    ChoiceRow("menuEffect", kMenu, "Effect", "", GameChoices::kEffects),
    IntegerRow("splashDuration1", kMenu, "Splash duration 1", "0", 0, kMaxSplash, kGameNormalised),
    IntegerRow("splashDuration2", kMenu, "Splash duration 2", "0", 0, kMaxSplash, kGameNormalised),
    SwitchRow("options", "noOptions", kMenu, "Options menu", true, kGameInverted),
    SwitchRow("noLowQuality", "noLowQuality", kMenu, "Quality menu", true, kGameInverted),
    SwitchRow("mergeAudioText", "mergeAudioText", kMenu, "Merge Audio/Text menu", true),
    SwitchRow("fontSizeOption", "noFontSizeOption", kMenu, "Font size menu", true, kGameInverted),
    SwitchRow("subtitleOption", "noSubtitleOption", kMenu, "Subtitle menu", true, kGameInverted),
    TextRow("privacyPolicy", kMenu, "Privacy Policy URL"),
    TextRow("storeUrl", kMenu, "Store URL"),
    ChoiceRow("userButtonPos", kMenu, "User button position", "Bottom",
              GameChoices::kButtonPositions),
    ChoiceRow("userButtonSize", kMenu, "User button size (96px)", "x1", GameChoices::kButtonSizes),
    TextRow("userButtonUrl1", kMenu, "User button 1 URL"),
    TextRow("userButtonUrl2", kMenu, "User button 2 URL"),
    TextRow("userButtonUrl3", kMenu, "User button 3 URL"),
    TextRow("userButtonUrl4", kMenu, "User button 4 URL"),
    TextRow("userButtonUrl5", kMenu, "User button 5 URL"),
    TextRow("userButtonUrl6", kMenu, "User button 6 URL"),
    TextRow("userButtonVisible", kMenu, "User button show (123456)"),
    ChoiceRow("font", kText, "Font", "Cartoon", GameChoices::kFonts),
    TextRow("fontChina", kText, "Chinese font"),
    TextRow("fontJapan", kText, "Japanese font"),
    TextRow("fontKorea", kText, "Korean font"),
    ChoiceRow("fontColor", kText, "Font color", "", GameChoices::kColors),
    ChoiceRow("fontColorHighlight", kText, "Font color (Highlight)", "", GameChoices::kColors),
    ChoiceRow("fontColorDoor", kText, "Font color (Door)", "", GameChoices::kColors),
    ChoiceRow("fontColorMenu1", kText, "Font color (Menu)", "", GameChoices::kColors),
    ChoiceRow("fontColorMenu4", kText, "Font color (Menu/Rate)", "", GameChoices::kColors),
    ChoiceRow("fontColorMenu2", kText, "Font color (Menu/Highlight)", "", GameChoices::kColors),
    ChoiceRow("fontColorMenu3", kText, "Font color (Menu/Values)", "", GameChoices::kColors),
    ChoiceRow("fontColorCredits", kText, "Font color (Credits)", "", GameChoices::kColors),
    ChoiceRow("fontColorCredits2", kText, "Font color (Credits/Title)", "", GameChoices::kColors),
    Row("fontColorBack", kText, "Back color", GameRow::kColor, "0"),
    ChoiceRow("subtitleSpeed", kText, "Default subtitles speed", "Fast",
              GameChoices::kSubtitleSpeeds),
    IntegerRow("subtitleMargin", kText, "Subtitles margin", "24", 0, kMaxMargin),
    SwitchRow("typewriter", "typewriter", kText, "Typewriter", false),
    SwitchRow("vibration", "vibration", kText, "Vibration", false),
    SwitchRow("randDlgChoices", "randDlgChoices", kText, "Randomize dialogs", false),
    SwitchRow("balloon", "balloon", kText, "Balloon", false, kGameGroupRow),
    TextRow("balloonImageMargin", kText, "Image margin L,T,R,B (px)", "", kGameChild),
    TextRow("balloonTextMargin", kText, "Text margin L,T,R,B (px)", "", kGameChild),
    SwitchRow("choice", "choice", kText, "Choice", false, kGameGroupRow),
    IntegerRow("choiceSize", kText, "Size (px)", "0", 0, kMaxNumber, kGameChild),
    IntegerRow("choiceIconSize", kText, "Icon size (px)", "0", 0, kMaxNumber, kGameChild),
    IntegerRow("choiceSpaceWidth", kText, "Horizontal space (px)", "0", 0, kMaxNumber, kGameChild),
    IntegerRow("choiceSpaceHeight", kText, "Vertical space (px)", "0", 0, kMaxNumber, kGameChild),
    TextRow("choiceMargin", kText, "Margin L,T,R,B (px)", "", kGameChild),
    ChoiceRow("audioLevel", kAudio, "Level menu", "None", GameChoices::kAudioLevels),
    SwitchRow("preloadSounds", "preloadSounds", kAudio, "Preload sounds", false),
    In(kSavegame, "disabled",
       SwitchRow("savegame_disabled", "", kSavegameGroup, "Menu", true, kGameInverted)),
    In(kSavegame, "server", TextRow("savegame_server", kSavegameGroup, "Server URL")),
    In(kSavegame, "serverGame",
       TextRow("savegame_serverGame", kSavegameGroup, "Server game (letter & digit)")),
    In(kSavegame, "version",
       IntegerRow("savegame_version", kSavegameGroup, "Version (0=discard)", "0", 0, kMaxNumber,
                  kGameNormalised)),
    In(kSavegame, "autoSavePuzzles",
       SwitchRow("savegame_autoSavePuzzles", "", kSavegameGroup, "Autosave for all puzzles",
                 false)),
    In(kLanguages, "native",
       ChoiceRow("lang_native", kGameLanguagesGroup, "Native", "English", GameChoices::kLanguages)),
    In(kLanguages, "default",
       ChoiceRow("lang_default", kGameLanguagesGroup, "Default", "English",
                 GameChoices::kLanguages)),
    In(kLanguages, "os", SwitchRow("lang_os", "", kGameLanguagesGroup, "OS if possible", true)),
    SwitchRow("zip", "zip", kPostBuild, "Zip all builds", false),
}};

const GAMEKEY* FindGameKey(const char* key) {
    if (!key) return nullptr;
    for (const GAMEKEY& row : kGameKeys)
        if (std::strcmp(row.key, key) == 0) return &row;
    return nullptr;
}

SString GetGameRowValue(const SJsonObj* game, const GAMEKEY& key) {
    const SJsonObj* holder = GetHolder(game, key);
    const SString text = ReadString(holder, key.member);
    switch (key.row) {
    case GameRow::kSwitch:
        return IsSwitchMember(holder, key.member) != ((key.flags & kGameInverted) != 0) ? "1" : "0";
    case GameRow::kInteger:
        return FormatNumber((key.flags & kGameJsonInteger) ? ReadInt(holder, key.member)
                                                           : ParseInt(text.GetText()));
    case GameRow::kColor:
        return ColorToHexRGBA(ParseUnsigned(text));
    default:
        break;
    }
    // The server game shows only beside a server.
    if (std::strcmp(key.key, "savegame_serverGame") == 0 && ReadString(holder, "server").IsEmpty())
        return SString();
    return text;
}

std::vector<GAMELANGUAGEROW> ListGameLanguageRows(const PProjectModel& project) {
    std::vector<GAMELANGUAGEROW> rows;
    const SJsonObj* languages =
        ReadObj(ReadObj(ReadObj(&project.GetProjectDocument(), "project"), "game"), kLanguages);
    for (int slot = 0; slot < LanguageCount; slot++) {
        const LANGUAGE* language = project.GetLanguage(slot);
        if (!language || language->id.IsEmpty()) continue;
        GAMELANGUAGEROW row;
        row.key = SString(kGameLanguagePrefix) + language->id;
        row.label = language->displayName + " / " + language->id.Upper();
        row.on = IsSwitchMember(languages, language->keyLower.GetText());
        rows.push_back(std::move(row));
    }
    return rows;
}

// A language row switches the language of its identifier, letter case aside.
static bool ApplyLanguageSetting(PProjectModel& project, const char* id, const SString& text) {
    const LANGUAGE* language = project.FindLanguage(id);
    SJsonObj* languages = project.GetLanguagesJson();
    if (!language || !languages) return false;
    languages->SetString(language->keyLower.GetText(), IsOnText(text) ? "1" : "0");
    project.LoadProjectLanguages();
    return true;
}

bool ApplyGameSetting(PProjectModel& project, const char* key, const SString& text) {
    const GAMEKEY* row = FindGameKey(key);
    if (!row) {
        const size_t prefix = std::strlen(kGameLanguagePrefix);
        if (!key || std::strncmp(key, kGameLanguagePrefix, prefix) != 0) return false;
        return ApplyLanguageSetting(project, key + prefix, text);
    }
    SJsonObj* holder = GetHolder(project, *row);
    if (!holder) return false;
    const int number = ParseInt(text.GetText());
    switch (row->row) {
    case GameRow::kSwitch:
        holder->SetString(row->member,
                          IsOnText(text) != ((row->flags & kGameInverted) != 0) ? "1" : "0");
        break;
    case GameRow::kColor: {
        const uint32_t color =
            text.GetLength() == kColorDigits ? HexRGBAToColor(text.GetText()) : 0;
        SString stored;
        stored.Format("%u", color);
        holder->SetString(row->member, stored);
        break;
    }
    default:
        if (row->flags & kGameJsonInteger)
            holder->SetInt(row->member, number);
        else if (row->flags & kGameNormalised)
            holder->SetString(row->member, FormatNumber(number));
        else
            holder->SetString(row->member, text);
        break;
    }
    return true;
}

bool IsPreviewGameSetting(const char* key) {
    return key && (std::strcmp(key, "effect") == 0 || std::strcmp(key, "adjustment") == 0);
}
