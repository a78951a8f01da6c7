#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "builder/LIVE_MESSAGE.h"

// Cuts the bytes of one live-link connection into blocks: u32 tag, u32 length and
// the data, little-endian. A block of the message tag with 16 bytes is a message;
// any other block ends the connection, so at most one block is ever held.
class LiveLinkReader {
public:
    static constexpr uint32_t kMessageTag = 33268;
    static constexpr uint32_t kMessageLength = 16;
    static constexpr size_t kHeaderSize = 8;
    static constexpr size_t kBlockSize = kHeaderSize + kMessageLength;

    // Appends the messages of the whole blocks that the bytes complete; the rest of
    // a block waits for more. False once a block was refused: the connection ends.
    bool Read(const uint8_t* bytes, size_t count, std::vector<LIVE_MESSAGE>& messages);
    bool IsRefused() const { return m_refused; }

private:
    uint8_t m_pending[kBlockSize] = {};
    size_t m_pendingCount = 0;
    bool m_refused = false;
};
