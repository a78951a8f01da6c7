/*
 * Turns button presses and play commands into a list of jobs, runs them on the page's single
 * worker thread and takes the end back on the main thread. StartThread fills the worker's settings
 * while it is idle, gives the run a number and locks the controls. The worker posts WM_BUILD_ENDED
 * with that number, and OnBuildEnded unlocks the controls and starts what a play build made.
 * StartBuild waits for the worker itself and takes the end without the message.
 */
#include "builder/PPageBuild.h"

#include <algorithm>

#include "builder/BUILD_PARAMS.h"
#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "core/disk/PathTexts.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/net/SHttpServer.h"
#include "core/threads/SThread.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGui.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"
#include "project/DocumentReads.h"
#include "project/PProjectModel.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {
constexpr uint32_t kButtonPressed = 4000;
constexpr uint32_t kCheckToggled = 4001;
// The debug and release buttons of each platform, in switch order.
constexpr uint32_t kPlatformButtons[PPageBuild::kPlatformCount][2] = {
    {PPageBuild::kWindowsDebugId, PPageBuild::kWindowsReleaseId},
    {PPageBuild::kIosDebugId, PPageBuild::kIosReleaseId},
    {PPageBuild::kAndroidDebugId, PPageBuild::kAndroidReleaseId},
    {PPageBuild::kWebDebugId, PPageBuild::kWebReleaseId}};
// Entry i has to belong to the same platform as kPlatforms[i] and kSwitchKeys[i]: box i is stored
// under key i and adds the jobs of platform i.
constexpr uint32_t kCheckIds[PPageBuild::kPlatformCount] = {
    PPageBuild::kCheckWindowsId, PPageBuild::kCheckIosId, PPageBuild::kCheckAndroidId,
    PPageBuild::kCheckWebId};
// The logos sit on the page's own colour and take no clicks.
constexpr uint32_t kLogoBackground = 0x1E1E1E;

bool Same(const SString& text, const char* other) {
    return text.Compare(other, /*caseSensitive=*/false) == 0;
}
} // namespace

// The build worker: runs the driver over its jobs, then hands the end to the page
// on the main thread.
class PPageBuild::_PThread : public SThread {
public:
    explicit _PThread(PPageBuild& owner) : owner(owner) {}
    // Joins here, before the fields below are destroyed, because Run reads them until it returns.
    ~_PThread() override { Wait(); }

    PPageBuild& owner;
    std::vector<SJsonObj*> jobs; // borrowed from the document
    int platform = PBuilder::kTickedPlatforms;
    bool live = false;
    SString startItem;
    bool debug = false;
    bool run = false;
    bool backToPage = false;
    bool succeeded = false;
    // Which start of the page this run is; its end message carries it.
    uint32_t runNumber = 0;

protected:
    // The end is posted before the thread has quite ended: the page takes the
    // message as the end, never the thread's state, which may still say running.
    void Run() override {
        succeeded = owner.m_builder.BuildGame(jobs, owner.GetFlagWord(), startItem.GetText(),
                                              owner.m_console, platform);
        // Without a window no end message is posted; StartBuild does not need one, since it waits
        // for the thread.
        HWND window = owner.window ? owner.window->handle : HWND();
        if (window) platform::PostMessage(window, WM_BUILD_ENDED, WPARAM(runNumber), 0);
    }
};

PPageBuild::PPageBuild(PBuilder& builder)
    : m_builder(builder), m_thread(std::make_unique<_PThread>(*this)) {}

PPageBuild::~PPageBuild() {
    // The worker reaches the builder, console and window through the page, so it must have ended
    // before the page's members go.
    StopBuild();
}

