#include "core/media/SWave.h"

#include <cstring>

namespace {

bool ReadExactly(SStream* stream, void* buffer, int count) {
    return stream->ReadData(buffer, count) == count;
}

uint16_t U16At(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t U32At(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
}

bool ReadId(SStream* stream, char id[4]) {
    return ReadExactly(stream, id, 4);
}

// Unlike ReadU32, tells a short read.
bool ReadSize(SStream* stream, uint32_t& size) {
    uint8_t bytes[4];
    if (!ReadExactly(stream, bytes, 4)) return false;
    size = U32At(bytes);
    return true;
}

bool IsId(const char id[4], const char* expected) {
    return memcmp(id, expected, 4) == 0;
}

// Reads and drops count bytes; false when fewer remain.
bool SkipExactly(SStream* stream, uint32_t count) {
    uint8_t buffer[4096];
    while (count > 0) {
        int piece = count < sizeof(buffer) ? int(count) : int(sizeof(buffer));
        if (!ReadExactly(stream, buffer, piece)) return false;
        count -= uint32_t(piece);
    }
    return true;
}

} // namespace

SWave::~SWave() {
    Reset();
}

void SWave::Reset() {
    m_loaded = false;
    m_silence = 0;
    m_format = WAVE_FORMAT();
    m_beforeFormat.Alloc(0);
    m_afterFormat.Alloc(0);
    m_data.Alloc(0);
}

bool SWave::Load(SStream* stream, uint32_t* dataSize) {
    if (!stream) return false;
    Reset();
    char id[4];
    uint32_t size;
    if (!ReadId(stream, id) || !IsId(id, "RIFF") || !ReadSize(stream, size)) return false;
    if (!ReadId(stream, id) || !IsId(id, "WAVE")) return false;

    bool formatRead = false;
    while (ReadId(stream, id)) {
        if (!formatRead && IsId(id, "fmt ")) {
            if (!ReadFormat(stream)) return false;
            formatRead = true;
        } else if (formatRead && IsId(id, "data")) {
            if (!ReadSize(stream, size)) return false;
            if (dataSize) *dataSize = size;
            m_data.Seek(0);
            m_loaded = true;
            return true;
        } else if (!KeepChunk(stream, id, formatRead ? m_afterFormat : m_beforeFormat)) {
            return false;
        }
    }
    return false;
}

bool SWave::ReadFormat(SStream* stream) {
    uint32_t size;
    if (!ReadSize(stream, size)) return false;
    uint8_t body[kFormatSize] = {};
    int kept = size < uint32_t(kFormatSize) ? int(size) : kFormatSize;
    if (!ReadExactly(stream, body, kept) || !SkipExactly(stream, size - uint32_t(kept)))
        return false;
    m_format.formatTag = U16At(body);
    m_format.channels = U16At(body + 2);
    m_format.samplesPerSecond = U32At(body + 4);
    m_format.averageBytesPerSecond = U32At(body + 8);
    m_format.blockAlign = U16At(body + 12);
    m_format.bitsPerSample = U16At(body + 14);
    m_format.extraSize = U16At(body + 16);
    memcpy(m_format.extension, body + 18, sizeof(m_format.extension));

    uint16_t bits = m_format.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    m_silence = bits == 8 ? 128 : 0;
    return true;
}

bool SWave::KeepChunk(SStream* stream, const char* id, SMem& chunks) {
    uint32_t size;
    if (!ReadSize(stream, size) || size > kMaxChunkSize) return false;
    chunks.WriteString(id, 4);
    chunks.WriteU32(size);
    return chunks.CopyFrom(stream, int(size)) == int(size);
}
