/*
 * Holds the tables that describe effect items (parameters, output targets, target groups and
 * default curves) and the functions that create and edit items by them. AddEffectItem writes a
 * complete item from the tables, which BuildEffectChain later reads back by member name. A
 * target's index in kEffectTargetTable is also its bit in the output masks, and the group table
 * cuts the same numbering into ranges. ApplyOutputOrder keeps the flags of an ordered group
 * consistent after one of them has changed.
 */
#include "effects/EffectDocument.h"

#include <cstring>
#include <utility>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonObj.h"
#include "graphics/SCurve.h"

namespace {

using Type = EffectParameterType;

constexpr float kUnitMax = 1.0f;
constexpr float kTenMax = 10.0f;
constexpr float kPercentMax = 100.0f;
constexpr float kZoomMax = 4.0f;
constexpr float kAngleMax = 359.0f;
constexpr float kRainCountMax = 20.0f;
// Colours are kept as floats to share the value column; 0xFFFFFF is below 2^24, so a float holds
// it exactly and the cast in SetDefault gives it back unchanged.
constexpr float kWhite = 0xFFFFFF;
constexpr float kGrey = 0x808080;
constexpr float kSmoothDefault = 10.0f;
constexpr float kGainDefault = 20.0f;
constexpr float kRainCountDefault = 5.0f;
constexpr float kRainDistanceDefault = 10.0f;
constexpr float kBeaconWidth = 0.1f;
constexpr float kMidCurve = 0.5f;

// Each row gives the member's key, its type, the default written by SetDefault, a label, and the
// lowest and highest value. Both bounds are 0 where no range is given, as for colours and choices.
constexpr EFFECT_PARAMETER kBcs[] = {
    {"brightness", Type::kFloat, 0.0f, "Brightness", -kUnitMax, kUnitMax},
    {"contrast", Type::kFloat, 1.0f, "Contrast", 0.0f, kUnitMax},
    {"saturation", Type::kFloat, 1.0f, "Saturation", 0.0f, kUnitMax},
};
constexpr EFFECT_PARAMETER kBeacon[] = {
    {"width", Type::kFloat, kBeaconWidth, "Width", 0.0f, kUnitMax},
    {"softness", Type::kFloat, 0.0f, "Softness", 0.0f, kUnitMax},
    {"speed", Type::kFloat, 1.0f, "Speed", 0.0f, kTenMax},
    {"boost", Type::kFloat, 1.0f, "Boost", 0.0f, kTenMax},
    {"angle", Type::kFloat, 0.0f, "Angle", 0.0f, kUnitMax},
    {"space", Type::kFloat, 0.0f, "Space", 0.0f, kTenMax},
};
constexpr EFFECT_PARAMETER kBlur[] = {
    {"size", Type::kFloat, 0.0f, "Size", 0.0f, kUnitMax},
    {"maxSize", Type::kFloat, 1.0f, "Max size", 0.0f, kUnitMax},
    {"maxZoom", Type::kFloat, 1.0f, "Max zoom", 1.0f, kZoomMax},
};
// The range of smooth starts at 0, but SetUpEffect raises anything below 1 to 1.
constexpr EFFECT_PARAMETER kColorization[] = {
    {"highlight", Type::kColour, kWhite, "Highlight color", 0.0f, 0.0f},
    {"shadow", Type::kColour, kWhite, "Shadow color", 0.0f, 0.0f},
    {"smooth", Type::kInt, kSmoothDefault, "Color smoothless", 0.0f, kPercentMax},
};
constexpr EFFECT_PARAMETER kFire[] = {
    {"fusion", Type::kFusion, 0.0f, "Fusion", 0.0f, 0.0f},
    {"speed", Type::kFloat, 1.0f, "Speed", 0.0f, 0.0f},
};
constexpr EFFECT_PARAMETER kGrain[] = {
    {"gain", Type::kInt, kGainDefault, "Gain", 0.0f, kPercentMax},
};
constexpr EFFECT_PARAMETER kLut[] = {
    {"style", Type::kStyle, 0.0f, "Style", 0.0f, 0.0f},
};
constexpr EFFECT_PARAMETER kParallax[] = {
    {"angle", Type::kInt, 0.0f, "Angle", 0.0f, kAngleMax},
    {"scale", Type::kInt, 0.0f, "Scale", 0.0f, kPercentMax},
    {"focus", Type::kInt, 0.0f, "Focus", 0.0f, kPercentMax},
};
constexpr EFFECT_PARAMETER kRain[] = {
    {"fusion", Type::kFusion, 0.0f, "Fusion", 0.0f, 0.0f},
    {"count", Type::kInt, kRainCountDefault, "Count", 1.0f, kRainCountMax},
    {"distance", Type::kInt, kRainDistanceDefault, "Distance", 1.0f, kPercentMax},
    {"vertical", Type::kBool, 0.0f, "Vertical", 0.0f, 0.0f},
    {"color", Type::kColour, kGrey, "Color", 0.0f, 0.0f},
};

// Choices are stored as text and looked up in the vocabulary when the chain is built, so their
// rows' numeric default of 0 is not used.
constexpr const char* kDefaultFusion = "Default";
constexpr const char* kDefaultStyle = "Basic";

// The parameter's default written as its member.
void SetDefault(SJsonObj* item, const EFFECT_PARAMETER& parameter) {
    switch (parameter.type) {
    case Type::kFloat:
        item->SetFloat(parameter.key, parameter.value);
        break;
    case Type::kInt:
    case Type::kColour:
        item->SetInt(parameter.key, int(parameter.value));
        break;
    case Type::kBool:
        item->SetBool(parameter.key, parameter.value != 0.0f);
        break;
    case Type::kFusion:
        item->SetString(parameter.key, kDefaultFusion);
        break;
    case Type::kStyle:
        item->SetString(parameter.key, kDefaultStyle);
        break;
    }
}

// The group of a target.
const EFFECT_GROUP& GroupOf(int target) {
    // Relies on the groups being in ascending order without gaps, so the first one ending at or
    // after the target holds it: 21 is past 8 and 20 but within 22, hence "cinematic".
    for (const EFFECT_GROUP& group : kEffectGroupTable)
        if (target <= group.last) return group;
    return kEffectGroupTable.back();
}

} // namespace

