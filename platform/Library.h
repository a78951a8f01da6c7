#pragma once

// Dynamic libraries loaded at run time.
namespace platform {

// Loads the library file at an absolute internal path; the dynamic linker never
// searches for it. Null when the path is relative or the file does not load.
void* LoadLibrary(const char* path);
// False when the library could not be freed; it then stays loaded.
bool FreeLibrary(void* library);
// The address of an exported symbol, or null.
void* GetLibraryEntry(void* library, const char* name);

} // namespace platform
