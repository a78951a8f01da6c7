/*
 * Turns JSON effect items into shaders appended to a chain, with each item's members scaled and
 * clamped into numbered effect properties. For each enabled item BuildEffectChain finds the kind
 * from its name, GetEffectNumber maps that to a shader class, SetUpEffect fills properties and the
 * second input, and the target bits are stored last. AdvanceEffectChain later rewrites just the
 * animated properties, so its indexes must stay in step with those in SetUpEffect.
 * GetEffectOutputs reads an item's targets in two forms: one makes missing objects in the
 * document, the other leaves it unchanged.
 */
#include "effects/EffectChain.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SString.h"
#include "effects/EffectDocument.h"
#include "effects/EffectTextures.h"
#include "graphics/EffectShaders.h"
#include "graphics/GUID.h"
#include "graphics/IShader.h"
#include "graphics/SCurve.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SShader.h"
#include "graphics/SSurface.h"
#include "project/AssetNames.h"
#include "project/VOCABULARY.h"

namespace {

// Property indexes; 0 is every class's opacity, which is never set here.
constexpr int kProperty1 = 1;
constexpr int kProperty2 = 2;
constexpr int kProperty3 = 3;
constexpr int kProperty4 = 4;
constexpr int kProperty5 = 5;
constexpr int kProperty6 = 6;
constexpr int kSecondInput = 1;
// The Flame effect's properties; "_time" is the owner's to set.
constexpr int kFlameSpeed = 1;
constexpr int kFlameScale = 3;
constexpr int kFlameGameWidth = 4;
constexpr int kFlameGameHeight = 5;

constexpr float kBlurScale = 0.1f;
constexpr int kSmoothMin = 1;
constexpr int kSmoothMax = 100;
constexpr int kPercentMax = 100;
constexpr int kAngleMax = 359;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kParallaxScale = 0.05f;
constexpr int kRainCountMax = 20;
constexpr int kRainDistanceMax = 100;
constexpr int kByteSpan = 255;
constexpr float kDeltaRange = 65535.0f;
constexpr int kLutRows = 255;

// Curve texture: 360 hue steps, the lum and sat tables 256 long.
constexpr int kCurveTextureWidth = 512;
constexpr int kCurveSteps = 256;
constexpr int kHueSteps = 360;
// With hue entries from 0 to 359 the shift runs from -179 to 180, so its size fits in one byte of
// the curve texture.
constexpr int kHueCentre = 179;

// Four bytes give 32 bits, enough for the 26 rows of kEffectTargetTable.
constexpr int kOutputBytes = 4;

int Clamp(int value, int low, int high) {
    return std::clamp(value, low, high);
}

int FindIgnoringCase(const SStringArray& list, const SString& text) {
    for (int i = 0; i < list.GetCount(); i++)
        if (list.GetAt(i).Compare(text, false) == 0) return i;
    return -1;
}

// Sets a float property.
void SetFloat(SShader* shader, int index, float value) {
    shader->effect->SetValue(index, value);
}

// A fresh non-negative number of this thread's generator.
int NextRandom() {
    // One generator per thread, each with its own seed, lets workers build chains at once without
    // sharing state or locking.
    thread_local std::minstd_rand generator{std::random_device{}()};
    return int(generator() & 0x7FFFFFFF);
}

// A new offset into the noise, so that the grain moves from frame to frame.
void SetGrainDelta(SShader* shader) {
    int first = NextRandom();
    int second = NextRandom();
    // Joins two values from 0 to 254 as a high and a low byte: the largest, 254 * 256 + 254 =
    // 65278, gives about 0.996, so the offset stays below 1.
    SetFloat(shader, kProperty2,
             float((first % kByteSpan) * 256 + second % kByteSpan) / kDeltaRange);
}

// The table of a channel: steps entries of the curve at x evenly from 0 to 1,
// scaled to scale and rounded half up. A channel without a usable curve is the
// straight line from (0, low) to (1, high).
void FillCurveTable(SJsonObj* curves, const char* channel, int steps, int scale, float low,
                    float high, int* table) {
    SCurve curve;
    if (!curve.LoadJson(curves->GetArray(channel))) {
        curve.points.Add({0.0f, low});
        curve.points.Add({1.0f, high});
        curve.Compute();
    }
    float step = 1.0f / float(steps - 1);
    float x = 0.0f;
    for (int i = 0; i < steps; i++) {
        // Repeated addition of a rounded step drifts, so the last entry is set to exactly 1 and
        // the table ends on the curve's end point.
        if (i == steps - 1) x = 1.0f;
        // A curve can leave the range from 0 to 1 between its points; without the clamp an entry
        // could exceed scale and wrap when it is cut to a byte.
        float y = std::clamp(curve.Evaluate(x), 0.0f, 1.0f);
        table[i] = int(std::floor(y * float(scale) + 0.5f));
        x += step;
    }
}

// The curve texture: luminance in red, saturation in green, the hue shift as
// blue (positive) or alpha (negative).
std::unique_ptr<SImage> MakeCurveTexture(SJsonObj* item) {
    SJsonObj* curves = item->GetObj("curve");
    int lum[kCurveSteps];
    int sat[kCurveSteps];
    int hue[kHueSteps];
    FillCurveTable(curves, "lum", kCurveSteps, kByteSpan, 0.0f, 1.0f, lum);
    FillCurveTable(curves, "sat", kCurveSteps, kByteSpan, 0.0f, 1.0f, sat);
    FillCurveTable(curves, "hue", kHueSteps, kHueSteps - 1, 0.5f, 0.5f, hue);
    auto image = std::make_unique<SImage>();
    if (!image->Create(kCurveTextureWidth, 1, SImage::kKindAlpha)) return nullptr;
    uint8_t* pixel = image->pixels.get();
    for (int i = 0; i < kHueSteps; i++, pixel += 4) {
        int shift = hue[i] - kHueCentre;
        // The hue table is longer than the other two, so red and green are 0 from entry 256 on;
        // the check also keeps the reads inside lum and sat.
        pixel[0] = uint8_t(i < kCurveSteps ? lum[i] : 0);
        pixel[1] = uint8_t(i < kCurveSteps ? sat[i] : 0);
        // A byte has no sign, so the direction is held by the channel: hue 200 gives a shift of 21
        // in blue and 0 in alpha, hue 100 gives 0 in blue and 79 in alpha.
        pixel[2] = uint8_t(shift > 0 ? shift : 0);
        pixel[3] = uint8_t(shift < 0 ? -shift : 0);
    }
    return image;
}

// Makes a surface of the shader's context for its second input; it goes with
// the shader.
void AttachInput(SShader* shader, SSurface* surface) {
    // Without a surface the second input stays unset, and the effect still joins the chain.
    if (!surface) return;
    shader->inputs.push_back(surface);
    shader->effect->SetInput(kSecondInput, surface);
}

void AttachTexture(SShader* shader, int texture) {
    AttachInput(shader,
                shader->owner->CreateSurface(const_cast<SImage*>(&GetEffectTexture(texture))));
}

// Sets the properties of the kind from the item; false drops the item.
bool SetUpEffect(SShader* shader, int kind, SJsonObj* item, float aspect, float time,
                 SSurface* depth, const VOCABULARY& vocabulary) {
    switch (kind) {
    case kEffectKindBCS:
        SetFloat(shader, kProperty1, item->GetFloat("brightness"));
        SetFloat(shader, kProperty2, item->GetFloat("contrast"));
        SetFloat(shader, kProperty3, item->GetFloat("saturation"));
        return true;
    case kEffectKindBlur:
        SetFloat(shader, kProperty1, item->GetFloat("size") * kBlurScale);
        SetFloat(shader, kProperty2, aspect);
        return true;
    case kEffectKindColorization: {
        int smooth = item->Get("smooth") ? Clamp(item->GetInt("smooth"), kSmoothMin, kSmoothMax)
                                         : kSmoothMin;
        // The two properties describe a band centred on 0.5. For smooth 10, c is 0.05, so the band
        // starts at 0.45 and is 0.1 wide; the minimum of 1 keeps the width above zero.
        float c = float(smooth) / float(kSmoothMax) * 0.5f;
        SetFloat(shader, kProperty1, 0.5f - c);
        SetFloat(shader, kProperty2, 2.0f * c);
        shader->SetColor(kProperty4, uint32_t(item->GetInt("shadow")));
        shader->SetColor(kProperty5, uint32_t(item->GetInt("highlight")));
        return true;
    }
    case kEffectKindCurve: {
        std::unique_ptr<SImage> texture = MakeCurveTexture(item);
        // The texture is made for this item alone, so the surface takes it over; the built-in
        // textures in AttachTexture are shared and stay with their owner.
        if (texture) AttachInput(shader, shader->owner->CreateSurfaceOwning(std::move(texture)));
        return true;
    }
    case kEffectKindFire:
        SetFloat(shader, kProperty1,
                 float(vocabulary.fusionModes.Find(item->GetString("fusion").GetText())));
        SetFloat(shader, kProperty2, item->GetFloat("speed"));
        SetFloat(shader, kProperty3, time);
        return true;
    case kEffectKindGrain: {
        int gain = Clamp(item->GetInt("gain"), 0, kPercentMax);
        // A gain of 20 becomes 0.2; values outside 0 to 100 are clamped first.
        SetFloat(shader, kProperty1, float(gain) / float(kPercentMax));
        SetGrainDelta(shader);
        AttachTexture(shader, kTextureGrain);
        return true;
    }
    case kEffectKindLUT: {
        int style = vocabulary.lutStyles.Find(item->GetString("style").GetText());
        // The style is at least 1 here, as GetEffectNumber drops unknown styles and turns style 0
        // into a grayscale. The half aims at the middle of a row, so that sampling does not fall
        // on the border between two: style 1 gives 0.5 / 255, style 2 gives 1.5 / 255.
        SetFloat(shader, kProperty1, (float(style - 1) + 0.5f) / float(kLutRows));
        AttachTexture(shader, kTextureLut);
        return true;
    }
    case kEffectKindParallax: {
        int angle = Clamp(item->GetInt("angle"), 0, kAngleMax);
        // The angle is measured backwards from half a turn: 0 gives the direction (0, -1) and 90
        // gives (1, 0), up to rounding.
        float u = std::fmod(std::numbers::pi_v<float> - float(angle) * kDegreesToRadians,
                            2.0f * std::numbers::pi_v<float>);
        // fmod keeps the sign of its first argument, so angles above 180 come out negative and are
        // moved up by a full turn: 270 goes from -pi/2 to 3pi/2.
        if (u < 0.0f) u += 2.0f * std::numbers::pi_v<float>;
        SetFloat(shader, kProperty1, std::sin(u));
        SetFloat(shader, kProperty2, std::cos(u));
        // The percentage is reduced to at most 0.05, so a scale of 50 gives 0.025.
        SetFloat(shader, kProperty3,
                 float(Clamp(item->GetInt("scale"), 0, kPercentMax)) / float(kPercentMax) *
                     kParallaxScale);
        SetFloat(shader, kProperty4,
                 float(Clamp(item->GetInt("focus"), 0, kPercentMax)) / float(kPercentMax));
        if (depth) {
            SetFloat(shader, kProperty5,
                     depth->height > 0 ? float(depth->width) / float(depth->height) : 0.0f);
            // The caller's depth surface is only set as the input and not added to shader->inputs,
            // so it is not released with the shader and must stay alive as long as the chain uses
            // it.
            shader->effect->SetInput(kSecondInput, depth);
        } else {
            const SImage& map = GetEffectTexture(kTextureDepth);
            SetFloat(shader, kProperty5, float(map.width) / float(map.height));
            AttachTexture(shader, kTextureDepth);
        }
        return true;
    }
    case kEffectKindRain: {
        SetFloat(shader, kProperty1,
                 float(vocabulary.fusionModes.Find(item->GetString("fusion").GetText())));
        // A missing count or distance falls back to 1, not to the defaults that AddEffectItem
        // writes into new items (5 and 10).
        int32_t count = item->Get("count") ? Clamp(item->GetInt("count"), 1, kRainCountMax) : 1;
        // The count is set as an integer, unlike the shader's other values, so it does not go
        // through SetFloat.
        shader->effect->SetValue(kProperty2, count);
        int distance =
            item->Get("distance") ? Clamp(item->GetInt("distance"), 1, kRainDistanceMax) : 1;
        SetFloat(shader, kProperty3, float(distance));
        shader->SetColor(kProperty4, uint32_t(item->GetInt("color")));
        SetFloat(shader, kProperty5, item->GetBool("vertical") ? 1.0f : 0.0f);
        SetFloat(shader, kProperty6, time);
        AttachTexture(shader, kTextureRain);
        return true;
    }
    default:
        return true;
    }
}

// The effect number of the kind; -1 for none. LUT style 0 is a grayscale.
int GetEffectNumber(int kind, SJsonObj* item, const VOCABULARY& vocabulary) {
    switch (kind) {
    case kEffectKindBCS:
        return kEffectBCS;
    case kEffectKindBlur:
        return kEffectBlur;
    case kEffectKindColorization:
        return kEffectColorization;
    case kEffectKindCurve:
        return kEffectCurve;
    case kEffectKindFire:
        return kEffectFire;
    case kEffectKindGrain:
        return kEffectGrain;
    case kEffectKindGrayscale:
        return kEffectGrayscale;
    case kEffectKindLUT: {
        int style = vocabulary.lutStyles.Find(item->GetString("style").GetText());
        return style < 0 ? -1 : style == 0 ? kEffectGrayscale : kEffectLUT;
    }
    case kEffectKindParallax:
        return kEffectParallax;
    case kEffectKindRain:
        return kEffectRain;
    // A name outside the vocabulary arrives as kind -1 and ends here, as does a kind without a
    // case above, such as Beacon; BuildEffectChain then skips the item.
    default:
        return -1;
    }
}

} // namespace

