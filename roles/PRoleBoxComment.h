#pragma once
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// The "Information" frame: a resizable outline whose name is its text; dragging it
// drags the nodes inside it.
class PRoleBoxComment : public PRoleBox {
public:
    int GetType() const override { return kRoleComment; }
    // Writes its name itself, as the role view leaves names out.
    bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const override;
};
