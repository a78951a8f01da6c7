/*
 * Reassembles 24-byte blocks from a stream that may be cut at any byte, keeping an unfinished
 * block in m_pending between calls. Each header is judged as soon as its 8 bytes are in, before
 * its data is taken.
 */
#include "builder/LiveLinkReader.h"

#include <algorithm>

namespace {
uint64_t ReadLittleEndian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; i--)
        value = value << 8 | bytes[i];
    return value;
}
} // namespace

bool LiveLinkReader::Read(const uint8_t* bytes, size_t count, std::vector<LIVE_MESSAGE>& messages) {
    while (!m_refused && count > 0) {
        // Copying stops at the header's end first, so m_pendingCount lands on exactly 8 once per
        // block and the check below cannot be skipped.
        const size_t wanted = m_pendingCount < kHeaderSize ? kHeaderSize : kBlockSize;
        const size_t taken = std::min(wanted - m_pendingCount, count);
        std::copy_n(bytes, taken, m_pending + m_pendingCount);
        m_pendingCount += taken;
        bytes += taken;
        count -= taken;
        if (m_pendingCount == kHeaderSize) {
            m_refused = ReadLittleEndian(m_pending, 4) != kMessageTag ||
                        ReadLittleEndian(m_pending + 4, 4) != kMessageLength;
        } else if (m_pendingCount == kBlockSize) {
            messages.push_back({ReadLittleEndian(m_pending + kHeaderSize, 8),
                                ReadLittleEndian(m_pending + kHeaderSize + 8, 8)});
            m_pendingCount = 0;
        }
    }
    return !m_refused;
}
