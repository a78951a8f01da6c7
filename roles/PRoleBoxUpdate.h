#pragma once
#include "roles/PRoleBoxStart.h"

// The entry point run at every update: a start node under its own type id.
class PRoleBoxUpdate : public PRoleBoxStart {
public:
    int GetType() const override { return kRoleUpdate; }
};
