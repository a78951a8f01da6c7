#include "core/io/FolderTree.h"

#include "core/text/SPath.h"
#include "platform/FileSystem.h"

namespace {

bool IsLocalFolder(SPath& folder, const char* path) {
    return path && *path && folder.SetFolder(path) == SPath::kLocal && folder.IsFolder();
}

} // namespace

bool CreateFolderTree(const char* path) {
    SPath folder;
    if (!IsLocalFolder(folder, path)) return false;
    SString full = folder.GetFullPath();
    std::optional<platform::FileInfo> info = platform::GetFileInfo(full.GetText());
    if (info && info->isFolder) return true;
    switch (platform::CreateFolder(full.GetText())) {
    case platform::FolderCreation::Created:
        return true;
    case platform::FolderCreation::Failed:
        return false;
    case platform::FolderCreation::ParentMissing:
        break;
    }
    SString parent = folder.GetParentFolder();
    if (!SPath(parent, /*folder=*/true).IsFolder() || !CreateFolderTree(parent.GetText()))
        return false;
    return platform::CreateFolder(full.GetText()) == platform::FolderCreation::Created;
}
