/*
 * Finds a type's property rows by scanning the four families in turn; the first match wins.
 */
#include "editors/role/RoleRows.h"

std::span<const ROLE_ROW> FindRoleRows(int type) {
    for (auto family :
         {GetControlRoleRows(), GetEventRoleRows(), GetActionRoleRows(), GetConditionRoleRows()})
        for (const ROLE_ROWS& rows : family)
            if (rows.type == type) return rows.rows;
    return {};
}
