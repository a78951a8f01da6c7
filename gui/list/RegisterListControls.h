#pragma once

// Enters the list and the controls built on it (menu, combo box) in the control
// factory; called once at start-up.
void RegisterListControls();
