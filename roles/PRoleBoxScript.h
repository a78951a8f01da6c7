#pragma once
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// A piece of script code with one to ten exits "0" to "9". Its body shows the
// node's comment below the plug rows, not its code, and no badges.
class PRoleBoxScript : public PRoleBox {
public:
    int GetType() const override { return kRoleScript; }
    bool Load(const SJsonObj& object, const VEC2* offset) override {
        return LoadWithPlugCount(object, offset);
    }
    bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const override {
        return SaveWithPlugCount(object, scope, withSources);
    }
    bool Measure(VEC2& bodySize) override;
    void Draw(SGpu* gpu) override;
    void SetPlugCount(int count) override { ApplyPlugCount(count); }
};
