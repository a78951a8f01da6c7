/*
 * Measures an object or player by really building it into two memory buffers and adding their
 * sizes, then words the result for display.
 */
#include "editors/object/ReleaseSize.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/io/SMem.h"
#include "project/AssetNames.h"
#include "project/DocumentReads.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {

// The release build's flag word: solidified, and PNGs quantised or in full colour.
constexpr int kSolidify = 0x04;
constexpr int kQuantisedPng = 0x08;
constexpr int kFullColourPng = 0x10;
constexpr int kKilobyte = 1024;

} // namespace

int EstimateReleaseBytes(PShell& app, SJsonObj& asset) {
    PProjectModel& project = app.GetProject();
    const SJsonObj* settings = ReadObj(&project.GetProjectDocument(), "project");
    const bool fullColour = IsSwitchMember(ReadObj(settings, "game"), "noPng256");
    const int flags = kSolidify | (fullColour ? kFullColourPng : kQuantisedPng);
    SMem game, graphics;
    const int kind = GetAssetKind(&asset);
    const bool built = kind == kAssetObject   ? app.BuildObject(asset, game, graphics, flags)
                       : kind == kAssetPlayer ? app.BuildPlayer(asset, game, graphics, flags)
                                              : false;
    // Another kind and a failed build both end here, so a caller cannot tell them apart by the 0.
    if (!built) return 0;
    // Summed in 64 bits and capped, so two large buffers cannot wrap to a negative size.
    const int64_t total = int64_t(game.GetSize()) + int64_t(graphics.GetSize());
    return int(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

SString FormatReleaseSize(int bytes) {
    // Integer division rounds down: 2047 bytes read as 1 KB and 1023 as 0 KB.
    return SString("Size (Release build)\r\n\r\n") + SString::FromIntGrouped(bytes / kKilobyte) +
           " KB";
}
