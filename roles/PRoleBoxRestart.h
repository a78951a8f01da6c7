#pragma once
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// The "restart" control node: the role-node base under its own type id.
class PRoleBoxRestart : public PRoleBox {
public:
    int GetType() const override { return kRoleRestart; }
};
