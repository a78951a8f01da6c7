#pragma once
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// The "end" control node: the role-node base under its own type id.
class PRoleBoxEnd : public PRoleBox {
public:
    int GetType() const override { return kRoleEnd; }
};