// The position of a row is the target's number in masks, counters and group ranges, so moving or
// inserting a row changes the meaning of all of them. In an ordered group it also sets precedence,
// as GetEffectOutputs keeps the earliest set target.
const std::array<EFFECT_TARGET, kEffectTargets> kEffectTargetTable = {{
    {"layer", "ma", "layer_ma", "Mask A"},
    {"layer", "mb", "layer_mb", "Mask B"},
    {"layer", "mc", "layer_mc", "Mask C"},
    {"layer", "md", "layer_md", "Mask D"},
    {"layer", "back", "layer_back", "Background"},
    {"layer", "fa", "layer_fa", "Far A"},
    {"layer", "fb", "layer_fb", "Far B"},
    {"layer", "fc", "layer_fc", "Far C"},
    {"layer", "fd", "layer_fd", "Far D"},
    {"scene", "text", "scene_text", "Text"},
    {"scene", "hud", "scene_hud", "HUD"},
    {"scene", "ma", "scene_ma", "Mask A"},
    {"scene", "mb", "scene_mb", "Mask B"},
    {"scene", "mc", "scene_mc", "Mask C"},
    {"scene", "md", "scene_md", "Mask D"},
    {"scene", "object", "scene_object", "Object"},
    {"scene", "back", "scene_back", "Background"},
    {"scene", "fa", "scene_fa", "Far A"},
    {"scene", "fb", "scene_fb", "Far B"},
    {"scene", "fc", "scene_fc", "Far C"},
    {"scene", "fd", "scene_fd", "Far D"},
    {"cinematic", "text", "cinematic_text", "Text"},
    {"cinematic", "image", "cinematic_image", "Image"},
    {"menu", "text", "menu_text", "Text"},
    {"menu", "hud", "menu_hud", "HUD"},
    {"menu", "back", "menu_back", "Background"},
}};

// The ranges must adjoin and cover the whole target table. ApplyOutputOrder takes the scene group
// by its index 1, so the order of the rows matters too.
const std::array<EFFECT_GROUP, kEffectGroups> kEffectGroupTable = {{
    {"layer", "Layer (separately)", 0, kFirstOrderedTarget - 1},
    {"scene", "Scene (ordered)", kFirstOrderedTarget, 20},
    {"cinematic", "Cinematic (ordered)", 21, 22},
    {"menu", "Menu (ordered)", 23, kEffectTargets - 1},
}};

// FillCurveTable repeats these end values as its fallback for a channel without a usable curve, so
// a change here has to be made there as well.
const std::array<CURVE_DEFAULT, 3> kCurveDefaults = {{
    {"lum", 0.0f, 1.0f},
    {"sat", 0.0f, 1.0f},
    {"hue", kMidCurve, kMidCurve},
}};

int FindEffectTarget(const char* key) {
    if (!key) return -1;
    // The comparison is exact, including case, and uses the joined key, since a member such as
    // "ma" occurs in more than one group.
    for (int k = 0; k < kEffectTargets; k++)
        if (std::strcmp(kEffectTargetTable[size_t(k)].key, key) == 0) return k;
    return -1;
}

