#pragma once
#include <array>
#include <cstdint>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"

// The build configurations of project.game.builds as the project page edits
// them: which settings each platform's grid shows, how a grid row's text is
// stored, and the configuration names. Every member is a JSON string.

// Platforms as bits; a configuration of another platform text shows only the
// rows every configuration has.
constexpr uint8_t kBuildWindows = 0x1;
constexpr uint8_t kBuildIos = 0x2;
constexpr uint8_t kBuildAndroid = 0x4;
constexpr uint8_t kBuildWeb = 0x8;
constexpr uint8_t kBuildOther = 0x10;
constexpr uint8_t kBuildKnown = kBuildWindows | kBuildIos | kBuildAndroid | kBuildWeb;
constexpr uint8_t kBuildEvery = kBuildKnown | kBuildOther;

enum class BuildRow : uint8_t { kReadOnly, kText, kPassword, kSwitch, kInverted, kNumber, kChoice };
enum class BuildChoices : uint8_t { kNone, kDistribution, kFontSize, kButtonSize };

// One row of a configuration's grid, in the grid's order; a title row goes
// before the first row of each group.
struct BUILDKEY {
    const char* key;    // the row's key
    const char* member; // the configuration's member it reads and writes
    uint8_t platforms;
    const char* label;
    const char* group;
    BuildRow row;
    const char* gridDefault; // empty: the platform text, for the name row
    int minimum;
    int maximum;
    BuildChoices choices;
};

constexpr int kBuildKeyCount = 26;
extern const std::array<BUILDKEY, kBuildKeyCount> kBuildKeys;

// The entries of the choice rows.
constexpr std::array<const char*, 2> kDistributionChoices = {"Local", "Public"};
constexpr std::array<const char*, 11> kFontSizeChoices = {
    "0 (default: 1x)", "1 (0.7x)", "2 (0.8x)", "3 (0.9x)", "4 (1x)",   "5 (1.1x)",
    "6 (1.2x)",        "7 (1.3x)", "8 (1.4x)", "9 (1.5x)", "10 (1.6x)"};
// The game's button sizes; a configuration's override offers the empty text first.
constexpr std::array<const char*, 16> kButtonSizeChoices = {
    "x1",   "x1.2", "x1.4", "x1.6", "x1.8", "x2",   "x2.2", "x2.4",
    "x2.6", "x2.8", "x3",   "x3.2", "x3.4", "x3.6", "x3.8", "x4"};

// The platforms offered by Add, in their order.
constexpr std::array<const char*, 4> kBuildPlatforms = {"WINDOWS", "IOS", "ANDROID", "WEB"};

// The bit of a platform text, compared exactly; kBuildOther for any other.
uint8_t GetBuildPlatformBit(const SString& platform);
// The row of a key, compared exactly; null for none.
const BUILDKEY* FindBuildKey(const char* key);

// Letters and digits of ASCII and '_', at least one.
bool IsBuildName(const SString& name);
// The base, or the base followed by 2, 3, ... up to 65534, whichever no entry of
// names holds without regard to case; with allowSelf the entry at self does not
// count. All taken: the base.
SString MakeUniqueBuildName(const SString& base, const SStringArray& names, bool allowSelf,
                            int self);

// The text a row shows for the configuration's member: a switch as "1" or "0",
// the three media switches inverted, the font size as its choice ("" out of
// range), a distribution of neither choice as "Public".
SString GetBuildRowValue(const SJsonObj& build, const BUILDKEY& key);
// Stores the edited row's text as the row's key says: numbers in decimal (the
// web size at its default below 1), switches as "1" or "0" (the media ones
// inverted), the font size's digits, texts as typed; the name as given, the
// caller having checked and made it unique. False for the name row with a text
// IsBuildName refuses; an unknown key or "platform" stores nothing.
bool ApplyBuildSetting(SJsonObj& build, const char* key, const SString& text);
