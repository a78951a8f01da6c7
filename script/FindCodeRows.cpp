/*
 * Turns one search hit into the texts of its row in the results list. DescribeFindResult takes the
 * excerpt, then tests the item in a fixed order: the init script, an item without an asset, which
 * is a scenario box, and last the kind of the asset. No state is kept between calls.
 */
#include "script/FindCodeRows.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "project/AssetNames.h"
#include "script/ScriptText.h"

namespace {

constexpr std::string_view kLineBreaks = "\r\n";
constexpr std::string_view kTabAsBlanks = "    ";

} // namespace

SString GetFindExcerpt(const FINDCODE_RESULT& result) {
    if (!result.item) return SString();
    const std::string_view text(result.item->text.GetText(), size_t(result.item->text.GetLength()));
    // A text property's position of -1 becomes 0, so its first line is shown; a position past the
    // end is held to the text's size.
    const size_t at = std::min(size_t(std::max(result.position, 0)), text.size());
    // The search back starts one before the hit, so a break at the hit itself does not count as
    // the line's start. In "ab\r\ncd" with the hit at 4, the break at 3 gives start 4 and the line
    // "cd".
    const size_t before = text.find_last_of(kLineBreaks, at == 0 ? std::string_view::npos : at - 1);
    const size_t start = at == 0 || before == std::string_view::npos ? 0 : before + 1;
    const size_t after = text.find_first_of(kLineBreaks, at);
    const std::string_view line =
        TrimBlanks(text.substr(start, after == std::string_view::npos ? text.npos : after - start));
    std::string excerpt;
    for (char c : line) {
        if (c == '\t')
            excerpt += kTabAsBlanks;
        else
            excerpt += c;
    }
    return MakeText(excerpt);
}

FINDCODE_ROW DescribeFindResult(const FINDCODE_RESULT& result,
                                const std::vector<SCENARIO_BOX_SCRIPTS>& boxes,
                                const ROLE_BOX_TITLE& roleBoxTitle) {
    FINDCODE_ROW row;
    row.excerpt = GetFindExcerpt(result);
    const FINDCODE_ITEM* item = result.item;
    if (!item) return row;
    if (item->init) {
        row.group = "General";
        row.text = "Init";
        return row;
    }
    if (item->asset.IsEmpty()) {
        row.group = "Boxes";
        // Stays as the name when no box in the list has the item's id.
        row.text = "Box";
        for (const SCENARIO_BOX_SCRIPTS& box : boxes)
            if (box.id == item->scenarioBoxId) row.text = box.name;
        row.detail.Format("%d", item->scenarioBoxId);
        return row;
    }
    const int kind = GetAssetKindOfName(item->asset.GetText());
    row.group = GetAssetKindName(kind, /*upper=*/false, /*plural=*/true);
    row.text = item->asset;
    // The function is tested because calling an empty std::function throws.
    if (kind == kAssetRole && item->roleBoxType != 0 && roleBoxTitle)
        row.detail = roleBoxTitle(item->roleBoxType);
    if (kind == kAssetScene) row.detail = item->uid;
    if (kind == kAssetObject) row.detail = item->label;
    return row;
}
