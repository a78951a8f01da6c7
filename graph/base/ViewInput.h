#pragma once
#include <memory>

#include "gui/core/Forward.h"
#include "gui/list/Forward.h"

// What the graph and diagram views share of their mouse handling.

// The part of a move that whole grid steps cover; the remainder keeps the sign of
// the value. A step of 0 or 1 keeps the value.
inline int WholeGridSteps(int value, int step) {
    return step > 1 ? value - value % step : value;
}

// Whether the left button is held now: a press whose release went elsewhere
// must not turn later moves into a drag.
bool IsLeftButtonHeld();

// The timer that scrolls a view while a drag holds the pointer at its edge.
void StartDragTimer(SGuiBase& view);
void StopDragTimer(SGuiBase& view);

// The view's popup menu, made on first use once the view has its window, emptied;
// null without a window or when it cannot be made.
SGuiMenu* PrepareContextMenu(std::unique_ptr<SGuiMenu>& menu, SGuiBase& view);
