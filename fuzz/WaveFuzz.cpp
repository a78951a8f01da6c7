// The wave header reader over any bytes, and the game's sound entry written from them.

#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "builder/data/SoundRecord.h"
#include "core/io/SMem.h"
#include "core/media/SWave.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

namespace {
constexpr int kMagicLength = 3;

// A builder without a project: the sound writer only logs through it.
struct SOUND_BUILD {
    // Members are built in the order they are declared, so these three must stand before the
    // builder, whose initializer is handed them.
    PProjectModel project;
    PBuildHost host;
    PSwitches switches;
    PBuilder builder{project, host, switches};
};

void CheckSoundEntry(const uint8_t* data, size_t size) {
    // Built on the first input and kept for later ones, while the streams are new each time, so
    // the sizes checked below come from this input alone.
    static SOUND_BUILD build;
    SMem file;
    FillMem(file, data, size);
    SMem game;
    SMem sounds;
    // The sound stream already holds these three bytes, so the first sound starts at offset 3, and
    // a file of 10 bytes must leave the stream at 13.
    sounds.Write("ZEL", kMagicLength);
    if (!WriteSound(build.builder, game, sounds, &file, "S_FUZZ")) {
        FuzzCheck(game.GetSize() == 0 && sounds.GetSize() == kMagicLength,
                  "a refusal writes nothing");
        return;
    }
    FuzzCheck(sounds.GetSize() == kMagicLength + int(size), "the file is copied whole");
    game.Rewind();
    FuzzCheck(game.ReadU32() == uint32_t(kMagicLength), "the first sound follows the magic");
    FuzzCheck(game.ReadU32() == uint32_t(size), "the entry holds the file size");
    // The name is read only to step over it to the header's offset.
    game.ReadStringZ(false);
    FuzzCheck(game.ReadU32() <= uint32_t(size), "the header lies inside the file");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    SMem mem;
    FillMem(mem, data, size);
    SWave wave;
    uint32_t dataSize = 0;
    // A refusal by Load is an accepted outcome; only a successful load has a position to check.
    if (wave.Load(&mem, &dataSize)) FuzzCheck(mem.Tell() <= int(size), "the data starts inside");
    CheckSoundEntry(data, size);
    return 0;
}
