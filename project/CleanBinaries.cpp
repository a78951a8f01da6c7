#include "project/CleanBinaries.h"

#include "core/disk/SDisk.h"
#include "core/text/SStringArray.h"
#include "project/PProjectModel.h"
#include "project/ProjectFolders.h"

namespace {

constexpr const char* kProjectFiles = "*.varnok";
constexpr const char* kAllEntries = "*.*";

} // namespace

void CleanBinaries(const PProjectModel& project, const char* folder, bool recursive) {
    if (!folder) {
        if (project.IsProjectOpen()) ResetOwnFolder(project.GetProjectBinariesFolder());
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
        ResetOwnFolder(SString(folder) + kProjectBinariesFolder);
}
