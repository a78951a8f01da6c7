#pragma once
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "roles/Forward.h"

class PInterpreter;

// Whether the script of the box compiles; when it does not, logs "Aborted" and
// asks the host to bring the box up.
bool CheckBoxScript(const PBox& box, const SString& script, const PInterpreter& interpreter,
                    PScenarioCheckHost& host);

// The build's check of a saved scenario object ({"board": ...}), loaded into the
// caller's view, which nothing else may touch meanwhile. Logs every unlinked box
// and every script that does not compile, one "ERROR: box ..." line each. False
// with failedId 0 when it does not load, with the box's id for the first unlinked
// box or the first box whose script does not compile.
bool CheckScripts(const SJsonObj& scenario, PScenarioView& graph, int& failedId,
                  PScenarioCheckHost& host);
