/*
 * Computes CRC-32 and MD5 over texts, memory buffers and streams. A CRC starts the register with
 * all ones, runs UpdateCRC32 over the bytes and inverts the result at the end; the update folds
 * long runs with carry-less multiplication where the processor can, and uses tables for the rest.
 * Buffers are digested in place, while ReadWhole hands a stream over in small pieces, with the
 * register or MD5 context carrying the state between them.
 */
#include "core/formats/Checksum.h"

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/base/CpuFeatures.h"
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
        // For n = 128, seven shifts leave 1 and the eighth round gives 0xEDB88320.
        for (int k = 0; k < 8; k++)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    // Row r holds the effect of byte n followed by r zero bytes. It is built from row r - 1, so
    // the lower rows must be ready first.
    for (uint32_t n = 0; n < 256; n++)
        for (int row = 1; row < 8; row++)
            tables[row][n] = tables[0][tables[row - 1][n] & 0xFF] ^ (tables[row - 1][n] >> 8);
    return tables;
}

constexpr CrcTables CrcTable = MakeCrcTables();

// Runs the register (not inverted) over the bytes, eight at a time.
uint32_t UpdateCRC32Tables(uint32_t crc, const uint8_t* bytes, size_t count) {
    for (; count >= 8; bytes += 8, count -= 8) {
        // The register is merged into the first four bytes, lowest byte first. The first byte
        // still has seven after it and so takes row 7; the eighth takes row 0.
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

#if defined(__x86_64__)

// Carry-less multiplication folds 64 bytes at a time into four 128-bit lanes,
// then the lanes into one, which is reduced to the 32-bit register (Barrett).
// The constants are powers of x modulo the reflected polynomial.
constexpr size_t FoldBlock = 64;

// Multiplies each half of the lane by its own constant, which carries it forward to where next
// lies, and merges next by XOR. The target attribute permits these instructions inside the
// function whatever the build's settings, so the processor must be checked before the call.
__attribute__((target("pclmul,sse4.1"))) __m128i Fold(__m128i lane, __m128i constants,
                                                      __m128i next) {
    __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
    __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// count is at least FoldBlock and a multiple of 16.
__attribute__((target("pclmul,sse4.1"))) uint32_t
UpdateCRC32Folding(uint32_t crc, const uint8_t* bytes, size_t count) {
    // across4 moves a lane on by 64 bytes, across1 by 16.
    const __m128i across4 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i across1 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i to64 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    auto load = [](const uint8_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };

    __m128i lanes[4] = {_mm_xor_si128(load(bytes), _mm_cvtsi32_si128(int(crc))), load(bytes + 16),
                        load(bytes + 32), load(bytes + 48)};
    bytes += FoldBlock;
    count -= FoldBlock;
    for (; count >= FoldBlock; bytes += FoldBlock, count -= FoldBlock)
        for (int k = 0; k < 4; k++)
            lanes[k] = Fold(lanes[k], across4, load(bytes + 16 * k));
    __m128i x = lanes[0];
    // Lane 0 holds the earliest bytes, so the lanes are joined in order, each step moving on 16
    // bytes.
    for (int k = 1; k < 4; k++)
        x = Fold(x, across1, lanes[k]);
    for (; count >= 16; bytes += 16, count -= 16)
        x = Fold(x, across1, load(bytes));

    // 128 bits to 64, then Barrett reduction to 32.
    x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, across1, 0x10));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), to64, 0x00),
                      _mm_srli_si128(x, 4));
    // The first product estimates the quotient and the second multiplies it by the polynomial; the
    // XOR then leaves the remainder in the second 32-bit word.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

uint32_t UpdateCRC32(uint32_t crc, const uint8_t* bytes, size_t count) {
    if (count >= FoldBlock && CpuHasCarrylessMultiply()) {
        // Rounds down to a multiple of 16: of 150 bytes, 144 are folded and 6 go to the tables.
        // Pieces of 100 from ReadWhole split into 96 and 4.
        size_t folded = count & ~size_t(15);
        crc = UpdateCRC32Folding(crc, bytes, folded);
        bytes += folded;
        count -= folded;
    }
    return UpdateCRC32Tables(crc, bytes, count);
}

#else

uint32_t UpdateCRC32(uint32_t crc, const uint8_t* bytes, size_t count) {
    return UpdateCRC32Tables(crc, bytes, count);
}

#endif

// Needs a context after Final. Each byte gives two digits, high half first, so 0x0A becomes 0a and
// the text has 32 digits.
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
        // Without this, a stream that ends before its stated size would keep the loop going
        // forever.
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
    // Also keeps the length below from turning negative: start 12 in a 10-byte buffer gives 0.
    if (mem->GetSize() <= start) return 0;
    return ~UpdateCRC32(0xFFFFFFFF, mem->GetBuffer() + start, size_t(mem->GetSize() - start));
}

SString GetMD5(const char* text) {
    // An empty text goes on and gets the digest of zero bytes, unlike an empty buffer or stream.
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
    // A digest of part of the stream is dropped rather than returned as if whole.
    if (!ReadWhole(stream, size, feed)) return SString();
    context.Final();
    return DigestText(context);
}
