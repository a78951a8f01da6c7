#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "assets/Forward.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/BuildValues.h"
#include "builder/Forward.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/PSharedImages.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "core/threads/CRITICAL_LOCK.h"
#include "gui/Forward.h"
#include "project/AssetNames.h"
#include "project/Forward.h"
#include "project/LANGUAGE.h"
#include "roles/Forward.h"

// The build pipeline over the open project: the driver, the compile workers' pool,
// the game data files, the Windows package and the writers of item fields. It holds
// the state of a run that workers share: the abort flag, the used characters, the
// shared images and the game switches copied at its start.
class PBuilder {
public:
    PBuilder(PProjectModel& project, PBuildHost& host, PSwitches& switches);
    ~PBuilder();
    PBuilder(const PBuilder&) = delete;
    PBuilder& operator=(const PBuilder&) = delete;

    // On the main thread before a run starts: the pages write their state into the
    // document, the project is saved when it was changed and the effect adjustments
    // are made whole, so that the run only reads the document. The next run reports
    // a save that failed, with why.
    void PrepareRun();
    // The driver: the whole build of the jobs (build definitions of the document);
    // true only when every stage succeeded. The console receives the log. The jobs
    // are those of one platform (an index in switch order) or of the ticked ones;
    // without a job the log says why of that platform or of the ticks.
    static constexpr int kTickedPlatforms = -1;
    bool BuildGame(const std::vector<SJsonObj*>& jobs, int flags, const char* startItem,
                   SGuiText* console, int platform = kTickedPlatforms);
    // From any thread.
    void AbortBuild();
    bool IsBuildAborted();

    // Game data: Game.dat, Graphics.dat and Sounds.dat at the record's paths.
    bool BuildGameData(const BUILD_PARAMS& params);
    // The Windows folder of a job: template, data files, media and app.info.
    bool PackageWindows(const BUILD_PARAMS& params, const SJsonObj& job, int index, bool live);
    // The Android package of a job: a signed App Bundle, or a universal APK made from it.
    bool PackageAndroid(const BUILD_PARAMS& params, const SJsonObj& job, int index);
    // The Xcode project of a job: template, edited project and property list, data
    // files, media and app icons.
    bool PackageIos(const BUILD_PARAMS& params, const SJsonObj& job, int index);
    // The web folder of a job: player, manifest, start page, server settings, data
    // files and media, zipped unless the build is local.
    bool PackageWeb(const BUILD_PARAMS& params, const SJsonObj& job, int index);
    // Media copies into a destination folder (ending with '\'), audio files of the
    // extension; false after the line of a copy that failed.
    bool CopySongs(const char* destination, const char* extension);
    bool CopyVideos(const char* destination, const char* extension);
    bool CopyVoices(const char* destination, const char* extension);

    // Item fields: one UTF-16 text per project language; true when one was not empty.
    bool WriteItemTexts(SStream& stream, const SJsonObj* texts);
    bool WriteGameText(SStream& stream, const char* text, LANGUAGE& language);
    // Adds the text's characters above U+00FF that the program's fonts lack to the
    // language's used characters, sorted and once each.
    int AddUsedChar(LANGUAGE& language, const char16_t* text, int length);
    void ClearUsedChars();

    // A line of the log, to the host.
    void Log(const char* text);
    // The compilers of the seven kinds; a kind without one fails its assets.
    void SetCompiler(int kind, ItemCompiler compiler);
    bool CompileItem(int kind, ITEM_COMPILE& job);
    // One scene's body compiled into the two streams on the calling thread, as a
    // worker would with the flag word; the compile context's thread never starts.
    bool BuildScene(SJsonObj& scene, SMem& item, SMem& graphics, int flags);
    // The same for one object asset, and for one player asset.
    bool BuildObject(SJsonObj& asset, SMem& game, SMem& graphics, int flags);
    bool BuildPlayer(SJsonObj& asset, SMem& game, SMem& graphics, int flags);
    // The scenario the run's compilers name boxes by; null for none. Nothing may
    // change it while workers compile.
    const PScenarioBoard* GetScenarioBoard() const { return m_scenario; }
    void SetScenarioBoard(const PScenarioBoard* scenario) { m_scenario = scenario; }

    // Where the runtime templates are ("WINDOWS\" and the others below it, ending
    // with '\'): the preference "runtime_folder", else "RUNTIME\" beside the program.
    SString GetRuntimeFolder() const;
    static SString GetDefaultRuntimeFolder();
    void SetRuntimeFolder(const char* folder) { m_runtimeFolder = folder; }

    // The Unity bridge. The runtime's Unity project beside the program and the
    // folder its players are built into, each ending with '\'.
    static SString GetUnityProjectFolder();
    static SString GetUnityBuildsFolder();
    // Empties the output root's folder of a known target ("windows", "ios",
    // "android", "web"; any other text still goes to the editor), then has the Unity
    // editor build the target and waits for it. True only when the editor ended with
    // status 0; the target's runtime version is recorded only then.
    bool RunUnityBuild(const char* projectFolder, const char* outputRoot, const char* target);
    // Starts the Unity editor without waiting; false when none is found or it does
    // not start.
    bool RunUnityEditor();
    // Puts the target's built player in place of the one in the runtime folder; a
    // missing or broken build leaves the old player.
    void ImportUnityWindowsRuntime();
    void ImportUnityIosRuntime();
    void ImportUnityAndroidRuntime();
    void ImportUnityWebRuntime();