void PPageBuild::Init() {
    // A box that is absent or of another class stays null, and IsSwitchChecked then answers from
    // the document.
    for (int i = 0; i < kPlatformCount; i++)
        m_switches[i] = dynamic_cast<SGuiButton*>(FindControl(kCheckIds[i]));
    for (int i = 0; i < kPlatformCount; i++)
        if (auto* logo = dynamic_cast<SGuiButton*>(FindControl(kLogoIds[i]))) {
            logo->SetSurface(GetEditorIcon(kLogoIcons[i]));
            // The logo is disabled below, so the disabled fill needs the page's colour as well as
            // the normal background.
            logo->backgroundColor = logo->disabledFill = kLogoBackground;
            logo->Enable(false);
        }
    m_abort = FindControl(kAbortId);
    m_console = dynamic_cast<SGuiText*>(FindControl(kConsoleId));
    if (m_abort) m_abort->Enable(false);
    // A project opened before the window was made.
    LoadSwitches();
}

int64_t PPageBuild::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender) return 0;
    if (code == kButtonPressed && sender->id == kAbortId) {
        // Abort never starts a build, whatever its state shows.
        if (IsBuilding()) m_builder.AbortBuild();
    } else if (code == kButtonPressed && !IsBuilding()) {
        OnBuildButton(sender->id);
    } else if (code == kCheckToggled) {
        SJsonObj* project = GetApp().GetProject().GetProjectJson();
        SJsonObj* switches = project ? project->GetObj("build") : nullptr;
        // Every switch is written back, not just the one toggled, as the text "1" or "0" that
        // IsSwitchStored reads as a decimal.
        for (int i = 0; switches && i < kPlatformCount; i++)
            switches->SetString(kSwitchKeys[i], SString().Format("%d", IsSwitchChecked(i) ? 1 : 0));
        GetApp().SetModified(true);
    }
    return 0;
}

void PPageBuild::LoadSwitches() {
    // A notification here would reach OnNotify as a toggle, which would write half-loaded boxes
    // over the stored switches and mark the project modified.
    for (int i = 0; i < kPlatformCount; i++)
        if (m_switches[i]) m_switches[i]->SetChecked(IsSwitchStored(i), /*notify=*/false);
}

bool PPageBuild::IsSwitchChecked(int platform) const {
    if (platform < 0 || platform >= kPlatformCount) return false;
    if (m_switches[platform]) return m_switches[platform]->checked;
    return IsSwitchStored(platform);
}

bool PPageBuild::IsSwitchStored(int platform) const {
    const SJsonObj* project = ReadObj(&GetApp().GetProject().GetProjectDocument(), "project");
    return ReadDecimal(ReadText(ReadObj(project, "build"), kSwitchKeys[platform])) != 0;
}

void PPageBuild::AddJobs(std::vector<SJsonObj*>& jobs, const char* platform) {
    SJsonObj* project = ReadObj(&GetApp().GetProject().GetProjectDocument(), "project");
    SJsonArray* builds = ReadArray(ReadObj(project, "game"), "builds");
    for (int i = 0; i < CountOf(builds); i++) {
        SJsonObj* build = ReadObjAt(builds, i);
        const SString name = ReadText(build, "name");
        // The names are compared without regard to case, so "Play_Web" is left to the play
        // commands too.
        if (build && Same(ReadText(build, "platform"), platform) && !Same(name, kPlayWindows) &&
            !Same(name, kPlayWeb))
            jobs.push_back(build);
    }
}

void PPageBuild::OnBuildButton(uint32_t controlId) {
    std::vector<SJsonObj*> jobs;
    bool debug = controlId == kSelectedDebugId;
    // A platform's own button builds it whatever is ticked.
    int platform = PBuilder::kTickedPlatforms;
    // Button 330 matches row 2: the Android jobs are added, platform becomes 2 and debug is set.
    // Button 422 matches no row, so platform stays kTickedPlatforms and each ticked platform adds
    // its jobs.
    for (int i = 0; i < kPlatformCount; i++) {
        if (controlId == kPlatformButtons[i][0] || controlId == kPlatformButtons[i][1]) {
            AddJobs(jobs, kPlatforms[i]);
            platform = i;
        }
        if (controlId == kPlatformButtons[i][0]) debug = true;
        if ((controlId == kSelectedDebugId || controlId == kSelectedReleaseId) &&
            IsSwitchChecked(i))
            AddJobs(jobs, kPlatforms[i]);
    }
    if (m_console) m_console->SetText("");
    StartThread(std::move(jobs), platform, debug);
}

