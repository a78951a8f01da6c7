#include "app/Program.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/PApp.h"
#include "app/PStartup.h"
#include "app/RunMode.h"
#include "builder/PPageBuild.h"
#include "core/desktop/SRegistry.h"
#include "core/disk/PathTexts.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "graph/RegisterGraphControls.h"
#include "graphics/SImage.h"
#include "gui/RegisterToolkit.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "jobs/SourceRenaming.h"
#include "jobs/TextTools.h"
#include "jobs/VersionTools.h"
#include "library/StoreCatalog.h"
#include "platform/Focus.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenWindow.h"
#include "platform/XdgFolders.h"
#include "project/CleanBinaries.h"
#include "project/Preferences.h"
#include "script/PInterpreter.h"
#include "shell/ProgramFolders.h"

namespace {

constexpr float kDefaultFontSize = 12.0f;
constexpr int kProgramIcon = 107;
constexpr const char* kPngResource = "PNG";
constexpr int kMainLayout = 200;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr const char* kJobCaption = "Library Message Box";
constexpr const char* kNoUnityEditor =
    "no Unity editor found: set \"Folder or executable\" in the settings' Unity section, or "
    "install one with the Unity Hub under ~/Unity/Hub/Editor/";

// The picture of every window.
void SetProgramIcon() {
    SImage icon;
    if (icon.LoadResource(kProgramIcon))
        platform::SetWindowIcon(icon.pixels.get(), icon.width, icon.height);
}

// -extension: the desktop opens project files with this program. With a display
// the answer shows in a box, without one it is printed.
int RunExtension(bool display) {
    const SMem icon(kPngResource, kProgramIcon);
    const bool done = RegisterFileAssociation(AppState->executablePath.GetText(), icon.GetBuffer(),
                                              icon.GetSize());
    const char* text = done ? "Done." : "Run VarnokStudio as administrator";
    if (display) {
        ShowMessageBox(PApp::kProductName, text);
    } else {
        std::fprintf(done ? stdout : stderr, "%s\n", text);
    }
    return done ? 0 : kExitFailure;
}

// A one-shot switch's failure: one line on standard error (UTF-8), the switch, then
// what failed and what to do.
int FailSwitch(const char* name, const SString& text) {
    std::fprintf(stderr, "%s %s: %s\n", PApp::kProductName, name, text.GetUtf8().GetText());
    return kExitFailure;
}

// -clean <folder>: resets the build outputs of the projects in the folder.
int RunClean(const PProjectModel& project) {
    const SString given = GetCommandLineArg(1);
    const SString folder = WithFinalSeparator(given);
    if (folder.IsEmpty())
        return FailSwitch("-clean", "no folder was named: give the folder that holds the projects");
    if (!SDisk().FolderExists(folder.GetText()))
        return FailSwitch("-clean", ShownPath(given) + " is no folder: name an existing one");
    CleanBinaries(project, folder.GetText(), /*recursive=*/true);
    return 0;
}

// -unityBuild <project folder> <output root> <target>.
int RunUnityBuild(PApp& app) {
    const char* name = "-unityBuild";
    const SString project = GetCommandLineArg(1), output = GetCommandLineArg(2),
                  target = GetCommandLineArg(3);
    if (project.IsEmpty() || output.IsEmpty() || target.IsEmpty())
        return FailSwitch(name, "needs the Unity project folder, the output folder and "
                                "windows, ios, android or web");
    const SString editor = app.GetUnityExePath();
    if (editor.IsEmpty()) return FailSwitch(name, kNoUnityEditor);
    if (app.RunUnityBuild(project.GetText(), output.GetText(), target.GetText())) return 0;
    return FailSwitch(name, "the Unity editor " + ShownPath(editor) + " did not build the " +
                                target + " player: see its log");
}

// -unityRun: the Unity editor, started and left running.
int RunUnityRun(PApp& app) {
    const SString editor = app.GetUnityExePath();
    if (editor.IsEmpty()) return FailSwitch("-unityRun", kNoUnityEditor);
    if (app.RunUnityEditor()) return 0;
    return FailSwitch("-unityRun", "cannot start " + ShownPath(editor) +
                                       ": check that it is a program you may run");
}

// -unityImport: every player the builds folder holds; what is missing is passed over.
// The players come from a Unity editor: without one there is nothing to import.
int RunUnityImport(PApp& app) {
    if (app.GetUnityExePath().IsEmpty()) return FailSwitch("-unityImport", kNoUnityEditor);
    app.ImportUnityWindowsRuntime();
    app.ImportUnityIosRuntime();
    app.ImportUnityAndroidRuntime();
    app.ImportUnityWebRuntime();
    return 0;
}

// The job's command line: its switch, then its arguments.
SStringArray ReadJobArguments() {
    SStringArray arguments;
    for (int index = 0; index + 1 < int(AppState->arguments.size()); index++)
        arguments.Add(GetCommandLineArg(index).GetText());
    return arguments;
}

// A job's one message. Jobs run without a display, so it goes to standard error
// (UTF-8) under the caption of its box, with the reason after it.
int FailJob(const char* text, const SString& reason) {
    std::fprintf(stderr, "%s: %s: %s\n", kJobCaption, text, reason.GetUtf8().GetText());
    return kExitFailure;
}

// -unityVersion <changelog>.
int RunUnityVersion(PApp& app) {
    const SString changelog = GetCommandLineArg(1);
    SString failure;
    if (WriteUnityChangelogVersion(changelog.GetText(), app.GetUnityExePath().GetText(),
                                   PApp::kVersion, &failure))
        return 0;
    return FailJob("Changelog unity version failed", failure);
}

// -obfuscate <Unity project folder>.
int RunObfuscate() {
    SString failure;
    if (ObfuscateUnitySources(GetCommandLineArg(1).GetText(), &failure)) return 0;
    return FailJob("obfuscate failed", failure);
}

// A tool of the command line that reads its own arguments and tells why it failed.
using ARGUMENT_TOOL = bool (*)(const SStringArray&, SString*);

int RunArgumentTool(const char* name, ARGUMENT_TOOL tool) {
    SString failure;
    return tool(ReadJobArguments(), &failure) ? 0 : FailSwitch(name, failure);
}

// -makeLibraryCatalog <folder> <version file> <zip>.
int RunMakeLibraryCatalog() {
    SString failure;
    if (MakeLibraryCatalog(GetCommandLineArg(1).GetText(), GetCommandLineArg(2).GetText(),
                           GetCommandLineArg(3).GetText(), &failure))
        return 0;
    return FailSwitch("-makeLibraryCatalog", failure);
}

// A one-shot job by its index in the switch table.
int RunOneShotJob(PApp& app, int job) {
    const SString name(kOneShotSwitches[job]);
    if (name.Equals("-clean")) return RunClean(app.GetProject());
    if (name.Equals("-unityBuild")) return RunUnityBuild(app);
    if (name.Equals("-unityImport")) return RunUnityImport(app);
    if (name.Equals("-unityRun")) return RunUnityRun(app);
    if (name.Equals("-unityVersion")) return RunUnityVersion(app);
    if (name.Equals("-replace")) return RunArgumentTool("-replace", ReplaceInFile);
    if (name.Equals("-json")) return RunArgumentTool("-json", SetJsonValues);
    if (name.Equals("-updateVersion")) return RunArgumentTool("-updateVersion", UpdateVersionFiles);
    if (name.Equals("-obfuscate")) return RunObfuscate();
    if (name.Equals("-makeLibraryCatalog")) return RunMakeLibraryCatalog();
    std::fprintf(stderr, "%s: no such job\n", name.GetText());
    return kExitFailure;
}

// Builds the main window from a layout document; false, telling why, when it does
// not load.
bool BuildMainWindow(PApp& app, PStartup* startup, SStream& layout) {
    SJsonObj document;
    if (layout.GetSize() > 0 && document.Read(&layout, -1) &&
        app.CreateFromJson(&document, nullptr, reinterpret_cast<LPARAM>(startup), false))
        return true;
    std::fprintf(stderr, "VarnokStudio: the main window cannot be built\n");
    return false;
}

void RunMessageLoop() {
    MSG msg;
    while (platform::GetMessage(msg) > 0)
        platform::DispatchMessage(msg);
}

// The editor, or the headless build, once the application object exists.
int RunEditor(PApp& app, bool headless) {
    if (ReadPreferencesVersion() != kPreferencesVersion) MigratePreferences();
    std::unique_ptr<PStartup> startup;
    if (!headless) {
        startup = std::make_unique<PStartup>();
        startup->Start();
    }
    SMem layout("BINARY", kMainLayout);
    if (headless) return RunHeadlessBuild(app, layout);
    if (!BuildMainWindow(app, startup.get(), layout)) return kExitFailure;
    app.Show(true);
    platform::SetFocus(app.handle);
    RunMessageLoop();
    if (app.resetPreferences) MigratePreferences();
    return 0;
}

// Everything but -extension: the application object, then the one-shot job or the
// editor.
int RunWithApplication(const RUNMODE& mode) {
    auto interpreter = std::make_unique<PInterpreter>();
    Interpreter = interpreter.get();
    auto app = std::make_unique<PApp>();
    AppState->applicationWindow->mainWindow = app.get();
    const int code = mode.kind == RunKind::OneShot
                         ? RunOneShotJob(*app, mode.job)
                         : RunEditor(*app, mode.kind == RunKind::HeadlessBuild);
    AppState->applicationWindow->mainWindow = nullptr;
    app.reset();
    Interpreter = nullptr;
    return code;
}

// An argument that looks like a switch and is none where it stands. -build is one
// only after the project it builds.
int RefuseSwitch(const char* argument) {
    if (std::strcmp(argument, kBuildSwitch) == 0)
        std::fprintf(stderr,
                     "%s %s: needs a project: give the project file first, as in %s "
                     "<project.varnok> %s\n",
                     PApp::kProductName, kBuildSwitch, PApp::kProductName, kBuildSwitch);
    else
        std::fprintf(stderr, "%s: unknown switch %s (see --help)\n", PApp::kProductName, argument);
    return kExitUsage;
}

// --help, --version or an unknown "--" switch: answered and the end (its exit
// code); -1 for any other first argument.
int AnswerInfoSwitch(const char* first) {
    switch (ReadInfoSwitch(first)) {
    case InfoSwitch::Help:
        std::fputs(kUsageText, stdout);
        return 0;
    case InfoSwitch::Version:
        std::printf("%s %s\n", PApp::kProductName, PApp::kVersion);
        return 0;
    case InfoSwitch::Unknown:
        return RefuseSwitch(first);
    case InfoSwitch::None:
        break;
    }
    return -1;
}

} // namespace

