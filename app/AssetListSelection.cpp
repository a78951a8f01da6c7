#include "app/AssetListSelection.h"

#include <string>
#include <unordered_set>

#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"

namespace {

// The names of the list's rows, in order.
SStringArray ListNames(const SGuiList& list) {
    SStringArray names;
    for (const auto& row : list.root->children)
        names.Add(list.GetSubText(row->id, SGuiList::kRoot).GetText());
    return names;
}

ID FindRow(const SGuiList& list, const SString& name) {
    return list.FindItemByText(name.GetText(), SGuiList::kRoot, SGuiList::kRoot,
                               /*recursive=*/false, /*matchCase=*/true);
}

} // namespace

AssetListSelection::AssetListSelection(const SGuiList& list) : m_names(ListNames(list)) {
    list.GetSelectedTexts(&m_selected);
}

void AssetListSelection::Restore(SGuiList& list) const {
    SStringArray chosen;
    if (const SString added = FindAddedName(list); !added.IsEmpty()) {
        chosen.Add(added.GetText());
    } else {
        for (int i = 0; i < m_selected.GetCount(); i++)
            if (FindRow(list, m_selected.GetAt(i)) != SGuiList::kNone)
                chosen.Add(m_selected.GetAt(i).GetText());
        if (chosen.GetCount() == 0 && m_selected.GetCount() > 0)
            if (const SString next = FindSuccessor(list); !next.IsEmpty())
                chosen.Add(next.GetText());
    }
    for (int i = 0; i < chosen.GetCount(); i++) {
        const ID row = FindRow(list, chosen.GetAt(i));
        if (i == 0)
            list.SelectItem(row, /*show=*/true, /*user=*/false, /*notify=*/true);
        else
            list.AddToSelection(row, /*user=*/false);
    }
}

SString AssetListSelection::FindAddedName(const SGuiList& list) const {
    // A list filled for the first time adds every name: nothing was made.
    if (m_names.GetCount() == 0) return {};
    std::unordered_set<std::string> shown;
    for (int i = 0; i < m_names.GetCount(); i++)
        shown.insert(m_names.GetAt(i).GetText());
    SString added;
    for (const auto& row : list.root->children) {
        SString name = list.GetSubText(row->id, SGuiList::kRoot);
        if (shown.contains(name.GetText())) continue;
        if (!added.IsEmpty()) return {};
        added = name;
    }
    return added;
}

SString AssetListSelection::FindSuccessor(const SGuiList& list) const {
    const auto& rows = list.root->children;
    if (rows.empty()) return {};
    const int current = m_names.Find(m_selected.GetAt(0).GetText());
    if (current >= 0)
        for (int i = current + 1; i < m_names.GetCount(); i++)
            if (FindRow(list, m_names.GetAt(i)) != SGuiList::kNone) return m_names.GetAt(i);
    return list.GetSubText(rows.back()->id, SGuiList::kRoot);
}
