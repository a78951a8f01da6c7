#pragma once

// Enters the standard boxes where the controls below them open one: the colour
// picker as the list's colour editor, the find, replace and go-to boxes of the text
// control. Called once at start-up.
void RegisterBoxes();
