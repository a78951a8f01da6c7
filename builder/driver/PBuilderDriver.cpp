#include <cerrno>
#include <memory>
#include <utility>

#include "builder/BuildValues.h"
#include "builder/OutsideTools.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "builder/compilers/Pngquant.h"
#include "builder/data/ConfigFile.h"
#include "builder/packagers/PackageFiles.h"
#include "core/disk/PathTexts.h"
#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SPath.h"
#include "core/time/Clock.h"
#include "effects/EffectAdjustments.h"
#include "project/BuildConfigs.h"
#include "project/DocumentReads.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/Preferences.h"
#include "project/ProjectFolders.h"
#include "roles/CheckScripts.h"
#include "roles/PScenarioCheckHost.h"
#include "roles/PScenarioView.h"

namespace {
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr const char* kNothingTicked =
    "Nothing to build. No platform is ticked on the build page: tick one and build again.";
constexpr const char* kNoBuildOfTicked =
    "Nothing to build. The chosen platforms have no build but the play builds: add one on the "
    "Configs tab of the project page.";

bool IsPlatform(const SJsonObj& job, const char* platform) {
    return ReadText(&job, "platform").Compare(platform, /*caseSensitive=*/false) == 0;
}

// Why a run has no job: the platform of the button pressed has no build, or only
// play builds, which the play commands make; or nothing is ticked, or the ticked
// platforms have only play builds.
SString NothingToBuildLine(const SJsonObj& document, int platform) {
    if (platform < 0 || platform >= int(std::size(kPlatformNames)))
        return IsAnyPlatformTicked(document) ? kNoBuildOfTicked : kNothingTicked;
    const SJsonArray* builds =
        ReadArray(ReadObject(ReadObject(&document, "project"), "game"), "builds");
    int playBuilds = 0;
    for (int i = 0; builds && i < builds->GetCount(); i++)
        if (const SJsonObj* build = SJsonItem::AsObj(builds->GetItemAt(i));
            build && IsPlatform(*build, kBuildPlatforms[size_t(platform)]))
            playBuilds++;
    SString line = SString("Nothing to build. ") + kPlatformNames[platform] + " has no build";
    if (playBuilds > 0) line += playBuilds == 1 ? " but its play build" : " but its play builds";
    return line + ": add one on the Configs tab of the project page.";
}

SString ElapsedSince(float start) {
    return FormatDuration(int((GetTime() - start) * kMillisecondsPerSecond));
}

// The preference that records the author's consent to run the command after the
// project's release builds: another command asks again. A digest, so that neither
// the path nor the command stands in the preferences.
SString AfterBuildKey(const char* projectFile, const char* command) {
    const SString consented = SPath(projectFile).GetFullPath() + "\n" + command;
    return "after_build_" + GetMD5(consented.GetText());
}

// The temporary files of a run, deleted whatever the outcome.
class TempFiles {
public:
    ~TempFiles() {
        for (const SString& path : m_paths)
            DeleteFileForce(path.GetText());
    }
    SString Make() {
        SDisk disk;
        m_paths.push_back(disk.MakeTempFilePath());
        return m_paths.back();
    }

private:
    std::vector<SString> m_paths;
};
} // namespace

// The scenario check's log goes to the build log, its failed box to the host.
class PBuilder::_PScenarioCheckHost : public PScenarioCheckHost {
public:
    explicit _PScenarioCheckHost(PBuilder& builder) : m_builder(builder) {}
    void Log(const char* line) override { m_builder.Log(line); }
    void ShowFailedBox(int boxId) override {
        shown = true;
        m_builder.GetHost().ShowFailedBox(boxId);
    }
    bool shown = false;

private:
    PBuilder& m_builder;
};

void PBuilder::PrepareRun() {
    // The worker reads the document: what the open pages hold goes into it first,
    // by the save when the project is modified. An unchanged project is left alone:
    // its file may be kept read-only, by version control for one, and still build.
    m_saveFailure = SString();
    if (m_project.IsModified())
        m_project.SaveProject(&m_saveFailure);
    else
        m_project.GetHost().FlushPages();
    // Adjustments gain their "items" here, so that the workers' reads change
    // nothing; after the save, which keeps the file as the author left it.
    RepairAdjustments(m_project);
}

