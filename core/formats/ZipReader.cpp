#include "core/formats/ZipReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <minizip/unzip.h>
#include <vector>

#include "core/containers/SArray.h"
#include "core/io/FolderTree.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/io/SStream.h"

namespace {

constexpr int ReadBufferSize = 16384;
constexpr uint32_t EncryptedFlag = 0x1;
constexpr uint32_t Utf8NameFlag = 0x800;
constexpr uLong Stored = 0;
// Room for the names of almost every entry in one read of its central record.
constexpr uLong kShortNameSize = 256;

// The archive bytes as minizip sees them through its I/O hooks.
struct MemorySource {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uint64_t position = 0;
};

voidpf ZCALLBACK OpenSource(voidpf, const void* source, int) {
    return const_cast<void*>(source);
}

uLong ZCALLBACK ReadSource(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* source = static_cast<MemorySource*>(stream);
    uint64_t left = source->position < source->length ? source->length - source->position : 0;
    uLong count = size < left ? size : uLong(left);
    if (count) memcpy(buffer, source->data + source->position, count);
    source->position += count;
    return count;
}

uLong ZCALLBACK WriteSource(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK TellSource(voidpf, voidpf stream) {
    return static_cast<MemorySource*>(stream)->position;
}

long ZCALLBACK SeekSource(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* source = static_cast<MemorySource*>(stream);
    uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? source->position
                    : origin == ZLIB_FILEFUNC_SEEK_END ? source->length
                                                       : 0;
    if (offset > source->length || base + offset > source->length) return -1;
    source->position = base + offset;
    return 0;
}

int ZCALLBACK CloseSource(voidpf, voidpf) {
    return 0;
}

int ZCALLBACK SourceError(voidpf, voidpf) {
    return 0;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// True when a component of the path is "..".
bool ClimbsOut(const SString& name) {
    const char* text = name.GetText();
    for (const char* part = text; *part;) {
        const char* end = part;
        while (*end && !IsSeparator(*end))
            end++;
        if (end - part == 2 && part[0] == '.' && part[1] == '.') return true;
        part = *end ? end + 1 : end;
    }
    return false;
}

bool IsAbsolute(const SString& path) {
    const char* text = path.GetText();
    return IsSeparator(text[0]) || (text[0] && text[1] == ':');
}

// MS-DOS and the hosts that share its attributes mark folders with bit 0x10;
// the others with the Unix directory bit in the high half.
bool IsFolderEntry(uLong versionMadeBy, uLong externalAttributes) {
    uLong host = versionMadeBy >> 8;
    bool dosLike = host == 0 || host == 7 || host == 11 || host == 14;
    return (externalAttributes & (dosLike ? 0x10 : 0x40000000)) != 0;
}

// A target cut at its last separator, and where its folders are made.
struct UnpackTarget {
    SString folder; // with its separator; empty when there is none
    SString name;
    bool absolute = false;
};

UnpackTarget SplitTarget(const char* target) {
    SString text(target ? target : "");
    int cut = text.GetLength() - 1;
    while (cut >= 0 && !IsSeparator(text.GetText()[cut]))
        cut--;
    UnpackTarget parts;
    parts.folder = cut < 0 ? SString() : text.Left(cut + 1);
    parts.name = text.Mid(cut + 1);
    parts.absolute = IsAbsolute(parts.folder);
    return parts;
}

// The bytes that one entry's data occupies in the archive.
struct ByteSpan {
    uint64_t end = 0;
    int index = 0;
};

} // namespace

struct ZIP_READER {
    ~ZIP_READER() {
        if (archive) unzClose(archive);
    }

    MemorySource source;
    unzFile archive = nullptr;
    int count = 0;
    int current = 0; // the archive's current entry; -1 when unknown
    // The entry whose data the check of its local header left open for
    // unpacking, with its central record; -1 when none is open.
    int openEntry = -1;
    unz_file_info64 openInfo{};
    ZIP_ITEM cachedItem;
    int cachedIndex = -1;
    std::unique_ptr<uint8_t[]> readBuffer;
    std::vector<char> nameBuffer;
    SString baseFolder = "\\";
    SString canonicalBase; // the base folder with every link resolved, once known
    int64_t memoryLeft = SStream::kDefaultUnpackLimit; // what unpacking to memory may still make
    std::map<uint64_t, ByteSpan> spans; // of the entries described, by where their data starts
};

namespace {

void CloseOpenEntry(ZIP_READER* reader) {
    if (reader->openEntry < 0) return;
    unzCloseCurrentFile(reader->archive);
    reader->openEntry = -1;
}

// Steps the archive's current entry to the index.
uint32_t GoToEntry(ZIP_READER* reader, int index) {
    if (index != reader->current) CloseOpenEntry(reader);
    if (reader->current < 0 || index < reader->current) {
        reader->current = -1;
        if (unzGoToFirstFile(reader->archive) != UNZ_OK) return kZipBadLocalHeader;
        reader->current = 0;
    }
    while (reader->current < index) {
        if (unzGoToNextFile(reader->archive) != UNZ_OK) {
            reader->current = -1;
            return kZipBadLocalHeader;
        }
        reader->current++;
    }
    return kZipOk;
}

// The local header must agree with the central directory, and its extra field
// must lie inside the archive. dataStart receives where the entry's data begins.
// A sound entry stays open, so that unpacking it next opens it only once.
uint32_t CheckLocalHeader(ZIP_READER* reader, const unz_file_info64& info, uint64_t& dataStart) {
    CloseOpenEntry(reader);
    if (unzOpenCurrentFile(reader->archive) != UNZ_OK) return kZipBadLocalHeader;
    reader->openEntry = reader->current;
    reader->openInfo = info;
    dataStart = unzGetCurrentFileZStreamPos64(reader->archive);
    int extraSize = unzGetLocalExtrafield(reader->archive, nullptr, 0);
    if (extraSize > 0) {
        std::vector<uint8_t> extra(size_t(extraSize), 0);
        if (unzGetLocalExtrafield(reader->archive, extra.data(), unsigned(extraSize)) !=
            extraSize) {
            CloseOpenEntry(reader);
            return kZipBadExtraField;
        }
    }
    return kZipOk;
}

// True when the entry's data overlaps another entry's: a few records pointing
// into the same deflated bytes would unpack to far more than the archive holds.
bool SharesBytes(ZIP_READER* reader, uint64_t start, uint64_t size) {
    uint64_t end = start + std::min<uint64_t>(size, reader->source.length);
    if (end == start) return false;
    auto next = reader->spans.lower_bound(start);
    if (next != reader->spans.end() && next->first < end && next->second.index != reader->current)
        return true;
    if (next != reader->spans.begin()) {
        auto before = std::prev(next);
        if (before->second.end > start && before->second.index != reader->current) return true;
    }
    reader->spans.emplace(start, ByteSpan{end, reader->current});
    return false;
}

// The current entry's central record and stored name; most names fit the
// first read.
bool ReadCurrentRecord(ZIP_READER* reader, unz_file_info64& info, std::vector<char>& name) {
    name.assign(kShortNameSize, 0);
    if (unzGetCurrentFileInfo64(reader->archive, &info, name.data(), kShortNameSize - 1, nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        return false;
    if (info.size_filename < kShortNameSize) {
        name[info.size_filename] = 0;
        return true;
    }
    name.assign(info.size_filename + 1, 0);
    return unzGetCurrentFileInfo64(reader->archive, &info, name.data(), info.size_filename, nullptr,
                                   0, nullptr, 0) == UNZ_OK;
}

uint32_t DescribeCurrent(ZIP_READER* reader, ZIP_ITEM* item) {
    unz_file_info64 info;
    std::vector<char>& stored = reader->nameBuffer;
    if (!ReadCurrentRecord(reader, info, stored)) return kZipBadLocalHeader;
    uint64_t dataStart = 0;
    if (uint32_t result = CheckLocalHeader(reader, info, dataStart)) return result;
    if (SharesBytes(reader, dataStart, info.compressed_size)) {
        CloseOpenEntry(reader);
        return kZipBadLocalHeader;
    }

    SString name(stored.data());
    if (info.flag & Utf8NameFlag) name.FromUtf8();
    item->index = reader->current;
    item->name = CleanZipEntryName(name.GetText());
    item->cleaned = item->name.Compare(name) != 0;
    if (ClimbsOut(item->name)) return kZipUnsafeName;
    item->isFolder = IsFolderEntry(info.version, info.external_fa);
    item->compressedSize = uint32_t(info.compressed_size);
    item->uncompressedSize = uint32_t(info.uncompressed_size);
    return kZipOk;
}

// Moves to the entry and describes it.
uint32_t PrepareEntry(ZIP_READER* reader, int index, ZIP_ITEM* item) {
    if (!reader || index < 0 || index >= reader->count) return kZipBadArgument;
    if (uint32_t result = GoToEntry(reader, index)) return result;
    return GetZipEntry(reader, index, item);
}

// Whether a folder under the base folder stays inside it once the links on the
// way are resolved, as the file server checks its files. Everything lies in
// the root, the base of a reader that was given none.
bool LiesInBase(ZIP_READER* reader, const SString& folder) {
    const SString& base = reader->baseFolder;
    if (base.GetLength() <= 1) return true;
    if (reader->canonicalBase.IsEmpty()) {
        CreateZipEntryFolder(nullptr, base.GetText());
        reader->canonicalBase = GetCanonicalFolder(base.GetText());
        if (reader->canonicalBase.IsEmpty()) return false;
    }
    return LiesInFolder(folder.GetText(), reader->canonicalBase);
}

// Inflates or copies the current entry piece by piece into write, then checks
// its size and CRC-32.
template <class Write> uint32_t UnpackCurrent(ZIP_READER* reader, Write write) {
    unz_file_info64 info;
    const bool open = reader->openEntry == reader->current;
    if (open)
        info = reader->openInfo;
    else if (unzGetCurrentFileInfo64(reader->archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
             UNZ_OK)
        return kZipBadLocalHeader;
    if (info.flag & EncryptedFlag) return kZipEncrypted;
    if (info.compression_method != Stored && info.compression_method != Z_DEFLATED)
        return kZipBadData;
    if (!open && unzOpenCurrentFile(reader->archive) != UNZ_OK) return kZipBadLocalHeader;
    reader->openEntry = -1;
    if (!reader->readBuffer) reader->readBuffer = std::make_unique<uint8_t[]>(ReadBufferSize);

    uint32_t result = kZipOk;
    uint64_t total = 0;
    for (;;) {
        int read = unzReadCurrentFile(reader->archive, reader->readBuffer.get(), ReadBufferSize);
        if (read < 0) {
            result = kZipBadData;
            break;
        }
        if (read == 0) break;
        // Data beyond the declared size is damage; it is not kept.
        if (total + uint64_t(read) > info.uncompressed_size) {
            result = kZipBadData;
            break;
        }
        if (!write(reader->readBuffer.get(), read)) {
            result = kZipWriteFailed;
            break;
        }
        total += uint64_t(read);
    }
    if (result == kZipOk && total != info.uncompressed_size) result = kZipBadData;
    if (unzCloseCurrentFile(reader->archive) == UNZ_CRCERROR && result == kZipOk)
        result = kZipBadData;
    return result;
}

} // namespace

ZIP_HANDLE::ZIP_HANDLE() = default;
ZIP_HANDLE::~ZIP_HANDLE() = default;

std::unique_ptr<ZIP_HANDLE> OpenZipFromMemory(const void* bytes, uint32_t length) {
    if (!bytes) return nullptr;
    auto reader = std::make_unique<ZIP_READER>();
    reader->source.data = static_cast<const uint8_t*>(bytes);
    reader->source.length = length;
    zlib_filefunc64_def hooks = {OpenSource, ReadSource,  WriteSource, TellSource,
                                 SeekSource, CloseSource, SourceError, nullptr};
    reader->archive = unzOpen2_64(&reader->source, &hooks);
    if (!reader->archive) return nullptr;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(reader->archive, &global) != UNZ_OK || global.number_entry > INT32_MAX)
        return nullptr;
    reader->count = int(global.number_entry);
    auto handle = std::make_unique<ZIP_HANDLE>();
    handle->reader = std::move(reader);
    return handle;
}

uint32_t CloseZip(std::unique_ptr<ZIP_HANDLE> handle) {
    if (!handle) return kZipBadArgument;
    if (handle->mode != 1) return kZipNotReading;
    return kZipOk;
}

uint32_t SetZipBaseFolder(ZIP_HANDLE* handle, const char* folder) {
    if (!handle) return kZipBadArgument;
    if (handle->mode != 1) return kZipNotReading;
    SString& base = handle->reader->baseFolder;
    base = folder ? folder : "";
    if (base.IsEmpty() || !IsSeparator(base.GetText()[base.GetLength() - 1])) base += "\\";
    handle->reader->canonicalBase = "";
    return kZipOk;
}

uint32_t SetZipMemoryLimit(ZIP_HANDLE* handle, int64_t bytes) {
    if (!handle) return kZipBadArgument;
    if (handle->mode != 1) return kZipNotReading;
    handle->reader->memoryLeft = std::max<int64_t>(bytes, 0);
    return kZipOk;
}

uint32_t GetZipEntry(ZIP_READER* reader, int index, ZIP_ITEM* item) {
    if (!reader || !item || index < -1 || index >= reader->count) return kZipBadArgument;
    if (index != -1 && index == reader->cachedIndex) {
        *item = reader->cachedItem;
        return kZipOk;
    }
    if (index == -1) {
        *item = ZIP_ITEM();
        item->index = reader->count;
        return kZipOk;
    }
    if (uint32_t result = GoToEntry(reader, index)) return result;
    ZIP_ITEM described;
    if (uint32_t result = DescribeCurrent(reader, &described)) return result;
    reader->cachedItem = described;
    reader->cachedIndex = index;
    *item = described;
    return kZipOk;
}

// A relative target lies in the base folder before its folders are made, so
// that none is made through a link, and again before the file is opened, which
// never goes through a link either.
uint32_t UnzipEntryToFile(ZIP_READER* reader, int index, const char* target) {
    ZIP_ITEM item;
    if (uint32_t result = PrepareEntry(reader, index, &item)) return result;
    SString path(target ? target : "");
    const char* base = reader->baseFolder.GetText();
    if (item.isFolder) {
        bool absolute = IsAbsolute(path);
        SString folder = absolute ? path : SString(base) + path;
        if (!absolute && !LiesInBase(reader, folder)) return kZipUnsafeName;
        if (!CreateZipEntryFolder(absolute ? nullptr : base, path.GetText())) return kZipCannotOpen;
        return absolute || LiesInBase(reader, folder) ? kZipOk : kZipUnsafeName;
    }

    UnpackTarget parts = SplitTarget(target);
    SString full = parts.absolute ? parts.folder : SString(base) + parts.folder;
    if (!parts.absolute && !LiesInBase(reader, full)) return kZipUnsafeName;
    CreateZipEntryFolder(parts.absolute ? nullptr : base, parts.folder.GetText());
    if (parts.name.IsEmpty()) return kZipOk;
    if (!parts.absolute && !LiesInBase(reader, full)) return kZipUnsafeName;
    full += parts.name;

    SFile file;
    if (!file.CreateWithoutFollowing(full.GetText())) return kZipCannotOpen;
    const uint32_t result = UnpackCurrent(reader, [&file](const uint8_t* bytes, int count) {
        return file.WriteData(bytes, count) == count;
    });
    // A full disk may show only when stdio hands over what it holds.
    if (result == kZipOk && !file.CloseWritten()) return kZipWriteFailed;
    return result;
}

uint32_t UnzipEntryToMemory(ZIP_READER* reader, int index, const char* target,
                            SArray<SMem*>* streams) {
    ZIP_ITEM item;
    if (uint32_t result = PrepareEntry(reader, index, &item)) return result;
    if (item.isFolder) return kZipOk;
    UnpackTarget parts = SplitTarget(target);
    if (parts.name.IsEmpty()) return kZipOk;
    if (int64_t(item.uncompressedSize) > reader->memoryLeft) return kZipTooLarge;
    reader->memoryLeft -= int64_t(item.uncompressedSize);
    SString full = (parts.absolute ? SString() : reader->baseFolder) + parts.folder + parts.name;

    auto owned = std::make_unique<SMem>();
    SMem* mem = owned.get();
    mem->SetName(full.Mid(1));
    if (streams) streams->Add(owned.release());
    uint32_t result = UnpackCurrent(reader, [mem](const uint8_t* bytes, int count) {
        return mem->WriteData(bytes, count) == count;
    });
    mem->Seek(0);
    return result;
}

bool CreateZipEntryFolder(const char* base, const char* relative) {
    SString folder = SString(base ? base : "") + (relative ? relative : "");
    return CreateFolderTree(folder.GetText());
}

SString CleanZipEntryName(const char* name) {
    const char* rest = name ? name : "";
    static const char* const Climbs[] = {"\\..\\", "\\../", "/../", "/..\\"};
    for (bool changed = true; changed;) {
        changed = true;
        if (rest[0] && rest[1] == ':')
            rest += 2;
        else if (IsSeparator(rest[0]))
            rest++;
        else {
            changed = false;
            for (const char* climb : Climbs)
                if (const char* found = strstr(rest, climb)) {
                    rest = found + 4;
                    changed = true;
                    break;
                }
        }
    }
    return SString(rest);
}
