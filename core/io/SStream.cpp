/*
 * Builds typed reads and writes on the stream's virtual ones, so memory and file streams share one
 * byte format: fixed-width integers low byte first, except in WriteHexU32BE, and varints in groups
 * of seven bits. Everything works at the stream's single position, which most calls advance;
 * GetContent puts it back, while ReadAll does not.
 */
#include "core/io/SStream.h"

#include <climits>
#include <cstring>

#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/text/SUniString.h"

namespace {

constexpr int VarintGroups = 10;
constexpr int CopyPiece = 100;

template <class T> T ReadLittleEndian(SStream& stream, int width) {
    // Zeroed so that bytes a short read does not fill count as zero.
    uint8_t bytes[8] = {};
    stream.Read(bytes, width);
    T value = 0;
    // Starts at the highest byte: 34 12 gives 0x1234.
    for (int i = width - 1; i >= 0; i--)
        value = T(value << 8 | bytes[i]);
    return value;
}

template <class T> int WriteLittleEndian(SStream& stream, T value, int width) {
    uint8_t bytes[8];
    for (int i = 0; i < width; i++)
        bytes[i] = uint8_t(value >> (8 * i));
    return stream.Write(bytes, width);
}

// The next byte, or 0xFF at the end of the data.
uint8_t ReadVarintByte(SStream& stream) {
    // At the end of the data this looks like a group with more to follow, so the varint readers
    // run out their ten groups; ReadVarint started there yields all 64 bits set.
    uint8_t byte = 0xFF;
    if (!stream.IsEnd()) stream.Read(&byte, 1);
    return byte;
}

} // namespace

SMem* SStream::AsMem() {
    return m_isMem ? static_cast<SMem*>(this) : nullptr;
}

SFile* SStream::AsFile() {
    // The cast is unchecked: a stream not marked as memory must be an SFile, so a third kind of
    // stream would need its own mark.
    return m_isMem ? nullptr : static_cast<SFile*>(this);
}

int SStream::WriteU16(uint16_t value) {
    return WriteLittleEndian(*this, value, 2);
}

int SStream::WriteU24(uint32_t value) {
    // The top eight bits are dropped: 0x01020304 is stored as 04 03 02.
    return WriteLittleEndian(*this, value, 3);
}

int SStream::WriteU32(uint32_t value) {
    return WriteLittleEndian(*this, value, 4);
}

int SStream::WriteU64(uint64_t value) {
    return WriteLittleEndian(*this, value, 8);
}

int SStream::WriteStringZ(const char* text) {
    if (!text) text = "";
    return WriteString(text, int(strlen(text)) + 1);
}

int SStream::WriteWideStringZ(const SUniString& text) {
    const char16_t zero = 0;
    if (!text.GetBuffer()) return WriteWide(&zero, 1);
    // One unit more than the length takes the terminating zero along.
    return WriteWide(text.GetBuffer(), text.GetLength() + 1);
}

int SStream::WriteTabs(int n) {
    const uint8_t tab = 9;
    int written = 0;
    while (written < n && Write(&tab, 1) == 1)
        written++;
    return written;
}

int SStream::WriteHexU32BE(const char* hex, int* value) {
    uint32_t number = hex && *hex ? uint32_t(ParseHex(hex)) : 0;
    if (value) *value = int(number);
    int written = 0;
    // High byte first, unlike WriteU32: 0x1A2B is written as 00 00 1A 2B.
    for (int shift = 24; shift >= 0; shift -= 8)
        written += WriteU8(uint8_t(number >> shift));
    return written;
}

int SStream::WriteVarint(uint64_t value) {
    // Zero has no highest set bit for the loop below to find.
    if (value == 0) return WriteU8(0);
    int bits = 64;
    while (!(value >> (bits - 1)))
        bits--;
    // Rounds up to whole groups of seven bits. 300 needs 9 bits, so two groups, written as AC 02:
    // the low seven bits with the continuation bit, then the rest.
    int count = (bits + 6) / 7;
    for (int i = 0; i < count; i++) {
        uint8_t byte = uint8_t((value >> (7 * i)) & 0x7F);
        if (i < count - 1) byte |= 0x80;
        WriteU8(byte);
    }
    return count;
}

uint8_t SStream::ReadU8() {
    uint8_t byte = 255;
    if (!IsEnd()) Read(&byte, 1);
    return byte;
}

uint16_t SStream::ReadU16() {
    return ReadLittleEndian<uint16_t>(*this, 2);
}

