#pragma once
#include <cstdint>

#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

// The base of the event nodes: no input, one output, the propagate and order
// settings and the filters that must match for the event to run its output. The
// body shows the type's summary above a band that lists the filters set.
class PRoleBoxEvent : public PRoleBox {
public:
    static constexpr int kPuzzleStates = 3;
    static constexpr int kSequenceStates = 4;
    static constexpr uint32_t kStateAreaColour = 0x8A495E;
    static constexpr uint32_t kStateLabelColour = 0x261018;

    explicit PRoleBoxEvent(int type = kRoleEventBase);

    int GetType() const override { return m_type; }
    bool Load(const SJsonObj& object, const VEC2* offset) override;
    // Drops the input plugs a stored node still has first, with their links.
    bool AfterLoad() override { return CheckPlugs(); }
    bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const override;
    bool Measure(VEC2& bodySize) override;
    void Draw(SGpu* gpu) override;
    int GetCategory() const override { return kRoleCategoryEvent; }
    bool HasInputPlug() const override { return false; }
    std::span<const char* const> GetPlugLabels() const override { return {}; }
    void GetSummaryText(SString& text, bool full) const override;

    // Filters.
    SString GetCurPlayer() const override { return curPlayer; }
    SString GetCurScene() const override { return curScene; }
    // 0 resolved, 1 resolving, 2 unresolved.
    SString GetPuzzleStateFilter(int i) const override;
    // 0 started, 1 playing, 2 ended, 3 unstarted.
    SString GetSequenceStateFilter(int i) const override;
    SString GetVarName() const override { return varName; }
    SString GetVarCmp() const override { return varCmp; }
    SString GetVarValue() const override { return varValue; }

    bool CheckPlugs();
    // The filter of its JSON key; null for a key that names none.
    SString* FindFilter(const char* key);
    // The band's text: the filters' values, or their labels; each label sits on the
    // line above its value when both are read from the bottom.
    SString& GetStateText(SString& text, bool showValues, bool showLabels) const;
    void SetEventColors();

    uint32_t stateAreaColour = kStateAreaColour;
    uint32_t stateLabelColour = kStateLabelColour;
    SString curPlayer;
    SString curScene;
    SString puzzleStateFilters[kPuzzleStates];
    SString sequenceStateFilters[kSequenceStates];
    SString varName;
    SString varCmp = "==";
    SString varValue;

private:
    // The filters in their JSON order, with their keys.
    template <class SELF, class F> static void ForEachFilter(SELF& self, F&& function);

    int m_type;
};
