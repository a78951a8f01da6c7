/*
 * Reads a player asset's settings into a plain struct and writes single settings back from text.
 * Reading leaves the document alone, while GetPlayerObject and GetPlayerTags supply the parts that
 * can be edited. Scrolling and zooming are stored inverted, as "noScroll" and "noZoom", so
 * ReadPlayerSettings and ApplyPlayerSetting must both keep the negation.
 */
#include "project/PlayerDocument.h"

#include <algorithm>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/geometry/Color.h"
#include "core/text/SString.h"
#include "project/DocumentReads.h"

namespace {

bool IsOn(const SString& text) {
    return text.Equals("1") || text.Compare("True", /*caseSensitive=*/false) == 0;
}

} // namespace

PLAYER_SETTINGS ReadPlayerSettings(const SJsonObj* player) {
    PLAYER_SETTINGS settings;
    settings.interaction = ReadBool(player, "interaction");
    // A missing "noScroll" reads as false, which leaves scrolling on, as the struct's default has
    // it.
    settings.scroll = !ReadBool(player, "noScroll");
    settings.scrollSmooth = ReadInt(player, "scrollSmooth");
    settings.zoom = !ReadBool(player, "noZoom");
    settings.zoomSmooth = ReadInt(player, "zoomSmooth");
    settings.showPath = ReadBool(player, "showPath");
    // The document holds the colour as a signed number: 0xFF0000FF is stored as -16776961, and the
    // cast brings the same bits back.
    settings.pathColor = uint32_t(ReadInt(player, "pathColor"));
    return settings;
}

int GetBuiltSmooth(int stored) {
    // A stored 150 is built as 99 and -5 as 0; the document keeps its own number.
    return std::clamp(stored, 0, kBuiltSmoothMaximum);
}

SJsonObj* GetPlayerObject(SJsonObj* asset) {
    return asset ? asset->GetObj("player") : nullptr;
}

SJsonArray* GetPlayerTags(SJsonObj* player) {
    return player ? player->GetArray("tags") : nullptr;
}

SString ReadPlayerTag(const SJsonArray* tags, int n) {
    const SJsonValue* item = tags ? SJsonItem::AsValue(tags->GetItemAt(n)) : nullptr;
    return item && item->GetType() == SJsonValue::TypeString ? item->GetString() : SString();
}

bool ApplyPlayerSetting(SJsonObj* player, const char* key, const char* text) {
    if (!player || !key) return false;
    const SString name(key);
    // A null text counts as empty, so it turns a flag off: for "scroll" that stores "noScroll" as
    // true.
    const SString value(text ? text : "");
    auto is = [&](const char* other) { return name.Compare(other, /*caseSensitive=*/false) == 0; };
    if (is("interaction")) {
        player->SetBool("interaction", IsOn(value));
    } else if (is("scroll")) {
        player->SetBool("noScroll", !IsOn(value));
    } else if (is("scrollSmooth")) {
        player->SetInt("scrollSmooth", ParseInt(value.GetText()));
    } else if (is("zoom")) {
        player->SetBool("noZoom", !IsOn(value));
    } else if (is("zoomSmooth")) {
        player->SetInt("zoomSmooth", ParseInt(value.GetText()));
    } else if (is("showPath")) {
        player->SetBool("showPath", IsOn(value));
    } else if (is("pathColor")) {
        player->SetInt("pathColor", int32_t(HexRGBAToColor(value.GetText())));
    } else {
        return false;
    }
    return true;
}
