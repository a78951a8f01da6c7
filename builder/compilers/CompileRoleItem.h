#pragma once
#include "builder/Forward.h"

// The role kind's compiler: the role's body against the run's scenario and the
// process's script language. False when the language is not there.
bool CompileRoleItem(ITEM_COMPILE& job);
