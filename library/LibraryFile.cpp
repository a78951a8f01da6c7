#include "library/LibraryFile.h"

#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>

#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "library/HeldFolder.h"
#include "library/LIBRARY.h"
#include "library/LibraryPackers.h"
#include "platform/ReadOnlyFile.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"

// Layout, little-endian: the magic with its zero (15 bytes), the CRC-32 of bytes
// 19 to the end (4), the version 1 (2), a second version word 1 (2), the file's
// length (4), a reserved word (4), the kind text with its zero, the blob offset,
// the content offset and the manifest length (4 each), the manifest text, the
// thumbnail table and the content table (a count, then per entry the path with
// its zero, the size and the offset in the blob), at the content offset the
// content length and text, and at the blob offset the data blob: the files of
// both tables in table order.

namespace {

constexpr uint16_t kVersion = 1;
constexpr int kVersionOffset = 19;
constexpr int kKindOffset = 31;
// The fixed fields after the kind text: blob offset, content offset, manifest length.
constexpr int kOffsetFieldsSize = 12;
// The shortest table entry: a one-character path, its zero, the size and the offset.
constexpr int kMinEntrySize = 9;
// Both JSON texts: one member a line, no TAB before the top level's members,
// empty members left out.
constexpr int kJsonIndent = 1;
constexpr uint32_t kJsonFlags = SJsonItem::SkipEmpty | SJsonItem::DeepEmpty;
constexpr const char* kKindTexts[] = {"", "interface", "scene", "object"};
// The first read of a package takes the head of most; a longer head is read on.
constexpr int kFirstReadBytes = 4096;
// A file name's extension and, in exported packages, the tag before it: ".scn".
constexpr int kTagLength = 4;

// Reads the head's bytes without ever passing its end; a read past it fails the
// reader for good.
class HeadReader {
public:
    HeadReader(const uint8_t* data, int size) : m_data(data), m_size(size) {}
    explicit HeadReader(SMem& head) : HeadReader(head.GetBuffer(), head.GetSize()) {}

    bool IsGood() const { return m_good; }
    int GetPosition() const { return m_position; }
    int GetRemaining() const { return m_size - m_position; }
    void Seek(int position) {
        if (position < 0 || position > m_size) m_good = false;
        if (m_good) m_position = position;
    }
    void Skip(int count) { Seek(m_position + count); }
    uint32_t ReadU32() { return uint32_t(ReadBytes(4)); }
    uint16_t ReadU16() { return uint16_t(ReadBytes(2)); }
    // Through the next zero byte; a text without one fails.
    SString ReadStringZ() {
        if (!m_good) return SString();
        const void* zero = std::memchr(m_data + m_position, 0, size_t(GetRemaining()));
        if (!zero) {
            m_good = false;
            return SString();
        }
        const int length = int(static_cast<const uint8_t*>(zero) - (m_data + m_position));
        SString text;
        text.SetN(reinterpret_cast<const char*>(m_data + m_position), length);
        m_position += length + 1;
        return text;
    }
    SString ReadText(int length) {
        if (length < 0 || length > GetRemaining()) m_good = false;
        if (!m_good) return SString();
        SString text;
        text.SetN(reinterpret_cast<const char*>(m_data + m_position), length);
        m_position += length;
        return text;
    }

private:
    uint64_t ReadBytes(int count) {
        if (count > GetRemaining()) m_good = false;
        if (!m_good) return 0;
        uint64_t value = 0;
        for (int i = 0; i < count; i++)
            value |= uint64_t(m_data[m_position + i]) << (8 * i);
        m_position += count;
        return value;
    }