int RunHeadlessBuild(PApp& app, SStream& layout) {
    if (!BuildMainWindow(app, nullptr, layout) || !app.GetProject().IsProjectOpen())
        return kExitFailure;
    PPageBuild* page = app.GetPageBuild();
    return page && page->StartBuild() ? 0 : kExitFailure;
}

int RunProgram(int argc, char** argv) {
    const char* first = argc > 1 ? argv[1] : "";
    const char* second = argc > 2 ? argv[2] : "";
    if (const int code = AnswerInfoSwitch(first); code >= 0) return code;
    const RUNMODE mode = ReadRunMode(first, second);
    if (mode.kind == RunKind::Refused) return RefuseSwitch(mode.refused);
    platform::ProvideRuntimeFolder();
    const bool windowless = mode.kind == RunKind::OneShot || mode.kind == RunKind::HeadlessBuild;
    if (windowless) platform::SelectOffscreenDisplay();
    const bool display = !windowless && platform::IsDisplayVisible();
    if (mode.kind == RunKind::Editor && !display) {
        std::fprintf(stderr, "VarnokStudio: no display to show the editor on\n");
        return kExitFailure;
    }

    SFramework framework(argc, argv, kDefaultFontSize);
    RegisterToolkit();
    RegisterGraphControls();
    SetProgramIcon();
    return mode.kind == RunKind::Extension ? RunExtension(display) : RunWithApplication(mode);
}
