#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "editors/project/PGuiLayout.h"
#include "editors/project/PPageProject.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/LayoutSection.h"
#include "project/VOCABULARY.h"

namespace {

constexpr int kLayoutLabelWidth = 130;

SGuiList* FindList(PPageProject& page, uint32_t id) {
    return dynamic_cast<SGuiList*>(page.FindControl(id));
}

SStringArray ToArray(std::span<const char* const> texts) {
    SStringArray array;
    for (const char* text : texts)
        array.Add(text);
    return array;
}

// The selected row's item name in lower case; empty without a selection.
SString GetSelectedName(const SGuiList* items) {
    if (!items || items->currentRow == SGuiList::kNone) return SString();
    return GetLayoutItemKey(items->GetSubText(items->currentRow, SGuiList::kRoot));
}

} // namespace

void PPageProject::PrepareLayoutTab() {
    if (SGuiList* items = FindList(*this, kLayoutItemId);
        items && !items->GetItem(SGuiList::kFirst)) {
        items->AddTextItems(&m_vocabulary.layoutButtons, SGuiList::kRoot, SGuiList::kLast,
                            SGuiList::kRoot);
        items->UpdateLayout();
    }
    SGuiList* sheet = FindList(*this, kLayoutPropertyId);
    if (!sheet) return;
    if (sheet->columns.size() < 2) sheet->AddCol("", -1, 0, SGuiList::kLast);
    if (SGuiListCol* first = sheet->GetCol(SGuiList::kFirst)) first->width = kLayoutLabelWidth;
    sheet->UpdateLayout();
}

void PPageProject::OpenLayout() {
    if (layoutView) {
        layoutView->LoadImages();
        layoutView->LoadItems();
    }
    if (SGuiList* items = FindList(*this, kLayoutItemId))
        items->SelectItem(SGuiList::kNone, /*show=*/false, /*user=*/false, /*notify=*/true);
    FillLayoutSheet();
}

void PPageProject::CloseLayout() {
    if (layoutView) {
        layoutView->FreeImages();
        layoutView->ClearItems();
    }
    if (SGuiList* sheet = FindList(*this, kLayoutPropertyId)) sheet->Clear(/*notify=*/false);
}

void PPageProject::FillLayoutSheet() {
    SGuiList* sheet = FindList(*this, kLayoutPropertyId);
    if (!sheet) return;
    sheet->Clear(/*notify=*/false);
    const SString name = GetSelectedName(FindList(*this, kLayoutItemId));
    const PGuiLayout::_PItem* item = layoutView ? layoutView->FindItem(name.GetText()) : nullptr;
    SJsonObj* layout = layoutView ? layoutView->GetLayoutJson() : nullptr;
    if (item && item->kind != -1 && layout) {
        const SJsonObj* json = layout->GetObj(name.GetText());
        for (const LAYOUT_LINE& line : GetLayoutLines(item->kind)) {
            if (!line.row) {
                sheet->AddPropertyTitle(line.title);
                continue;
            }
            const LAYOUT_ROW& row = *line.row;
            const SString value = GetLayoutValue(json, row);
            ID made = SGuiList::kNone;
            if (row.type == LAYOUT_ROW::kBool) {
                made = sheet->AddPropertyBool(row.key, row.label, value.Equals("1"),
                                              SString(row.defaultValue).Equals("1"),
                                              SGuiList::kNone, false);
            } else if (row.type == LAYOUT_ROW::kInt) {
                made = sheet->AddPropertyInt(row.key, row.label, ParseInt(value.GetText()),
                                             ParseInt(row.defaultValue), SGuiList::kNone);
                if (row.ranged) sheet->SetRangeInt(made, row.minimum, row.maximum, 1);
            } else {
                const SStringArray choices = ToArray(row.choices);
                made = sheet->AddPropertyCombo(row.key, row.label, value.GetText(),
                                               row.defaultValue, &choices, 0, SGuiList::kNone);
            }
        }
    }
    sheet->UpdateLayout();
    if (window) window->Invalidate();
}

bool PPageProject::ApplyLayoutProperty(SGuiListSub* cell) {
    SJsonObj* layout = layoutView ? layoutView->GetLayoutJson() : nullptr;
    if (!cell || !layout) return false;
    const SString name = GetSelectedName(FindList(*this, kLayoutItemId));
    if (!::ApplyLayoutProperty(*layout, name.GetText(), cell->key.GetText(), cell->text.GetText(),
                               layoutView->FindItem(name.GetText())))
        return false;
    layoutView->Invalidate();
    return true;
}
