#pragma once
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// The "skip" control node: the role-node base under its own type id.
class PRoleBoxSkip : public PRoleBox {
public:
    int GetType() const override { return kRoleSkip; }
};
