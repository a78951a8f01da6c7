#include "project/ProjectFolders.h"

SPath ProjectPath;

SString GetPathFolder(const SPath& path) {
    return path.GetFolderPath();
}

bool IsProjectOpen() {
    return !GetPathFolder(ProjectPath).IsEmpty();
}

SString GetProjectFolder() {
    return GetPathFolder(ProjectPath);
}

SString GetProjectTempFolder() {
    return GetProjectFolder() + "TEMP\\";
}

SString GetProjectTextFolder() {
    return GetProjectFolder() + "TEXT\\";
}

SString GetProjectAssetFolder() {
    return GetProjectFolder() + "ASSET\\";
}

SString GetProjectBinariesFolder() {
    return GetProjectFolder() + "BINARIES\\";
}
