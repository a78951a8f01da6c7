/*
 * Makes SGuiEditor available from the control factory under kTypeEditor.
 */
#include "gui/designer/RegisterDesigner.h"

#include "gui/core/ControlFactory.h"
#include "gui/designer/SGuiEditor.h"

void RegisterDesigner() {
    RegisterControlType({kTypeEditor, MakeControlOf<SGuiEditor, kTypeEditor>});
}
