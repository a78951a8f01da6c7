/*
 * Ties each control's type code to the function that makes it; the list and the menu also get a
 * filler for sample content.
 */
#include "gui/list/RegisterListControls.h"

#include "gui/core/ControlFactory.h"
#include "gui/list/ListSample.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiMenu.h"

void RegisterListControls() {
    RegisterControlType({kTypeCombo, MakeControlOf<SGuiCombo, kTypeCombo>});
    RegisterControlType({kTypeList, MakeControlOf<SGuiList, kTypeList>, nullptr, FillListSample});
    RegisterControlType({kTypeMenu, MakeControlOf<SGuiMenu, kTypeMenu>, nullptr, FillMenuSample});
}
