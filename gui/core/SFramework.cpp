/*
 * Builds and takes down the process-wide record that the toolkit reads through AppState. The
 * constructor makes the record, publishes it and runs InitFrameworkWindows, whose steps feed one
 * another: reserved identifiers before the control serial, the display scale before the graphics
 * device and fonts, the window classes before the application window. Shutdown undoes this once,
 * on request or from the destructor, while AppState is still set. SetDpiScale changes the scale
 * later and remakes the fonts.
 */
#include "gui/core/SFramework.h"

#include <cstdio>
#include <string>

#include "core/desktop/SWnd.h"
#include "core/time/Clock.h"
#include "core/time/Random.h"
#include "core/time/STimer.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "platform/DesktopScale.h"
#include "platform/DisplayEvents.h"
#include "platform/FileSystem.h"
#include "platform/Heap.h"
#include "platform/Input.h"
#include "platform/ScreenWindow.h"
#include "platform/Threads.h"

namespace {

constexpr uint32_t kReservedValues[kReservedIdCount] = {0, 1, 2, 3, 4, 5, 31, 32};
constexpr const char* kDefaultFace = "Segoe UI";
constexpr float kDefaultFaceSize = 12.0f;
constexpr const char* kFixedFace = "Consolas";
constexpr float kFixedFaceSize = 13.0f;

// The executable path and its folder. The system names the program file itself: the
// first argument may be a link to it (an installed program's command) or any text its
// starter chose, and the files the program reads lie beside the file.
void ReadCommandLine() {
    AppState->argumentCount = int(AppState->arguments.size());
    if (AppState->argumentCount == 0) return;
    SString path(platform::GetExecutablePath());
    if (path.IsEmpty()) {
        // The first argument serves only when the system gives no path; it is turned from UTF-8
        // and given backslashes, which the folder search below looks for.
        path = SString(AppState->arguments[0].c_str());
        path.FromUtf8();
        path.ReplaceChar('/', '\\');
    }
    AppState->executablePath = path;
    // The + 1 keeps the closing backslash: "C:\Apps\tool.exe" has its last one at index 7, so
    // Left(8) gives "C:\Apps\".
    AppState->applicationFolder = path.Left(path.ReverseFindChars(-1, {'\\'}) + 1);
}

void CreateCursors() {
    for (int type = 0; type < SCursor::kTypeCount; type++) {
        auto cursor = std::make_unique<SCursor>();
        cursor->Create(type);
        AppState->cursors.push_back(std::move(cursor));
    }
}

void CreateApplicationWindow() {
    AppState->applicationWindow = std::make_unique<SWndApp>();
    std::string name = std::string("@") + AppState->applicationName;
    AppState->applicationWindow->Create(name.c_str(), nullptr);
}

void CreateGpu() {
    AppState->gpu = std::make_unique<SGpuApp>();
    AppState->gpu->dpiScale = AppState->dpiScale;
    AppState->gpu->CreateDevice();
}

void CreateFonts() {
    if (!AppState->defaultFontFace[0]) {
        std::snprintf(AppState->defaultFontFace, sizeof AppState->defaultFontFace, "%s",
                      kDefaultFace);
        AppState->defaultFontSize = kDefaultFaceSize;
    }
    const float size = AppState->defaultFontSize;
    const struct {
        const char* face;
        float size;
        int style;
    } fonts[kFontCount] = {{AppState->defaultFontFace, size, 0},
                           {AppState->defaultFontFace, size, SFont::kBold},
                           {kFixedFace, kFixedFaceSize, 0},
                           {kFixedFace, kFixedFaceSize, SFont::kBold}};
    // Remade in place: windows keep pointers to them.
    for (int i = 0; i < kFontCount; i++) {
        if (!AppState->fonts[i]) AppState->fonts[i] = std::make_unique<SFont>();
        // The stored sizes stay unscaled and are multiplied here, so a repeated call does not
        // scale twice: 12 at 1.5 gives 18.
        AppState->fonts[i]->Create(fonts[i].face, fonts[i].size * AppState->dpiScale,
                                   fonts[i].style);
    }
}

} // namespace

