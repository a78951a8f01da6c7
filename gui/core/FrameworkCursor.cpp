/*
 * Looks the cursor up in AppState by kind and leaves the window's cursor alone when there is none.
 */
#include "gui/core/FrameworkCursor.h"

#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"

void SetFrameworkCursor(SGui* window, int kind) {
    if (!window || !AppState || kind < 0 || size_t(kind) >= AppState->cursors.size() ||
        !AppState->cursors[size_t(kind)])
        return;
    window->SetCursor(AppState->cursors[size_t(kind)]->handle);
}
