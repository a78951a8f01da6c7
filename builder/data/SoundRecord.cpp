/*
 * Checks a WAV by parsing it, then copies its bytes unchanged; nothing is written to either stream
 * before the checks pass.
 */
#include "builder/data/SoundRecord.h"

#include <cstdint>

#include "builder/PBuilder.h"
#include "core/io/SStream.h"
#include "core/media/SWave.h"

namespace {
constexpr int kMaxBitsPerSample = 16;
} // namespace

bool WriteSound(PBuilder& builder, SStream& game, SStream& sounds, SStream* file,
                const char* title) {
    if (!file) return false;
    const int start = file->Tell();
    const uint32_t fileSize = uint32_t(file->GetSize() - start);
    SWave wave;
    uint32_t dataSize = 0;
    if (!wave.Load(file, &dataSize) || wave.GetFormat().bitsPerSample > kMaxBitsPerSample ||
        dataSize > fileSize) {
        builder.Log((SString("ERROR: file format not supported => ") + title).GetText());
        return false;
    }
    // The copy must start at the header again, wherever the parsing left the stream.
    file->Seek(start);
    const int position = sounds.Tell();
    sounds.CopyFrom(file, int(fileSize));
    game.WriteU32(uint32_t(position));
    game.WriteU32(fileSize);
    game.WriteStringZ(title);
    // What is not sample data: 1044 bytes holding 1000 of data give 44. The check of dataSize
    // above keeps this unsigned subtraction from wrapping.
    game.WriteU32(fileSize - dataSize);
    game.WriteU32(wave.GetFormat().channels);
    game.WriteU32(wave.GetFormat().samplesPerSecond);
    game.WriteU32(wave.GetFormat().bitsPerSample);
    return true;
}
