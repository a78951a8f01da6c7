/*
 * Shows and hides a sheet's Cancel button through the declared width of its cell, where 0 means
 * hidden, and lays the window out again after each change. ShowOkCancel turns the window's close
 * button off until OnClose runs, so an override of OnClose has to call this one.
 */
#include "shell/PSheet.h"

#include "gui/core/DpiScale.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SGuiCell.h"
#include "shell/PShell.h"

void PSheet::OnClose() {
    if (window) window->closable = true;
}

void PSheet::ShowOkCancel() {
    if (GetCancelWidth() == 0) SetCancelWidth(ScaleByDpi(kCancelWidth));
    m_hasOkButton = true;
    SGuiBase* ok = FindControl(PShell::kSheetOkId);
    SGuiBase* cancel = FindControl(PShell::kSheetCancelId);
    if (ok) {
        ok->Enable(true);
        ok->SetText("OK");
    }
    if (cancel) {
        cancel->Enable(true);
        cancel->SetText("Cancel");
    }
    if (window) window->closable = false;
}

void PSheet::ShowCancel(bool show) {
    const int width = GetCancelWidth();
    if (show && width == 0) {
        SetCancelWidth(ScaleByDpi(kCancelWidth));
    } else if (!show && width > 0) {
        if (SGuiBase* ok = FindControl(PShell::kSheetOkId)) ok->SetText("Close");
        SetCancelWidth(0);
    }
}

// Gives -1 when the button or its cell is missing. ShowCancel takes that for neither hidden nor
// shown and changes nothing.
int PSheet::GetCancelWidth() const {
    SGuiBase* cancel = FindControl(PShell::kSheetCancelId);
    SGuiCell* cell = cancel ? cancel->cell : nullptr;
    const int at = cell ? cell->GetIndex() : -1;
    return at >= 0 ? cell->parent->declaredSizes[at] : -1;
}

void PSheet::SetCancelWidth(int width) {
    SGuiBase* cancel = FindControl(PShell::kSheetCancelId);
    SGuiCell* cell = cancel ? cancel->cell : nullptr;
    const int at = cell ? cell->GetIndex() : -1;
    if (at < 0) return;
    cell->parent->declaredSizes[at] = width;
    window->LayoutCells(nullptr, /*recompute=*/true);
    window->Invalidate();
}
