#include "gui/list/SGuiListProperty.h"

#include "gui/list/SGuiListPropertyGui.h"

SGuiListProperty::SGuiListProperty(SGuiListPropertyGui* popupWindow) : popup(popupWindow) {}

int64_t SGuiListProperty::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    if (code != kCtrlLeftUp) return SGuiList::OnMessage(code, wParam, lParam, x);
    popup->Close(/*cancel=*/false);
    return -1;
}
