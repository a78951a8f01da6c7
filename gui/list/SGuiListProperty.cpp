/*
 * Turns a button release over the choice list into an accepted edit and passes other mouse codes
 * to the base list.
 */
#include "gui/list/SGuiListProperty.h"

#include "gui/list/SGuiListPropertyGui.h"

SGuiListProperty::SGuiListProperty(SGuiListPropertyGui* popupWindow) : popup(popupWindow) {}

int64_t SGuiListProperty::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    if (code != kCtrlLeftUp) return SGuiList::OnMouse(code, mouse);
    popup->Close(/*cancel=*/false);
    return -1;
}