void BuildEffectChain(SShader* chain, SJsonArray* items, float aspect, float time, SSurface* depth,
                      const int* target, const VOCABULARY& vocabulary) {
    if (!chain || !chain->owner || !items) return;
    SGpu* gpu = chain->owner;
    for (int i = 0; i < items->GetCount(); i++) {
        // The items are read through calls that can add missing members, so the array must not be
        // shared with other threads unless the caller holds a lock or passes a copy.
        SJsonObj* item = items->GetObjAt(i);
        SJsonItem* enabled = item->Get("enabled");
        // An item without the member counts as disabled.
        if (!enabled || enabled->IsFalse()) continue;
        // The kind is the name's index in effectNames, so that list must keep the order of the
        // kEffectKind constants.
        int kind = FindIgnoringCase(vocabulary.effectNames, item->GetString("name"));
        int number = GetEffectNumber(kind, item, vocabulary);
        if (number < 0) continue;
        SShader* shader = gpu->CreateShader(MakeShaderClassId(number));
        if (!shader) continue;
        if (!shader->effect) {
            // The shader is not in the chain yet, so nothing else would release it at this point.
            gpu->ReleaseShader(shader);
            continue;
        }
        // A LUT style 0 is a plain grayscale: nothing to set.
        if (number != kEffectGrayscale)
            SetUpEffect(shader, kind, item, aspect, time, depth, vocabulary);
        // Effects are appended in item order, which makes the order of the JSON array the order of
        // the chain.
        chain->AddToChain(shader);
        if (!target) continue;
        if (*target < 0) {
            GetEffectOutputs(nullptr, &shader->targetMask, item);
        } else {
            // The mask is just long enough for the one bit: target 10 gives two bytes, with bit 2
            // of the second set, which is the value 4.
            shader->targetMask.assign(size_t(*target / 8 + 1), 0);
            shader->targetMask[size_t(*target / 8)] = uint8_t(1 << (*target % 8));
        }
    }
}

