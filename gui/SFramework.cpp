#include "gui/SFramework.h"

#include <memory>

#include "core/desktop/SWnd.h"
#include "core/system/SAPPSTATE.h"

uint32_t GuiControlSerial = 0;
bool GuiFocusMarks = false;

bool InitFramework(int argc, char** argv, float defaultFontSize) {
    AppState = new SAPPSTATE;
    AppState->serviceBits = 7;
    AppState->defaultFontSize = defaultFontSize;
    AppState->arguments.assign(argv, argv + argc);
    InitFrameworkWindows();
    return true;
}

namespace {

// A machine without sound output still runs the program, silently.
void OpenAudioDevice() {
    auto device = std::make_unique<platform::AudioDevice>();
    if (device->Open()) AppState->audioDevice = std::move(device);
}

} // namespace

void InitFrameworkWindows() {
    InitAppState();
    SWnd::RegisterWindowClass();
    OpenAudioDevice();
    GuiControlSerial = *GetReservedId(7);
    GuiFocusMarks = (AppState->serviceBits & 4) != 0;
}

void ShutdownFrameworkWindows() {
    AppState->audioDevice.reset();
    SWnd::UnregisterWindowClass();
    ShutdownAppState();
}
