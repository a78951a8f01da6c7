#pragma once
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// The "random" control node: the role-node base under its own type id.
class PRoleBoxRandom : public PRoleBox {
public:
    int GetType() const override { return kRoleRandom; }
};
