#include "project/BuildConfigs.h"

#include <climits>

#include "core/formats/SJsonObj.h"
#include "project/DocumentReads.h"

namespace {

constexpr int kMaxNumber = INT_MAX;
constexpr int kMaxCursor = 512;
constexpr int kLastSuffix = 65534;
constexpr int kWebWidth = 960;
constexpr int kWebHeight = 540;
constexpr const char* kPublic = "Public";

constexpr const char* kConfiguration = "Configuration";
constexpr const char* kApplication = "Application";
constexpr const char* kSignature = "Signature";
constexpr const char* kMenu = "Menu";
constexpr const char* kUi = "UI";
constexpr const char* kMedia = "Media";
constexpr const char* kMemory = "Memory";
// Windows-1252: the dash is byte 0x97.
constexpr const char* kPostBuild = "Post-build \x97 Release build";

constexpr uint8_t kMobile = kBuildIos | kBuildAndroid;

} // namespace

const std::array<BUILDKEY, kBuildKeyCount> kBuildKeys = {{
    {"platform", "platform", kBuildEvery, "Platform", kConfiguration, BuildRow::kReadOnly, "", 0, 0,
     BuildChoices::kNone},
    {"name", "name", kBuildEvery, "Name", kConfiguration, BuildRow::kText, nullptr, 0, 0,
     BuildChoices::kNone},
    {"package", "package", kMobile, "Package (override)", kApplication, BuildRow::kText, "", 0, 0,
     BuildChoices::kNone},
    {"versionCode", "versionCode", kBuildAndroid, "Version code", kApplication, BuildRow::kNumber,
     "1", 1, kMaxNumber, BuildChoices::kNone},
    {"bundle", "bundle", kBuildAndroid, "Bundle (Google Play)", kApplication, BuildRow::kSwitch,
     "0", 0, 0, BuildChoices::kNone},
    {"signFile", "signFile", kBuildAndroid, "File", kSignature, BuildRow::kText, "", 0, 0,
     BuildChoices::kNone},
    {"signStore", "signStore", kBuildAndroid, "Store password", kSignature, BuildRow::kPassword, "",
     0, 0, BuildChoices::kNone},
    {"signAlias", "signAlias", kBuildAndroid, "Alias", kSignature, BuildRow::kText, "", 0, 0,
     BuildChoices::kNone},
    {"signPass", "signPass", kBuildAndroid, "Password", kSignature, BuildRow::kPassword, "", 0, 0,
     BuildChoices::kNone},
    {"distribution", "distribution", kBuildWeb, "Distribution", kApplication, BuildRow::kChoice,
     kPublic, 0, 0, BuildChoices::kDistribution},
    {"url", "url", kBuildWeb, "URL (optional content folder)", kApplication, BuildRow::kText, "", 0,
     0, BuildChoices::kNone},
    {"checkDomain", "checkDomain", kBuildWeb, "Check domain at start", kApplication,
     BuildRow::kSwitch, "0", 0, 0, BuildChoices::kNone},
    {"domains", "domains", kBuildWeb, "Allowed domains", kApplication, BuildRow::kText, "", 0, 0,
     BuildChoices::kNone},
    {"width", "width", kBuildWeb, "Width", kApplication, BuildRow::kNumber, "960", 1, kMaxNumber,
     BuildChoices::kNone},
    {"height", "height", kBuildWeb, "Height", kApplication, BuildRow::kNumber, "540", 1, kMaxNumber,
     BuildChoices::kNone},
    {"storeUrl", "storeUrl", kBuildKnown, "Store URL (override)", kMenu, BuildRow::kText, "", 0, 0,
     BuildChoices::kNone},
    {"rateUrl", "rateUrl", kBuildKnown, "Rate URL", kMenu, BuildRow::kText, "", 0, 0,
     BuildChoices::kNone},
    {"defaultFontSize", "defaultFontSize", kBuildKnown, "Default font size", kUi, BuildRow::kChoice,
     "0 (default: 1x)", 0, 0, BuildChoices::kFontSize},
    {"cursorSize", "cursorSize", kBuildKnown, "Cursor size (px)", kUi, BuildRow::kNumber, "128", 1,
     kMaxCursor, BuildChoices::kNone},
    {"userButtonSize", "userButtonSize", kBuildKnown, "User button size (override)", kUi,
     BuildRow::kChoice, "", 0, 0, BuildChoices::kButtonSize},
    {"voice", "noVoice", kBuildKnown, "Voices", kMedia, BuildRow::kInverted, "1", 0, 0,
     BuildChoices::kNone},
    {"song", "noSong", kBuildKnown, "Songs", kMedia, BuildRow::kInverted, "1", 0, 0,
     BuildChoices::kNone},
    {"video", "noVideo", kBuildKnown, "Videos", kMedia, BuildRow::kInverted, "1", 0, 0,
     BuildChoices::kNone},
    {"forceLowQuality", "forceLowQuality", kBuildKnown, "Force low quality at start", kMemory,
     BuildRow::kSwitch, "0", 0, 0, BuildChoices::kNone},
    {"forceLowQualityIfLess", "forceLowQualityIfLess", kBuildKnown, "  only if RAM (MB) less than",
     kMemory, BuildRow::kNumber, "0", 0, kMaxNumber, BuildChoices::kNone},
    {"cmd", "cmd", kBuildKnown, "Command line", kPostBuild, BuildRow::kText, "", 0, 0,
     BuildChoices::kNone},
}};

