#pragma once
#include <array>
#include <span>

#include "core/formats/Forward.h"
#include "graphics/Forward.h"

// The effect document: an effect asset's "effect"."items", each item an effect
// kind with its parameters, curves and output targets.

// Kinds: positions in the vocabulary's effect names.
enum EffectKind : int {
    kEffectKindBCS,
    kEffectKindBeacon,
    kEffectKindBlur,
    kEffectKindColorization,
    kEffectKindCurve,
    kEffectKindFire,
    kEffectKindGrain,
    kEffectKindGrayscale,
    kEffectKindLUT,
    kEffectKindParallax,
    kEffectKindRain,
    kEffectKindCount,
};

// The number of output targets an item can name: layers 0-8, scene 9-20,
// cinematic 21-22, menu 23-25.
constexpr int kEffectTargets = 26;
// The scene, cinematic and menu groups are ordered: their targets 9-25.
constexpr int kFirstOrderedTarget = 9;
constexpr int kOrderedTargets = kEffectTargets - kFirstOrderedTarget;
constexpr int kEffectGroups = 4;

// An output target: "output".<group>.<member>, shown as the row key
// "<group>_<member>" under its caption.
struct EFFECT_TARGET {
    const char* group;
    const char* member;
    const char* key;
    const char* caption;
};
extern const std::array<EFFECT_TARGET, kEffectTargets> kEffectTargetTable;
// The groups in target order, with their captions and first targets.
struct EFFECT_GROUP {
    const char* name;
    const char* caption;
    int first;
    int last;
};
extern const std::array<EFFECT_GROUP, kEffectGroups> kEffectGroupTable;

// The target of a row key, -1 for none.
int FindEffectTarget(const char* key);
// Keeps the ordered groups tails after target's row was toggled (the flags hold
// the new value): a set row sets the later rows of its group, a cleared one
// clears the earlier rows; a layer row puts the scene group in tail form.
// Answers whether a flag changed.
bool ApplyOutputOrder(std::array<bool, kOrderedTargets>& ordered, int target);

enum class EffectParameterType { kFloat, kInt, kColour, kBool, kFusion, kStyle };
// A parameter of a kind: its member, type, default, caption and the range the
// editor offers (low == high: no range).
struct EFFECT_PARAMETER {
    const char* key;
    EffectParameterType type;
    float value;
    const char* caption;
    float low;
    float high;
};
// The parameters of the kind, in the order they are made and shown.
std::span<const EFFECT_PARAMETER> GetEffectParameters(int kind);

// The asset's items: "effect" and "items" are made when missing or of another type.
SJsonArray* GetEffectItems(SJsonObj* asset);
// Appends a new item of the kind, named name, with its defaults; null for a
// kind out of range.
SJsonObj* AddEffectItem(SJsonArray* items, int kind, const char* name);
// The default points of a curve channel ("lum", "sat", "hue"): (0, low), (1, high).
struct CURVE_DEFAULT {
    const char* channel;
    float low;
    float high;
};
extern const std::array<CURVE_DEFAULT, 3> kCurveDefaults;
// Writes the channel's default points into the item's "curve".
void ResetEffectCurve(SJsonObj* item, const CURVE_DEFAULT& channel);
// The curve's points become the channel's two default points.
void SetDefaultCurve(SCurve& curve, const CURVE_DEFAULT& channel);
