/*
 * Reads the game's settings from the project document and turns their stored texts into usable
 * values, with a default or a limit where a text is missing or out of range. The getters that
 * return JSON objects go through GetGameJson and serve callers that may edit, while the const
 * getters go through FindGameMember, GetGameString and GetSavegameString. The file also finds the
 * builds used for playing, lists the adjustment names and assigns a role to a scene, the one
 * operation here that marks the project as modified.
 */
#include "project/PProjectModel.h"

#include <algorithm>

#include "core/formats/SJsonArray.h"
#include "core/text/SStringParser.h"
#include "project/PProjectHost.h"

namespace {

constexpr int kMaxGameSize = 4096;
constexpr int kDefaultGameWidth = 1820;
constexpr int kDefaultGameHeight = 1024;
constexpr int kMaxSplashDuration = 255;
constexpr int kVersionNumbers = 3;
constexpr const char* kNoName = "NoName";

// Fitting modes in code order from 1; any other text is mode 0.
constexpr const char* kRatioLessModes[] = {"LETTERBOX", "LETTERBOX (TOP)", "LETTERBOX (BOTTOM)",
                                           "CROP",      "CROP (LEFT)",     "CROP (RIGHT)"};
constexpr const char* kRatioGreatModes[] = {"LETTERBOX (LEFT)", "LETTERBOX (RIGHT)", "CROP",
                                            "CROP (TOP)", "CROP (BOTTOM)"};

// Explicit ranges keep the test independent of the locale and also work for negative char values,
// which the standard isalnum does not accept.
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

template <int N> int FindMode(const char* const (&modes)[N], const SString& text) {
    // The result is the position in the table plus one, so the order of the tables is part of the
    // meaning: "CROP" is 4 among the less modes but 3 among the great ones.
    for (int i = 0; i < N; i++)
        if (text.Equals(modes[i])) return i + 1;
    return 0;
}

int ReadGameSize(const SString& text, int defaultSize) {
    int size = ParseInt(text.GetText());
    // A size outside 1 to 4096 is replaced by the default, not cut to the limit: 4096 stays, while
    // 0 or 5000 gives the default.
    return size >= 1 && size <= kMaxGameSize ? size : defaultSize;
}

} // namespace

SJsonObj* PProjectModel::GetGameJson() {
    SJsonObj* project = GetProjectJson();
    return project ? project->GetObj("game") : nullptr;
}

SJsonObj* PProjectModel::GetGameObj(const char* key) {
    SJsonObj* game = GetGameJson();
    return game ? game->GetObj(key) : nullptr;
}

SJsonObj* PProjectModel::GetSavegameJson() {
    return GetGameObj("savegame");
}

SJsonArray* PProjectModel::GetBuilds() {
    SJsonObj* game = GetGameJson();
    return game ? game->GetArray("builds") : nullptr;
}

SJsonObj* PProjectModel::GetLanguagesJson() {
    return GetGameObj("languages");
}

SJsonObj* PProjectModel::GetCreditsJson() {
    return GetGameObj("credits");
}

SJsonObj* PProjectModel::GetScriptsJson() {
    return GetGameObj("scripts");
}

const SJsonObj* PProjectModel::FindGameMember(const char* key) const {
    const SJsonObj* project = SJsonItem::AsObj(m_document.Get("project"));
    const SJsonObj* game = project ? SJsonItem::AsObj(project->Get("game")) : nullptr;
    // A null key asks for the game object itself, which is how GetGameString and FindPlayBuild get
    // it. The result is null when no project or game object is there.
    if (!key || !game) return game;
    return SJsonItem::AsObj(game->Get(key));
}

SString PProjectModel::GetGameString(const char* key) const {
    const SJsonObj* game = FindGameMember(nullptr);
    return game ? game->GetString(key) : SString();
}

SString PProjectModel::GetSavegameString(const char* key) const {
    const SJsonObj* savegame = FindGameMember("savegame");
    return savegame ? savegame->GetString(key) : SString();
}