void AdvanceEffectChain(SShader* chain, float time) {
    if (!chain) return;
    for (SShader* shader : chain->chain) {
        if (!shader->effect) continue;
        // The chain keeps no link to its items, so the class id tells which effect this is. Other
        // effects do not depend on time and keep their values.
        switch (GetShaderNumber(shader->classId)) {
        case kEffectFire:
            SetFloat(shader, kProperty3, time);
            break;
        case kEffectGrain:
            SetGrainDelta(shader);
            break;
        case kEffectRain:
            SetFloat(shader, kProperty6, time);
            break;
        default:
            break;
        }
    }
}

void BuildEffectFromAsset(SShader* chain, SJsonObj* asset, float aspect, float time,
                          SSurface* depth, const VOCABULARY& vocabulary) {
    if (GetAssetKind(asset) != kAssetEffect) return;
    // A pointer to -1, not a null pointer, makes BuildEffectChain fill each mask from the item's
    // own outputs.
    int everyTarget = -1;
    BuildEffectChain(chain, GetEffectItems(asset), aspect, time, depth, &everyTarget, vocabulary);
}

void GetEffectOutputs(int* counters, std::vector<uint8_t>* bits, SJsonObj* item) {
    if ((!counters && !bits) || !item) return;
    SJsonObj* output = item->GetObj("output");
    // Asking for each group makes it when missing, so a later edit of the document finds all of
    // them in place.
    for (const EFFECT_GROUP& group : kEffectGroupTable)
        output->GetObj(group.name);
    // The cast picks the const overload, which does the reading; without it this function would
    // call itself forever.
    GetEffectOutputs(counters, bits, static_cast<const SJsonObj*>(item));
}

