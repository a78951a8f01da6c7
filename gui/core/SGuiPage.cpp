/*
 * Finds a control by id in its window's map, without walking.
 */
#include "gui/core/SGuiPage.h"

#include "gui/core/SGui.h"

SGuiBase* SGuiPage::FindControl(uint32_t controlId) const {
    SGuiBase* control = nullptr;
    if (window) window->controlsById.Find(ID(controlId), control);
    return control;
}