SString PProjectModel::GetGameNameRaw() const {
    return GetGameString("name");
}

SString PProjectModel::GetGameName() const {
    SString name = GetGameNameRaw();
    // Accents come off before the filter, which would otherwise drop the accented letters
    // altogether. What is left holds only ASCII letters and digits: "My Game 2!" becomes
    // "MyGame2", and a name with none of these becomes "NoName".
    name.RemoveAccents();
    SString safe;
    for (int i = 0; i < name.GetLength(); i++) {
        char c = name.GetBuffer()[i];
        if (IsAsciiLetterOrDigit(c)) safe.Append(SString(c));
    }
    return safe.IsEmpty() ? SString(kNoName) : safe;
}

SString PProjectModel::GetGameTitle() const {
    SString title = GetGameString("title");
    if (title.IsEmpty()) title = GetGameNameRaw();
    // A leading '@' is cut off and the rest is returned without the UTF-8 conversion that other
    // titles get. This also holds for a title taken from the game's name.
    if (title.GetFirstChar() == '@') return title.Mid(1);
    return title.ToUtf8();
}

SString PProjectModel::GetGameAuthor() const {
    return GetGameString("author");
}

SString PProjectModel::GetGamePackage(const SJsonObj* build) const {
    SString package = build ? build->GetString("package") : SString();
    // The build's own package comes first; the game's package serves a null build or one that
    // names none.
    return package.IsEmpty() ? GetGameString("package") : package;
}

SString PProjectModel::GetGameVersion() const {
    SString text = GetGameString("version");
    if (text.IsEmpty()) return SString("1.0.0");
    SStringParser parser(text);
    parser.Split(".");
    SString version;
    for (int i = 0; i < kVersionNumbers; i++) {
        int number = i < parser.GetCount() ? ParseInt(parser.GetToken(i).GetText()) : 0;
        if (i > 0) version.Append(".");
        version.Append(SString(number));
    }
    return version;
}

int PProjectModel::GetSavegameVersion() const {
    return ParseInt(GetSavegameString("version").GetText());
}

SString PProjectModel::GetEarlyAccessDate() const {
    return GetGameString("earlyAccessDate");
}

SString PProjectModel::GetGameCopyright() const {
    return GetGameString("copyright");
}

uint8_t PProjectModel::GetSplashDuration(int splash) const {
    SString key = SString("splashDuration") + SString(splash);
    int duration = ParseInt(GetGameString(key.GetText()).GetText());
    // The clamp must come before the cast, which would wrap: 300 becomes 255 here, but would
    // become 44 if cast directly.
    return uint8_t(std::clamp(duration, 0, kMaxSplashDuration));
}

bool PProjectModel::IsSavegameEnabled() const {
    SString disabled = GetSavegameString("disabled");
    // Savegames are on unless "disabled" holds "1" or "true" in any letter case; an empty or other
    // text leaves them on.
    return !disabled.Equals("1") && disabled.Compare("True", /*caseSensitive=*/false) != 0;
}

bool PProjectModel::HasGameServer() const {
    return !GetGameServer().IsEmpty();
}

SString PProjectModel::GetGameServer() const {
    SString server = GetSavegameString("server");
    // The server and its game count only as a pair: GetServerGame makes the matching test, so both
    // getters give an empty string when either setting is missing. The test also ensures that
    // there is a last character to read below.
    if (server.IsEmpty() || GetSavegameString("serverGame").IsEmpty()) return SString();
    char last = server.GetBuffer()[server.GetLength() - 1];
    // A closing slash is added unless one of either kind is there, so callers can append a path
    // directly.
    if (last != '/' && last != '\\') server.Append("/");
    return server;
}

SString PProjectModel::GetServerGame() const {
    if (GetSavegameString("server").IsEmpty()) return SString();
    return GetSavegameString("serverGame");
}