SFramework::SFramework(int argc, char** argv, float defaultFontSize)
    : m_state(std::make_unique<SAPPSTATE>()) {
    // Set before the lines below, as they and InitFrameworkWindows reach the record only through
    // AppState.
    AppState = m_state.get();
    AppState->defaultFontSize = defaultFontSize;
    AppState->arguments.assign(argv, argv + argc);
    InitFrameworkWindows();
    m_running = true;
}

SFramework::~SFramework() {
    // The record itself is freed after this body, when AppState is already null, so whatever needs
    // AppState on its way out has to be released in Shutdown.
    Shutdown();
    AppState = nullptr;
}

void SFramework::Shutdown() {
    // A second call, such as the destructor's after an explicit Shutdown, does nothing.
    if (!m_running) return;
    m_running = false;
    ShutdownFrameworkWindows();
}

void InitFrameworkWindows() {
    platform::KeepFreedHeapMemory();
    AppState->threads.Register(GetCurrentThreadId());
    AppState->text.Init();
    CreateCursors();
    SeedRandom();
    SetClockOrigin();
    AppState->applicationFolder.SetTracked(true);
    AppState->executablePath.SetTracked(true);
    ReadCommandLine();
    std::copy(std::begin(kReservedValues), std::end(kReservedValues), AppState->reservedIds);
    AppState->clock = std::make_unique<STimer>();
    // A display at 144 dots per inch gives 1.5 over a base of 96.
    AppState->dpiScale = platform::GetDisplayDpi() / platform::kBaseDpi;
    // Without a display the framework runs on; it shows no windows.
    platform::StartDisplayEvents();
    SWnd::RegisterWindowClass();
    // Read from the values copied above: control serials start at 32, past the reserved ones.
    AppState->gui.controlSerial = *GetReservedId(kReservedFirstFree);
    AppState->gui.focusMarks = (AppState->serviceBits & kServiceFocusMarks) != 0;
    SGui::RegisterWindowClass();
    {
        CRITICAL_LOCK::Guard guard(AppState->gui.lock);
        AppState->gui.focusControl = nullptr;
    }
    CreateApplicationWindow();
    CreateGpu();
    CreateFonts();
    AppState->audio.OpenWhenUsed();
}

void SetDpiScale(float scale) {
    if (!AppState) return;
    // Zero, a negative scale and NaN all become 1.
    AppState->dpiScale = scale > 0 ? scale : 1.0f;
    if (AppState->gpu) AppState->gpu->dpiScale = AppState->dpiScale;
    // Without a graphics device, before it is made or after shutdown, only the scale is stored and
    // no fonts are made.
    if (AppState->gpu) CreateFonts();
}

void ShutdownFrameworkWindows() {
    AppState->audio.Close();
    AppState->gpu.reset();
    AppState->applicationWindow.reset();
    SWnd::UnregisterWindowClass();
    SGui::UnregisterWindowClass();
    for (std::unique_ptr<SFont>& font : AppState->fonts)
        font.reset();
    AppState->cursors.clear();
    AppState->threads.RemoveAll();
    AppState->windowMap.RemoveAll();
    AppState->messageWindows.RemoveAll();
    AppState->clock.reset();
    AppState->text.Shutdown();
    platform::StopDisplayEvents();
}

uint32_t GetKeyModifiers() {
    const bool shift = platform::GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = platform::GetKeyState(VK_CONTROL) < 0;
    const bool alt = platform::GetKeyState(VK_MENU) < 0;
    // Ctrl counts only without Alt, since Windows reports AltGr as Ctrl with Alt: Shift, Ctrl and
    // Alt together give the shift and alt bits alone.
    return (shift ? kModifierShift : 0) | (ctrl && !alt ? kModifierCtrl : 0) |
           (alt ? kModifierAlt : 0);
}
