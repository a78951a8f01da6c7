#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "project/Forward.h"

// The game settings of project.game as the project page's settings column edits
// them: the rows in the column's order, what each row shows for the stored
// member and how an edited row's text is stored. Members are JSON strings,
// except the two bokeh sizes, which are JSON integers. Showing writes nothing.

enum class GameRow : uint8_t { kText, kSwitch, kInteger, kChoice, kColor };
enum class GameChoices : uint8_t {
    kNone,
    kEffects,
    kAdjustments,
    kScenes,
    kFonts,
    kColors,
    kLanguages,
    kRatioLess,
    kRatioGreat,
    kButtonPositions,
    kButtonSizes,
    kSubtitleSpeeds,
    kAudioLevels
};

// Bits of GAMEKEY::flags.
constexpr uint8_t kGameInverted = 0x1;    // ticked means the member is false
constexpr uint8_t kGameNormalised = 0x2;  // an integer stored again with "%d"
constexpr uint8_t kGameJsonInteger = 0x4; // an integer stored as a JSON integer
constexpr uint8_t kGameGroupRow = 0x8;    // a switch whose following rows are its children
constexpr uint8_t kGameChild = 0x10;      // under the last group switch

// One row of the column, in its order; the title of its group goes before the
// first row of each group.
struct GAMEKEY {
    const char* key;    // the row's key
    const char* member; // the member it reads and writes
    const char* object; // the sub-object of game holding it; null for game itself
    const char* group;
    const char* label;
    GameRow row;
    const char* shownDefault; // a switch's "1" or "0"
    int minimum;
    int maximum;
    GameChoices choices;
    uint8_t flags;
};

constexpr int kGameKeyCount = 85;
extern const std::array<GAMEKEY, kGameKeyCount> kGameKeys;

// The title of the language rows, which follow the last row of that group.
constexpr const char* kGameLanguagesGroup = "Languages";
constexpr const char* kGameLanguagePrefix = "lang_";

// A switch row of one language of the language table.
struct GAMELANGUAGEROW {
    SString key;   // "lang_" and the identifier
    SString label; // the display name, " / ", the identifier in upper case
    bool on = false;
};

// The row of a key, compared exactly; null for none (language rows included).
const GAMEKEY* FindGameKey(const char* key);
// The text the row shows for the game object (null: empty), in the grid's form:
// switches "1" or "0" as ticked, integers in decimal, the back colour as eight
// digits RRGGBBAA, other rows the stored text.
SString GetGameRowValue(const SJsonObj* game, const GAMEKEY& key);
// One row per language slot that holds an identifier, in slot order.
std::vector<GAMELANGUAGEROW> ListGameLanguageRows(const PProjectModel& project);
// Stores an edited row's text in the open project as its key says; a language
// row stores its switch and the project's languages are read again. False when
// no row has the key (an unknown language included) or no project is open.
bool ApplyGameSetting(PProjectModel& project, const char* key, const SString& text);
// Whether an edit of the key changes what the scene and object previews show.
bool IsPreviewGameSetting(const char* key);
