/*
 * Mirrors the designed window's cell tree as rows in the tree panel and turns actions on those
 * rows back into changes to the cells. BuildTree stores a cell pointer on each row it adds, and
 * GetRowCell reads it back for labelling, selection, double-click and drag-and-drop. The cells
 * hold the real state and the rows are a view of it, so a change of current page is followed by a
 * full rebuild.
 */
#include <memory>

#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/designer/SGuiEditor.h"
#include "gui/designer/SGuiEditorPanels.h"
#include "gui/list/SGuiList.h"

namespace {

const char* GetKindText(int kind) {
    switch (kind) {
    case SGuiCell::kColumns:
        return "Cols";
    case SGuiCell::kRows:
        return "Rows";
    case SGuiCell::kPages:
        return "Page";
    default:
        return "None";
    }
}

bool IsPage(const SGuiCell* cell) {
    return cell && cell->parent && cell->parent->kind == SGuiCell::kPages;
}

// The name of a control cell's control up to its first "_"; empty for others.
SString GetNamePrefix(const SGuiCell* cell) {
    if (!cell || cell->kind != SGuiCell::kControl || !cell->control) return SString();
    const SString& name = cell->control->name;
    const int cut = name.Find("_");
    // "main_ok" gives "main" and "ok" stays whole, while "_ok" gives an empty prefix, which
    // LabelPages skips.
    return cut < 0 ? name : name.Left(cut);
}

} // namespace

// The tab separates name from type, as in "main_ok\tButton"; a null or empty name shows as
// "Untitled".
SString SGuiEditor::MakeTreeLabel(const char* typeName, const char* controlName) {
    SString label = controlName && *controlName ? controlName : "Untitled";
    label.Append("\t");
    label.Append(typeName);
    return label;
}

SGuiCell* SGuiEditor::GetRowCell(ID row) const {
    if (!treePanel || row == SGuiList::kNone || row == SGuiList::kRoot) return nullptr;
    return static_cast<SGuiCell*>(treePanel->GetSubPtr(row, SGuiList::kRoot));
}

// A null start rebuilds the whole tree by calling itself with the root cell; a non-null start
// appends that cell under parentRow, then its descendants, parents first.
void SGuiEditor::BuildTree(SGuiCell* start, ID parentRow) {
    if (!treePanel) return;
    if (!start) {
        treePanel->visible = false;
        treePanel->Clear(/*notify=*/false);
        BuildTree(&designedWindow.rootCell, SGuiList::kRoot);
        // Must follow the full build, because page labels are taken from the control rows beneath
        // each page.
        LabelPages();
        treePanel->visible = true;
        RepaintDesigner();
        return;
    }
    ID row;
    // A control cell without a control falls to the other branch and shows as "None".
    if (start->kind == SGuiCell::kControl && start->control) {
        SString type;
        start->control->GetType(type);
        row = treePanel->AddTextItem(
            MakeTreeLabel(type.GetText(), start->control->name.GetText()).GetText(), parentRow,
            SGuiList::kLast, SGuiList::kRoot);
    } else {
        row = treePanel->AddTextItem(GetKindText(start->kind), parentRow, SGuiList::kLast,
                                     SGuiList::kRoot);
        treePanel->ExpandItem(row, /*expand=*/true, /*withChildren=*/false,
                              /*withParents=*/false, /*update=*/true);
    }
    treePanel->SetSubPtr(row, start, SGuiList::kRoot);
    // Pages other than the current one are dimmed and collapsed, yet their children are still
    // added below, so LabelPages can name them too.
    if (IsPage(start) && start->GetIndex() != start->parent->currentPage) {
        treePanel->DimSub(row, SGuiList::kRoot);
        treePanel->ExpandItem(row, /*expand=*/false, /*withChildren=*/false,
                              /*withParents=*/false, /*update=*/true);
    }
    for (auto& child : start->children)
        BuildTree(child.get(), row);
}

