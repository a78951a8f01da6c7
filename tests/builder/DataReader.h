#pragma once
#include <cstdint>
#include <string>

// Reads the runtime's little-endian fields from bytes; reading past the end gives
// zeros and sets overrun.
class DataReader {
public:
    explicit DataReader(std::string bytes) : m_bytes(std::move(bytes)) {}

    uint64_t Number(int width) {
        uint64_t value = 0;
        for (int i = 0; i < width; i++)
            value |= uint64_t(Byte()) << (8 * i);
        return value;
    }
    uint8_t U8() { return uint8_t(Number(1)); }
    uint16_t U16() { return uint16_t(Number(2)); }
    uint32_t U32() { return uint32_t(Number(4)); }
    uint64_t U64() { return Number(8); }
    std::string Text() {
        std::string text;
        for (char c = char(Byte()); c != 0 && !overrun; c = char(Byte()))
            text += c;
        return text;
    }
    std::u16string Wide() {
        std::u16string text;
        for (char16_t c = U16(); c != 0 && !overrun; c = U16())
            text += c;
        return text;
    }
    size_t Position() const { return m_position; }
    bool AtEnd() const { return m_position == m_bytes.size(); }

    bool overrun = false;

private:
    uint8_t Byte() {
        if (m_position >= m_bytes.size()) {
            overrun = true;
            return 0;
        }
        return uint8_t(m_bytes[m_position++]);
    }

    std::string m_bytes;
    size_t m_position = 0;
};
