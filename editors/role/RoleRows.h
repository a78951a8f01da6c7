#pragma once
#include <span>

#include "editors/role/ROLE_ROW.h"

// The property rows of every node type, one table per family. A type that shows
// no type rows (end, skip, restart, OR, random, call) has no entry.
std::span<const ROLE_ROWS> GetControlRoleRows();
std::span<const ROLE_ROWS> GetEventRoleRows();
std::span<const ROLE_ROWS> GetActionRoleRows();
std::span<const ROLE_ROWS> GetConditionRoleRows();
// The rows of a type; empty for a type without rows or an unknown id.
std::span<const ROLE_ROW> FindRoleRows(int type);
