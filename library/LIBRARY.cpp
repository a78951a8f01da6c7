/*
 * Opens the package file again for each operation on a record and finds its parts through the
 * record's content offset and tables. Merging the item JSON and extracting all files load the
 * whole package and check its length field and CRC; reading one file or decoding a picture goes
 * straight to the entry's offset without that check. Apart from the flag that remembers a matched
 * CRC, no operation changes the record, whose path, offset and tables must be filled in first.
 */
#include "library/LIBRARY.h"

#include <algorithm>

#include "core/formats/Checksum.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/ZipReader.h"
#include "core/io/FolderTree.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "library/LibraryFile.h"

namespace {

// Starts at 1, so the first records never carry serial 0; atomic, so that records can be made on
// several threads.
std::atomic<uint64_t> nextSerial{1};
// The size of an entry that reads to the end of the file.
constexpr int kWholeRest = -1;

// The caller makes sure that four bytes lie at the offset. They are joined one by one, so the
// offset needs no alignment.
uint32_t ReadU32At(const SMem& bytes, int at) {
    const uint8_t* data = bytes.GetBuffer() + at;
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
           uint32_t(data[3]) << 24;
}

// The entry's bytes when they lie in the package.
bool GetEntryBytes(const SMem& bytes, const SJsonObj& entry, int& pos, int& size) {
    pos = entry.GetInt("pos");
    size = entry.GetInt("size");
    // The sum is taken in 64 bits, since two large int values would overflow before the
    // comparison.
    return pos >= 0 && size >= 0 && int64_t(pos) + size <= bytes.GetSize();
}

} // namespace

LIBRARY::LIBRARY() : serial(nextSerial++) {}

bool LIBRARY::LoadChecked(SMem& bytes) const {
    if (!bytes.LoadFile(path.GetText()) || bytes.GetSize() < kLibraryCrcStart + 4) return false;
    // The length is compared on every load, the CRC only until it has matched once for this
    // record. A mismatch is not remembered, so the next call computes it again.
    if (ReadU32At(bytes, kLibraryLengthOffset) != uint32_t(bytes.GetSize())) return false;
    if (m_checked) return true;
    if (ReadU32At(bytes, kLibraryCrcOffset) != GetCRC32Mem(&bytes, kLibraryCrcStart)) return false;
    m_checked = true;
    return true;
}

bool LIBRARY::LoadItemJson(SJsonObj& target) const {
    SMem bytes;
    if (!LoadChecked(bytes)) return false;
    if (contentOffset < 0 || int64_t(contentOffset) + 4 > bytes.GetSize()) return false;
    const uint32_t length = ReadU32At(bytes, contentOffset);
    // The check above keeps the subtraction from going negative. With 1000 bytes and the content
    // at 900, a length up to 96 passes.
    if (length > uint32_t(bytes.GetSize() - contentOffset - 4)) return false;
    SString text;
    text.SetN(reinterpret_cast<const char*>(bytes.GetBuffer() + contentOffset + 4), int(length));
    SJsonObj content;
    if (!content.Parse(text.GetText(), nullptr)) return false;
    for (int i = 0; i < content.GetCount(); i++)
        content.CopyMemberTo(content.GetKeyAt(i), &target);
    return true;
}

// Each file lands below the prefix as the zip reader places its entries: the
// folders are made and checked to lie in the prefix, and the file is never
// opened through a link.
bool LIBRARY::ExtractAll(const char* prefix) const {
    SMem bytes;
    if (!prefix || !*prefix || !LoadChecked(bytes)) return false;
    if (!CreateZipEntryFolder(nullptr, prefix)) return false;
    const SString base = GetCanonicalFolder(prefix);
    if (base.IsEmpty()) return false;
    for (int i = 0; i < contentFiles.GetCount(); i++) {
        const SJsonObj* entry = SJsonItem::AsObj(contentFiles.GetItemAt(i));
        int pos = 0;
        int size = 0;
        if (!entry || !GetEntryBytes(bytes, *entry, pos, size)) return false;
        const SString relative = entry->GetString("path");
        if (!IsSafeLibraryPath(relative.GetText())) return false;
        // "a\b.png" gives the folder "a\"; a path without a separator gives an empty one, as -1 +
        // 1 is 0.
        const SString folder = relative.Left(relative.ReverseFindChars(-1, {'\\'}) + 1);
        const SString target = SString(prefix) + folder;
        // Tested before the folder is made, so that none is made outside the base, and again once
        // it exists.
        if (!LiesInFolder(target.GetText(), base) ||
            !CreateZipEntryFolder(prefix, folder.GetText()) ||
            !LiesInFolder(target.GetText(), base))
            return false;
        SFile file;
        if (!file.CreateWithoutFollowing((SString(prefix) + relative).GetText()) ||
            file.WriteData(bytes.GetBuffer() + pos, size) != size)
            return false;
    }
    return true;
}

bool LIBRARY::ReadFile(SStream* out, const char* relativePath) const {
    if (!out || !relativePath) return false;
    SFile file;
    if (!file.Open(path.GetText(), /*write=*/false, /*truncate=*/false, /*read=*/true,
                   /*shared=*/true))
        return false;
    for (int i = 0; i < contentFiles.GetCount(); i++) {
        const SJsonObj* entry = SJsonItem::AsObj(contentFiles.GetItemAt(i));
        // The table reader refuses paths that differ only in letter case, so the first match is
        // the sole one.
        if (!entry || entry->GetString("path").Compare(relativePath, /*caseSensitive=*/false) != 0)
            continue;
        const int size = entry->GetInt("size");
        if (size < 0) return false;
        file.Seek(entry->GetInt("pos"));
        out->CopyFrom(&file, size);
        return true;
    }
    return false;
}

bool LIBRARY::LoadImage(SImage* image, const char* relativePath) const {
    if (!image) return false;
    SMem bytes;
    if (!ReadFile(&bytes, relativePath) || bytes.GetSize() == 0) return false;
    return image->LoadFromMemory(bytes.GetBuffer(), bytes.GetSize());
}

bool LIBRARY::LoadEntryImage(SImage* image, const SJsonItem* item) const {
    const SJsonObj* entry = SJsonItem::AsObj(item);
    if (!image || !entry) return false;
    SFile file;
    if (!file.Open(path.GetText(), /*write=*/false, /*truncate=*/false, /*read=*/true,
                   /*shared=*/true))
        return false;
    const int64_t fileSize = file.GetSize64();
    int64_t pos = entry->GetInt("pos");
    if (pos < 0 || pos > fileSize) pos = fileSize;
    const int size = entry->GetInt("size");
    // With 1000 bytes and a position of 900, a size of 200 is cut to 100 and -1 also gives 100.
    // Any other negative size stays negative and is refused below, as is a position moved to the
    // end.
    const int64_t count =
        size == kWholeRest ? fileSize - pos : std::min<int64_t>(size, fileSize - pos);
    if (count <= 0) return false;
    file.Seek(int(pos));
    SMem bytes;
    if (bytes.CopyFrom(&file, int(count)) != int(count)) return false;
    return image->LoadFromMemory(bytes.GetBuffer(), bytes.GetSize());
}

bool LIBRARY::LoadThumbnail(SImage* image) const {
    return LoadEntryImage(image, thumbnailFiles.GetItemAt(0));
}