    const uint8_t* m_data;
    int m_size;
    int m_position = 0;
    bool m_good = true;
};

int GetKindOfText(const SString& text) {
    for (int kind = LIBRARY::kKindInterface; kind <= LIBRARY::kKindObject; kind++)
        if (text.Equals(kKindTexts[kind])) return kind;
    return LIBRARY::kKindNone;
}

// A table into entries {"path", "size", "pos"}; every entry's bytes lie in the file.
// A table naming one path twice, ignoring case, is refused: the sheet would show
// the first of them and the extraction keep the last.
bool ReadTable(HeadReader& reader, uint32_t blobOffset, int64_t fileSize, SJsonArray& entries) {
    const uint32_t count = reader.ReadU32();
    if (!reader.IsGood() || count > uint32_t(reader.GetRemaining() / kMinEntrySize)) return false;
    std::unordered_set<std::string> seen;
    for (uint32_t i = 0; i < count; i++) {
        const SString path = reader.ReadStringZ();
        const uint32_t size = reader.ReadU32();
        const uint32_t offset = reader.ReadU32();
        const int64_t pos = int64_t(blobOffset) + offset;
        if (!reader.IsGood() || !IsSafeLibraryPath(path.GetText()) || pos + size > fileSize ||
            !seen.insert(path.Lower().GetText()).second)
            return false;
        SJsonObj* entry = entries.AddObj(-1);
        entry->SetString("path", path);
        entry->SetInt("size", int32_t(size));
        entry->SetInt("pos", int32_t(pos));
    }
    return true;
}

// The blob offset and content offset of a package, from its first bytes.
bool ReadOffsets(const uint8_t* first, int size, uint32_t& blobOffset, uint32_t& contentOffset) {
    HeadReader reader(first, size);
    if (!reader.ReadStringZ().Equals(kLibraryMagic)) return false;
    reader.Seek(kKindOffset);
    reader.ReadStringZ();
    blobOffset = reader.ReadU32();
    contentOffset = reader.ReadU32();
    return reader.IsGood();
}

// Capitalises each word: the first letter up, the rest down; blanks end words.
void CapitaliseWords(SString& text) {
    bool wordStart = true;
    for (int i = 0; i < text.GetLength(); i++) {
        const char c = text.GetText()[i];
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        if (wordStart && c >= 'a' && c <= 'z') text.SetAt(i, char(c - 'a' + 'A'));
        if (!wordStart && c >= 'A' && c <= 'Z') text.SetAt(i, char(c - 'A' + 'a'));
        wordStart = false;
    }
}

bool StartsWithNoCase(const SString& text, const SString& start) {
    return !start.IsEmpty() && text.GetLength() >= start.GetLength() &&
           text.Left(start.GetLength()).Compare(start, /*caseSensitive=*/false) == 0;
}

// Each file of the list (relative to base) into the table and the blob, read
// straight into the blob's end.
bool WriteTable(SMem& out, SMem& blob, const SString& base, const SStringArray& paths) {
    out.WriteU32(uint32_t(paths.GetCount()));
    HeldFolder folders;
    for (int i = 0; i < paths.GetCount(); i++) {
        const SString& relative = paths.GetAt(i);
        const SString full = base + relative;
        if (base.IsEmpty() || relative.IsEmpty()) return false;
        const platform::ReadOnlyFile file(folders.Of(full), full.GetText());
        const int64_t size = file.GetSize();
        const int at = blob.GetSize();
        if (!file.IsOpen() || size <= 0 || size > std::numeric_limits<int32_t>::max() - at)
            return false;
        blob.SetSize(at + int(size));
        if (!file.ReadAt(0, blob.GetBuffer() + at, size_t(size))) return false;
        out.WriteStringZ(relative.GetText());
        out.WriteU32(uint32_t(size));
        out.WriteU32(uint32_t(at));
    }
    return true;
}

// Writes the JSON text after a 4-byte length placeholder at lengthAt, then fills it.
bool WriteJsonText(SMem& out, const SJsonObj& json, int lengthAt) {
    const int start = out.GetSize();
    if (!json.Write(&out, kJsonIndent, kJsonFlags)) return false;
    const int end = out.GetSize();
    out.Seek(lengthAt);
    out.WriteU32(uint32_t(end - start));
    out.Seek(end);
    return true;
}

void PatchU32(SMem& out, int at, uint32_t value) {
    const int end = out.Tell();
    out.Seek(at);
    out.WriteU32(value);
    out.Seek(end);
}

} // namespace

