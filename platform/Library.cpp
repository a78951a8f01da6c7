#include "platform/Library.h"

#include "platform/FileSystem.h"

#include <dlfcn.h>
#include <string>

namespace platform {

void* LoadLibrary(const char* path) {
    if (!path || (path[0] != '\\' && path[0] != '/')) return nullptr;
    std::string os = ToOsPath(path);
    return os.empty() ? nullptr : dlopen(os.c_str(), RTLD_NOW | RTLD_LOCAL);
}

bool FreeLibrary(void* library) {
    return library && dlclose(library) == 0;
}

void* GetLibraryEntry(void* library, const char* name) {
    return library && name ? dlsym(library, name) : nullptr;
}

} // namespace platform
