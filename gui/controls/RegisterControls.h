#pragma once

// Enters the simple controls (button, curve, slider, tab, thumbnail, video) in
// the control factory; called once at start-up.
void RegisterControls();
