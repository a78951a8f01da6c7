#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>
#include <zlib.h>

// count zero bytes deflated without being held whole: small inputs that unpack
// to far more than memory should take. windowBits as zlib takes them: 15 for
// the zlib form, -15 for raw deflate data. crc, when given, receives their CRC-32.
inline std::vector<uint8_t> DeflatedZeros(uint64_t count, int windowBits, uint32_t* crc = nullptr) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    const std::vector<uint8_t> zeros(1 << 20, 0);
    std::vector<uint8_t> out;
    uint8_t buffer[1 << 16];
    uLong sum = crc32(0, nullptr, 0);
    for (uint64_t left = count;;) {
        uInt piece = uInt(std::min<uint64_t>(left, zeros.size()));
        sum = crc32(sum, zeros.data(), piece);
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = piece;
        left -= piece;
        int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result;
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            result = deflate(&z, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
        if (result == Z_STREAM_END) break;
    }
    deflateEnd(&z);
    if (crc) *crc = uint32_t(sum);
    return out;
}