bool ApplyOutputOrder(std::array<bool, kOrderedTargets>& ordered, int target) {
    if (target < 0 || target >= kEffectTargets) return false;
    // The copy lets the function report whether any flag besides the caller's own change was
    // altered.
    const std::array<bool, kOrderedTargets> before = ordered;
    // The array starts at the first ordered target, so this is valid only for targets from
    // kFirstOrderedTarget on; a layer target must not be passed to it.
    auto flag = [&](int k) -> bool& { return ordered[size_t(k - kFirstOrderedTarget)]; };
    if (target < kFirstOrderedTarget) {
        const EFFECT_GROUP& scene = kEffectGroupTable[1];
        bool tail = false;
        for (int k = scene.first; k <= scene.last; k++) {
            // Once one scene flag is set, all later ones become set: with only 12 set, 12 to 20
            // are set afterwards. A scene without any set flag stays empty.
            tail = tail || flag(k);
            flag(k) = tail;
        }
    } else {
        const EFFECT_GROUP& group = GroupOf(target);
        // The caller has already changed the target's flag, and its new value picks the direction.
        // Setting 15 also sets 16 to 20; clearing 15 also clears 9 to 14. Either way the set flags
        // remain one run up to the end of the group, of which GetEffectOutputs uses the first.
        if (flag(target)) {
            for (int k = target + 1; k <= group.last; k++)
                flag(k) = true;
        } else {
            for (int k = group.first; k < target; k++)
                flag(k) = false;
        }
    }
    return ordered != before;
}

std::span<const EFFECT_PARAMETER> GetEffectParameters(int kind) {
    switch (kind) {
    case kEffectKindBCS:
        return kBcs;
    case kEffectKindBeacon:
        return kBeacon;
    case kEffectKindBlur:
        return kBlur;
    case kEffectKindColorization:
        return kColorization;
    case kEffectKindFire:
        return kFire;
    case kEffectKindGrain:
        return kGrain;
    case kEffectKindLUT:
        return kLut;
    case kEffectKindParallax:
        return kParallax;
    case kEffectKindRain:
        return kRain;
    default:
        // Curve and Grayscale end up here: they have no plain parameters, and a loop over the
        // empty span does nothing.
        return {};
    }
}

SJsonArray* GetEffectItems(SJsonObj* asset) {
    // The chained calls add a missing "effect" or "items" to the asset, so this can change the
    // document. A null asset gives null, which BuildEffectChain and AddEffectItem both accept.
    return asset ? asset->GetObj("effect")->GetArray("items") : nullptr;
}

SJsonObj* AddEffectItem(SJsonArray* items, int kind, const char* name) {
    if (!items || kind < 0 || kind >= kEffectKindCount) return nullptr;
    SJsonObj* item = items->AddObj(-1);
    // Only the name is stored, not the kind, and BuildEffectChain finds the kind again from it, so
    // the two arguments must belong together.
    item->SetString("name", name ? name : "");
    item->SetBool("enabled", true);
    SJsonObj* layer = item->GetObj("output")->GetObj("layer");
    // Parallax works on the one layer that has a depth map.
    if (kind == kEffectKindParallax) layer->SetBool("back", true);
    // Every kind gets the "curve" object, but only a Curve item gets points in it.
    item->GetObj("curve");
    if (kind == kEffectKindCurve)
        for (const CURVE_DEFAULT& channel : kCurveDefaults)
            ResetEffectCurve(item, channel);
    for (const EFFECT_PARAMETER& parameter : GetEffectParameters(kind))
        SetDefault(item, parameter);
    return item;
}

void ResetEffectCurve(SJsonObj* item, const CURVE_DEFAULT& channel) {
    if (!item) return;
    SJsonArray* points = item->GetObj("curve")->GetArray(channel.channel);
    // Old points are removed first, so the channel ends with exactly two however often it is
    // reset.
    points->Clear();
    for (auto [x, y] : {std::pair{0.0f, channel.low}, std::pair{1.0f, channel.high}}) {
        SJsonObj* point = points->AddObj(-1);
        point->SetFloat("x", x);
        point->SetFloat("y", y);
    }
}

void SetDefaultCurve(SCurve& curve, const CURVE_DEFAULT& channel) {
    curve.points.RemoveAll();
    curve.points.Add({0.0f, channel.low});
    curve.points.Add({1.0f, channel.high});
    // Compute comes after both points are in, the same order FillCurveTable follows before it
    // evaluates its fallback line.
    curve.Compute();
}