void GetEffectOutputs(int* counters, std::vector<uint8_t>* bits, const SJsonObj* item) {
    if ((!counters && !bits) || !item) return;
    const SJsonObj* output = SJsonItem::AsObj(item->Get("output"));
    bool flags[kEffectTargets];
    for (int k = 0; k < kEffectTargets; k++) {
        const SJsonObj* group =
            output ? SJsonItem::AsObj(output->Get(kEffectTargetTable[size_t(k)].group)) : nullptr;
        const SJsonItem* member =
            group ? group->Get(kEffectTargetTable[size_t(k)].member) : nullptr;
        flags[k] = member && member->IsTrue();
    }
    // An ordered group keeps its first set target; clearing goes from the last
    // target down, so that each looks at the flags as they were read.
    for (const EFFECT_GROUP& range : kEffectGroupTable) {
        // The layer targets are independent of each other, so any number of them may stay set.
        if (range.first < kFirstOrderedTarget) continue;
        // With scene targets 11 and 16 set, 16 is cleared because 11 comes before it, and 11 stays
        // as nothing earlier is set.
        for (int k = range.last; k > range.first; k--)
            for (int earlier = range.first; earlier < k; earlier++)
                if (flags[earlier]) flags[k] = false;
    }
    // The bits are replaced on each call, while the counters add up over calls, so the caller must
    // zero the counters before the first item.
    if (bits) bits->assign(kOutputBytes, 0);
    for (int k = 0; k < kEffectTargets; k++) {
        if (!flags[k]) continue;
        if (counters) counters[k]++;
        // Target 15 goes to byte 1 as bit 7, the value 128.
        if (bits) (*bits)[size_t(k / 8)] |= uint8_t(1 << (k % 8));
    }
}

SShader* CreateFlameEffect(SGpu* gpu, float speed, float scale, float gameWidth, float gameHeight) {
    SShader* shader = gpu ? gpu->CreateShader(MakeShaderClassId(kEffectFlame)) : nullptr;
    // A shader that came without an effect is returned bare, with neither properties nor noise
    // texture.
    if (!shader || !shader->effect) return shader;
    shader->effect->SetValue(kFlameSpeed, speed);
    shader->effect->SetValue(kFlameScale, scale);
    shader->effect->SetValue(kFlameGameWidth, gameWidth);
    shader->effect->SetValue(kFlameGameHeight, gameHeight);
    AttachTexture(shader, kTextureFlame);
    return shader;
}
