#include "core/disk/ProgramData.h"

#include "platform/FileSystem.h"

#include <optional>

SString GetProgramDataFolder(const SString& programFolder) {
    if (programFolder.IsEmpty()) return programFolder;
    // VARNOK_DATA_FROM_PROGRAM: the data folder relative to the program's, as the
    // build lays out the installed prefix.
    const SString installed(
        platform::GetFullPath((programFolder + VARNOK_DATA_FROM_PROGRAM).GetText()).c_str());
    std::optional<platform::FileInfo> info = platform::GetFileInfo(installed.GetText());
    return info && info->isFolder ? installed : programFolder;
}
