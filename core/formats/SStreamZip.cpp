#include "core/formats/SStreamZip.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "core/containers/SArray.h"
#include "core/formats/Checksum.h"
#include "core/formats/ZipDosTime.h"
#include "core/formats/ZipReader.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "platform/FileSystem.h"

namespace {

constexpr uint32_t LocalHeaderSignature = 0x04034B50;
constexpr uint32_t CentralRecordSignature = 0x02014B50;
constexpr uint32_t EndRecordSignature = 0x06054B50;
constexpr uint16_t VersionNeeded = 20;
constexpr uint16_t MethodStored = 0;
constexpr uint16_t MethodDeflated = 8;
// The internal attributes' text flag, which tells unzip -a and its kin to turn
// line ends; binary entries go without it.
constexpr uint16_t TextAttribute = 1;
constexpr const char* TextExtensions[] = {".jsn", ".txt", ".csv", ".htm"};
constexpr uint32_t ExternalAttributes = 0x20; // the MS-DOS archive bit
// The widest count and name length that the 16-bit fields hold.
constexpr int MaxEntries = 0xFFFF;
constexpr int MaxNameLength = 0xFFFF;

// An archive held by a stream, opened on bytes that a memory stream lends or
// that were read from any other stream.
struct OpenedArchive {
    std::vector<uint8_t> owned;
    std::unique_ptr<ZIP_HANDLE> handle;
};

bool OpenArchive(SStream& stream, OpenedArchive& archive) {
    const uint8_t* bytes = nullptr;
    int size = 0;
    if (SMem* mem = stream.AsMem()) {
        bytes = mem->GetBuffer();
        size = mem->GetSize();
    } else {
        archive.owned = stream.ReadAll();
        stream.Seek(0);
        bytes = archive.owned.data();
        size = int(archive.owned.size());
    }
    if (size < 4 || (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24) !=
                        LocalHeaderSignature)
        return false;
    archive.handle = OpenZipFromMemory(bytes, uint32_t(size));
    return archive.handle && archive.handle->mode == 1 &&
           SetZipBaseFolder(archive.handle.get(), "") == kZipOk;
}

int CountEntries(ZIP_READER* reader) {
    ZIP_ITEM item;
    return GetZipEntry(reader, -1, &item) == kZipOk ? item.index : 0;
}

// A record's bytes, little-endian, built before being written in one piece.
class Record {
public:
    void U16(uint32_t value) {
        m_bytes.push_back(uint8_t(value));
        m_bytes.push_back(uint8_t(value >> 8));
    }
    void U32(uint32_t value) {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void Text(const SString& text) {
        m_bytes.insert(m_bytes.end(), text.GetText(), text.GetText() + text.GetLength());
    }
    bool WriteTo(SStream& target) const {
        return target.WriteData(m_bytes.data(), int(m_bytes.size())) == int(m_bytes.size());
    }

private:
    std::vector<uint8_t> m_bytes;
};

// An entry by the end of its name: one of the program's text files.
bool IsTextEntry(const SString& name) {
    for (const char* extension : TextExtensions) {
        const int length = int(std::strlen(extension));
        if (name.GetLength() > length &&
            name.Right(length).Compare(extension, /*caseSensitive=*/false) == 0)
            return true;
    }
    return false;
}

struct Entry {
    SString name;
    bool compressed = false;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint32_t offset = 0;
};

// Raw deflate at zlib's default level: the bytes that sit between the 2-byte
// header and the 4-byte Adler-32 of the one-call zlib form. One stream serves
// every entry, so its large tables are set up once per archive.
class Deflater {
public:
    Deflater() = default;
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater() {
        if (m_ready) deflateEnd(&m_stream);
    }

    // The whole source, compressed into data.
    bool Compress(SStream& source, std::vector<uint8_t>& data);

private:
    z_stream m_stream{};
    bool m_ready = false;
};

bool Deflater::Compress(SStream& source, std::vector<uint8_t>& data) {
    int size = source.GetSize();
    std::vector<uint8_t> copy;
    const uint8_t* bytes = nullptr;
    if (SMem* mem = source.AsMem()) {
        bytes = mem->GetBuffer();
    } else {
        copy = source.ReadAll();
        if (int(copy.size()) != size) return false;
        bytes = copy.data();
    }
    if (!m_ready && deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                                 Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    m_ready = true;
    if (deflateReset(&m_stream) != Z_OK) return false;
    data.resize(deflateBound(&m_stream, uLong(size)));
    static const uint8_t Nothing = 0;
    m_stream.next_in = const_cast<Bytef*>(size ? bytes : &Nothing);
    m_stream.avail_in = uInt(size);
    m_stream.next_out = data.data();
    m_stream.avail_out = uInt(data.size());
    if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END || m_stream.total_out > INT_MAX) return false;
    data.resize(m_stream.total_out);
    return true;
}

class ZipWriter {
public:
    ZipWriter(SStream& target, const SStringArray* paths, const SStringArray* names,
              const SArray<bool>* compress, const SArray<SMem*>* sources, bool storeOnly,
              SString* unreadable)
        : m_target(target), m_paths(paths), m_names(names), m_compress(compress),
          m_sources(sources), m_storeOnly(storeOnly), m_unreadable(unreadable) {}