// Appends the first non-empty control prefix found below each page, so "Rows" becomes "Rows
// (main)". The text is extended in place, so a second run without a rebuild would add the suffix
// again.
void SGuiEditor::LabelPages() {
    const SArray<ID> rows = treePanel->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++) {
        if (!IsPage(GetRowCell(rows[i]))) continue;
        SArray<ID> below;
        treePanel->GetChildren(&below, rows[i], /*recursive=*/true);
        for (int j = 0; j < below.GetCount(); j++) {
            const SString prefix = GetNamePrefix(GetRowCell(below[j]));
            if (prefix.IsEmpty()) continue;
            SString text = treePanel->GetSubText(rows[i], SGuiList::kRoot);
            text.Append(" (");
            text.Append(prefix.GetText());
            text.Append(")");
            treePanel->SetSubText(rows[i], text.GetText(), SGuiList::kRoot);
            break;
        }
    }
}

int64_t SGuiEditor::_STreeCtrl::OnNotify(SGuiBase*, uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    switch (code) {
    case kNotifySelection:
        // For a selection wParam is compared as a flag, whereas for a right click it carries a
        // GUIMOUSE pointer.
        if (wParam == 1) editor->SelectCell(editor->GetRowCell(currentRow));
        break;
    case kNotifyDoubleClick:
        OnDoubleClick();
        break;
    case kNotifyRightClick:
        editor->OnContextRequest(this, reinterpret_cast<const GUIMOUSE*>(wParam));
        break;
    default:
        break;
    }
    return 0;
}

void SGuiEditor::_STreeCtrl::OnDoubleClick() {
    SGuiCell* shown = editor->GetRowCell(currentRow);
    if (!shown || shown->kind == SGuiCell::kPages || !IsPage(shown)) return;
    // The page is switched before the rebuild because BuildTree dims rows by currentPage. The
    // rebuild replaces rows, not cells, so the saved cell pointer is used for the final selection
    // instead of currentRow.
    shown->parent->SetPage(shown->GetIndex());
    editor->BuildTree(nullptr, kRoot);
    editor->LayoutDesigned();
    editor->SelectCell(shown);
}

bool SGuiEditor::_STreeCtrl::OnDragOver(ID, ID target, bool, bool, int64_t) {
    return target != kRoot && target != kNone;
}

// Carries out the move as well as deciding on it: every refusal returns before the cell is
// detached, and true means the cells have already changed.
bool SGuiEditor::_STreeCtrl::OnCanDrop(ID dragged, ID target, bool into, bool after, int64_t) {
    SGuiCell* moved = editor->GetRowCell(dragged);
    SGuiCell* onto = editor->GetRowCell(target);
    if (!moved || !onto || !moved->parent || moved == onto) return false;
    SGuiCell* from = moved->parent;
    SGuiCell* destination = onto;
    int index = after ? -1 : 0;
    if (into) {
        if (onto->kind == SGuiCell::kControl) return false;
        if (onto->kind == SGuiCell::kEmpty) {
            // An empty cell becomes a line of the moved cell's kind; a page has
            // no line to become, so it is refused.
            if (from->kind == SGuiCell::kPages) return false;
            onto->kind = from->kind;
        }
    } else {
        if (!onto->parent) return false;
        destination = onto->parent;
    }
    SGuiCell::SLOT slot;
    std::unique_ptr<SGuiCell> taken = from->DetachChild(moved->GetIndex(), slot);
    // Computed after detaching, since removal shifts later siblings. Moving A after C in A, B, C
    // leaves C at index 1, so A goes in at 2.
    if (!into) index = onto->GetIndex() + (after ? 1 : 0);
    destination->AttachChild(index, std::move(taken), slot);
    // A parent left without children is cleared; a page container that still has some gets its
    // current page applied again, as removal may have shifted the indexes.
    if (from->GetChildCount() == 0)
        from->Clear(/*deleteControl=*/true);
    else if (from->kind == SGuiCell::kPages)
        from->SetPage(from->currentPage);
    editor->LayoutDesigned();
    editor->RepaintDesigner();
    editor->SelectCell(editor->GetRowCell(currentRow));
    return true;
}
