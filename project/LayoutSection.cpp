#include "project/LayoutSection.h"

#include <iterator>

#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "project/DocumentReads.h"
#include "project/NameConverters.h"

namespace {

constexpr int kMaxInt = 2147483647;
constexpr const char* kAnchors[] = {"Near", "Center", "Far", "Size"};
constexpr const char* kAligns[] = {"",         "Left",      "Right",       "Top",         "Bottom",
                                   "Top Left", "Top Right", "Bottom Left", "Bottom Right"};
constexpr const char* kModes[] = {"Always", "Click"};
constexpr const char* kLinks[] = {"Disabled", "Enabled", "Inverted"};

const LAYOUT_ROW kActive{"active", "Active", LAYOUT_ROW::kBool, "1", {}};
const LAYOUT_ROW kX{"x", "X", LAYOUT_ROW::kInt, "0", {}};
const LAYOUT_ROW kY{"y", "Y", LAYOUT_ROW::kInt, "0", {}};
const LAYOUT_ROW kWidth{"width", "Width", LAYOUT_ROW::kInt, "128", {}, true, 0, kMaxInt};
const LAYOUT_ROW kHeight{"height", "Height", LAYOUT_ROW::kInt, "128", {}, true, 0, kMaxInt};
const LAYOUT_ROW kHorz{"horz", "Horizontal", LAYOUT_ROW::kAnchor, "Near", kAnchors};
const LAYOUT_ROW kVert{"vert", "Vertical", LAYOUT_ROW::kAnchor, "Near", kAnchors};
const LAYOUT_ROW kAlign{"align", "Align", LAYOUT_ROW::kChoice, "", kAligns};
const LAYOUT_ROW kMode{"mode", "Mode", LAYOUT_ROW::kChoice, "Always", kModes};
const LAYOUT_ROW kRightClick{"rclick", "Right click", LAYOUT_ROW::kBool, "0", {}};
const LAYOUT_ROW kBagLink{"bag", "Link to bag", LAYOUT_ROW::kChoice, "Disabled", kLinks};
const LAYOUT_ROW kDynamic{"dynamic", "Dynamic", LAYOUT_ROW::kAnchor, "Size", kAnchors};
const LAYOUT_ROW kGrid{"grid", "Grid cell size (px)", LAYOUT_ROW::kInt, "0", {}, true, 32, kMaxInt};
const LAYOUT_ROW kZoom{"zoom", "Zoom", LAYOUT_ROW::kInt, "200", {}, true, 100, 400};
const LAYOUT_ROW kTalkLink{"talk", "Link to speech", LAYOUT_ROW::kChoice, "Disabled", kLinks};
const LAYOUT_ROW kInput{"input", "Input", LAYOUT_ROW::kBool, "0", {}};

// The rows under "Interaction" of each kind.
std::vector<const LAYOUT_ROW*> GetInteractionRows(int kind) {
    if (kind >= kLayoutUser1 && kind <= kLayoutUser8) return {&kBagLink, &kTalkLink, &kInput};
    switch (kind) {
    case kLayoutBag:
        return {&kMode, &kRightClick};
    case kLayoutDetach:
    case kLayoutMenu:
    case kLayoutPlayers:
        return {&kBagLink};
    case kLayoutItems:
        return {&kBagLink, &kDynamic, &kGrid};
    case kLayoutMagnify:
        return {&kZoom};
    case kLayoutShutup:
        return {&kRightClick};
    default:
        return {};
    }
}

} // namespace

SString GetLayoutItemKey(const SString& name) {
    return name.Lower();
}

SJsonObj* BindLayoutSection(SJsonObj& project, const SStringArray& names) {
    SJsonObj* layout = project.GetObj("layout");
    for (int i = 0; i < names.GetCount(); i++)
        layout->GetObj(GetLayoutItemKey(names.GetAt(i)).GetText());
    return layout;
}

