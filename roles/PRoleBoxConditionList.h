#pragma once
#include "roles/PRoleBoxCondition.h"

// Compares "variable" with four values; its first four outputs carry the values,
// its last one "default".
class PRoleBoxConditionList : public PRoleBoxCondition {
public:
    static constexpr int kValueCount = 4;

    PRoleBoxConditionList();

    // Renames the outputs the node has; it never adds or removes one.
    void RebuildOutputPlugs() override;
    void LoadParams(const SJsonObj& object) override;
    void SaveParams(SJsonObj& object) const override;

    // Value i; empty outside the four.
    SString GetValue(int i) const;
    // Sets value i and renames its output; false outside the four.
    bool SetValue(int i, const SString& value);

private:
    SString m_values[kValueCount];
};
