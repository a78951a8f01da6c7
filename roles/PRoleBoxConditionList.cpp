/*
 * Keeps four comparison values and shows them as the names of the node's outputs. The base Load
 * calls the overridden LoadParams and then RebuildOutputPlugs, so the names come from the values
 * just read. SetValue ends in the same renaming, which keeps plugs and values in step.
 */
#include "roles/PRoleBoxConditionList.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/SGraphPlug.h"
#include "roles/RoleTypes.h"

PRoleBoxConditionList::PRoleBoxConditionList() : PRoleBoxCondition(kRoleConditionList) {
    for (int i = 0; i < kValueCount; i++)
        m_values[i] = SString(i);
}

void PRoleBoxConditionList::RebuildOutputPlugs() {
    // Stored graphs may hold fewer or more plugs than a new node: only those there
    // are renamed, the input skipped when it leads.
    const SGraphPlug* first = GetFirstPlug();
    const int outputsFrom = first && first->kind == SGraphPlug::kKindInput ? 1 : 0;
    // With an input and five outputs, outputsFrom is 1: the values name plugs 1 to 4 and the last
    // label goes to plug 5. With fewer plugs the loop stops at the end of the list.
    for (int i = 0; i < kValueCount && outputsFrom + i < plugs.GetCount(); i++)
        plugs[outputsFrom + i]->name = m_values[i];
    UpdateLayout();
    std::span<const char* const> labels = GetPlugLabels();
    if (plugs.GetCount() > outputsFrom && !labels.empty())
        plugs[plugs.GetCount() - 1]->name = labels.back();
    UpdateLayout();
}

void PRoleBoxConditionList::LoadParams(const SJsonObj& object) {
    // Reading never writes: the document may be shared with other readers.
    const SJsonArray* values = SJsonItem::AsArray(object.Get("values"));
    // Without a "values" array all four become empty, which also replaces the constructor's
    // defaults.
    for (int i = 0; i < kValueCount; i++)
        m_values[i] = values ? values->GetStringAt(i) : SString();
    PRoleBoxCondition::LoadParams(object);
}

void PRoleBoxConditionList::SaveParams(SJsonObj& object) const {
    SJsonArray* values = object.GetArray("values");
    for (int i = 0; i < kValueCount; i++)
        values->SetStringAt(i, m_values[i].GetText());
    PRoleBoxCondition::SaveParams(object);
}

SString PRoleBoxConditionList::GetValue(int i) const {
    return i >= 0 && i < kValueCount ? m_values[i] : SString();
}

bool PRoleBoxConditionList::SetValue(int i, const SString& value) {
    if (i < 0 || i >= kValueCount) return false;
    m_values[i] = value;
    RebuildOutputPlugs();
    return true;
}
