/*
 * Searches the controls of each framework window for the given address.
 */
#include "gui/core/LiveControl.h"

#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"

bool IsLiveControl(const SGuiBase* control) {
    if (!control || !AppState) return false;
    bool found = false;
    AppState->windowMap.ForEach([&](HWND, SGui* window) {
        if (found || !window) return;
        SArray<SGuiBase*> all;
        window->GetControls(all);
        // Only addresses are compared, so the pointer may belong to a control already freed.
        for (int i = 0; i < all.GetCount() && !found; i++)
            found = all[i] == control;
    });
    return found;
}
