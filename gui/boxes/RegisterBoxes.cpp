/*
 * Fills hooks of the list and text libraries with box functions, so those libraries need not
 * include the boxes.
 */
#include "gui/boxes/RegisterBoxes.h"

#include "gui/boxes/SGuiBox.h"
#include "gui/boxes/SGuiTextFindBox.h"
#include "gui/list/ValueEditors.h"
#include "gui/text/TextBoxes.h"

void RegisterBoxes() {
    GetValueEditors().chooseColor = ShowColorBox;
    GetTextBoxes().openFindBox = SGuiText::_SGuiBox::Open;
    GetTextBoxes().runGotoBox = SGuiText::_SGuiBox::RunGoto;
}
