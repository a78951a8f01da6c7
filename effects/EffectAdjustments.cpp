#include "effects/EffectAdjustments.h"

#include <memory>
#include <mutex>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SString.h"
#include "effects/EffectChain.h"
#include "effects/PShader.h"
#include "graphics/SImage.h"
#include "project/PProjectModel.h"

namespace {

constexpr float kRenderTime = 1.0f;
constexpr float kPlainAspect = 1.0f;

// Build workers look adjustments up at once; the repair of "items" writes to
// the document.
std::mutex AdjustmentLock;

// The adjustment of that name; null for none. Call under the lock.
SJsonObj* FindAdjustment(PProjectModel& project, const char* name) {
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
        std::lock_guard<std::mutex> guard(AdjustmentLock);
        const SJsonObj* found = FindAdjustment(project, adjustment);
        if (!found) return false;
        // Workers only read: a missing or wrong "items" is an empty chain here.
        const SJsonArray* items = SJsonItem::AsArray(found->Get("items"));
        copy = items ? items->Clone() : std::make_unique<SJsonArray>();
    }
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
    BuildEffectChain(chain, found->GetArray("items"), kPlainAspect, kRenderTime, nullptr,
                     slot < 0 ? nullptr : &slot, project.GetVocabulary());
}

void RepairAdjustments(PProjectModel& project) {
    std::lock_guard<std::mutex> guard(AdjustmentLock);
    SJsonArray* adjustments = project.GetAdjustments();
    for (int i = 0; adjustments && i < adjustments->GetCount(); i++)
        if (SJsonObj* adjustment = SJsonItem::AsObj(adjustments->GetItemAt(i)))
            adjustment->GetArray("items");
}
