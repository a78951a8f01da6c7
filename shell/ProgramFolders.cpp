#include "shell/ProgramFolders.h"

#include "core/desktop/SRegistry.h"
#include "core/disk/ProgramData.h"
#include "core/disk/SDisk.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "project/Preferences.h"
#include "project/ProjectPaths.h"

namespace {

// The placements whose layout changed with this generation of the preferences.
constexpr const char* kResetPlacements[] = {"gui", "dlg_graph", "dlg_rename_box"};

} // namespace

SString GetProgramToolsFolder() {
    SString folder = AppState ? AppState->applicationFolder : SString();
    return folder + "Tools\\";
}

SString GetUserSample(const char* relativePath) {
    const SString sample =
        GetProgramDataFolder(AppState ? AppState->applicationFolder : SString()) + relativePath;
    const int fileAt = sample.ReverseFindChars(-1, {'\\'}) + 1;
    const SString sampleFolder = sample.Left(fileAt);
    const SString folderName = sampleFolder.Left(fileAt - 1);
    const SString name = folderName.Mid(folderName.ReverseFindChars(-1, {'\\'}) + 1);
    const SString copyFolder = GetSamplesFolder() + name + "\\";
    const SString copy = copyFolder + sample.Mid(fileAt);
    SDisk disk;
    if (disk.FileExists(copy.GetText())) return copy;
    if (!disk.FileExists(sample.GetText()) ||
        !disk.CopyFolder(sampleFolder.GetText(), copyFolder.GetText(), /*onlyChanged=*/false))
        return sample;
    return copy;
}

void MigratePreferences() {
    SRegistry().SetLayoutVersion(GetPreferencesKey().GetText());
    for (const char* placement : kResetPlacements)
        ResetWindowPlacement(kPreferencesMaker, kPreferencesProduct, placement);
}
