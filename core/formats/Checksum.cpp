#include "core/formats/Checksum.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "core/formats/MD5_CTX.h"
#include "core/io/SMem.h"

namespace {

constexpr int StreamPiece = 100;

// The standard table of the reflected polynomial 0xEDB88320 (row 0), and seven
// more rows that let the loop take eight bytes at a time with the same result.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables MakeCrcTables() {
    CrcTables tables{};
    for (uint32_t n = 0; n < 256; n++) {
        uint32_t c = n;
        for (int k = 0; k < 8; k++)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; n++)
        for (int row = 1; row < 8; row++)
            tables[row][n] = tables[0][tables[row - 1][n] & 0xFF] ^ (tables[row - 1][n] >> 8);
    return tables;
}

constexpr CrcTables CrcTable = MakeCrcTables();

// Runs the register (not inverted) over the bytes.
uint32_t UpdateCRC32(uint32_t crc, const uint8_t* bytes, size_t count) {
    for (; count >= 8; bytes += 8, count -= 8) {
        uint32_t low = crc ^ (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                              uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
        crc = CrcTable[7][low & 0xFF] ^ CrcTable[6][(low >> 8) & 0xFF] ^
              CrcTable[5][(low >> 16) & 0xFF] ^ CrcTable[4][low >> 24] ^ CrcTable[3][bytes[4]] ^
              CrcTable[2][bytes[5]] ^ CrcTable[1][bytes[6]] ^ CrcTable[0][bytes[7]];
    }
    for (; count > 0; bytes++, count--)
        crc = CrcTable[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    return crc;
}

SString DigestText(const MD5_CTX& context) {
    static const char Digits[] = "0123456789abcdef";
    char text[33];
    for (int i = 0; i < 16; i++) {
        text[2 * i] = Digits[context.digest[i] >> 4];
        text[2 * i + 1] = Digits[context.digest[i] & 15];
    }
    text[32] = 0;
    return SString(text);
}

// Feeds every byte of the stream, from 0, to feed; the position is restored.
// False when a read gives nothing before the end; the position then stays there.
template <class Feed> bool ReadWhole(SStream* stream, int size, Feed feed) {
    int position = stream->Tell();
    stream->Seek(0);
    uint8_t piece[StreamPiece];
    for (int done = 0; done < size;) {
        int read = stream->ReadData(piece, StreamPiece);
        if (read <= 0) return false;
        feed(piece, read);
        done += read;
    }
    stream->Seek(position);
    return true;
}

} // namespace

uint32_t GetCRC32(SStream* stream) {
    if (!stream || !stream->IsOpen()) return 0;
    if (SMem* mem = stream->AsMem()) return GetCRC32Mem(mem, 0);
    int size = stream->GetSize();
    if (size <= 0) return 0;
    uint32_t crc = 0xFFFFFFFF;
    auto feed = [&crc](const uint8_t* bytes, int count) {
        crc = UpdateCRC32(crc, bytes, size_t(count));
    };
    return ReadWhole(stream, size, feed) ? ~crc : 0;
}

uint32_t GetCRC32Mem(SMem* mem, int start) {
    if (!mem || !mem->IsOpen()) return 0;
    if (start < 0) start = mem->Tell();
    if (mem->GetSize() <= start) return 0;
    return ~UpdateCRC32(0xFFFFFFFF, mem->GetBuffer() + start, size_t(mem->GetSize() - start));
}

SString GetMD5(const char* text) {
    if (!text) return SString();
    MD5_CTX context;
    context.Update(text, strlen(text));
    context.Final();
    return DigestText(context);
}

SString GetMD5Mem(SMem* mem) {
    if (!mem || !mem->IsOpen() || mem->GetSize() <= 0) return SString();
    MD5_CTX context;
    context.Update(mem->GetBuffer(), size_t(mem->GetSize()));
    context.Final();
    return DigestText(context);
}

SString GetMD5Stream(SStream* stream) {
    if (!stream || !stream->IsOpen()) return SString();
    int size = stream->GetSize();
    if (size <= 0) return SString();
    MD5_CTX context;
    auto feed = [&context](const uint8_t* bytes, int count) {
        context.Update(bytes, size_t(count));
    };
    if (!ReadWhole(stream, size, feed)) return SString();
    context.Final();
    return DigestText(context);
}
