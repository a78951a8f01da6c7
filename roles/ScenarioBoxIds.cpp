#include "roles/ScenarioBoxIds.h"

#include "core/io/SStream.h"
#include "core/text/SString.h"
#include "roles/PScenarioBoard.h"
#include "roles/PScenarioCheckHost.h"
#include "roles/ScenarioTypes.h"

namespace {

bool ResolveBoxId(SStream& stream, const char* name, int type, const PScenarioBoard* scenario,
                  PScenarioCheckHost& host) {
    if (!name || !*name) {
        stream.WriteU32(0);
        return true;
    }
    // A box whose id is 0 would read as no box in the game.
    const int id = scenario ? scenario->FindBoxId(name, type) : 0;
    if (id == 0) {
        host.Log((SString("ERROR: ") + name + " was not found").GetText());
        return false;
    }
    stream.WriteU32(uint32_t(id));
    return true;
}

} // namespace

bool ResolvePuzzleId(SStream& stream, const char* name, const PScenarioBoard* scenario,
                     PScenarioCheckHost& host) {
    return ResolveBoxId(stream, name, kBoxPuzzle, scenario, host);
}

bool ResolveSequenceId(SStream& stream, const char* name, const PScenarioBoard* scenario,
                       PScenarioCheckHost& host) {
    return ResolveBoxId(stream, name, kBoxSequenceStart, scenario, host);
}
