#pragma once
#include "roles/Forward.h"
#include "script/Forward.h"

// What the build compiles scripts and role records against: the script language,
// the run's scenario (null for none: every box name is then missing) and the log.
struct SCRIPT_SCOPE {
    const PInterpreter& interpreter;
    const PScenarioBoard* scenario;
    PScenarioCheckHost& log;
};
