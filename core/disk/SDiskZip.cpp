#include "core/disk/SDisk.h"

#include "core/formats/SStreamZip.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"

int CreateZipFile(const char* path, const SStringArray* paths, const SStringArray* names,
                  const SArray<SMem*>* sources, const SArray<bool>* compress) {
    SFile file;
    if (!file.Create(path, /*createFolder=*/false)) return 0;
    int written = WriteZip(file, paths, names, compress, sources, /*storeOnly=*/false);
    if (!file.CloseWritten()) written = 0;
    // A half-written archive would open as a damaged one later.
    if (written == 0) DeleteFileForce(path);
    return written;
}

bool UnzipFile(const char* path, const char* folder) {
    SMem archive;
    return archive.LoadFile(path) && UnzipToFolder(archive, folder);
}
