#include <functional>
#include <string>
#include <vector>

#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "core/disk/SDisk.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"

namespace {

// A target of the Unity build: its name, its folder in the builds and runtime
// folders, and the runtime whose version record it makes (kNoRecord for none).
struct UNITY_TARGET {
    const char* name;
    const char* folder;
    int runtime;
};
constexpr int kNoRecord = -1;
constexpr UNITY_TARGET kUnityTargets[] = {
    {"windows", "WINDOWS\\", PBuildHost::kWindowsRuntime},
    {"ios", "IOS\\", kNoRecord},
    {"android", "ANDROID\\", PBuildHost::kAndroidRuntime},
    {"web", "WEB\\", PBuildHost::kWebRuntime},
};
constexpr const char* kBuildMethod = "BuildScript.Build";
// Unity's back-up of the Windows player, which a game never ships.
constexpr const char* kWindowsBackup = "runtime_BackUpThisFolder_ButDontShipItWithYourGame\\";
constexpr const char* kAndroidBundle = "ANDROID\\runtime.aab";
constexpr const char* kBundleSignature = "META-INF\\";
// The new player is made here, beside the old one, before it takes its place.
constexpr const char* kImportSuffix = ".import\\";

const UNITY_TARGET* FindTarget(const char* name) {
    for (const UNITY_TARGET& target : kUnityTargets)
        if (SString(name).Equals(target.name)) return &target;
    return nullptr;
}

bool EndsWithSeparator(const SString& path) {
    const char last = path.IsEmpty() ? 0 : path.GetText()[path.GetLength() - 1];
    return last == '\\' || last == '/';
}

SString WithoutSeparator(SString path) {
    if (EndsWithSeparator(path)) path.SetLength(path.GetLength() - 1);
    return path;
}

// Makes the player from the source in a fresh folder beside the destination and puts
// it in place of the old one only when that worked: a missing or broken build keeps
// the old player.
void ReplacePlayer(const SString& source, const SString& destination,
                   const std::function<bool(const SString&)>& make) {
    SDisk disk;
    if (!disk.Exists(source.GetText())) return;
    const SString fresh = WithoutSeparator(destination) + kImportSuffix;
    disk.DeleteFolder(fresh.GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
    if (!disk.CreateFolder(fresh.GetText()) || !make(fresh)) {
        disk.DeleteFolder(fresh.GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
        return;
    }
    if (disk.FolderExists(destination.GetText()))
        disk.DeleteFolder(destination.GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
    disk.RenameFolder(WithoutSeparator(fresh).GetText(), WithoutSeparator(destination).GetText());
}

} // namespace

SString PBuilder::GetUnityProjectFolder() {
    return GetExeFolder() + "Unity\\";
}

SString PBuilder::GetUnityBuildsFolder() {
    return GetUnityProjectFolder() + "Builds\\";
}

bool PBuilder::RunUnityBuild(const char* projectFolder, const char* outputRoot,
                             const char* target) {
    const SString project(projectFolder), output(outputRoot), name(target);
    if (project.IsEmpty() || output.IsEmpty() || name.IsEmpty()) return false;
    const SString editor = GetUnityExePath();
    const std::vector<std::string> arguments = {
        "-quit",          "-projectPath", platform::ToOsPath(WithoutSeparator(project).GetText()),
        "-executeMethod", kBuildMethod,   target};
    const UNITY_TARGET* known = FindTarget(target);
    if (known) SDisk().ResetFolder((output + known->folder).GetText());
    if (editor.IsEmpty() || !platform::ShellOpen(editor.GetText(), arguments, "", /*wait=*/true))
        return false;
    if (known && known->runtime != kNoRecord) m_host.RecordRuntimeVersion(known->runtime);
    return true;
}

bool PBuilder::RunUnityEditor() {
    const SString editor = GetUnityExePath();
    return !editor.IsEmpty() &&
           SDisk::ShellRun(editor.GetText(), "", /*wait=*/false,
                           /*startInFolder=*/false, SDisk::kShowNormal, "open");
}

void PBuilder::ImportUnityWindowsRuntime() {
    const SString source = GetUnityBuildsFolder() + "WINDOWS\\";
    ReplacePlayer(source, GetRuntimeFolder() + "WINDOWS\\", [&](const SString& fresh) {
        SDisk disk;
        if (!disk.CopyFolder(source.GetText(), fresh.GetText(), /*onlyChanged=*/false))
            return false;
        const SString backup = fresh + kWindowsBackup;
        return !disk.FolderExists(backup.GetText()) ||
               disk.DeleteFolder(backup.GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
    });
}

void PBuilder::ImportUnityIosRuntime() {
    const SString source = GetUnityBuildsFolder() + "IOS\\";
    ReplacePlayer(source, GetRuntimeFolder() + "IOS\\", [&](const SString& fresh) {
        return SDisk().CopyFolder(source.GetText(), fresh.GetText(), /*onlyChanged=*/false);
    });
}

void PBuilder::ImportUnityAndroidRuntime() {
    const SString bundle = GetUnityBuildsFolder() + kAndroidBundle;
    ReplacePlayer(bundle, GetRuntimeFolder() + "ANDROID\\", [&](const SString& fresh) {
        return UnzipFile(bundle.GetText(), fresh.GetText()) &&
               SDisk().ResetFolder((fresh + kBundleSignature).GetText());
    });
}

void PBuilder::ImportUnityWebRuntime() {
    const SString source = GetUnityBuildsFolder() + "WEB\\";
    ReplacePlayer(source, GetRuntimeFolder() + "WEB\\", [&](const SString& fresh) {
        return SDisk().CopyFolder(source.GetText(), fresh.GetText(), /*onlyChanged=*/false);
    });
}