LAYOUT_ITEM ReadLayoutItem(SJsonObj* json, int kind) {
    LAYOUT_ITEM item;
    item.json = json;
    item.kind = kind;
    item.active = ReadBool(json, "active");
    item.x = ReadInt(json, "x");
    item.y = ReadInt(json, "y");
    item.width = ReadInt(json, "width");
    item.height = ReadInt(json, "height");
    item.horz = ReadInt(json, "horz");
    item.vert = ReadInt(json, "vert");
    item.align = GetTextAlignOfName(ReadString(json, "align").GetText());
    item.dynamic = ReadInt(json, "dynamic");
    item.grid = ReadInt(json, "grid");
    return item;
}

std::vector<LAYOUT_LINE> GetLayoutLines(int kind) {
    std::vector<LAYOUT_LINE> lines;
    if (kind < 0 || kind >= kLayoutItemCount) return lines;
    lines.push_back({"Placement", nullptr});
    for (const LAYOUT_ROW* row : {&kActive, &kX, &kY, &kWidth, &kHeight, &kHorz, &kVert})
        lines.push_back({nullptr, row});
    if (kind == kLayoutLegend) {
        lines.push_back({"Text", nullptr});
        lines.push_back({nullptr, &kAlign});
    }
    // The title goes again when no row comes under it.
    const std::vector<const LAYOUT_ROW*> interaction = GetInteractionRows(kind);
    if (!interaction.empty()) lines.push_back({"Interaction", nullptr});
    for (const LAYOUT_ROW* row : interaction)
        lines.push_back({nullptr, row});
    return lines;
}

SString GetLayoutValue(const SJsonObj* json, const LAYOUT_ROW& row) {
    switch (row.type) {
    case LAYOUT_ROW::kBool:
        return ReadBool(json, row.key) ? "1" : "0";
    case LAYOUT_ROW::kInt:
        return SString(ReadInt(json, row.key));
    case LAYOUT_ROW::kAnchor:
        return GetAnchorName(ReadInt(json, row.key));
    case LAYOUT_ROW::kChoice:
        return ReadString(json, row.key);
    }
    return SString();
}

bool ApplyLayoutProperty(SJsonObj& layout, const char* name, const char* key, const char* text,
                         LAYOUT_ITEM* item) {
    SJsonObj* json = SJsonItem::AsObj(layout.Get(name ? name : ""));
    if (!json || !key) return false;
    const SString value(text ? text : "");
    const bool flag = value.Equals("1") || value.Compare("True", /*caseSensitive=*/false) == 0;
    const int number = ParseInt(value.GetText());
    LAYOUT_ITEM ignored;
    LAYOUT_ITEM& mirror = item ? *item : ignored;
    const SString k(key);
    if (k.Equals("active")) {
        json->SetBool(key, flag);
        mirror.active = flag;
    } else if (k.Equals("x") || k.Equals("y") || k.Equals("width") || k.Equals("height") ||
               k.Equals("grid")) {
        json->SetInt(key, number);
        int* fields[] = {&mirror.x, &mirror.y, &mirror.width, &mirror.height, &mirror.grid};
        const char* keys[] = {"x", "y", "width", "height", "grid"};
        for (size_t i = 0; i < std::size(keys); i++)
            if (k.Equals(keys[i])) *fields[i] = number;
    } else if (k.Equals("horz") || k.Equals("vert") || k.Equals("dynamic")) {
        const int anchor = GetAnchorOfName(value.GetText());
        json->SetInt(key, anchor);
        (k.Equals("horz") ? mirror.horz : k.Equals("vert") ? mirror.vert : mirror.dynamic) = anchor;
    } else if (k.Equals("align")) {
        json->SetString(key, value);
        mirror.align = GetTextAlignOfName(value.GetText());
    } else if (k.Equals("mode") || k.Equals("bag") || k.Equals("talk")) {
        json->SetString(key, value);
    } else if (k.Equals("rclick") || k.Equals("input")) {
        json->SetBool(key, flag);
    } else if (k.Equals("zoom")) {
        json->SetInt(key, number);
    }
    return true;
}