    // The Unity editor and the Android tools; each answers the full path of an
    // existing file, or "". Nothing is kept between calls.
    SString GetUnityExePath() const;
    SString FindBundletoolJar() const;
    SString GetJarsignerPath() const;
    SString GetJavaPath() const;
    // The editor installed without the hub ("/opt/unity/Editor/Unity" unless set).
    void SetSingleEditorPath(const char* path) { m_singleEditorPath = path; }

    // The scenario as the last run's check loaded it, with its start box; the
    // check hands its board to the run's compilers.
    PScenarioView& GetScenarioView() { return *m_scenarioView; }

    // The live link, made with the application window on the main thread; null
    // before. Its port goes into the game data of live builds' readers; 0 without it.
    bool CreateLiveLink();
    PUnity* GetUnity() const { return m_unity.get(); }
    uint64_t GetLiveLinkPort() const;

    // The play commands: the Windows play build in live form from a scene (empty:
    // the game's start) or from the scene the author is on or picks, in debug or in
    // release form, then run; the web play build in release form, then served.
    // While a build runs each only asks it to stop.
    void PlayFromScene(const char* sceneUid);
    void ChooseSceneAndPlay();
    void PlayQuick();
    void BuildAndPlay();
    void PlayWebBuild();

    PProjectModel& GetProject() { return m_project; }
    PBuildHost& GetHost() { return m_host; }
    PSwitches& GetSwitches() { return m_switches; }
    // The solidify jobs of the run's workers; any worker may call it.
    PCompute& GetCompute() { return *m_compute; }

    // The scene pictures that the run's scenes share.
    PSharedImages& GetSharedImages() { return m_sharedImages; }

    // The game switches copied at the start of the data stage.
    bool noLowQuality = false;
    bool choice = false;

private:
    // One asset of the kind compiled on the calling thread.
    bool BuildOnCaller(int kind, SJsonObj& asset, SMem& game, SMem& graphics, int flags);
    class _PScenarioCheckHost;

    // Driver stages.
    bool RunBuild(const std::vector<SJsonObj*>& jobs, int flags, const char* startItem,
                  const SString& saveFailure);
    bool CheckBuildNames(const std::vector<SJsonObj*>& jobs);
    bool CheckScenario();
    bool PrepareOutputFolders(const std::vector<SJsonObj*>& jobs, bool live);
    bool WriteConfigFiles(const std::vector<SJsonObj*>& jobs, const BUILD_PARAMS& params);
    bool PackageJobs(const std::vector<SJsonObj*>& jobs, const BUILD_PARAMS& params);
    bool RunAfterBuildCommand(const SJsonObj& job);
    bool ZipOutputs(const std::vector<SJsonObj*>& jobs);
    bool IsAbortedLogged();
    // Packaging steps.
    bool CopyRuntime(const SString& source, const SString& output, const SString& program,
                     const SString& dataFolder, bool live);
    bool CopyMedia(const SJsonObj& job, const SString& content, const char* extension);
    bool CopyChanged(const SString& pattern, const SString& destination);
    bool EditAndroidFiles(const SString& work, const SJsonObj& job, bool needsInternet);
    bool SaveAndroidIcons(const SString& work);
    bool PackExpansionArchive(const BUILD_PARAMS& params, const SJsonObj& job, int index,
                              const SString& output, const SString& archive);
    bool PackBundle(const SString& work, const SString& obbPlace, const SString& bundle);
    SString GetAndroidTool(const char* name) const;
    // The run's data files and the job's config into the content folder.
    bool CopyDataFiles(const BUILD_PARAMS& params, int index, const SString& content);
    bool EditIosTexts(const SString& projectFile, const SString& plistFile, const SString& id);
    bool WriteAppIcons(const SString& iconSet);
    bool WriteWebManifest(const SString& source, const SString& output);
    bool WriteWebPage(const SString& source, const SString& output, const SJsonObj& job,
                      bool local);
    bool ZipWebFolder(const SString& output);
    // The play commands' common start: the build page shown and a running build
    // asked to stop; the page when it is idle, else null.
    PPageBuild* PrepareToPlay();
    void PlayWindowsBuild(bool live, const char* startItem, bool debug);

    PProjectModel& m_project;
    PBuildHost& m_host;
    PSwitches& m_switches;
    CRITICAL_LOCK m_abortLock;
    bool m_aborted = false;
    // Why the project could not be saved, set by PrepareRun and taken by the next
    // run; empty when it could.
    SString m_saveFailure;
    CRITICAL_LOCK m_fontLock;
    SString m_runtimeFolder;
    SString m_singleEditorPath = "\\opt\\unity\\Editor\\Unity";
    std::array<ItemCompiler, kAssetKindCount> m_compilers;
    // Loaded on the build thread by each run's check; nothing else touches it.
    std::unique_ptr<PScenarioView> m_scenarioView;
    const PScenarioBoard* m_scenario = nullptr;
    std::unique_ptr<PAssetHost> m_computeHost;
    std::unique_ptr<PCompute> m_compute;
    std::unique_ptr<PUnity> m_unity;
    PSharedImages m_sharedImages;
};