bool WriteLibraryFile(SMem& out, PProjectModel& project, const char* item, const char* kind) {
    if (!item || !kind) return false;
    const int assetKind = GetAssetKindOfName(item);
    const int kindNumber = GetKindOfText(kind);
    const int expected = assetKind == kAssetScene    ? LIBRARY::kKindScene
                         : assetKind == kAssetObject ? LIBRARY::kKindObject
                                                     : LIBRARY::kKindInterface;
    if (kindNumber == LIBRARY::kKindNone || kindNumber != expected) return false;

    SJsonObj root;
    SJsonObj* manifest = root.GetObj("manifest");
    manifest->SetString("type", kind);
    SJsonObj* stats = manifest->GetObj("stats")->GetObj(kind);
    SJsonObj* content = root.GetObj("content");
    SStringArray thumbnails;
    SStringArray files;
    int manifestFont = -1;
    int contentFont = -1;
    SString base;
    bool packed = false;
    if (kindNumber == LIBRARY::kKindScene) {
        packed = PackLibraryScene(project, item, *stats, *content, thumbnails, files);
        base = project.GetAssetFolder(item);
    } else if (kindNumber == LIBRARY::kKindObject) {
        packed = PackLibraryObject(project, item, *stats, *content, thumbnails, files);
        base = project.GetAssetFolder(item);
    } else {
        packed = PackLibraryInterface(project, item, *stats, *content, thumbnails, files,
                                      manifestFont, contentFont);
        base = GetProjectLibraryFolder(project) + (item + 1) + "\\";
    }
    if (!packed) return false;
    manifest->SetInt("manifestFont", manifestFont);
    manifest->SetInt("contentFont", contentFont);

    out.WriteString(kLibraryMagic, -1);
    out.WriteU8(0);
    out.WriteU32(0);
    out.WriteU16(kVersion);
    out.WriteU16(kVersion);
    out.WriteU32(0);
    out.WriteU32(0);
    out.WriteStringZ(kind);
    const int blobOffsetAt = out.Tell();
    const int contentOffsetAt = blobOffsetAt + 4;
    const int manifestLengthAt = contentOffsetAt + 4;
    for (int i = 0; i < kOffsetFieldsSize; i++)
        out.WriteU8(0);
    if (!WriteJsonText(out, *manifest, manifestLengthAt)) return false;

    SMem blob;
    if (!WriteTable(out, blob, project.GetProjectFolder(), thumbnails) ||
        !WriteTable(out, blob, base, files))
        return false;

    const int contentAt = out.Tell();
    PatchU32(out, contentOffsetAt, uint32_t(contentAt));
    out.WriteU32(0);
    if (!WriteJsonText(out, *content, contentAt)) return false;

    const int blobAt = out.Tell();
    if (blob.GetSize() > 0 && out.WriteData(blob.GetBuffer(), blob.GetSize()) != blob.GetSize())
        return false;
    PatchU32(out, blobOffsetAt, uint32_t(blobAt));
    PatchU32(out, kLibraryLengthOffset, uint32_t(out.GetSize()));
    PatchU32(out, kLibraryCrcOffset, GetCRC32Mem(&out, kLibraryCrcStart));
    return true;
}

bool ReadLibraryHeader(SMem& head, int64_t fileSize, LIBRARY& record) {
    HeadReader reader(head);
    if (!reader.ReadStringZ().Equals(kLibraryMagic)) return false;
    reader.Seek(kVersionOffset);
    const uint16_t version = reader.ReadU16();
    reader.ReadU16();
    if (!reader.IsGood() || version != kVersion) return false;
    record.name = MakeLibraryDisplayName(record.path.GetText());
    return ReadLibraryItemHeader(head, fileSize, record);
}

