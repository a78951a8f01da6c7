#pragma once
#include <cstdint>

#include "roles/PRoleBox.h"

// What every condition shares: the "while" setting, which also picks its colours,
// the key order around the type's parameters, one output per label, and the
// summary below the plug rows.
class PRoleBoxCondition : public PRoleBox {
public:
    static constexpr uint32_t kWhileBorder = 0x574927;
    static constexpr uint32_t kWhileFill = 0x806C39;

    explicit PRoleBoxCondition(int type) : m_type(type) { m_params = RoleParams(type); }

    int GetType() const override { return m_type; }
    bool Load(const SJsonObj& object, const VEC2* offset) override;
    bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const override;
    bool Measure(VEC2& bodySize) override;
    void Draw(SGpu* gpu) override;
    void GetSummaryText(SString& text, bool full) const override;
    // The type's colours, or the loop colours while the setting is on.
    void SetConditionColors();

    // "while": the condition is tested again until it holds.
    bool loop = false;

private:
    int m_type;
};