bool PPageBuild::StartThread(std::vector<SJsonObj*> jobs, int platform, bool debug, bool run,
                             bool live, const char* startItem) {
    if (IsBuilding()) return false;
    // Joins the previous run before its settings are overwritten, because a worker reads them
    // while it runs.
    m_thread->Wait();
    // Pages and the document are the main thread's: the worker only reads.
    m_builder.PrepareRun();
    m_thread->jobs = std::move(jobs);
    m_thread->platform = platform;
    m_thread->live = live;
    m_thread->startItem = startItem ? startItem : "";
    m_thread->debug = debug;
    m_thread->run = m_thread->backToPage = run;
    m_thread->succeeded = false;
    // The number is set before the thread starts, so even a run that ends at once finds itself
    // awaited. The third start sets both fields to 3, and only an end message carrying 3 is then
    // accepted.
    m_thread->runNumber = m_endAwaited = ++m_runCount;
    EnableControls(false);
    if (m_thread->Start()) return true;
    // A thread that did not start posts no end message, so the awaited number and the controls are
    // put back here.
    m_endAwaited = 0;
    EnableControls(true);
    return false;
}

bool PPageBuild::StartBuild() {
    // A running build is asked to stop even though this call then returns false without waiting
    // for it.
    m_builder.AbortBuild();
    if (IsBuilding()) return false;
    std::vector<SJsonObj*> jobs;
    for (int i = 0; i < kPlatformCount; i++)
        if (IsSwitchChecked(i)) AddJobs(jobs, kPlatforms[i]);
    if (!StartThread(std::move(jobs), PBuilder::kTickedPlatforms, /*debug=*/false)) return false;
    m_thread->Wait();
    // The end is taken here. With 0 awaited, OnBuildEnded passes over the message that the worker
    // may have posted meanwhile.
    m_endAwaited = 0;
    EnableControls(true);
    return m_thread->succeeded;
}

bool PPageBuild::IsBuilding() const {
    return m_thread->HasThread() && m_thread->GetThreadId() != 0;
}

const std::vector<SJsonObj*>& PPageBuild::GetJobs() const {
    return m_thread->jobs;
}

SString PPageBuild::GetStartItem() const {
    return m_thread->startItem;
}

// The worker calls this from Run, so the settings must be complete before the thread starts. The
// project's "noPng256" switch selects full-colour images.
int PPageBuild::GetFlagWord() const {
    const SJsonObj* project = ReadObj(&GetApp().GetProject().GetProjectDocument(), "project");
    return ComposeFlagWord(m_thread->debug, m_thread->live, m_thread->run,
                           IsSwitchMember(ReadObj(project, "game"), "noPng256"));
}

// Live counts only in a debug build and the image choice only in a release; run combines with
// both. For example, debug false, live true, run true and fullColour false give kRelease,
// kQuantisedPng and kRun, with live dropped.
int PPageBuild::ComposeFlagWord(bool debug, bool live, bool run, bool fullColour) {
    int flags = 0;
    if (debug)
        flags = BUILD_PARAMS::kDebug | (live ? BUILD_PARAMS::kLive : 0);
    else
        flags = BUILD_PARAMS::kRelease |
                (fullColour ? BUILD_PARAMS::kFullColourPng : BUILD_PARAMS::kQuantisedPng);
    return flags | (run ? BUILD_PARAMS::kRun : 0);
}

// Abort is enabled exactly when the build buttons are not. The platform boxes are left alone:
// ticking one during a build does not change that run's jobs, which were collected before it
// started.
void PPageBuild::EnableControls(bool enable) {
    for (const auto& buttons : kPlatformButtons)
        for (uint32_t id : buttons)
            if (SGuiBase* button = FindControl(id)) button->Enable(enable);
    for (uint32_t id : {kSelectedDebugId, kSelectedReleaseId})
        if (SGuiBase* button = FindControl(id)) button->Enable(enable);
    if (m_abort) m_abort->Enable(!enable);
    GetApp().SetBuilding(!enable);
}

