/*
 * Loads shared libraries through dlopen, turning each internal path into a system path first, and
 * hands out the raw handle that symbol lookup and release take.
 */
#include "platform/Library.h"

#include "platform/FileSystem.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void* LoadLibrary(const char* path) {
    if (!path || (path[0] != '\\' && path[0] != '/')) return nullptr;
    std::string os = ToOsPath(path);
    return os.empty() ? nullptr : dlopen(os.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* LoadPrivateLibrary(const char* path) {
    if (!path || (path[0] != '\\' && path[0] != '/')) return nullptr;
    std::string os = ToOsPath(path);
    if (os.empty()) return nullptr;
    int file = open(os.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return nullptr;
    struct stat status;
    void* library = nullptr;
    // Mode 0644 passes; 0664 fails, as 0664 & 0022 leaves 0020.
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
        (status.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
        // This name leads to the open file itself, whatever the path names by now.
        std::string descriptor = "/proc/self/fd/" + std::to_string(file);
        library = dlopen(descriptor.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // A loaded library keeps its own mappings, so the descriptor can go.
    close(file);
    return library;
}

bool FreeLibrary(void* library) {
    return library && dlclose(library) == 0;
}

void* GetLibraryEntry(void* library, const char* name) {
    return library && name ? dlsym(library, name) : nullptr;
}

} // namespace platform
