#include "project/CleanBinaries.h"

#include "core/disk/SDisk.h"
#include "core/text/SStringArray.h"
#include "project/PProjectModel.h"
#include "project/ProjectFolders.h"

namespace {

constexpr const char* kProjectFiles = "*.varnok";
constexpr const char* kAllEntries = "*.*";

void ResetBinaries(const SString& binaries) {
    if (SDisk::IsLink(binaries.GetText()))
        DeleteFileForce(binaries.Left(binaries.GetLength() - 1).GetText());
    SDisk().ResetFolder(binaries.GetText());
}

} // namespace

void CleanBinaries(const PProjectModel& project, const char* folder, bool recursive) {
    if (!folder) {
        if (project.IsProjectOpen()) ResetBinaries(project.GetProjectBinariesFolder());
        return;
    }
    SDisk disk;
    if (!disk.FolderExists(folder)) return;
    if (recursive) {
        SStringArray folders;
        disk.ListFiles(&folders, (SString(folder) + kAllEntries).GetText(),
                       SDisk::kListFolders | SDisk::kListSkipHidden);
        for (int i = 0; i < folders.GetCount(); i++)
            if (!SDisk::IsLink(folders.GetAt(i).GetText()))
                CleanBinaries(project, folders.GetAt(i).GetText(), /*recursive=*/false);
        return;
    }
    SString projects = SString(folder) + kProjectFiles;
    if (disk.ListFiles(nullptr, projects.GetText(), SDisk::kListFiles | SDisk::kListSkipHidden) > 0)
        ResetBinaries(SString(folder) + kProjectBinariesFolder);
}
