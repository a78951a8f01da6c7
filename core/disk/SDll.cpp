/*
 * Loads one library at a time by absolute path; Load and LoadPrivate share LoadFile, and both
 * loading anew and destruction go through Unload.
 */
#include "core/disk/SDll.h"

#include "core/disk/SDisk.h"
#include "core/text/SPath.h"
#include "platform/Library.h"

SDll::~SDll() {
    Unload();
}

bool SDll::Load(const char* path) {
    return LoadFile(path, /*privateOnly=*/false);
}

bool SDll::LoadPrivate(const char* path) {
    return LoadFile(path, /*privateOnly=*/true);
}

bool SDll::LoadFile(const char* path, bool privateOnly) {
    // False here may also mean that nothing was held, so m_module is tested below instead.
    Unload();
    SPath file;
    if (m_module) return false; // the one held could not be freed
    if (!path || file.Set(path) != SPath::kLocal) return false;
    const SString full = file.GetFullPath();
    m_module = privateOnly ? platform::LoadPrivateLibrary(full.GetText())
                           : platform::LoadLibrary(full.GetText());
    return m_module != nullptr;
}

void* SDll::GetEntry(const char* name) const {
    return platform::GetLibraryEntry(m_module, name);
}

bool SDll::Unload() {
    if (!m_module || !platform::FreeLibrary(m_module)) return false;
    m_module = nullptr;
    // While a library is held, a path set before the next Load counts as this library's file and
    // is deleted here.
    if (!m_path.IsEmpty()) DeleteFileForce(m_path.GetText());
    m_path = SString();
    return true;
}
