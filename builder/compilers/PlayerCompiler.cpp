#include "builder/compilers/PlayerCompiler.h"

#include <algorithm>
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

namespace {
constexpr int kMaxSmooth = 99;

uint8_t ReadSmooth(const SJsonObj* player, const char* key) {
    return uint8_t(std::clamp(ReadInt(player, key), 0, kMaxSmooth));
}
} // namespace

bool BuildPlayer(PBuilder& builder, const SJsonObj& asset, SStream& game, SStream& graphics,
                 const BUILD_PARAMS& params) {
    const SJsonObj* player = ReadObject(&asset, "player");
    WriteTags(game, ReadArray(player, "tags"));
    game.WriteU8(ReadFlag(player, "interaction") ? 1 : 0);
    game.WriteU8(ReadFlag(player, "noScroll") ? 0 : 1);
    game.WriteU8(ReadSmooth(player, "scrollSmooth"));
    game.WriteU8(ReadFlag(player, "noZoom") ? 0 : 1);
    game.WriteU8(ReadSmooth(player, "zoomSmooth"));
    game.WriteU8(ReadFlag(player, "showPath") ? 1 : 0);
    game.WriteU32(uint32_t(player ? player->GetInt("pathColor") : 0));
    const SString folder =
        builder.GetProject().GetAssetIconFolder(ReadText(&asset, "uid").GetText());
    return WriteInterfaceIcons(builder, folder, game, graphics, params.flags);
}

bool CompilePlayer(ITEM_COMPILE& job) {
    return BuildPlayer(job.builder, job.asset, job.item, job.graphics, job.params);
}
