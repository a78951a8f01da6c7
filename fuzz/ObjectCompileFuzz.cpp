// Writes the texture packs and frame placements of an object whose JSON is made of
// arbitrary bytes, as a live build does (pages are referred to, not read).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCoreRecords.h"
#include "build/BUILD_PARAMS.h"
#include "build/PBuildHost.h"
#include "build/PBuilder.h"
#include "build/compilers/ObjectPacks.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonParser.h"
#include "core/io/SMem.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

namespace {

struct FuzzSetup {
    FuzzSetup() { SetUpCoreRecords(); }
    PProjectModel project;
    PBuildHost host;
    PSwitches switches;
    PBuilder builder{project, host, switches};
};

// A tile record of the page's path length.
bool ConvertPage(SStream& game, SStream&, const SString& path, const SImage*, int flags) {
    game.WriteU32(uint32_t(path.GetLength()));
    game.WriteU8(uint8_t(flags));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSetup setup;
    const char* text = reinterpret_cast<const char*>(data);
    SJsonObj object;
    if (!SJsonParser(text, text + size).Parse(object, nullptr)) return 0;
    SJsonObj* packset = object.GetObj("packset");
    SMem game;
    SMem graphics;
    std::vector<PACK_PLACE> places;
    if (WritePackSection(setup.builder, game, graphics, "PACK\\", packset->GetArray("packs"), 0,
                         BUILD_PARAMS::kLive | object.GetInt("flags"), ConvertPage, places))
        WritePlacements(setup.builder, game, packset->GetArray("frames"), places);
    return 0;
}
