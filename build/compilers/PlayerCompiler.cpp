/*
 * Writes a player asset's item body: its tags, a fixed run of switches, smoothing values and a
 * colour, then four icons as tile records. CompilePlayer only unpacks the job for BuildPlayer,
 * which reads the settings, finds the icon folder by the asset's uid and leaves both streams to
 * WriteIcons. The fields carry no names in the stream, so their order and widths are the format.
 */
#include "build/compilers/PlayerCompiler.h"

#include <algorithm>
#include <cstdint>

#include "build/BUILD_PARAMS.h"
#include "build/BuildValues.h"
#include "build/ITEM_COMPILE.h"
#include "build/PBuilder.h"
#include "build/compilers/ConvertImage.h"
#include "build/data/ItemFields.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "project/PProjectModel.h"

namespace {
constexpr int kIconCount = 4;
constexpr int kMaxSmooth = 99;
constexpr int kIconSizeLimit = 2048;

// The clamp keeps the value within its byte: 150 becomes 99, -5 becomes 0, and a null player gives
// 0.
uint8_t ReadSmooth(const SJsonObj* player, const char* key) {
    return uint8_t(std::clamp(player ? player->GetInt(key) : 0, 0, kMaxSmooth));
}

bool IsOn(const SJsonObj* player, const char* key) {
    return player && player->GetBool(key);
}

// The icon's picture; an absent or unreadable file leaves the image without pixels.
void LoadIcon(const SString& path, SImage& image) {
    SFile file;
    if (file.Open(path.GetText(), /*write=*/false, /*truncate=*/false, /*read=*/true,
                  /*shared=*/true))
        image.Load(&file, -1);
}

// Each icon as a tile record; an icon that has pixels must convert.
bool WriteIcons(PBuilder& builder, const SString& folder, SStream& game, SStream& graphics,
                int flags) {
    const SString adjustment = builder.GetProject().GetHudAdjustment();
    for (int i = 0; i < kIconCount; i++) {
        SImage image;
        LoadIcon(folder + SString(i) + ".png", image);
        const bool converted =
            ConvertImage(builder, game, graphics, &image, flags, adjustment.GetText(), nullptr,
                         /*jpeg=*/false, kIconSizeLimit);
        // For an image without pixels ConvertImage writes a u32 0 and answers false. That zero
        // keeps the icon's place in the record, so a missing file is tolerated and only a picture
        // that did load can fail the player.
        if (!converted && image.pixels) return false;
    }
    return true;
}
} // namespace

bool BuildPlayer(PBuilder& builder, const SJsonObj& asset, SStream& game, SStream& graphics,
                 const BUILD_PARAMS& params) {
    const SJsonObj* player = ReadObject(&asset, "player");
    WriteTags(game, ReadArray(player, "tags"));
    game.WriteU8(IsOn(player, "interaction") ? 1 : 0);
    // Stored as a negative, written as a positive: without a player object this writes 1. The
    // noZoom switch is turned round in the same way.
    game.WriteU8(IsOn(player, "noScroll") ? 0 : 1);
    game.WriteU8(ReadSmooth(player, "scrollSmooth"));
    game.WriteU8(IsOn(player, "noZoom") ? 0 : 1);
    game.WriteU8(ReadSmooth(player, "zoomSmooth"));
    game.WriteU8(IsOn(player, "showPath") ? 1 : 0);
    game.WriteU32(uint32_t(player ? player->GetInt("pathColor") : 0));
    const SString folder =
        builder.GetProject().GetAssetIconFolder(ReadText(&asset, "uid").GetText());
    return WriteIcons(builder, folder, game, graphics, params.flags);
}

bool CompilePlayer(ITEM_COMPILE& job) {
    return BuildPlayer(job.builder, job.asset, job.item, job.graphics, job.params);
}
