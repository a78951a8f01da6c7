/*
 * Puts together the Windows package of a game in a folder named after the job. PackageWindows runs
 * the steps in order and stops at the first that fails: the runtime player, the game data, the
 * player's own content, the media, then app.info. The player goes first because CopyRuntime gives
 * its data folder and program the game's name, and app.info is later written into that folder. The
 * three media copiers share one signature, so CopyMedia can run them from a table, and a copy that
 * is up to date is not made again.
 */
#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "builder/packagers/PackageFiles.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/time/Clock.h"
#include "project/AssetNames.h"
#include "project/DocumentReads.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"

namespace {
constexpr const char* kWindowsAudio = "ogg";

// "C_INTRO-INTRO" for ...\C_INTRO\MEDIA\intro.mp4: the folder above the file's own
// and the file's title, upper-cased; no folder name when there are not two.
SString VideoCopyName(const SString& path) {
    // Without a backslash the search gives -1, so nameStart is 0 and the whole path is taken as
    // the file name.
    const int nameStart = path.ReverseFindChars(-1, {'\\'}) + 1;
    SString title = path.Mid(nameStart);
    const int dot = title.ReverseFindChars(-1, {'.'});
    if (dot >= 0) title.SetLength(dot);
    SString group;
    // For A\C_INTRO\MEDIA\intro.mp4 nameStart is 16, the search from 14 finds the backslash at 9,
    // and the one from 8 finds that at 1, so the group is the range 2 to 9, C_INTRO.
    const int ownStart = nameStart >= 2 ? path.ReverseFindChars(nameStart - 2, {'\\'}) : -1;
    // At 0 there is no folder above, and the next search would start at -1, which means from the
    // end of the path.
    if (ownStart >= 1) {
        const int groupStart = path.ReverseFindChars(ownStart - 1, {'\\'}) + 1;
        group = path.GetRange(groupStart, ownStart);
    }
    return group.Upper() + "-" + title.Upper();
}
} // namespace

// A missing player is not a failure: the player steps are skipped and the result is still true. A
// false return leaves in the output folder what the earlier steps put there.
bool PBuilder::PackageWindows(const BUILD_PARAMS& params, const SJsonObj& job, int index,
                              bool live) {
    const SString name = ReadText(&job, "name");
    Log(("[" + name + "]").GetText());
    Log(StageLine("Windows building").GetText());
    const float start = GetTime();
    SDisk disk;
    const SString source = GetRuntimeFolder() + "WINDOWS\\";
    const SString output = m_project.GetProjectBinariesFolder() + name + "\\";
    const SString gameName = m_project.GetGameName();
    const SString program = output + gameName + ".exe";
    const SString dataFolder = output + gameName + "_Data\\";
    const SString content = output + "Content\\";
    // Without the player the folder still gets the game data, for a player put
    // there later.
    const bool player = disk.HasFiles(source.GetText());
    if (!player) Log(MissingRuntimeLine("Windows", source, /*stops=*/false).GetText());
    if (player && !CopyRuntime(source, output, program, dataFolder, live)) return false;
    if (!CopyDataFiles(params, index, content)) return false;
    // Runs after CopyDataFiles, which fills the same folder, so the player's content files are in
    // place however that step left it.
    if (player && !disk.CopyChangedFiles((source + "Content\\*.*").GetText(), content.GetText())) {
        LogCopyFailure(*this, disk, source + "Content\\");
        return false;
    }
    if (!CopyMedia(job, content, kWindowsAudio)) return false;
    // The author is the first line and the title the second. dataFolder exists by now because
    // CopyRuntime made it.
    if (player) {
        SMem info;
        info.WriteString(m_project.GetGameAuthor().GetUtf8().GetText(), -1);
        info.WriteU8('\n');
        info.WriteString(m_project.GetGameTitle().GetText(), -1);
        if (!SaveOrLog(*this, info, dataFolder + "app.info")) return false;
    }
    LogFinished(*this, "Windows build", start);
    return true;
}