uint32_t SStream::ReadU24() {
    return ReadLittleEndian<uint32_t>(*this, 3);
}

uint32_t SStream::ReadU32() {
    return ReadLittleEndian<uint32_t>(*this, 4);
}

uint64_t SStream::ReadU64() {
    return ReadLittleEndian<uint64_t>(*this, 8);
}

SString SStream::ReadLineWithBreak(bool keepSpaces, int maxLength) {
    bool breakFound = false;
    SString line = ReadLine(keepSpaces, maxLength, &breakFound);
    if (breakFound) line.Append("\r\n");
    return line;
}

uint64_t SStream::ReadVarint() {
    uint64_t value = 0;
    // Ten groups carry 70 bits; of the last one only the lowest bit still fits the value.
    for (int group = 0; group < VarintGroups; group++) {
        uint8_t byte = ReadVarintByte(*this);
        value |= uint64_t(byte & 0x7F) << (7 * group);
        if (!(byte & 0x80)) break;
    }
    return value;
}

// The last byte carries six bits of value and the sign in 0x40, and the number is a magnitude with
// a sign, not two's complement. 85 41 gives 5 plus 1 << 7, which is 133, and the sign makes it
// -133.
int64_t SStream::ReadSignedVarint() {
    uint64_t magnitude = 0;
    for (int group = 0; group < VarintGroups; group++) {
        uint8_t byte = ReadVarintByte(*this);
        if (byte & 0x80) {
            magnitude |= uint64_t(byte & 0x7F) << (7 * group);
            continue;
        }
        magnitude |= uint64_t(byte & 0x3F) << (7 * group);
        // Negated while unsigned, where wrapping is defined.
        return byte & 0x40 ? int64_t(0 - magnitude) : int64_t(magnitude);
    }
    return int64_t(magnitude);
}

void SStream::GetContent(SString& text) {
    int position = Tell();
    text.SetLength(GetSize());
    Seek(0);
    int read = ReadData(text.GetBuffer(), text.GetLength());
    if (read < text.GetLength()) text.SetLength(read);
    Seek(position);
}

std::vector<uint8_t> SStream::ReadAll() {
    int size = GetSize();
    if (size <= 0) return {};
    std::vector<uint8_t> bytes(size_t(size), 0);
    Seek(0);
    // A short read gives an empty vector, not the part that was read.
    if (ReadData(bytes.data(), size) != size) return {};
    return bytes;
}

int SStream::Skip(int n) {
    int64_t target = int64_t(Tell()) + n;
    // A target past INT_MAX becomes -1, which SMem::Seek takes as the end.
    return Seek(target > INT_MAX ? -1 : int(target));
}

int SStream::Find(const char* text, bool after) {
    if (!text || !*text) return -1;
    return FindData(text, int(strlen(text)), after);
}

int SStream::SeekBackNonZero() {
    if (!IsOpen()) return -1;
    for (int position = Tell() - 1; position >= 0; position--) {
        Seek(position);
        // Reading moved the position one past the byte, so a hit seeks back onto it. From position
        // 3 in 5 0 0 the answer is 0.
        if (ReadU8() != 0) return Seek(position);
    }
    Seek(0);
    return -1;
}

int SStream::CopyFrom(SStream* source, int count) {
    if (!source || source == this) return 0;
    int remaining = source->GetRemaining();
    if (count < 0 || count > remaining) count = remaining;
    if (count <= 0) return 0;
    // Room for the whole copy is made once.
    if (IsMem() && int64_t(Tell()) + count <= INT_MAX && Tell() + count > GetSize())
        SetSize(Tell() + count);
    int copied = 0;
    // A memory source is written straight from its buffer without the copy in between. Its
    // position moves only by what was written, so after a short write it stands at the first byte
    // not copied.
    if (SMem* mem = source->AsMem()) {
        while (copied < count) {
            int piece = count - copied < CopyPiece ? count - copied : CopyPiece;
            int written = WriteData(mem->GetBuffer() + mem->Tell(), piece);
            if (written <= 0) break;
            mem->Skip(written);
            copied += written;
        }
        return copied;
    }
    uint8_t buffer[CopyPiece];
    while (copied < count) {
        int piece = count - copied < CopyPiece ? count - copied : CopyPiece;
        int read = source->ReadData(buffer, piece);
        if (read <= 0) break;
        int written = WriteData(buffer, read);
        copied += written;
        // Here the source has already moved past all the bytes read, including those not written.
        if (written < read) break;
    }
    return copied;
}
