#pragma once

// Enters the text control and the stand-in of user controls in the control
// factory, and the text control as the list's editor of text values; called once
// at start-up.
void RegisterTextControls();