uint8_t GetBuildPlatformBit(const SString& platform) {
    for (size_t i = 0; i < kBuildPlatforms.size(); i++)
        if (platform.Equals(kBuildPlatforms[i])) return uint8_t(1u << i);
    return kBuildOther;
}

const BUILDKEY* FindBuildKey(const char* key) {
    for (const BUILDKEY& entry : kBuildKeys)
        if (SString(entry.key).Equals(key)) return &entry;
    return nullptr;
}

bool IsBuildName(const SString& name) {
    if (name.IsEmpty()) return false;
    for (const char* p = name.GetText(); *p; ++p) {
        const char c = *p;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

SString MakeUniqueBuildName(const SString& base, const SStringArray& names, bool allowSelf,
                            int self) {
    const auto isTaken = [&](const SString& candidate) {
        for (int i = 0; i < names.GetCount(); i++)
            if (!(allowSelf && i == self) &&
                names.GetAt(i).Compare(candidate, /*caseSensitive=*/false) == 0)
                return true;
        return false;
    };
    if (!isTaken(base)) return base;
    for (int suffix = 2; suffix <= kLastSuffix; suffix++) {
        SString candidate;
        candidate.Format("%s%d", base.GetText(), suffix);
        if (!isTaken(candidate)) return candidate;
    }
    return base;
}

SString GetBuildRowValue(const SJsonObj& build, const BUILDKEY& key) {
    const SString text = ReadString(&build, key.member);
    switch (key.row) {
    case BuildRow::kSwitch:
        return IsSwitchMember(&build, key.member) ? "1" : "0";
    case BuildRow::kInverted:
        return IsSwitchMember(&build, key.member) ? "0" : "1";
    case BuildRow::kChoice:
        if (key.choices == BuildChoices::kDistribution)
            return text.Equals(kDistributionChoices[0]) ? text : SString(kPublic);
        if (key.choices == BuildChoices::kFontSize) {
            const int step = ParseInt(text.GetText());
            return step >= 0 && step < int(kFontSizeChoices.size())
                       ? SString(kFontSizeChoices[step])
                       : SString();
        }
        return text;
    default:
        return text;
    }
}

bool ApplyBuildSetting(SJsonObj& build, const char* key, const SString& text) {
    const BUILDKEY* entry = FindBuildKey(key);
    if (!entry || entry->row == BuildRow::kReadOnly) return true;
    const int number = ParseInt(text.GetText());
    const bool on = text.Equals("1") || text.Compare("True", /*caseSensitive=*/false) == 0;
    SString stored = text;
    if (SString(key).Equals("name")) {
        if (!IsBuildName(text)) return false;
    } else if (SString(key).Equals("width")) {
        stored.Format("%d", number < 1 ? kWebWidth : number);
    } else if (SString(key).Equals("height")) {
        stored.Format("%d", number < 1 ? kWebHeight : number);
    } else if (SString(key).Equals("cursorSize")) {
        // Kept as typed: the build falls back on its own outside the range.
    } else if (entry->row == BuildRow::kNumber) {
        stored.Format("%d", number);
    } else if (entry->row == BuildRow::kSwitch) {
        stored = on ? "1" : "0";
    } else if (entry->row == BuildRow::kInverted) {
        stored = on ? "0" : "1";
    } else if (entry->choices == BuildChoices::kFontSize) {
        const int blank = text.Find(" ");
        if (blank >= 0) stored = text.Left(blank);
    }
    build.SetString(entry->member, stored);
    return true;
}
