/*
 * Creates zip files and unpacks them, reporting a failure as a COPY_FAILURE that holds the paths,
 * the system error and the side at fault. Which side that is follows from the text the zip code
 * fills in: a named unreadable source or a named unwritten target, else the other side.
 */
#include "core/disk/SDisk.h"

#include <cerrno>

#include "core/formats/SStreamZip.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"

int CreateZipFile(const char* path, const SStringArray* paths, const SStringArray* names,
                  const SArray<SMem*>* sources, const SArray<bool>* compress,
                  COPY_FAILURE* failure) {
    SFile file;
    SString unreadable;
    int written = 0;
    int error = 0;
    if (file.Create(path, /*createFolder=*/false)) {
        // Cleared so that a WriteZip failure without a system error does not report an older one.
        errno = 0;
        written = WriteZip(file, paths, names, compress, sources, /*storeOnly=*/false, &unreadable);
        // Taken at once, since closing and deleting may change errno.
        error = errno;
        // What the buffer held until now may be what meets a full disk.
        if (!file.CloseWritten() && written != 0) {
            written = 0;
            error = errno;
        }
        // A half-written archive would open as a damaged one later.
        if (written == 0) DeleteFileForce(path);
    } else {
        error = errno;
    }
    if (written == 0 && failure)
        *failure = {unreadable, path, error,
                    unreadable.IsEmpty() ? platform::CopyFault::Target
                                         : platform::CopyFault::Source};
    return written;
}

bool UnzipFile(const char* path, const char* folder, COPY_FAILURE* failure) {
    SMem archive;
    if (!archive.LoadFile(path)) {
        if (failure) *failure = {path, folder, errno, platform::CopyFault::Source};
        return false;
    }
    SString unwritten;
    if (UnzipToFolder(archive, folder, &unwritten)) return true;
    // With no unwritten file named, the archive itself is blamed and the error is 0, as errno may
    // then be stale.
    if (failure)
        *failure = {path, unwritten, unwritten.IsEmpty() ? 0 : errno,
                    unwritten.IsEmpty() ? platform::CopyFault::Source
                                        : platform::CopyFault::Target};
    return false;
}