bool PBuilder::BuildGame(const std::vector<SJsonObj*>& jobs, int flags, const char* startItem,
                         SGuiText* console, int platform) {
    {
        CRITICAL_LOCK::Guard guard(m_abortLock);
        m_aborted = false;
    }
    m_host.SetLogView(console);
    const SString saveFailure = std::exchange(m_saveFailure, SString());
    if (jobs.empty()) Log(NothingToBuildLine(m_project.GetProjectDocument(), platform).GetText());
    const bool built = !jobs.empty() && RunBuild(jobs, flags, startItem, saveFailure);
    m_host.SetLogView(nullptr);
    return built;
}

bool PBuilder::RunBuild(const std::vector<SJsonObj*>& jobs, int flags, const char* startItem,
                        const SString& saveFailure) {
    if (!CheckBuildNames(jobs)) return false;
    ClearUsedChars();
    if (!CheckScenario()) return false;
    // The save itself ran on the main thread before the run (PrepareRun).
    Log(StageLine("Saving project").GetText());
    if (!saveFailure.IsEmpty()) {
        Log(("ERROR: cannot save project: " + saveFailure).GetText());
        return false;
    }
    if (IsAbortedLogged()) return false;
    const bool release = (flags & BUILD_PARAMS::kRelease) != 0;
    const bool live = (flags & BUILD_PARAMS::kLive) != 0;
    if (release) {
        Log(StageLine("Solidifying").GetText());
        const float start = GetTime();
        m_host.SolidifyPngFiles();
        Log(("Solidify finished in " + ElapsedSince(start)).GetText());
        Log("");
    }
    const float buildStart = GetTime();
    Log(live ? "Live started." : "Build started.");
    Log("");
    if ((flags & BUILD_PARAMS::kQuantisedPng) && !IsPngquantFound()) {
        Log(MissingToolLine("", "pngquant").GetText());
        return false;
    }
    if (IsAbortedLogged() || !PrepareOutputFolders(jobs, live)) return false;

    TempFiles temporary;
    BUILD_PARAMS params;
    params.flags = flags;
    params.startItem = startItem ? startItem : "";
    params.gameDataFile = temporary.Make();
    params.graphicsDataFile = temporary.Make();
    params.soundsDataFile = temporary.Make();
    for (size_t i = 0; i < jobs.size(); i++)
        params.configFiles.Add(temporary.Make().GetText());
    const SJsonObj* game = ReadObj(ReadObj(&m_project.GetProjectDocument(), "project"), "game");
    noLowQuality = IsSwitchMember(game, "noLowQuality");
    choice = IsSwitchMember(game, "choice");

    const float dataStart = GetTime();
    Log(StageLine("Game assets building").GetText());
    if (!BuildGameData(params) || !WriteConfigFiles(jobs, params)) return false;
    Log(("Game assets build finished in " + ElapsedSince(dataStart) + ".").GetText());
    Log("");
    if (IsAbortedLogged() || !PackageJobs(jobs, params)) return false;
    if (release && IsSwitchMember(game, "zip") && !ZipOutputs(jobs)) return false;
    Log(("Build finished in " + ElapsedSince(buildStart)).GetText());
    Log("ALRIGHT!");
    return true;
}

bool PBuilder::IsAbortedLogged() {
    if (!IsBuildAborted()) return false;
    Log("Aborted by user");
    return true;
}

bool PBuilder::CheckScenario() {
    Log(StageLine("Checking scenario").GetText());
    const SJsonObj none;
    const SJsonObj* scenario = ReadObj(&m_project.GetProjectDocument(), "scenario");
    _PScenarioCheckHost checkHost(*this);
    int& failedId = m_scenarioView->failedBoxId;
    m_scenario = nullptr;
    if (CheckScripts(scenario ? *scenario : none, *m_scenarioView, failedId, checkHost)) {
        m_scenario = m_scenarioView->GetScenarioBoard();
        return true;
    }
    // An unlinked box is not brought up by the check itself.
    if (failedId != 0 && !checkHost.shown) m_host.ShowFailedBox(failedId);
    Log("ERROR: scenario has errors");
    return false;
}

