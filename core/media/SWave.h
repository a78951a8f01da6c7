#pragma once
#include <cstdint>

#include "core/io/SMem.h"

// The body of a "fmt " chunk, in the 40-byte layout of the stored format: the
// common fields, then the extension bytes. Fields a shorter body lacks are 0.
struct WAVE_FORMAT {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    uint8_t extension[22] = {};
};

// Reads the header of a RIFF WAVE sound up to its sample data: the format, the
// other chunks met on the way, and the data's length.
class SWave {
public:
    static constexpr int kFormatSize = 40;
    // Larger chunks other than "fmt " and "data" refuse the file.
    static constexpr uint32_t kMaxChunkSize = 0xFFFF;

    SWave() = default;
    SWave(const SWave&) = delete;
    SWave& operator=(const SWave&) = delete;
    virtual ~SWave();

    // Clears the header and empties the chunk streams.
    void Reset();
    // Reads from the stream's position. On success the stream stands at the first
    // sample byte and dataSize, when given, holds the data chunk's size. Chunk
    // identifiers are compared byte for byte, and chunks of odd size have no pad
    // byte. A format body above 40 bytes keeps its first 40.
    bool Load(SStream* stream, uint32_t* dataSize = nullptr);

    bool IsLoaded() const { return m_loaded; }
    // The sample value of silence: 128 for 8-bit sound, else 0.
    uint8_t GetSilence() const { return m_silence; }
    const WAVE_FORMAT& GetFormat() const { return m_format; }
    // Chunks other than "fmt " and "data", each as its identifier, its 32-bit
    // size and its body.
    SMem& GetChunksBeforeFormat() { return m_beforeFormat; }
    SMem& GetChunksAfterFormat() { return m_afterFormat; }
    // Left empty by Load.
    SMem& GetData() { return m_data; }

private:
    bool ReadFormat(SStream* stream);
    // Appends the chunk whose identifier was read, with its size and body.
    static bool KeepChunk(SStream* stream, const char* id, SMem& chunks);

    bool m_loaded = false;
    uint8_t m_silence = 0;
    WAVE_FORMAT m_format;
    SMem m_beforeFormat;
    SMem m_afterFormat;
    SMem m_data;
};
