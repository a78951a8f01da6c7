/*
 * Runs the registration step of each family in turn; the boxes fill hooks that the list and text
 * libraries hold.
 */
#include "gui/RegisterToolkit.h"

#include "gui/boxes/RegisterBoxes.h"
#include "gui/controls/RegisterControls.h"
#include "gui/designer/RegisterDesigner.h"
#include "gui/list/RegisterListControls.h"
#include "gui/text/RegisterTextControls.h"

void RegisterToolkit() {
    RegisterControls();
    RegisterListControls();
    RegisterTextControls();
    RegisterBoxes();
    RegisterDesigner();
}