    int Write();

private:
    // Checks the lists and builds every entry's name; false when nothing may
    // be written.
    bool Prepare();
    bool WriteEntry(int index);
    bool WriteLocalHeader(const Entry& entry);
    // The fields the local header and the central record share, from the version
    // needed to the extra field length.
    void AddSharedFields(Record& record, const Entry& entry) const;
    bool WriteCentralDirectory();

    SStream& m_target;
    const SStringArray* m_paths;
    const SStringArray* m_names;
    const SArray<bool>* m_compress;
    const SArray<SMem*>* m_sources;
    const bool m_storeOnly;
    SString* m_unreadable;
    std::vector<Entry> m_entries;
    ZIP_DOS_TIME m_time;
    Deflater m_deflater;
};

int ZipWriter::Write() {
    // A memory stream is closed only until its first write.
    if ((!m_target.IsOpen() && !m_target.IsMem()) || !Prepare()) return 0;
    m_time = GetZipDosTimeNow();
    const int start = m_target.Tell();
    for (int i = 0; i < int(m_entries.size()); i++)
        if (!WriteEntry(i)) return 0;
    if (!WriteCentralDirectory()) return 0;
    return m_target.Tell() - start;
}

bool ZipWriter::Prepare() {
    int count = m_paths ? m_paths->GetCount() : m_sources ? m_sources->GetCount() : 0;
    if (count <= 0 || count > MaxEntries) return false;
    if ((m_names && m_names->GetCount() != count) ||
        (m_compress && m_compress->GetCount() != count))
        return false;
    m_entries.resize(size_t(count));
    for (int i = 0; i < count; i++) {
        if (!m_paths && !(*m_sources)[i]) return false;
        SString& name = m_entries[size_t(i)].name;
        if (m_names)
            name = m_names->GetAt(i);
        else if (m_paths)
            name = m_paths->GetAt(i);
        else
            name.Format("%d.dat", i);
        name.ReplaceChar('\\', '/');
        if (name.GetLength() > MaxNameLength) return false;
    }
    return true;
}

bool ZipWriter::WriteEntry(int index) {
    Entry& entry = m_entries[size_t(index)];
    const bool compress = !m_storeOnly && (!m_compress || (*m_compress)[index]);
    SFile file;
    SMem loaded;
    SStream* source = nullptr;
    if (m_paths) {
        const SString& path = m_paths->GetAt(index);
        char last = path.IsEmpty() ? 0 : path.GetText()[path.GetLength() - 1];
        if (last != '\\' && last != '/') {
            // A file to compress is held whole in memory anyway: reading it in
            // one go spares a file stream's seeks. Stored files are streamed.
            const bool opened = compress ? loaded.LoadFile(path.GetText())
                                         : file.Open(path.GetText(), /*write=*/false,
                                                     /*truncate=*/false, /*read=*/true,
                                                     /*shared=*/true);
            if (!opened) {
                if (m_unreadable) *m_unreadable = path;
                return false;
            }
            if (!compress && file.GetSize64() > INT_MAX) return false;
            source = compress ? static_cast<SStream*>(&loaded) : &file;
        }
    } else {
        source = (*m_sources)[index];
        source->Seek(0);
    }

    entry.uncompressedSize = source ? uint32_t(source->GetSize()) : 0;
    entry.compressed = source && compress;
    std::vector<uint8_t> deflated;
    if (entry.compressed && !m_deflater.Compress(*source, deflated)) return false;
    entry.compressedSize = entry.compressed ? uint32_t(deflated.size()) : entry.uncompressedSize;
    entry.crc = source ? GetCRC32(source) : 0;
    entry.offset = uint32_t(m_target.Tell());

    if (!WriteLocalHeader(entry)) return false;
    if (entry.compressed)
        return m_target.WriteData(deflated.data(), int(entry.compressedSize)) ==
               int(entry.compressedSize);
    if (source) {
        source->Seek(0);
        return m_target.CopyFrom(source, -1) == int(entry.uncompressedSize);
    }
    return true;
}

void ZipWriter::AddSharedFields(Record& record, const Entry& entry) const {
    record.U16(VersionNeeded);
    record.U16(0); // flags
    record.U16(entry.compressed ? MethodDeflated : MethodStored);
    record.U16(m_time.time);
    record.U16(m_time.date);
    record.U32(entry.crc);
    record.U32(entry.compressedSize);
    record.U32(entry.uncompressedSize);
    record.U16(uint32_t(entry.name.GetLength()));
    record.U16(0); // extra field length
}

bool ZipWriter::WriteLocalHeader(const Entry& entry) {
    Record record;
    record.U32(LocalHeaderSignature);
    AddSharedFields(record, entry);
    record.Text(entry.name);
    return record.WriteTo(m_target);
}

bool ZipWriter::WriteCentralDirectory() {
    const int start = m_target.Tell();
    for (const Entry& entry : m_entries) {
        Record record;
        record.U32(CentralRecordSignature);
        record.U16(0); // made by MS-DOS, version 0
        AddSharedFields(record, entry);
        record.U16(0); // comment length
        record.U16(0); // disk number start
        record.U16(IsTextEntry(entry.name) ? TextAttribute : 0);
        record.U32(ExternalAttributes);
        record.U32(entry.offset);
        record.Text(entry.name);
        if (!record.WriteTo(m_target)) return false;
    }
    Record end;
    end.U32(EndRecordSignature);
    end.U16(0); // this disk
    end.U16(0); // disk of the central directory
    end.U16(uint32_t(m_entries.size()));
    end.U16(uint32_t(m_entries.size()));
    end.U32(uint32_t(m_target.Tell() - start));
    end.U32(uint32_t(start));
    end.U16(0); // comment length
    return end.WriteTo(m_target);
}

} // namespace

bool UnzipToArray(SStream& stream, SArray<SMem*>* streams, int64_t maxSize) {
    if (!streams) return false;
    OpenedArchive archive;
    if (!OpenArchive(stream, archive)) return false;
    ZIP_READER* reader = archive.handle->reader.get();
    SArray<SMem*> unpacked;
    bool whole = SetZipMemoryLimit(archive.handle.get(), maxSize) == kZipOk;
    const int count = CountEntries(reader);
    for (int i = 0; i < count && whole; i++) {
        ZIP_ITEM item;
        whole = GetZipEntry(reader, i, &item) == kZipOk &&
                UnzipEntryToMemory(reader, i, item.name.GetText(), &unpacked) == kZipOk;
    }
    CloseZip(std::move(archive.handle));
    if (!whole) {
        unpacked.DeleteItems();
        return false;
    }
    for (int i = 0; i < unpacked.GetCount(); i++)
        streams->Add(unpacked[i]);
    return true;
}

bool UnzipToFolder(SStream& stream, const char* folder, SString* unwritten) {
    OpenedArchive archive;
    if (!OpenArchive(stream, archive)) return false;
    ZIP_READER* reader = archive.handle->reader.get();
    // Entries go under the folder, which keeps them inside it; a relative folder
    // is taken from the current one.
    SString base(folder && *folder ? platform::GetFullPath(folder) : platform::GetCurrentFolder());
    if (base.IsEmpty() || !std::strchr("\\/", base.GetText()[base.GetLength() - 1])) base += "\\";
    bool whole = SetZipBaseFolder(archive.handle.get(), base.GetText()) == kZipOk;
    const int count = CountEntries(reader);
    for (int i = 0; i < count && whole; i++) {
        ZIP_ITEM item;
        whole = GetZipEntry(reader, i, &item) == kZipOk;
        const uint32_t result = whole ? UnzipEntryToFile(reader, i, item.name.GetText()) : kZipOk;
        whole = whole && result == kZipOk;
        if (unwritten && (result == kZipCannotOpen || result == kZipWriteFailed))
            *unwritten = base + item.name;
    }
    const int error = errno;
    CloseZip(std::move(archive.handle));
    errno = error;
    return whole;
}

int WriteZip(SStream& stream, const SStringArray* paths, const SStringArray* names,
             const SArray<bool>* compress, const SArray<SMem*>* sources, bool storeOnly,
             SString* unreadable) {
    return ZipWriter(stream, paths, names, compress, sources, storeOnly, unreadable).Write();
}
