#include "project/ProjectFolders.h"

#include "core/disk/SDisk.h"

SString GetPathFolder(const SPath& path) {
    return path.GetFolderPath();
}

bool ReplaceFolderLink(const SString& folder) {
    if (!SDisk::IsLink(folder.GetText())) return true;
    SString link = folder;
    while (link.GetLength() > 1 && link.GetText()[link.GetLength() - 1] == '\\')
        link.SetLength(link.GetLength() - 1);
    return DeleteFileForce(link.GetText()) && SDisk().CreateFolder(folder.GetText());
}

bool ResetOwnFolder(const SString& folder) {
    return ReplaceFolderLink(folder) && SDisk().ResetFolder(folder.GetText());
}
