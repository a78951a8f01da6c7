#pragma once

// Enters the graph view ("GRP") and the diagram view ("DIA") in the layout
// control factory; the program and the test programs call it before the first
// layout is read.
void RegisterGraphControls();