int PProjectModel::GetGameWidth() const {
    return ReadGameSize(GetGameString("width"), kDefaultGameWidth);
}

int PProjectModel::GetGameHeight() const {
    return ReadGameSize(GetGameString("height"), kDefaultGameHeight);
}

float PProjectModel::GetGameAspect() const {
    // Both sides are converted first because an integer division of 1820 by 1024 would give 1
    // instead of about 1.78. ReadGameSize never returns less than 1, so the divisor is not zero.
    return float(GetGameWidth()) / float(GetGameHeight());
}

int PProjectModel::GetRatioMode(bool less) const {
    // The mode tables are in upper case and FindMode compares exactly, so the stored text is
    // raised first.
    SString text = GetGameString(less ? "ratioLess" : "ratioGreat").Upper();
    return less ? FindMode(kRatioLessModes, text) : FindMode(kRatioGreatModes, text);
}

SString PProjectModel::GetGameFont() const {
    return GetGameString("font");
}

SString PProjectModel::GetGameAdjustment() const {
    return GetGameString("adjustment");
}

SString PProjectModel::GetHudAdjustment() const {
    return GetGameString("hudAdjustment");
}

SJsonObj* PProjectModel::FindPlayBuild(const char* platform, const char* name,
                                       const char* distribution) const {
    const SJsonObj* game = FindGameMember(nullptr);
    const SJsonArray* builds = game ? SJsonItem::AsArray(game->Get("builds")) : nullptr;
    for (int i = 0; builds && i < builds->GetCount(); i++) {
        SJsonObj* build = SJsonItem::AsObj(builds->GetItemAt(i));
        // Platform, name and distribution are compared without regard to case, and the first match
        // wins. A null distribution accepts any. The result points into the project document and
        // is not a copy.
        if (build && build->GetString("platform").Compare(platform, false) == 0 &&
            build->GetString("name").Compare(name, false) == 0 &&
            (!distribution || build->GetString("distribution").Compare(distribution, false) == 0))
            return build;
    }
    return nullptr;
}

SJsonObj* PProjectModel::GetPlayWindowsBuild() const {
    return FindPlayBuild("WINDOWS", "play_windows", nullptr);
}

SJsonObj* PProjectModel::GetPlayWebBuild() const {
    return FindPlayBuild("WEB", "play_web", "Local");
}

void PProjectModel::ListAdjustments(SStringArray& list) const {
    const SJsonArray* adjustments = SJsonItem::AsArray(m_document.Get("adjustments"));
    // The caller's list is not cleared, so names are added to what it already holds. Entries that
    // are no object or have an empty name are skipped.
    if (!IsProjectOpen() || !adjustments) return;
    for (int i = 0; i < adjustments->GetCount(); i++) {
        const SJsonObj* adjustment = SJsonItem::AsObj(adjustments->GetItemAt(i));
        SString name = adjustment ? adjustment->GetString("name") : SString();
        if (!name.IsEmpty()) list.AddSortedUnique(name.GetText());
    }
}

void PProjectModel::SetSceneRole(const char* role, const char* scene) {
    if (!role) role = "";
    SArray<SJsonObj*> scenes = m_registry.CopyScenes();
    for (int i = 0; i < scenes.GetCount(); i++) {
        SJsonObj* settings = scenes[i]->GetObj("scene");
        // The role is taken from its present holders before it is given out, so one scene at most
        // ends up with it. In the other order this loop would clear the new assignment too.
        if (settings->GetString("role").Compare(role, /*caseSensitive=*/false) == 0)
            settings->SetString("role", "");
    }
    // When the name is no scene of the project, the role is left without a scene. A null or empty
    // role takes away whatever role the named scene had.
    if (GetAssetKindOfName(scene) == kAssetScene)
        if (SJsonObj* asset = FindAsset(scene)) asset->GetObj("scene")->SetString("role", role);
    m_host.OnSceneRoleChanged(role);
    SetModified(true);
}
