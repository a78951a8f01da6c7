#pragma once
#include <cstdint>

#include "gui/list/Forward.h"
#include "gui/list/SGuiList.h"

// The choices of a property value in its popup; releasing the button over the
// list accepts the row the press made current.
class SGuiListProperty : public SGuiList {
public:
    explicit SGuiListProperty(SGuiListPropertyGui* popupWindow);

    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    SGuiListPropertyGui* popup;
};
