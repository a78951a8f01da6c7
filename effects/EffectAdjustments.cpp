/*
 * Looks up a project's adjustments by name, applies them to an image or appends them to a shader
 * chain, and creates and edits their three parts. ApplyEffectToImage clones the items under
 * AdjustmentLock and renders the clone once the lock is released, while ApplyEffectItems builds
 * from the document itself and so holds the lock throughout. RepairAdjustments takes the same lock
 * to put the "items" arrays in place beforehand. The functions that insert and edit adjustments
 * take no lock, so they must not run while workers are reading.
 */
#include "effects/EffectAdjustments.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SString.h"
#include "effects/EffectChain.h"
#include "effects/EffectDocument.h"
#include "effects/PShader.h"
#include "graphics/SImage.h"
#include "project/PProjectModel.h"

namespace {

constexpr float kRenderTime = 1.0f;
constexpr float kPlainAspect = 1.0f;
constexpr const char* kNewAdjustmentName = "ADJUSTMENT";
constexpr int kWhite = 0xFFFFFF;
constexpr int kNewSmooth = 10;
constexpr const char* kNewStyle = "Basic";
// A sheet row's key: the part's prefix, then the member.
constexpr size_t kPrefixLength = 4;
// The order must follow AdjustmentItem, because WriteAdjustmentValue uses the index of the
// matching prefix as the part's position in "items".
constexpr const char* kItemPrefixes[kAdjustmentItemCount] = {"crv_", "clr_", "lut_"};

// Build workers look adjustments up at once; the repair of "items" writes to
// the document.
std::mutex AdjustmentLock;

// The adjustment of that name; null for none. Call under the lock.
SJsonObj* FindAdjustment(PProjectModel& project, const char* name) {
    // An empty name is refused before the search, so it cannot match an adjustment whose own name
    // is empty.
    if (!name || !*name) return nullptr;
    SJsonArray* adjustments = project.GetAdjustments();
    for (int i = 0; adjustments && i < adjustments->GetCount(); i++) {
        SJsonObj* adjustment = SJsonItem::AsObj(adjustments->GetItemAt(i));
        if (adjustment && adjustment->GetString("name").Compare(name, false) == 0)
            return adjustment;
    }
    return nullptr;
}

} // namespace

bool ApplyEffectToImage(PProjectModel& project, SImage& image, const char* adjustment) {
    // Building a chain makes the items' missing members: workers render their
    // own copy, so that the document is only read, and under the lock.
    std::unique_ptr<SJsonItem> copy;
    {
        // The lock covers only the lookup and the clone; the slow render below runs outside it, so
        // several workers can render at once.
        std::lock_guard<std::mutex> guard(AdjustmentLock);
        const SJsonObj* found = FindAdjustment(project, adjustment);
        if (!found) return false;
        // Workers only read: a missing or wrong "items" is an empty chain here.
        const SJsonArray* items = SJsonItem::AsArray(found->Get("items"));
        copy = items ? items->Clone() : std::make_unique<SJsonArray>();
    }
    // The shader gets a plain pointer into the copy, which is declared earlier and therefore
    // outlives it.
    PShader shader(project.GetVocabulary());
    if (!shader.SetSource(&image)) return false;
    shader.items = SJsonItem::AsArray(copy.get());
    shader.Render(kRenderTime, /*ownContext=*/true);
    return shader.GetImage(&image, true);
}

void ApplyEffectItems(PProjectModel& project, SShader* chain, const char* adjustment, int slot) {
    std::lock_guard<std::mutex> guard(AdjustmentLock);
    SJsonObj* found = FindAdjustment(project, adjustment);
    if (!found) return;
    // A negative slot is passed as a null target, not as a pointer to -1, which BuildEffectChain
    // would take as a request for each item's own outputs.
    BuildEffectChain(chain, found->GetArray("items"), kPlainAspect, kRenderTime, nullptr,
                     slot < 0 ? nullptr : &slot, project.GetVocabulary());
}

void RepairAdjustments(PProjectModel& project) {
    std::lock_guard<std::mutex> guard(AdjustmentLock);
    SJsonArray* adjustments = project.GetAdjustments();
    // Called only for its side effect of making the array; the result is not needed.
    for (int i = 0; adjustments && i < adjustments->GetCount(); i++)
        if (SJsonObj* adjustment = SJsonItem::AsObj(adjustments->GetItemAt(i)))
            adjustment->GetArray("items");
}

SJsonObj* InsertNewAdjustment(SJsonArray* adjustments, int position) {
    if (!adjustments) return nullptr;
    SJsonObj* adjustment = adjustments->AddObj(position);
    adjustment->SetString("name", kNewAdjustmentName);
    SJsonArray* items = adjustment->GetArray("items");
    // The three parts are appended in the order of AdjustmentItem, since GetAdjustmentItem finds
    // them by position and not by name.
    SJsonObj* curves = items->AddObj(-1);
    curves->SetString("name", "CURVE");
    curves->SetBool("enabled", true);
    for (const CURVE_DEFAULT& channel : kCurveDefaults)
        ResetEffectCurve(curves, channel);
    SJsonObj* colorization = items->AddObj(-1);
    colorization->SetString("name", "COLORIZATION");
    colorization->SetBool("enabled", false);
    colorization->SetInt("highlight", kWhite);
    colorization->SetInt("shadow", kWhite);
    colorization->SetInt("smooth", kNewSmooth);
    SJsonObj* lut = items->AddObj(-1);
    lut->SetString("name", "LUT");
    lut->SetBool("enabled", false);
    lut->SetString("style", kNewStyle);
    return adjustment;
}

SJsonObj* GetAdjustmentItem(SJsonObj* adjustment, int position) {
    if (!adjustment || position < 0 || position >= kAdjustmentItemCount) return nullptr;
    SJsonArray* items = adjustment->GetArray("items");
    // Fills only the gap before the position: for position 2 in an empty array it adds indexes 0
    // and 1, and GetObjAt then deals with index 2 itself.
    while (items->GetCount() < position)
        items->AddObj(-1);
    return items->GetObjAt(position);
}

bool WriteAdjustmentValue(SJsonObj* adjustment, const char* key, const ADJUSTMENT_VALUE& value) {
    // The length check keeps key + kPrefixLength inside the string; a key that is just a prefix
    // gives an empty member name.
    if (!adjustment || !key || std::strlen(key) < kPrefixLength) return false;
    int position = 0;
    while (position < kAdjustmentItemCount &&
           std::strncmp(key, kItemPrefixes[position], kPrefixLength) != 0)
        position++;
    // An unknown prefix leaves position at kAdjustmentItemCount, which GetAdjustmentItem refuses
    // before it touches "items", so nothing is written.
    SJsonObj* item = GetAdjustmentItem(adjustment, position);
    if (!item) return false;
    const char* member = key + kPrefixLength;
    // The variant's alternative decides the JSON type written, so the caller must pick the one the
    // member is later read as; SString takes the last branch.
    std::visit(
        [&](const auto& typed) {
            using T = std::decay_t<decltype(typed)>;
            if constexpr (std::is_same_v<T, bool>)
                item->SetBool(member, typed);
            else if constexpr (std::is_same_v<T, int>)
                item->SetInt(member, typed);
            else if constexpr (std::is_same_v<T, float>)
                item->SetFloat(member, typed);
            else
                item->SetString(member, typed);
        },
        value);
    return true;
}