bool ReadLibraryItemHeader(SMem& head, int64_t fileSize, LIBRARY& record) {
    if (fileSize > std::numeric_limits<int32_t>::max()) return false;
    HeadReader reader(head);
    reader.Seek(kKindOffset);
    record.kind = GetKindOfText(reader.ReadStringZ());
    const uint32_t blobOffset = reader.ReadU32();
    const uint32_t contentOffset = reader.ReadU32();
    const uint32_t manifestLength = reader.ReadU32();
    const SString manifestText = reader.ReadText(
        int(std::min<uint32_t>(manifestLength, uint32_t(std::numeric_limits<int32_t>::max()))));
    if (!reader.IsGood() || record.kind == LIBRARY::kKindNone || blobOffset > fileSize ||
        int64_t(contentOffset) + 4 > fileSize)
        return false;
    SJsonObj manifest;
    if (!manifest.Parse(manifestText.GetText(), nullptr)) return false;
    record.contentOffset = int(contentOffset);
    record.manifestFont = manifest.GetInt("manifestFont");
    record.contentFont = manifest.GetInt("contentFont");
    record.thumbnailFiles.Clear();
    record.contentFiles.Clear();
    return ReadTable(reader, blobOffset, fileSize, record.thumbnailFiles) &&
           ReadTable(reader, blobOffset, fileSize, record.contentFiles);
}

bool ReadLibraryPackage(const char* path, LIBRARY& record, const platform::OpenFolder* folder) {
    if (!path) return false;
    const platform::ReadOnlyFile file = folder ? platform::ReadOnlyFile(*folder, path)
                                               : platform::ReadOnlyFile(path);
    const int64_t fileSize = file.GetSize();
    uint8_t first[kFirstReadBytes];
    const int firstSize = int(std::min<int64_t>(fileSize, kFirstReadBytes));
    if (!file.IsOpen() || !file.ReadAt(0, first, size_t(firstSize))) return false;
    uint32_t blobOffset = 0;
    uint32_t contentOffset = 0;
    if (!ReadOffsets(first, firstSize, blobOffset, contentOffset) ||
        contentOffset > kLibraryMaxHeadBytes || int64_t(contentOffset) > fileSize)
        return false;
    // The head ends at the content offset: the tables must not reach past it.
    SMem head;
    head.Alloc(int(contentOffset));
    const int read = std::min(firstSize, head.GetSize());
    if (read > 0) std::memcpy(head.GetBuffer(), first, size_t(read));
    if (head.GetSize() > read &&
        !file.ReadAt(read, head.GetBuffer() + read, size_t(head.GetSize() - read)))
        return false;
    record.path = path;
    return ReadLibraryHeader(head, fileSize, record);
}

SString MakeLibraryDisplayName(const char* path) {
    SString full(path ? path : "");
    full.ReplaceChar('/', '\\');
    const int slash = full.ReverseFindChars(-1, {'\\'});
    SString text = full.Mid(slash + 1);
    SString folder = slash > 0 ? full.Left(slash) : SString();
    folder = folder.Mid(folder.ReverseFindChars(-1, {'\\'}) + 1);
    const int dot = text.ReverseFindChars(-1, {'.'});
    if (dot >= 0) text = text.Left(dot);
    text = text.GetLength() > kTagLength ? text.Left(text.GetLength() - kTagLength) : SString();
    if (StartsWithNoCase(text, "s_") || StartsWithNoCase(text, "o_")) text = text.Mid(2);
    if (!folder.IsEmpty() && StartsWithNoCase(text, folder + "_"))
        text = text.Mid(folder.GetLength() + 1);
    text.ReplaceChar('_', ' ');
    CapitaliseWords(text);
    return text;
}

bool IsSafeLibraryPath(const char* path) {
    if (!path || !*path) return false;
    SString text(path);
    if (text.FindChar('/') >= 0 || text.FindChar(':') >= 0) return false;
    int start = 0;
    for (;;) {
        int end = text.FindChar('\\', start);
        if (end < 0) end = text.GetLength();
        const SString part = text.GetRange(start, end);
        if (part.IsEmpty() || part.Equals("..")) return false;
        if (end == text.GetLength()) return true;
        start = end + 1;
    }
}
