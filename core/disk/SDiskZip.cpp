#include "core/disk/SDisk.h"

#include "core/formats/SStreamZip.h"
#include "core/formats/ZipReader.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "platform/FileSystem.h"

namespace {

constexpr uint32_t LocalHeaderSignature = 0x04034B50;

bool StartsWithLocalHeader(const SMem& archive) {
    const uint8_t* bytes = archive.GetBuffer();
    return archive.GetSize() > 3 && (bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                     uint32_t(bytes[3]) << 24) == LocalHeaderSignature;
}

} // namespace

int CreateZipFile(const char* path, const SStringArray* paths, const SStringArray* names,
                  const SArray<SMem*>* sources) {
    SFile file;
    if (!file.Create(path, /*createFolder=*/false)) return 0;
    int written = WriteZip(file, paths, names, /*compress=*/nullptr, sources, /*storeOnly=*/false);
    file.Close();
    // A half-written archive would open as a damaged one later.
    if (written == 0) DeleteFileForce(path);
    return written;
}

bool UnzipFile(const char* path, const char* folder) {
    SMem archive;
    if (!archive.LoadFile(path) || !StartsWithLocalHeader(archive)) return false;
    std::unique_ptr<ZIP_HANDLE> handle =
        OpenZipFromMemory(archive.GetBuffer(), uint32_t(archive.GetSize()));
    if (!handle) return false;
    // Entries land under the folder; a relative one is taken from the current folder.
    SString base(folder && *folder ? platform::GetFullPath(folder) : platform::GetCurrentFolder());
    ZIP_READER* reader = handle->reader.get();
    ZIP_ITEM item;
    bool whole = SetZipBaseFolder(handle.get(), base.GetText()) == kZipOk &&
                 GetZipEntry(reader, -1, &item) == kZipOk;
    const int count = whole ? item.index : 0;
    for (int i = 0; i < count && whole; i++)
        whole = GetZipEntry(reader, i, &item) == kZipOk &&
                UnzipEntryToFile(reader, i, item.name.GetText()) == kZipOk;
    CloseZip(std::move(handle));
    return whole;
}
