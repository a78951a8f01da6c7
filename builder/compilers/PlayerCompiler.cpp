/*
 * Writes the body of a player asset as a run of unnamed fields, so the order and width of the
 * writes are the format. The settings come from the asset's "player" object, while the icons come
 * from a folder found by the asset's uid. The icons decide the result of the whole build.
 */
#include "builder/compilers/PlayerCompiler.h"

#include <cstdint>

#include "builder/BUILD_PARAMS.h"
#include "builder/BuildValues.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/ItemFields.h"
#include "builder/PBuilder.h"
#include "builder/compilers/InterfaceIcons.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "project/PProjectModel.h"
#include "project/PlayerDocument.h"

bool BuildPlayer(PBuilder& builder, const SJsonObj& asset, SStream& game, SStream& graphics,
                 const BUILD_PARAMS& params) {
    const SJsonObj* player = ReadObject(&asset, "player");
    const PLAYER_SETTINGS settings = ReadPlayerSettings(player);
    WriteTags(game, ReadArray(player, "tags"));
    game.WriteU8(settings.interaction ? 1 : 0);
    game.WriteU8(settings.scroll ? 1 : 0);
    // Written even when scrolling is off, so the fields after it keep their places.
    game.WriteU8(uint8_t(GetBuiltSmooth(settings.scrollSmooth)));
    game.WriteU8(settings.zoom ? 1 : 0);
    game.WriteU8(uint8_t(GetBuiltSmooth(settings.zoomSmooth)));
    game.WriteU8(settings.showPath ? 1 : 0);
    game.WriteU32(settings.pathColor);
    const SString folder =
        builder.GetProject().GetAssetIconFolder(ReadText(&asset, "uid").GetText());
    // By now the settings are already in game, so on failure only the returned value marks the
    // body as incomplete.
    return WriteInterfaceIcons(builder, folder, game, graphics, params.flags);
}

bool CompilePlayer(ITEM_COMPILE& job) {
    return BuildPlayer(job.builder, job.asset, job.item, job.graphics, job.params);
}
