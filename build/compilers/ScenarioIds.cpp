/*
 * Turns a box name from an asset into the u32 id that the stream holds. Both public functions
 * share ResolveBoxId and differ only in the box type they pass to the host's lookup.
 */
#include "build/compilers/ScenarioIds.h"

#include "build/PBuildHost.h"
#include "build/PBuilder.h"
#include "core/io/SStream.h"
#include "core/text/SString.h"

namespace {
bool ResolveBoxId(PBuilder& builder, SStream& stream, const char* name, int type) {
    if (!name || !*name) {
        stream.WriteU32(0);
        return true;
    }
    const int id = builder.GetHost().FindScenarioBoxId(type, name);
    // Id 0 is what an empty name writes, so an unknown name must fail here instead of passing for
    // no box.
    if (id == 0) {
        builder.Log(("ERROR: " + SString(name) + " was not found").GetText());
        return false;
    }
    stream.WriteU32(uint32_t(id));
    return true;
}
} // namespace

bool ResolvePuzzleId(PBuilder& builder, SStream& stream, const char* name) {
    return ResolveBoxId(builder, stream, name, kPuzzleBoxType);
}

bool ResolveSequenceId(PBuilder& builder, SStream& stream, const char* name) {
    return ResolveBoxId(builder, stream, name, kSequenceBoxType);
}
