/*
 * Compiles one role by giving BuildRole the shared interpreter, the builder's scenario board and a
 * log on that builder; with no interpreter it fails at once.
 */
#include "build/compilers/CompileRoleItem.h"

#include "build/ITEM_COMPILE.h"
#include "build/PBuilder.h"
#include "build/compilers/BuildRole.h"
#include "build/compilers/PBuildLog.h"
#include "core/io/SMem.h"
#include "script/PInterpreter.h"

bool CompileRoleItem(ITEM_COMPILE& job) {
    if (!Interpreter) return false;
    PBuildLog log(job.builder);
    const SCRIPT_SCOPE scope{*Interpreter, job.builder.GetScenarioBoard(), log};
    return BuildRole(scope, job.asset, job.item, job.order);
}
