#pragma once
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// An entry point of the role: no input, one output, and an execution order that
// its body shows in place of a badge.
class PRoleBoxStart : public PRoleBox {
public:
    int GetType() const override { return kRoleStart; }
    bool Load(const SJsonObj& object, const VEC2* offset) override;
    bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const override;
    bool Measure(VEC2& bodySize) override;
    void Draw(SGpu* gpu) override;
    void GetSummaryText(SString& text, bool full) const override;
    bool HasStateLine() const override { return !script.IsEmpty(); }
};