bool PBuilder::CheckBuildNames(const std::vector<SJsonObj*>& jobs) {
    for (const SJsonObj* job : jobs) {
        const SString name = ReadText(job, "name");
        if (IsSafeBuildName(name)) continue;
        Log(("ERROR: invalid build name " + name).GetText());
        return false;
    }
    return true;
}

bool PBuilder::PrepareOutputFolders(const std::vector<SJsonObj*>& jobs, bool live) {
    const SString binaries = m_project.GetProjectBinariesFolder();
    for (const SJsonObj* job : jobs) {
        const bool windows = IsPlatform(*job, "WINDOWS");
        if (!windows && !IsPlatform(*job, "IOS") && !IsPlatform(*job, "ANDROID") &&
            !IsPlatform(*job, "WEB"))
            continue;
        // Each folder is the project's own: a link in the place of one is
        // replaced, so that nothing outside the project is emptied or written.
        const SString folder = binaries + ReadText(job, "name") + "\\";
        bool made = MakeOwnFolder(binaries) &&
                    (windows && live ? MakeOwnFolder(folder) : ResetOwnFolder(folder));
        if (windows) made = made && MakeOwnFolder(folder + "Content\\");
        if (made) continue;
        Log(("ERROR: " + DescribeUncreatable(folder.GetText(), errno)).GetText());
        return false;
    }
    return true;
}

bool PBuilder::WriteConfigFiles(const std::vector<SJsonObj*>& jobs, const BUILD_PARAMS& params) {
    for (size_t i = 0; i < jobs.size(); i++) {
        SMem config;
        WriteConfigFile(config, *jobs[i]);
        const SString& path = params.configFiles.GetAt(int(i));
        if (config.SaveFile(path.GetText())) continue;
        Log(("ERROR: " + DescribeUnwritable(path.GetText(), errno)).GetText());
        return false;
    }
    return true;
}

bool PBuilder::PackageJobs(const std::vector<SJsonObj*>& jobs, const BUILD_PARAMS& params) {
    for (size_t i = 0; i < jobs.size(); i++) {
        if (IsAbortedLogged()) return false;
        const SJsonObj& job = *jobs[i];
        // Platforms without a packager are skipped.
        bool packaged = true;
        if (IsPlatform(job, "WINDOWS")) {
            packaged = PackageWindows(params, job, int(i), params.IsLive());
        } else if (IsPlatform(job, "ANDROID")) {
            packaged = PackageAndroid(params, job, int(i));
        } else if (IsPlatform(job, "IOS")) {
            packaged = PackageIos(params, job, int(i));
        } else if (IsPlatform(job, "WEB")) {
            packaged = PackageWeb(params, job, int(i));
        }
        if (!packaged) return false;
        if (params.IsRelease() && !RunAfterBuildCommand(job)) return false;
    }
    return true;
}

bool PBuilder::RunAfterBuildCommand(const SJsonObj& job) {
    const SString command = ReadText(&job, "cmd");
    if (command.IsEmpty()) return true;
    const SString key =
        AfterBuildKey(m_project.GetProjectFilePath().GetFullPath().GetText(), command.GetText());
    if (!IsSwitchOn(GetSetting(key.GetText(), /*compressed=*/false))) {
        if (!m_host.ConfirmAfterBuildCommand(command.GetText())) {
            Log("ERROR: the after-build command is not confirmed");
            return false;
        }
        SetSetting(key.GetText(), "1", /*compressed=*/false);
    }
    SDisk::RunCommandLine(command.GetText());
    return true;
}

bool PBuilder::ZipOutputs(const std::vector<SJsonObj*>& jobs) {
    Log(StageLine("Zipping all builds").GetText());
    const SString binaries = m_project.GetProjectBinariesFolder();
    const SString archive = binaries + m_project.GetGameVersion() + ".zip";
    SDisk disk;
    SStringArray paths;
    SStringArray names;
    for (const SJsonObj* job : jobs) {
        const SString folder = binaries + ReadText(job, "name") + "\\";
        disk.ListFiles(&paths, (folder + "*.*").GetText(),
                       SDisk::kListDescend | SDisk::kListFiles | SDisk::kListFolders, nullptr,
                       nullptr, &names, binaries.GetLength());
    }
    DeleteFileForce(archive.GetText());
    if (!ZipOrLog(*this, archive, paths, names)) return false;
    Log("Zipped.");
    Log("");
    return true;
}
