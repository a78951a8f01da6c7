/*
 * Creates the one application record, starts the framework on it and takes both down again. The
 * constructor publishes the record through the global AppState before the start-up steps run,
 * because they read and write it there. Shutdown undoes the steps while the record still exists,
 * and the destructor clears the pointer before the member that owns the record is destroyed.
 */
#include "gui/SFramework.h"

#include "core/desktop/SWnd.h"
#include "core/time/Clock.h"
#include "core/time/Random.h"
#include "gui/SAPPSTATE.h"
#include "platform/FileSystem.h"
#include "platform/Threads.h"

uint32_t GuiControlSerial = 0;
bool GuiFocusMarks = false;

namespace {

constexpr uint32_t kReservedValues[kReservedIdCount] = {0, 1, 2, 3, 4, 5, 31, 32};

// The executable path and its folder, from the first argument; a program started
// through PATH or a relative path asks the system where it is.
void ReadCommandLine() {
    AppState->argumentCount = int(AppState->arguments.size());
    if (AppState->argumentCount == 0) return;
    SString path(AppState->arguments[0]);
    path.FromUtf8();
    path.ReplaceChar('/', '\\');
    // A path that does not start with a separator is relative or a bare name, so the system's
    // answer replaces it; "/opt/app/run" has become "\opt\app\run" by now and is kept.
    if (path.GetFirstChar() != '\\') path = SString(platform::GetExecutablePath());
    AppState->executablePath = path;
    AppState->applicationFolder = path.Left(path.ReverseFindChars(-1, {'\\'}) + 1);
}

} // namespace

SFramework::SFramework(int argc, char** argv, float defaultFontSize)
    : m_state(std::make_unique<SAPPSTATE>()) {
    AppState = m_state.get();
    AppState->defaultFontSize = defaultFontSize;
    AppState->arguments.assign(argv, argv + argc);
    InitFrameworkWindows();
    m_running = true;
}

SFramework::~SFramework() {
    Shutdown();
    AppState = nullptr;
}

void SFramework::Shutdown() {
    // The flag makes a second call do nothing, such as the destructor's after an explicit
    // Shutdown.
    if (!m_running) return;
    m_running = false;
    ShutdownFrameworkWindows();
}

void InitFrameworkWindows() {
    AppState->threads.Register(GetCurrentThreadId());
    AppState->text.Init();
    SeedRandom();
    SetClockOrigin();
    AppState->applicationFolder.SetTracked(true);
    AppState->executablePath.SetTracked(true);
    // Needs the arguments, which the constructor stores before it starts these steps.
    ReadCommandLine();
    std::copy(std::begin(kReservedValues), std::end(kReservedValues), AppState->reservedIds);
    SWnd::RegisterWindowClass();
    AppState->audio.Open();
    GuiControlSerial = *GetReservedId(kReservedFirstFree);
    GuiFocusMarks = (AppState->serviceBits & kServiceFocusMarks) != 0;
}

void ShutdownFrameworkWindows() {
    AppState->audio.Close();
    SWnd::UnregisterWindowClass();
    AppState->threads.RemoveAll();
    AppState->messageWindows.RemoveAll();
    AppState->text.Shutdown();
}