void PPageBuild::OnBuildEnded(uint32_t runNumber) {
    // With run 5 awaited, a late message of run 4 is dropped here; taking it would block the main
    // thread until run 5 ended.
    if (runNumber == 0 || runNumber != m_endAwaited) return;
    m_endAwaited = 0;
    // The run has posted its last word: the thread is ending, the wait is short.
    m_thread->Wait();
    // The controls come back before success is looked at, so a failed run frees the page as well.
    EnableControls(true);
    if (!m_thread->succeeded) return;
    if (m_thread->run) RunBuiltProgram();
    // StartThread sets backToPage together with run, so ordinary builds stay on this page with
    // their log.
    if (!m_thread->backToPage) return;
    GetApp().SelectPreviousPage();
    GetApp().GetMainWindow().Invalidate();
}

void PPageBuild::OnProjectClose() {
    // The server object is kept, and ServeWebBuild starts it again for the next preview.
    if (m_webServer) m_webServer->Stop();
    if (m_console) m_console->SetText("");
}

bool PPageBuild::StartPlayBuild(SJsonObj* job, bool live, const char* startItem, bool debug) {
    if (!job || IsBuilding()) return false;
    if (m_console) m_console->SetText("");
    // The job is passed directly because AddJobs leaves play builds out.
    return StartThread({job}, PBuilder::kTickedPlatforms, debug, /*run=*/true, live, startItem);
}

int PPageBuild::ServeWebBuild(const SJsonObj& build) {
    const SString name = ReadText(&build, "name");
    // The name becomes part of the served folder's path, so a name that fails the check is not
    // served at all.
    if (!IsSafeBuildName(name)) return 0;
    const SString folder = GetApp().GetProject().GetProjectBinariesFolder() + name + "\\";
    if (!m_webServer) m_webServer = std::make_unique<SHttpServer>();
    // A busy port makes the server take one the system picks; the next is tried first.
    for (int port = kWebPreviewPort; port < kWebPreviewPort + kWebPreviewPortCount; port++) {
        if (!m_webServer->Start(folder.GetText(), port)) return 0;
        if (m_webServer->GetPort() == port) break;
    }
    // The port is asked for rather than assumed: when 8080 to 8099 are all busy, the loop ends
    // with the server on a port the system picked, and that one is opened.
    const int port = m_webServer->GetPort();
    SString address;
    address.Format("http://127.0.0.1:%d/", port);
    SDisk::ShellRun(address.GetText(), "", /*wait=*/false, /*startInFolder=*/false,
                    SDisk::kShowNormal, "open");
    return port;
}

void PPageBuild::RunBuiltProgram() {
    PProjectModel& project = GetApp().GetProject();
    const std::vector<SJsonObj*>& jobs = m_thread->jobs;
    // The search compares addresses, which works because the jobs are borrowed from the document
    // and not copied. Any run without the web play build is treated as the Windows one below.
    if (const SJsonObj* web = project.GetPlayWebBuild();
        web && std::find(jobs.begin(), jobs.end(), web) != jobs.end()) {
        ServeWebBuild(*web);
        return;
    }
    const SJsonObj* build = project.GetPlayWindowsBuild();
    if (!build) {
        GetApp().ShowMessage(kNoPlayWindows);
        return;
    }
    // With the build name "play_windows" and the game name "Demo", this gives
    // "play_windows\Demo.exe" below the binaries folder.
    const SString program = project.GetProjectBinariesFolder() + ReadText(build, "name") + "\\" +
                            project.GetGameName() + ".exe";
    if (!SDisk::ShellRun(program.GetText(), "", /*wait=*/false, /*startInFolder=*/true,
                         SDisk::kShowNormal, "open") &&
        m_console)
        m_console->AppendLines({"ERROR: cannot start " + ShownPath(program)});
}

void PPageBuild::StopBuild() {
    m_builder.AbortBuild();
    // The awaited number is left as it is, so an end message posted by the stopped run is still
    // accepted by OnBuildEnded, which then unlocks the controls.
    m_thread->Wait();
}
