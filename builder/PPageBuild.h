#pragma once
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "builder/BuildValues.h"
#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "core/net/Forward.h"
#include "core/text/SString.h"
#include "gui/Forward.h"
#include "project/BuildConfigs.h"
#include "shell/PPage.h"

// The build page: the platform switches, the debug and release buttons of each
// platform and of the checked ones, Abort and the build console. It owns the one
// build worker of the program, which every build runs on.
class PPageBuild : public PPage {
public:
    // Controls.
    static constexpr uint32_t kCheckWindowsId = 299;
    static constexpr uint32_t kCheckIosId = 303;
    static constexpr uint32_t kCheckAndroidId = 304;
    static constexpr uint32_t kCheckWebId = 302;
    static constexpr uint32_t kWindowsDebugId = 315;
    static constexpr uint32_t kWindowsReleaseId = 316;
    static constexpr uint32_t kIosDebugId = 327;
    static constexpr uint32_t kIosReleaseId = 328;
    static constexpr uint32_t kAndroidDebugId = 330;
    static constexpr uint32_t kAndroidReleaseId = 388;
    static constexpr uint32_t kWebDebugId = 324;
    static constexpr uint32_t kWebReleaseId = 325;
    static constexpr uint32_t kSelectedDebugId = 422;
    static constexpr uint32_t kSelectedReleaseId = 423;
    static constexpr uint32_t kAbortId = 419;
    static constexpr uint32_t kConsoleId = 334;
    static constexpr uint32_t kLogoIds[4] = {306, 310, 311, 309};
    // The logos' editor icons, in switch order.
    static constexpr int kLogoIcons[4] = {543, 541, 540, 542};
    // The web preview listens at the first free port from here, on the loopback.
    static constexpr int kWebPreviewPort = 8080;
    static constexpr int kWebPreviewPortCount = 20;
    // The platforms in switch order, as build definitions name them, and their
    // members of "project"."build".
    static constexpr int kPlatformCount = 4;
    static constexpr const auto& kPlatforms = kBuildPlatforms;
    static constexpr const auto& kSwitchKeys = kPlatformSwitchKeys;
    static_assert(std::size(kBuildPlatforms) == kPlatformCount);
    static_assert(std::size(kPlatformSwitchKeys) == kPlatformCount);
    static_assert(std::size(kPlatformNames) == kPlatformCount);
    // Build definitions the build buttons leave to the play commands.
    static constexpr const char* kPlayWindows = "play_windows";
    static constexpr const char* kPlayWeb = "play_web";
    // What the author is told when a play build is missing.
    static constexpr const char* kNoPlayWindows =
        "Please create a Windows build and rename it\n\nplay_windows";
    static constexpr const char* kNoPlayWeb =
        "Please create a WebGL local build and rename it\n\nplay_web";

    explicit PPageBuild(PBuilder& builder);
    ~PPageBuild() override;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    int GetPageKind() const override { return kBuildPage; }

    // The switches of an opened project onto the check boxes, without notifying.
    void LoadSwitches();
    // A closing project leaves no log in the console and no web build served.
    void OnProjectClose();
    // Starts the build of a button (a platform's or the checked ones').
    void OnBuildButton(uint32_t controlId);
    // Appends the project's build definitions of the platform, the play builds left out.
    void AddJobs(std::vector<SJsonObj*>& jobs, const char* platform);
    // The headless build: a release of the checked platforms, waited for; true when
    // it succeeded. False at once while another build runs.
    bool StartBuild();
    // The page's buttons while idle (true) or building; the frame follows.
    void EnableControls(bool enable);
    bool IsBuilding() const;
    // The worker's flag word for its settings: a debug build (live or not) or a
    // release with full-colour or quantised images, and run.
    int GetFlagWord() const;
    static int ComposeFlagWord(bool debug, bool live, bool run, bool fullColour);
    // On the main thread, at the end message of the run of the number: controls on,
    // then the built program. The end of a run already taken is passed over.
    void OnBuildEnded(uint32_t runNumber);
    // Asks a running build to stop and waits for its end.
    void StopBuild();
    // A play build of the job (a play build of the document): built, then run or
    // served, then the page shown before. False while another build runs.
    bool StartPlayBuild(SJsonObj* job, bool live, const char* startItem, bool debug);
    // The worker's jobs and the scene a live game starts at, as last started.
    const std::vector<SJsonObj*>& GetJobs() const;
    SString GetStartItem() const;
    // Serves the build's folder below BINARIES\ over HTTP on the loopback and opens
    // the browser on it; the port, or 0 when nothing could listen.
    int ServeWebBuild(const SJsonObj& build);

    // A platform's switch: its check box, or the document's value without one.
    bool IsSwitchChecked(int platform) const;

private:
    class _PThread;

    // Saves the project (PBuilder::PrepareRun), fills the worker's settings and
    // starts it; false while it runs. The jobs are the platform's (an index in
    // switch order) or the ticked platforms'.
    bool StartThread(std::vector<SJsonObj*> jobs, int platform, bool debug, bool run = false,
                     bool live = false, const char* startItem = "");
    void RunBuiltProgram();
    bool IsSwitchStored(int platform) const;

    PBuilder& m_builder;
    std::unique_ptr<_PThread> m_thread;
    std::unique_ptr<SHttpServer> m_webServer; // made on the first web play
    SGuiButton* m_switches[kPlatformCount] = {};
    SGuiBase* m_abort = nullptr;
    SGuiText* m_console = nullptr;
    // Starts of the worker so far, and the run whose end is still to be taken (0 none).
    uint32_t m_runCount = 0;
    uint32_t m_endAwaited = 0;
};
