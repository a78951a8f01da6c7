#pragma once
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// A named task: no input, one to ten outputs "0" to "9", its name in its body.
class PRoleBoxTask : public PRoleBox {
public:
    int GetType() const override { return kRoleTask; }
    bool Load(const SJsonObj& object, const VEC2* offset) override;
    bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const override;
    bool Measure(VEC2& bodySize) override;
    void Draw(SGpu* gpu) override;
    void SetPlugCount(int count) override { ApplyPlugCount(count); }
    void GetSummaryText(SString& text, bool full) const override;
    bool HasStateLine() const override { return !script.IsEmpty(); }

    SString task;
};
