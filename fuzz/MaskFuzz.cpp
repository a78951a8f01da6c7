// The opacity mask of a picture file of any bytes: a mask, when written, has one
// bit a pixel of the picture and its slot points at exactly those bytes.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzBuilderProject.h"
#include "FuzzCheck.h"
#include "FuzzMem.h"
#include "builder/compilers/OpacityMask.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"

namespace {

constexpr size_t kLargestInput = 1 << 20;
constexpr int kRecordSize = 10;

struct FuzzSetup : FuzzBuilderProject {
    FuzzSetup() : FuzzBuilderProject("mask") {}
    std::string picture = platform::ToInternalPath((state.GetFolder() / "MASK.png").c_str());
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetup& setup = GetSetup();
    if (size > kLargestInput) return 0;
    {
        std::ofstream file(platform::ToOsPath(setup.picture.c_str()), std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    SMem game;
    SMem graphics;
    const bool written =
        WriteMaskFromFile(setup.builder, game, graphics, setup.picture.c_str(), true);
    FuzzCheck(game.GetSize() == 4 || game.GetSize() == kRecordSize, "one mask record");
    const uint32_t count = ReadU32(game, 0);
    if (!written || count == 0) {
        FuzzCheck(count == 0 && graphics.GetSize() == 0, "no mask writes no bits");
        return 0;
    }
    SImage image;
    SMem file;
    file.Write(data, int(size));
    file.Rewind();
    FuzzCheck(image.Load(&file, -1), "a masked picture loads");
    FuzzCheck(count == uint32_t((int64_t(image.pixelCount) + 7) / 8), "one bit a pixel");
    FuzzCheck(graphics.GetSize() == int(count), "the bits fill the graphics");
    FuzzCheck(ReadU32(game, 4) == 0, "the slot points at the bits");
    FuzzCheck(game.GetOffsets().size() == 1 && game.GetOffsets()[0] == 4, "the slot is listed");
    return 0;
}
