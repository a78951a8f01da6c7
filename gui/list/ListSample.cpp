/*
 * Fills a list with preview rows through a helper that gives a new row its first-column text,
 * appends it under a parent and returns its ID for use as a deeper parent; rows go in without a
 * layout update, so one UpdateLayout ends the fill.
 */
#include "gui/list/ListSample.h"

#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"

namespace {

ID AddRow(SGuiList& list, const char* text, ID parent, bool expanded) {
    SGuiListItem row(&list);
    row.expanded = expanded;
    row.AddSub(list.GetCol(SGuiList::kRoot), text);
    return list.AddItem(row, parent, SGuiList::kLast, /*update=*/false);
}

} // namespace

void FillListSample(SGuiBase* control) {
    auto* list = dynamic_cast<SGuiList*>(control);
    if (!list) return;
    if (SGuiListCol* first = list->GetCol(SGuiList::kRoot)) first->title = "Col 1";
    list->AddCol("Col 2", SGuiListCol::kFlexible, 0, SGuiList::kLast);
    const ID parent = AddRow(*list, "Parent", SGuiList::kRoot, /*expanded=*/true);
    list->SetSubKey(parent, "#1", SGuiList::kRoot);
    AddRow(*list, "Child 1", parent, false);
    AddRow(*list, "Child 2", parent, false);
    // The inner call runs first and its ID is the outer call's parent, so this Child lies under
    // the collapsed Parent 1.
    AddRow(*list, "Child", AddRow(*list, "Parent 1", parent, false), false);
    const ID second = AddRow(*list, "Parent 2", parent, /*expanded=*/true);
    AddRow(*list, "Child", AddRow(*list, "Child", second, /*expanded=*/true), false);
    AddRow(*list, "Child 3", parent, false);
    list->UpdateLayout();
}
