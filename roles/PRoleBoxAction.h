#pragma once
#include "roles/PRoleBox.h"

// What every synced action shares: the lock setting, the key order around the
// type's parameters, the colours, and the summary laid over the body (below the
// plug rows in the popup, which has three outputs).
class PRoleBoxAction : public PRoleBox {
public:
    explicit PRoleBoxAction(int type) : m_type(type) { m_params = RoleParams(type); }

    int GetType() const override { return m_type; }
    bool Load(const SJsonObj& object, const VEC2* offset) override;
    bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const override;
    bool Measure(VEC2& bodySize) override;
    void Draw(SGpu* gpu) override;
    void GetSummaryText(SString& text, bool full) const override;

private:
    int m_type;
};
