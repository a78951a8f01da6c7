// A player asset of any bytes, its first line holding a value text: the settings
// are read as the page and the build read them, every key of the player's grid is
// applied with the text, and each stored member reads back as the text says; the
// document still writes and reparses.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/geometry/Color.h"
#include "core/text/SString.h"
#include "project/PlayerDocument.h"

namespace {

constexpr size_t kLargestInput = 1 << 16;
constexpr const char* kKeys[] = {"interaction", "scroll",      "scrollSmooth", "zoom",
                                 "zoomSmooth",  "showPath",    "pathColor",    "TAGS:1",
                                 "noScroll",    "ScrollSmooth"};

bool IsOn(const SString& text) {
    return text.Equals("1") || text.Compare("True", /*caseSensitive=*/false) == 0;
}

void CheckRead(const SJsonObj* player) {
    const PLAYER_SETTINGS settings = ReadPlayerSettings(player);
    for (int smooth : {settings.scrollSmooth, settings.zoomSmooth}) {
        const int built = GetBuiltSmooth(smooth);
        FuzzCheck(built >= 0 && built <= kBuiltSmoothMaximum, "built smoothing in range");
    }
}

// The member the key stored reads back as the text says.
void CheckApplied(const SJsonObj* player, const SString& key, const SString& text) {
    const PLAYER_SETTINGS s = ReadPlayerSettings(player);
    const bool on = IsOn(text);
    auto is = [&](const char* other) { return key.Compare(other, /*caseSensitive=*/false) == 0; };
    if (is("interaction")) FuzzCheck(s.interaction == on, "interaction stored");
    if (is("scroll")) FuzzCheck(s.scroll == on, "scroll stored");
    if (is("zoom")) FuzzCheck(s.zoom == on, "zoom stored");
    if (is("showPath")) FuzzCheck(s.showPath == on, "showPath stored");
    if (is("scrollSmooth"))
        FuzzCheck(s.scrollSmooth == ParseInt(text.GetText()), "scrollSmooth stored");
    if (is("zoomSmooth")) FuzzCheck(s.zoomSmooth == ParseInt(text.GetText()), "zoomSmooth stored");
    if (is("pathColor"))
        FuzzCheck(s.pathColor == HexRGBAToColor(text.GetText()), "pathColor stored");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLargestInput) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t line = input.find('\n');
    const std::string value = line == std::string::npos ? input : input.substr(0, line);
    const std::string json = line == std::string::npos ? "" : input.substr(line + 1);
    SJsonObj asset;
    if (!asset.Parse(json.c_str(), nullptr)) return 0;
    CheckRead(SJsonItem::AsObj(asset.Get("player")));
    SJsonObj* player = GetPlayerObject(&asset);
    FuzzCheck(player != nullptr, "a player object");
    SJsonArray* tags = GetPlayerTags(player);
    FuzzCheck(tags != nullptr, "a tags array");
    for (int n = -1; n <= kPlayerTagCount; n++)
        ReadPlayerTag(tags, n);
    const SString text(value.c_str());
    for (const char* key : kKeys) {
        const bool known = ApplyPlayerSetting(player, key, text.GetText());
        CheckRead(player);
        if (known) CheckApplied(player, SString(key), text);
    }
    SString written;
    asset.WriteCompact(written, 0);
    SJsonObj again;
    FuzzCheck(again.Parse(written.GetText(), nullptr), "the document reparses");
    return 0;
}
