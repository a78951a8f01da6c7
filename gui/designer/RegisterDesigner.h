#pragma once

// Enters the layout designer in the control factory; called once at start-up.
void RegisterDesigner();
