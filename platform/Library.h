#pragma once

// Dynamic libraries loaded at run time.
namespace platform {

// Loads the library file at an absolute internal path; the dynamic linker never
// searches for it. Null when the path is relative or the file does not load.
void* LoadLibrary(const char* path);
// LoadLibrary for a file that only its owner may change: null unless the path
// names a regular file that neither its group nor others may write. The file is
// checked and loaded through one open descriptor, so it cannot be swapped between.
void* LoadPrivateLibrary(const char* path);
// False when the library could not be freed; it then stays loaded.
bool FreeLibrary(void* library);
// The address of an exported symbol, or null.
void* GetLibraryEntry(void* library, const char* name);

} // namespace platform
