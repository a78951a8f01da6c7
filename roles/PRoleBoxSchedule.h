#pragma once
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// Runs its outputs "1" to "10" in turn; it keeps two to ten of them.
class PRoleBoxSchedule : public PRoleBox {
public:
    int GetType() const override { return kRoleSchedule; }
    bool Load(const SJsonObj& object, const VEC2* offset) override {
        return LoadWithPlugCount(object, offset);
    }
    bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const override {
        return SaveWithPlugCount(object, scope, withSources);
    }
    void SetPlugCount(int count) override { ApplyPlugCount(count); }
};
