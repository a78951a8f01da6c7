#pragma once
#include <cstdint>
#include <memory>

#include "core/containers/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"

// Results of the zip reader; 0 is success.
constexpr uint32_t kZipOk = 0;
constexpr uint32_t kZipCannotOpen = 0x200; // the archive, or a target file or folder
constexpr uint32_t kZipWriteFailed = 0x400;
constexpr uint32_t kZipBadLocalHeader = 0x700; // also a central directory that cannot be walked
constexpr uint32_t kZipBadExtraField = 0x800;
constexpr uint32_t kZipEncrypted = 0x1000;
constexpr uint32_t kZipBadArgument = 0x10000;
constexpr uint32_t kZipUnsafeName = 0x20000; // a name that climbs out of its folder
constexpr uint32_t kZipTooLarge = 0x40000;   // more than the memory allowed for unpacking
constexpr uint32_t kZipNotReading = 0x80000;
constexpr uint32_t kZipBadData = 0x5000000; // also a CRC-32 or size that disagrees

// One entry of an archive, as GetZipEntry describes it.
struct ZIP_ITEM {
    int index = 0;        // for the request -1: the number of entries
    SString name;         // cleaned: no drive, no leading separator
    bool cleaned = false; // the stored name had a drive, leading separator or climb taken off
    bool isFolder = false;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
};

// An archive open for reading. The archive bytes are not copied: they must stay
// unchanged and alive until the handle is closed.
struct ZIP_HANDLE {
    ZIP_HANDLE();
    ~ZIP_HANDLE();

    int mode = 1; // 1: reading, the only mode
    std::unique_ptr<ZIP_READER> reader;
};

// Null when the bytes are not a zip archive.
std::unique_ptr<ZIP_HANDLE> OpenZipFromMemory(const void* bytes, uint32_t length);
uint32_t CloseZip(std::unique_ptr<ZIP_HANDLE> handle);
// Relative targets are placed under the folder; "\" after opening.
uint32_t SetZipBaseFolder(ZIP_HANDLE* handle, const char* folder);
// The bytes that unpacking into memory may still produce through the handle;
// SStream::kDefaultUnpackLimit after opening.
uint32_t SetZipMemoryLimit(ZIP_HANDLE* handle, int64_t bytes);

// Index -1 asks for the number of entries.
uint32_t GetZipEntry(ZIP_READER* reader, int index, ZIP_ITEM* item);
// A relative target lands under the base folder; missing folders are made.
uint32_t UnzipEntryToFile(ZIP_READER* reader, int index, const char* target);
// Appends a memory stream named by the target (without its base) to streams.
uint32_t UnzipEntryToMemory(ZIP_READER* reader, int index, const char* target,
                            SArray<SMem*>* streams);
// Makes base (may be null) joined with the relative path, with every parent.
bool CreateZipEntryFolder(const char* base, const char* relative);

// The name without drive letters, leading separators and what comes before a
// "\..\" or "/../" (in either separator mix). Two leading dots stay.
SString CleanZipEntryName(const char* name);
