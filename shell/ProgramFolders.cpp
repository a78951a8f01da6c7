/*
 * Locates the program's tools, gives the user a working copy of a sample project, and resets saved
 * window placements. GetUserSample answers an existing copy first, so the user's edits survive; a
 * copy is made only when nothing holds its folder name.
 */
#include "shell/ProgramFolders.h"

#include "core/desktop/SRegistry.h"
#include "core/disk/PathTexts.h"
#include "core/disk/ProgramData.h"
#include "core/disk/SDisk.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "project/Preferences.h"
#include "project/ProjectPaths.h"

namespace {

// The placements whose layout changed with this generation of the preferences.
constexpr const char* kResetPlacements[] = {"gui", "dlg_graph", "dlg_rename_box"};

// Why the user's folder of a sample's name is left as it is, and what to do.
SString DescribeFolderInTheWay(const SString& folder, const SString& projectFile) {
    const SString shown = ShownPath(folder);
    const SString what =
        SDisk::IsLink(folder.GetText())
            ? shown + " is a link that leads to no " + projectFile +
                  ", and nothing is written through it"
            : shown + " is there and holds no " + projectFile + ", and it is left as it is";
    return what + "; rename or move it to get a fresh copy of the sample";
}

} // namespace

// The application folder must end in a backslash, as none is inserted; without an AppState the
// result is the relative "Tools\".
SString GetProgramToolsFolder() {
    SString folder = AppState ? AppState->applicationFolder : SString();
    return folder + "Tools\\";
}

SString GetUserSample(const char* relativePath, SString* failure) {
    const SString sample =
        GetProgramDataFolder(AppState ? AppState->applicationFolder : SString()) + relativePath;
    // Index just past the last backslash: for "D\Demo\A\A.varnok" it is 9, so the folder is
    // "D\Demo\A\", the name "A" and the file "A.varnok".
    const int fileAt = sample.ReverseFindChars(-1, {'\\'}) + 1;
    const SString sampleFolder = sample.Left(fileAt);
    const SString folderName = sampleFolder.Left(fileAt - 1);
    const SString name = folderName.Mid(folderName.ReverseFindChars(-1, {'\\'}) + 1);
    const SString copyFolder = GetSamplesFolder() + name + "\\";
    const SString copy = copyFolder + sample.Mid(fileAt);
    SDisk disk;
    if (disk.FileExists(copy.GetText())) return copy;
    // Here failure stays untouched, so a non-empty answer does not prove that the file exists.
    if (!disk.FileExists(sample.GetText())) return sample;
    const SString cannot = "The sample " + name + " cannot be copied: ";
    // Reached only when the copy's project file was not found. The link test stands beside Exists
    // so that a link blocks the copy whatever Exists answers for it.
    if (SDisk::IsLink(copyFolder.GetText()) || disk.Exists(copyFolder.GetText())) {
        TellFailure(failure, cannot + DescribeFolderInTheWay(copyFolder, sample.Mid(fileAt)));
        return SString();
    }
    if (!disk.CopyToNewFolder(sampleFolder.GetText(), copyFolder.GetText())) {
        TellFailure(failure,
                    cannot + DescribeCopyFailure(disk.GetCopyFailure(), sampleFolder.GetText()));
        return SString();
    }
    return copy;
}

// The reset is unconditional: each further call drops the listed placements saved since.
void MigratePreferences() {
    SRegistry().SetLayoutVersion(GetPreferencesKey().GetText());
    for (const char* placement : kResetPlacements)
        ResetWindowPlacement(kPreferencesMaker, kPreferencesProduct, placement);
}
