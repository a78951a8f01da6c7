#pragma once

// Enters every family of the toolkit's controls and boxes where the framework and
// the lower libraries look them up: the program and the test programs call it once
// at start-up, before the first window reads a layout.
void RegisterToolkit();
