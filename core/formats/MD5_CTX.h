#pragma once
#include <cstddef>
#include <cstdint>

// The running state of an MD5 digest (RFC 1321). A new record is ready to take
// bytes; after Final the digest holds the result and the rest is cleared.
struct MD5_CTX {
    // Feeds count bytes.
    void Update(const void* bytes, size_t count);
    // Pads, feeds the bit count and fills the digest.
    void Final();
    // The compression function over one 64-byte block.
    void Transform(const uint8_t* block);

    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint32_t count[2] = {0, 0}; // bits fed, low word first
    uint8_t buffer[64] = {};
    uint8_t digest[16] = {};
};
