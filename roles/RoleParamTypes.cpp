/*
 * Finds a type's row by scanning the action, condition and event tables; the first match wins.
 */
#include "roles/RoleParamTypes.h"

const ROLE_PARAM_TYPE* FindRoleParamType(int type) {
    for (auto family :
         {GetRoleActionParamTypes(), GetRoleConditionParamTypes(), GetRoleEventParamTypes()})
        for (const ROLE_PARAM_TYPE& row : family)
            if (row.id == type) return &row;
    return nullptr;
}
