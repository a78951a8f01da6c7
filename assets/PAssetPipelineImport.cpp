/*
 * Brings picture files into the project and plays its sounds. Pictures go to the host's import
 * sheet, as given or as picked in its dialog, while a folder of PNG files becomes scenes made one
 * after the other in the project model. A sound path is checked, joined to the project folder and
 * compared with what the player holds before it starts.
 */
#include <vector>

#include "assets/FileListing.h"
#include "assets/PAssetHost.h"
#include "assets/PAssetPipeline.h"
#include "core/disk/SDisk.h"
#include "core/media/SAudio.h"
#include "core/text/SPath.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "project/PProjectModel.h"

namespace {

constexpr const char* kPngFilter = "PNG files|*.png";
constexpr const char* kPngMask = "*.png";
constexpr const char* kScenePrefix = "S_";

// Whether the path stays below the folder it is joined to: not absolute, no
// drive, no ".." part.
bool IsBelowFolder(const char* path) {
    if (path[0] == '\\' || path[0] == '/') return false;
    const char* part = path;
    for (const char* c = path;; c++) {
        if (*c == ':') return false;
        if (*c != '\\' && *c != '/' && *c != 0) continue;
        // A part is judged once its separator or the final zero is reached: "a/../b" fails at the
        // second slash, while "..a" is three characters long and passes.
        if (c - part == 2 && part[0] == '.' && part[1] == '.') return false;
        if (*c == 0) return true;
        part = c + 1;
    }
}

} // namespace

void PAssetPipeline::ImportImages(const SStringArray* paths) {
    if (paths) {
        m_host.ShowImportSheet(*paths);
        return;
    }
    SStringArray picked = m_host.AskOpenFiles(kPngFilter);
    if (picked.GetCount() > 0) m_host.ShowImportSheet(picked);
}

bool PAssetPipeline::ImportScenesFromFolder(const char* folder) {
    if (!folder || !*folder) return false;
    SString name = SPath(folder).GetFolderName();
    name.MakeUpper();
    std::vector<SString> files =
        ListFilesSorted(SString(folder) + kPngMask, SDisk::kListFiles | SDisk::kListDescend);
    if (files.empty()) return false;
    for (size_t i = 0; i < files.size(); i++) {
        // The number is the file's place in the sorted list, from 0: the third file of the folder
        // Town becomes S_TOWN_0002.
        SString scene = SString(kScenePrefix) + name + SString().Format("_%04d", int(i));
        if (!m_project.CreateAsset(scene.GetText(), /*quiet=*/true, nullptr, files[i].GetText()))
            return false;
    }
    return true;
}

void PAssetPipeline::PlayProjectSound(SAudio& audio, const char* path) {
    if (!path) {
        audio.StopThread();
        return;
    }
    if (!IsBelowFolder(path)) {
        audio.Stop();
        return;
    }
    SString folder = m_project.GetProjectFolder();
    SString full = folder.IsEmpty() ? SString() : folder + path;
    // A sound that has ended or was already asked to stop does not count as playing, so asking for
    // it again starts it.
    if (audio.HasReader() && !audio.IsStopRequested() && audio.IsPlaying() &&
        audio.GetPath().Compare(full, false) == 0) {
        audio.StopThread();
        return;
    }
    if (full.IsEmpty()) return;
    audio.Play(full.GetText());
}
