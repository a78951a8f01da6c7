/*
 * Runs BuildRole with the process's script language, the run's scenario board and a log for the
 * build, all bundled in a scope for this call.
 */
#include "builder/compilers/CompileRoleItem.h"

#include "builder/ITEM_COMPILE.h"
#include "builder/PBuilder.h"
#include "builder/compilers/BuildRole.h"
#include "builder/compilers/PBuildLog.h"
#include "core/io/SMem.h"
#include "script/PInterpreter.h"

bool CompileRoleItem(ITEM_COMPILE& job) {
    if (!Interpreter) return false;
    PBuildLog log(job.builder);
    const SCRIPT_SCOPE scope{*Interpreter, job.builder.GetScenarioBoard(), log};
    return BuildRole(scope, job.asset, job.item, job.order);
}
