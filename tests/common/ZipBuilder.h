/*
 * Assembles a zip archive in memory from a list of entry descriptions. An entry is filled in
 * through chained setters; BuildZip then encodes its data and writes a local header, the name and
 * the data to one buffer while it collects the matching central directory record in another. The
 * directory and the end record go last, because they hold offsets and sizes known only by then.
 * Overrides change what the headers claim and are not checked against the data, so a header can
 * disagree with what follows it.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "common/DeflatedZeros.h"

// Builds zip archives byte by byte, with the faults and fields that tests need
// and that no well-behaved writer would make.
struct RawZipEntry {
    RawZipEntry(std::string name, std::string data = "") : name(name), data(data) {}

    // The comma operator drops the assignment's value and returns the entry itself, so calls can
    // be chained.
    RawZipEntry& Deflated() { return deflate = true, *this; }
    RawZipEntry& Method(uint16_t value) { return method = value, *this; }
    RawZipEntry& MadeBy(uint16_t value) { return madeBy = value, *this; }
    RawZipEntry& Attributes(uint32_t value) { return externalAttributes = value, *this; }
    RawZipEntry& Flags(uint16_t value) { return flags = value, *this; }
    RawZipEntry& CrcXor(uint32_t value) { return crcXor = value, *this; }
    RawZipEntry& LocalCrcXor(uint32_t value) { return localCrcXor = value, *this; }
    RawZipEntry& LocalExtraLength(uint16_t value) { return localExtraLength = value, *this; }
    RawZipEntry& UncompressedSize(int64_t value) { return uncompressedSize = value, *this; }
    RawZipEntry& Payload(const char* value) { return payload = value, *this; }
    // The data becomes that many zero bytes, deflated without being held whole.
    RawZipEntry& Zeros(uint64_t count) { return zeros = count, deflate = true, *this; }

    std::string name;
    std::string data;
    bool deflate = false;
    // Changes only the recorded number: the data is still encoded as deflate says.
    uint16_t method = 0xFFFF; // 0xFFFF: 8 when deflated, else 0
    uint16_t madeBy = 0x031E; // Unix, version 3.0
    uint32_t externalAttributes = 0;
    uint16_t flags = 0;
    uint32_t crcXor = 0;           // damages the recorded CRC-32, in both headers
    uint32_t localCrcXor = 0;      // damages only the local header's CRC-32
    uint16_t localExtraLength = 0; // claimed; no bytes are written for it
    // Recorded in 32 bits, so 0x100000000 is written as 0.
    int64_t uncompressedSize = -1; // -1: the data's length
    // Read with strlen, so it ends at its first zero byte, and it must outlive BuildZip. The
    // CRC-32 and the length still come from data.
    const char* payload = nullptr; // when set, written in place of the encoded data
    uint64_t zeros = 0;            // when set, the data is that many zero bytes
};

// Negative window bits make zlib leave out its own header and trailer, as zip entries require.
inline std::vector<uint8_t> RawDeflate(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest possible output for these settings, so a single Z_FINISH call
    // has room to complete.
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::vector<uint8_t> BuildZip(const std::vector<RawZipEntry>& entries) {
    std::vector<uint8_t> zip, central;
    // Low byte first; higher bits are dropped, so 0x12345 is written as 45 23.
    auto u16 = [](std::vector<uint8_t>& out, uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&u16](std::vector<uint8_t>& out, uint32_t v) {
        u16(out, v & 0xFFFF);
        u16(out, v >> 16);
    };
    for (const RawZipEntry& e : entries) {
        uint32_t crc =
            uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())));
        // Zeros win over a payload, and a payload over deflate. The CRC above covers only e.data,
        // so the zeros branch passes on its address.
        std::vector<uint8_t> data =
            e.zeros     ? DeflatedZeros(e.zeros, -MAX_WBITS, &crc)
            : e.payload ? std::vector<uint8_t>(e.payload, e.payload + strlen(e.payload))
            : e.deflate ? RawDeflate(e.data)
                        : std::vector<uint8_t>(e.data.begin(), e.data.end());
        // Comes after the data is made, so that the damage also reaches the CRC of the zeros. The
        // default of 0 changes nothing.
        crc ^= e.crcXor;
        uint16_t method = e.method != 0xFFFF ? e.method : e.deflate ? 8 : 0;
        uint64_t length = e.zeros ? e.zeros : e.data.size();
        uint32_t size = e.uncompressedSize < 0 ? uint32_t(length) : uint32_t(e.uncompressedSize);
        // Taken before the header is appended: after a first entry "a" holding "hi", the next one
        // starts at 30 + 1 + 2 = 33.
        uint32_t offset = uint32_t(zip.size());
        u32(zip, 0x04034B50);
        u16(zip, 20);
        u16(zip, e.flags);
        u16(zip, method);
        u32(zip, 0);
        u32(zip, crc ^ e.localCrcXor);
        u32(zip, uint32_t(data.size()));
        u32(zip, size);
        u16(zip, uint32_t(e.name.size()));
        u16(zip, e.localExtraLength);
        zip.insert(zip.end(), e.name.begin(), e.name.end());
        zip.insert(zip.end(), data.begin(), data.end());

        u32(central, 0x02014B50);
        u16(central, e.madeBy);
        u16(central, 20);
        u16(central, e.flags);
        u16(central, method);
        u32(central, 0);
        u32(central, crc);
        u32(central, uint32_t(data.size()));
        u32(central, size);
        u16(central, uint32_t(e.name.size()));
        // Extra field length, comment length, first disk and internal attributes.
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, e.externalAttributes);
        u32(central, offset);
        central.insert(central.end(), e.name.begin(), e.name.end());
    }
    // Must be read before the directory is appended, as it is the directory's offset.
    uint32_t start = uint32_t(zip.size());
    zip.insert(zip.end(), central.begin(), central.end());
    u32(zip, 0x06054B50);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, uint32_t(entries.size()));
    u16(zip, uint32_t(entries.size()));
    u32(zip, uint32_t(central.size()));
    u32(zip, start);
    u16(zip, 0);
    return zip;
}
