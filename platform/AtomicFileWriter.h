#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

// Writes a whole file through a temporary file beside it, renamed over the target
// only once every byte has been written, flushed and synced. The old file stays
// intact until then, also when the disk fills up or the program is killed. The
// temporary's name is known in advance (".<name>.~tmp", then ".~tmp1" and on for
// writers of the same file at once) and each writer locks its own: the next save
// of a file takes over or removes what killed saves of it left behind.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter() { Discard(); }

    // Starts writing path (an internal path). Fails when its folder is missing, when
    // it names a folder or a read-only file. A link in its place is replaced by the
    // file, and what it led to stays as it was: the program's own outputs, where a
    // link may lead anywhere. With followLinks, for a person's documents, the file
    // that the link names through links to links is written beside itself and the
    // link stays; a link that leads to no file fails (ENOENT), and so do links that
    // go round (ELOOP). An existing file keeps its permissions. Whatever fails here
    // or later leaves errno saying why.
    bool Open(const char* path, bool followLinks = false);
    // The same for an OS path (UTF-8, '/'): the platform layer's own files.
    bool OpenOsPath(const std::string& osPath, bool followLinks = false);
    bool IsOpen() const { return m_file != nullptr; }

    // Appends bytes; false when the write failed.
    bool Write(const void* data, std::size_t size);
    // The temporary file, for writers that use stdio themselves; null when closed.
    std::FILE* GetFile() const { return m_file; }

    // Hands what was written so far to the disk without waiting for it, so that
    // the sync of Commit finds little left to do. Writers of many files start
    // each one's write-back before committing any: their syncs then share the
    // disk's few flushes instead of taking one each. False when a write failed.
    bool StartWriteBack();
    // Replaces the target with what was written. False, with the target as it was,
    // when any write, the flush, the sync, the close or the rename failed.
    bool Commit();
    // The same without the sync, for files nothing needs after a crash, such as a
    // run's temporaries: a crash may lose the content, the program never waits
    // for the disk.
    bool CommitUnsynced();
    // Drops what was written; the target stays as it was.
    void Discard();

private:
    bool Finish(bool sync);

    std::FILE* m_file = nullptr;
    std::string m_target;    // OS path
    std::string m_temporary; // OS path
};

// Writes size bytes as the whole content of path through an AtomicFileWriter.
bool WriteFileAtomic(const char* path, const void* data, std::size_t size,
                     bool followLinks = false);
// The same, committed unsynced.
bool WriteFileUnsynced(const char* path, const void* data, std::size_t size);

} // namespace platform
