/*
 * Runs the solidify pass over the project's PNG files, or over those of the named assets, and
 * keeps a digest for each file in a cache file. The files are listed and keyed first, then put in
 * a queue that worker threads empty while the calling thread commits the repaired files. After the
 * workers end, their results and those of the commit queue are merged into a new cache, which is
 * saved in the project's temp folder.
 */
#include <map>
#include <memory>
#include <vector>

#include "assets/FileListing.h"
#include "assets/PAssetHost.h"
#include "assets/PAssetPipeline.h"
#include "assets/PCompute.h"
#include "assets/PPngCommitQueue.h"
#include "assets/PSolidifyCache.h"
#include "assets/PThreadFixPng.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"
#include "project/ProjectFolders.h"
#include "project/ProjectPaths.h"

namespace {

constexpr const char* kCacheFileName = "SOLIDIFY.jsn";
constexpr const char* kPngMask = "*.png";
constexpr const char* kFontMask = "FONT*.png";
constexpr int kCacheIndent = 1;

// The mask's files under the folder and its sub-folders, sorted; only those
// whose name begins with a digit when digitsOnly is set.
void ListPngFiles(const SString& folder, const char* mask, bool digitsOnly,
                  std::vector<SString>& files) {
    for (const SString& path :
         ListFilesSorted(folder + mask, SDisk::kListFiles | SDisk::kListDescend)) {
        char first = SPath(path.GetText()).GetFileName().GetText()[0];
        // An empty file name begins with the terminating zero, which is no digit, so it is left
        // out too.
        if (!digitsOnly || (first >= '0' && first <= '9')) files.push_back(path);
    }
}

} // namespace

SString PAssetPipeline::GetSolidifyCacheFile() const {
    return m_project.GetProjectTempFolder() + kCacheFileName;
}

void PAssetPipeline::ConvertPngFiles(const SStringArray& names) {
    if (!m_project.IsProjectOpen()) return;
    SString cacheFile = GetSolidifyCacheFile();
    SJsonObj document;
    // A cache that cannot be loaded is no error; the pass starts with an empty one.
    if (!document.LoadFile(cacheFile.GetText())) document.Clear();
    PSolidifyCache cache;
    cache.Read(document);

    std::vector<SString> files;
    // No names means the whole project: all PNG files of the image folder, the FONT files of the
    // text folder and the digit-named files of the assets.
    if (names.GetCount() == 0) {
        ListPngFiles(GetProjectImageFolder(m_project), kPngMask, false, files);
        ListPngFiles(m_project.GetProjectTextFolder(), kFontMask, false, files);
        ListPngFiles(m_project.GetProjectAssetFolder(), kPngMask, true, files);
    } else {
        for (int i = 0; i < names.GetCount(); i++) {
            SString folder = m_project.GetAssetFolder(names.GetAt(i).GetText());
            if (!folder.IsEmpty()) ListPngFiles(folder, kPngMask, true, files);
        }
    }

    PPngCommitQueue commits(m_host);
    // The jobs hold pointers to locals of this method. The workers are declared later and so
    // destroyed first, and each is waited for below.
    PThreadFixPng::JOBS jobs;
    jobs.cache = &cache;
    jobs.commits = &commits;
    jobs.compute = m_compute.get();
    jobs.host = &m_host;
    jobs.projectFolder = m_project.GetProjectFolder();
    jobs.useGpu = m_switches.IsGpuAllowed();
    std::vector<PThreadFixPng::PNG_FILE> queued;
    // Uses must be counted over all files before a key is settled. "1/A.png" and "1/a.png" both
    // count under "1/a.png", which reaches 2, so each takes its own spelling as key.
    std::map<std::string, int> keyUses;
    for (const SString& path : files) {
        SString relative = SPath(path.GetText()).GetRelativePath(jobs.projectFolder.GetText());
        SString key = relative;
        key.MakeLower();
        keyUses[key.GetText()]++;
        queued.push_back({path, relative, key.GetText()});
    }
    // Files whose keys differ only in letter case keep their own entries.
    for (PThreadFixPng::PNG_FILE& file : queued) {
        if (keyUses[file.key] > 1) file.key = file.relative.GetText();
        // The queue is filled before the first worker starts, so no worker can find it empty too
        // early.
        jobs.queue.Push(std::move(file));
    }

    std::vector<std::unique_ptr<PThreadFixPng>> workers;
    int started = 0;
    for (int i = 0; i < m_switches.GetThreadCount(); i++) {
        workers.push_back(std::make_unique<PThreadFixPng>(jobs, i));
        // Counts the workers that really started, since the commit loop is told how many to reckon
        // with.
        started += workers.back()->Start() ? 1 : 0;
    }
    // This thread replaces the repaired files while the workers solidify.
    commits.CommitUntilLeft(started);
    PSolidifyCache done;
    for (const std::unique_ptr<PThreadFixPng>& worker : workers) {
        // The results are read after the wait, when the worker no longer adds to them.
        worker->Wait();
        for (const PThreadFixPng::DONE& file : worker->GetDone())
            done.Set(file.key, file.digest);
    }
    for (const PThreadFixPng::DONE& file : commits.GetDone())
        done.Set(file.key, file.digest);
    // Files a stopped pass did not reach keep their entries.
    if (jobs.aborted || jobs.queue.GetCount() > 0) done.AddMissing(cache);
    done.Write(document);
    if (MakeOwnFolder(m_project.GetProjectTempFolder()))
        document.SaveFile(cacheFile.GetText(), kCacheIndent, 0);
}
