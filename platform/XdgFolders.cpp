#include "platform/XdgFolders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string GetBaseFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    std::string home = GetOsHomeFolder();
    return home.empty() ? home : home + underHome;
}

bool IsFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

constexpr const char* kRuntimeVariable = "XDG_RUNTIME_DIR";
constexpr const char* kRuntimeFolderPrefix = "/VarnokStudio-runtime-";
constexpr mode_t kPrivateMode = 0700;

// A folder of this user that no one else reaches; never a link.
bool MakeOwnPrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), kPrivateMode) != 0 && errno != EEXIST) return false;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != getuid())
        return false;
    return (status.st_mode & 0777) == kPrivateMode || chmod(path.c_str(), kPrivateMode) == 0;
}

} // namespace

std::string ProvideRuntimeFolder() {
    const char* value = std::getenv(kRuntimeVariable);
    if (value && value[0] == '/') return value;
    const char* temp = std::getenv("TMPDIR");
    std::string folder = std::string(temp && temp[0] == '/' ? temp : "/tmp") +
                         kRuntimeFolderPrefix + std::to_string(getuid());
    if (!MakeOwnPrivateFolder(folder) || setenv(kRuntimeVariable, folder.c_str(), 1) != 0)
        return {};
    return folder;
}

std::string GetOsHomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->pw_dir;
}

std::string GetConfigHome() {
    return GetBaseFolder("XDG_CONFIG_HOME", "/.config");
}

std::string GetDataHome() {
    return GetBaseFolder("XDG_DATA_HOME", "/.local/share");
}

bool MakePrivateFolders(const std::string& folder) {
    if (folder.empty() || IsFolder(folder)) return !folder.empty();
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakePrivateFolders(folder.substr(0, slash)))
        return false;
    return mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(folder));
}

} // namespace platform
