#pragma once
#include <cstdint>

// Framework start-up and shutdown: the host calls InitFramework before anything
// else, ShutdownFrameworkWindows after its last window is gone, and then deletes
// AppState.
bool InitFramework(int argc, char** argv, float defaultFontSize);
void InitFrameworkWindows();
void ShutdownFrameworkWindows();

// The identifier the next control takes.
extern uint32_t GuiControlSerial;
// Whether controls draw a focus mark.
extern bool GuiFocusMarks;
