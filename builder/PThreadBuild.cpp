/*
 * Compiles assets on a worker thread. Run pops a name, CompileItem writes the uid and sid header
 * and has the builder add the body, and EndItem puts the streams back at the popped place. Errors
 * and aborts go through Fail, which logs, stops the queue for the other workers too and sets
 * failed.
 */
#include "builder/PThreadBuild.h"

#include "builder/BuildValues.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/PBuilder.h"
#include "builder/PassQueue.h"
#include "core/formats/SJsonObj.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"

namespace {
constexpr int kNoSid = 0;
} // namespace

PThreadBuild::PThreadBuild(PBuilder& builder) : m_builder(builder) {}

PThreadBuild::~PThreadBuild() {
    // The thread uses members of this class, which are gone when the base destructor runs, so the
    // wait has to be here.
    Wait();
}

void PThreadBuild::Run() {
    SString name;
    size_t place = 0;
    while (queue && queue->Pop(name, place)) {
        if (m_builder.IsBuildAborted()) {
            Fail("Aborted by user");
            return;
        }
        ITEM_STREAMS streams;
        compiling = name;
        const bool compiled = CompileItem(name, streams);
        compiling = SString();
        // EndItem is left out for a failed name; Fail has stopped the queue by then, so nobody
        // goes on waiting for that place.
        if (!compiled) return;
        queue->EndItem(place, std::move(streams));
    }
}

bool PThreadBuild::CompileItem(const SString& name, ITEM_STREAMS& streams) {
    SJsonObj* asset = m_builder.GetProject().FindAsset(name.GetText());
    if (!asset) {
        Fail("ERROR: Cannot read " + name);
        return false;
    }
    streams.name = name;
    streams.item = std::make_unique<SMem>();
    streams.graphics = std::make_unique<SMem>();
    // An empty name has no first letter to look up, so it takes -1 and is refused below.
    const int kind = name.IsEmpty() ? -1 : GetAssetKindOfLetter(name.GetFirstChar());
    if (kind < 0) {
        Fail("ERROR: " + name + " is not valid");
        return false;
    }
    const SJsonValue* sid = SJsonItem::AsValue(asset->Get("sid"));
    const int sidValue = asset->GetInt("sid");
    if (!sid || sidValue == kNoSid) {
        Fail("ERROR: the project needs to be fixed");
        return false;
    }
    streams.item->WriteStringZ(ReadText(asset, "uid").GetText());
    streams.item->WriteU16(uint16_t(sidValue));
    ITEM_COMPILE job{m_builder, *asset, *streams.item, *streams.graphics, params, *this};
    if (!m_builder.CompileItem(kind, job)) {
        Fail("ERROR: " + name + " is not valid");
        return false;
    }
    if (kind == kAssetRole) roleOrders.emplace_back(name, job.order);
    if (!params.IsLive())
        m_builder.Log(
            SizeLine(name.GetText(), streams.item->GetSize() + streams.graphics->GetSize())
                .GetText());
    return true;
}

void PThreadBuild::Fail(const SString& line) {
    m_builder.Log(line.GetText());
    if (queue) queue->Stop();
    failed = true;
}
