#pragma once
#include <cstdint>
#include <string>

#include "common/MemText.h"
#include "core/io/SMem.h"

// The build targets an effect record holds a byte for.
constexpr int kEffectTargets = 26;

// Expected record bytes written out by hand, little-endian as the runtime reads them.
class Bytes {
public:
    Bytes& U8(uint32_t value) { return Number(value, 1); }
    Bytes& U16(uint32_t value) { return Number(value, 2); }
    Bytes& U32(uint32_t value) { return Number(value, 4); }
    // The text and its zero byte.
    Bytes& Text(const std::string& text) {
        m_bytes += text;
        m_bytes += '\0';
        return *this;
    }
    // UTF-16 units and the zero unit.
    Bytes& Wide(const std::u16string& text) {
        for (char16_t unit : text)
            U16(unit);
        return U16(0);
    }
    Bytes& Zeros(int count) {
        m_bytes.append(size_t(count), '\0');
        return *this;
    }
    Bytes& Raw(const std::string& bytes) {
        m_bytes += bytes;
        return *this;
    }
    const std::string& Get() const { return m_bytes; }

private:
    Bytes& Number(uint32_t value, int width) {
        for (int i = 0; i < width; i++)
            m_bytes += char((value >> (8 * i)) & 0xFF);
        return *this;
    }

    std::string m_bytes;
};
