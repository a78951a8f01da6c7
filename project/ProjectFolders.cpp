#include "project/ProjectFolders.h"

SString GetPathFolder(const SPath& path) {
    return path.GetFolderPath();
}
