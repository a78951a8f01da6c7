/*
 * Serves a byte string through the media input interface; Read and Seek share one position that
 * never passes the end, so the remaining count cannot wrap below zero.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/MediaInput.h"

// Bytes held in memory, handed over in short pieces, as a file stream may.
class MemoryInput : public platform::MediaInput {
public:
    explicit MemoryInput(std::string bytes, int failAfter = -1)
        : m_bytes(std::move(bytes)), m_failAfter(failAfter) {}

    int Read(uint8_t* buffer, int count) override {
        // Checked only before a read: with failAfter 150 and ample data, two reads of 100 succeed
        // and the third gives -1.
        if (m_failAfter >= 0 && m_position >= size_t(m_failAfter)) return -1;
        size_t n = std::min({size_t(count), m_bytes.size() - m_position, size_t(100)});
        memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return int(n);
    }
    bool Seek(int64_t position) override {
        if (position < 0 || size_t(position) > m_bytes.size()) return false;
        m_position = size_t(position);
        return true;
    }
    int64_t GetSize() const override { return int64_t(m_bytes.size()); }

private:
    std::string m_bytes;
    int m_failAfter;
    size_t m_position = 0;
};