// For a game called Quest, runtime.exe becomes Quest.exe and runtime_Data becomes Quest_Data. A
// full build renames them inside the output. A live build leaves the copied originals there, so
// the next changed-only copy still finds them, and brings the game-named copies up to date
// straight from the source.
bool PBuilder::CopyRuntime(const SString& source, const SString& output, const SString& program,
                           const SString& dataFolder, bool live) {
    SDisk disk;
    if (!disk.CopyFolder(source.GetText(), output.GetText(), /*onlyChanged=*/live)) {
        LogCopyFailure(*this, disk, source);
        return false;
    }
    const SString runtimeData = (live ? source : output) + "runtime_Data\\";
    const SString runtimeProgram = (live ? source : output) + "runtime.exe";
    if (live) {
        // A program that needs no copy counts as success; the copy is tried only when NeedsCopy
        // says so.
        if (disk.CopyFolder(runtimeData.GetText(), dataFolder.GetText(), /*onlyChanged=*/true) &&
            (!disk.NeedsCopy(runtimeProgram.GetText(), program.GetText()) ||
             disk.CopyFile(runtimeProgram.GetText(), program.GetText(), /*makeFolder=*/true)))
            return true;
    } else if (disk.RenameFolder(runtimeData.GetText(), dataFolder.GetText()) &&
               disk.RenameFile(runtimeProgram.GetText(), program.GetText())) {
        return true;
    }
    LogCopyFailure(*this, disk, runtimeData);
    return false;
}

bool PBuilder::CopyMedia(const SJsonObj& job, const SString& content, const char* extension) {
    struct MEDIA {
        const char* off;
        const char* stage;
        const char* folder;
        // The path handed to the copier belongs to a temporary that lives until the call returns,
        // so a copier must not keep the pointer.
        bool (PBuilder::*copy)(const char*, const char*);
    };
    static constexpr MEDIA kMedia[] = {
        {"noSong", "Copying songs", "SONGS\\", &PBuilder::CopySongs},
        {"noVideo", "Copying videos", "VIDEOS\\", &PBuilder::CopyVideos},
        {"noVoice", "Copying voices", "VOICES\\", &PBuilder::CopyVoices},
    };
    for (const MEDIA& media : kMedia) {
        // A kind the job switches off is passed over before the abort check, so it neither logs a
        // stage nor stops the build.
        if (IsSwitchMember(&job, media.off)) continue;
        // An abort is noticed here only between kinds; a copy under way runs to its end.
        if (IsBuildAborted()) {
            Log("Aborted by user");
            return false;
        }
        Log(StageLine(media.stage).GetText());
        if (!(this->*media.copy)((content + media.folder).GetText(), extension)) return false;
    }
    return true;
}

// Copies the files of the pattern into the folder, each when it changed.
bool PBuilder::CopyChanged(const SString& pattern, const SString& destination) {
    // The folder is made before the files are looked for, so it exists even when the pattern
    // matches none.
    if (!CreateFolderOrLog(*this, destination)) return false;
    SDisk disk;
    if (disk.CopyChangedFiles(pattern.GetText(), destination.GetText())) return true;
    LogCopyFailure(*this, disk, pattern);
    return false;
}

bool PBuilder::CopySongs(const char* destination, const char* extension) {
    return CopyChanged(GetProjectSongFolder(m_project) + "*." + extension, destination);
}

bool PBuilder::CopyVoices(const char* destination, const char* extension) {
    SStringArray dialogs;
    m_project.ListAssets(dialogs, "D", /*unique=*/true);
    SDisk disk;
    for (int i = 0; i < dialogs.GetCount(); i++) {
        const SString& uid = dialogs.GetAt(i);
        const SString pattern = m_project.GetAssetVoiceFolder(uid.GetText()) + "*." + extension;
        // Asks only whether there is a first file, with no list to fill. Without this test
        // CopyChanged would leave an empty folder for each dialog that has no voices.
        if (disk.ListFiles(nullptr, pattern.GetText(),
                           SDisk::kListDescend | SDisk::kListFiles | SDisk::kListFirstOnly) == 0)
            continue;
        if (!CopyChanged(pattern, SString(destination) + uid + "\\")) return false;
    }
    return true;
}

bool PBuilder::CopyVideos(const char* destination, const char* extension) {
    if (!CreateFolderOrLog(*this, destination)) return false;
    SDisk disk;
    const SString folder = m_project.GetAssetKindFolder(kAssetCinematic);
    // The target keeps the ending, so intro.mp4 and intro.ogg of one cinematic stay two files.
    for (const SString& ending : {SString("mp4"), SString(extension)}) {
        SStringArray files;
        // Sorting fixes the order of the copies, which matters when two paths give the same target
        // name.
        disk.ListFiles(&files, (folder + "*." + ending).GetText(),
                       SDisk::kListDescend | SDisk::kListFiles, nullptr, nullptr, nullptr, 0,
                       /*sorted=*/true);
        for (int i = 0; i < files.GetCount(); i++) {
            const SString& path = files.GetAt(i);
            const SString target = SString(destination) + VideoCopyName(path) + "." + ending;
            if (disk.NeedsCopy(path.GetText(), target.GetText()) && !CopyOrLog(*this, path, target))
                return false;
        }
    }
    return true;
}
