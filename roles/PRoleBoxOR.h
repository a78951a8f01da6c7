#pragma once
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// The "or" control node: the role-node base under its own type id.
class PRoleBoxOR : public PRoleBox {
public:
    int GetType() const override { return kRoleOr; }
};
