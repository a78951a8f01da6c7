#pragma once
#include "core/text/SString.h"

// Holds a dynamic library loaded at run time and frees it when its owner is done
// with it or destroyed. A file recorded with it is deleted once the library is
// freed.
class SDll {
public:
    SDll() = default;
    SDll(const SDll&) = delete;
    SDll& operator=(const SDll&) = delete;
    virtual ~SDll();

    // Unloads what is held, then loads the library file at path, made absolute from
    // the current folder and never searched for. False leaves the holder empty.
    bool Load(const char* path);
    // Load, but only a file that neither its group nor others may write.
    bool LoadPrivate(const char* path);
    bool IsLoaded() const { return m_module != nullptr; }
    // The address of an exported symbol, or null.
    void* GetEntry(const char* name) const;

    // The file to delete after the library is freed; empty for none.
    void SetPath(const char* path) { m_path = path; }
    const SString& GetPath() const { return m_path; }

    // Frees the library, then deletes the recorded file and forgets it. True when a
    // library was freed; one that cannot be freed stays held, its file kept.
    bool Unload();

private:
    bool LoadFile(const char* path, bool privateOnly);

    SString m_path;
    void* m_module = nullptr;
};
