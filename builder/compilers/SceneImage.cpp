/*
 * Turns one scene picture into a texture record in the game stream and encoded pixels in the
 * graphics stream. The picture is loaded and measured into a TILE_GRID, the header is written from
 * that grid, and the tiles are then encoded, or their records copied when another scene has made
 * them. Depth comes last. A live build branches off at the start and writes file references in
 * place of encoded pixels.
 */
#include "builder/compilers/SceneImage.h"

#include <algorithm>
#include <vector>

#include "assets/PCompute.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/PBuilder.h"
#include "builder/PThreadBuild.h"
#include "builder/compilers/SceneLayers.h"
#include "builder/compilers/TextureEncoding.h"
#include "core/io/SStream.h"
#include "effects/EffectAdjustments.h"
#include "graphics/SImage.h"

namespace {
constexpr int kExponentShift = 4;
constexpr uint8_t kOpaqueAlpha = 255;

int Log2(int side) {
    int exponent = 0;
    while ((1 << (exponent + 1)) <= side)
        exponent++;
    return exponent;
}

// Rounds up and keeps a power of two: 1000 gives 1024, 1024 stays. Callers cap side first, which
// keeps the shift from overflowing.
int PowerOfTwoAbove(int side) {
    int power = 1;
    while (power < side)
        power <<= 1;
    return power;
}

// How a picture is cut: tile sides, the grid and the texture sides.
struct TILE_GRID {
    int tileWidth = 0;
    int tileHeight = 0;
    int rows = 1;
    int columns = 1;
    int textureWidth = 0;
    int textureHeight = 0;
    bool full = false;
};

int GetFullTileSide(int side) {
    if (side > kMaxTileSide) return kMaxTileSide;
    return PowerOfTwoAbove(side);
}

// Rounds down where GetFullTileSide rounds up: 1000 gives 512 and 3000 gives 2048. Halving would
// turn 1024 into 512, hence the earlier return for powers of two.
int GetLowTextureSide(int side) {
    if (side >= kMaxTileSide) return kMaxTileSide;
    if (IsPowerOfTwoSide(side)) return side;
    return PowerOfTwoAbove(side) / 2;
}

TILE_GRID MakeTileGrid(int width, int height, bool full) {
    TILE_GRID grid;
    grid.full = full;
    if (full) {
        grid.tileWidth = GetFullTileSide(width);
        grid.tileHeight = GetFullTileSide(height);
        // Rounded-up division, so a partly filled last row or column still gets a tile: 3000 by
        // 1000 has 2048 by 1024 tiles, (3000 + 2047) / 2048 = 2 columns and 1 row.
        grid.rows = (height + grid.tileHeight - 1) / grid.tileHeight;
        grid.columns = (width + grid.tileWidth - 1) / grid.tileWidth;
        grid.textureWidth = grid.tileWidth;
        grid.textureHeight = grid.tileHeight;
    } else {
        // One tile covers the whole picture, and the resize in EncodeTile scales it to the texture
        // sides: 1000 by 600 becomes 512 by 512.
        grid.tileWidth = width;
        grid.tileHeight = height;
        grid.textureWidth = GetLowTextureSide(width);
        grid.textureHeight = GetLowTextureSide(height);
    }
    return grid;
}

void WriteImageHeader(SStream& game, const TILE_GRID& grid, int width, int height) {
    game.WriteU8(uint8_t(grid.rows * grid.columns));
    // Both exponents share a byte, width in the high half: 2048 by 1024 gives 11 << 4 | 10 = 186.
    // They fit four bits because kMaxTileSide caps the sides.
    game.WriteU8(grid.full ? uint8_t(Log2(grid.tileWidth) << kExponentShift | Log2(grid.tileHeight))
                           : 0);
    game.WriteU8(grid.full ? uint8_t(grid.rows) : 0);
    game.WriteU8(grid.full ? uint8_t(grid.columns) : 0);
    game.WriteU16(uint16_t(width));
    game.WriteU16(uint16_t(height));
}

bool BuildLiveImage(SStream& game, const char* path, const char* depthPath) {
    int width = 0;
    int height = 0;
    if (!ProbePictureFile(path, &width, &height)) {
        game.WriteU8(0);
        return false;
    }
    // The header layout WriteImageHeader uses for a reduced texture: one tile, then three zeros.
    // The two must change together.
    game.WriteU8(1);
    game.WriteU8(0);
    game.WriteU8(0);
    game.WriteU8(0);
    game.WriteU16(uint16_t(width));
    game.WriteU16(uint16_t(height));
    WriteFileReference(game, width, height, path);
    int depthWidth = 0;
    int depthHeight = 0;
    if (depthPath && ProbePictureFile(depthPath, &depthWidth, &depthHeight))
        WriteFileReference(game, depthWidth, depthHeight, depthPath);
    else
        game.WriteU32(0);
    return true;
}

// What the tiles of one picture are made with.
struct TILE_WORK {
    PBuilder& builder;
    PThreadBuild& worker;
    const SImage& picture;
    const TILE_GRID& grid;
    int flags;
    const char* adjustment;
    bool transparent;
};

// Cuts, processes and encodes tile (row, column) into graphics.
bool EncodeTile(const TILE_WORK& work, int row, int column, SStream& graphics,
                TILE_RECORD& record) {
    const TILE_GRID& grid = work.grid;
    SImage tile;
    if (!tile.Create(grid.tileWidth, grid.tileHeight, SImage::kKindAlpha)) return false;
    const int left = column * grid.tileWidth;
    const int top = row * grid.tileHeight;
    // A tile at the edge copies what the picture has left: the second 2048 tile of a 3000 wide
    // picture copies 952 pixel columns.
    tile.Blit(0, 0, &work.picture, left, top, std::min(grid.tileWidth, work.picture.width - left),
              std::min(grid.tileHeight, work.picture.height - top));
    if (!tile.Resize(grid.textureWidth, grid.textureHeight, nullptr, SImage::kFilterBilinear))
        return false;
    const bool adjusted = ApplyEffectToImage(work.builder.GetProject(), tile, work.adjustment);
    const bool grey = (work.flags & BUILD_PARAMS::kFullColourPng) && IsGreyImage(tile);
    if (work.transparent && adjusted && !(work.flags & BUILD_PARAMS::kDebug))
        work.builder.GetCompute().SolidifyImage(tile, work.worker.index, work.worker.useGpu);
    tile.kind = SImage::kKindAlpha;
    // Goes by the transparency of the whole picture, so an opaque tile is treated like its
    // transparent neighbours.
    const TextureCodec codec = ChooseTextureCodec(!work.transparent, work.flags);
    if (!EncodeTextureWithQuarter(work.builder, tile, tile, codec, grey, graphics, record))
        return false;
    record.share = 0;
    record.width = uint16_t(grid.textureWidth);
    record.height = uint16_t(grid.textureHeight);
    return true;
}

// The depth picture of a single-tile background, opaque, on a black canvas.
void WriteDepth(PBuilder& builder, SStream& game, SStream& graphics, const TILE_GRID& grid,
                const char* depthPath) {
    SImage depth;
    if (!depthPath || grid.rows * grid.columns != 1 || !LoadBuildPicture(depthPath, depth)) {
        game.WriteU32(0);
        return;
    }
    TILE_RECORD record;
    // Taken before anything is appended, so it marks the full-size PNG; the quarter-size one
    // follows directly, at offset plus size.
    record.offset = uint32_t(graphics.Tell());
    if (!grid.full) {
        WriteTileRecord(game, record);
        return;
    }
    uint8_t* pixel = depth.pixels.get();
    for (int i = 0; i < depth.pixelCount; i++, pixel += 4) {
        // A fully transparent pixel can hide any colour, which would show once alpha is forced to
        // opaque, so it is blackened first.
        if (depth.kind == SImage::kKindAlpha && pixel[3] == 0) pixel[0] = pixel[1] = pixel[2] = 0;
        pixel[3] = kOpaqueAlpha;
    }
    SImage canvas;
    if (!canvas.Create(grid.tileWidth, grid.tileHeight, SImage::kKindOpaque)) {
        game.WriteU32(0);
        return;
    }
    // Pads or crops at the right and bottom without scaling: an 800 wide depth picture leaves 224
    // columns of a 1024 wide canvas black.
    canvas.Blit(0, 0, &depth, 0, 0, std::min(depth.width, canvas.width),
                std::min(depth.height, canvas.height));
    int size = 0;
    if (!canvas.SavePng(&graphics, &size, /*grey=*/false)) {
        game.WriteU32(0);
        return;
    }
    record.size = uint32_t(size);
    SImage quarter;
    int lowSize = 0;
    if (!builder.noLowQuality &&
        canvas.Resize(canvas.width / 4, canvas.height / 4, &quarter, SImage::kFilterBilinear) &&
        quarter.SavePng(&graphics, &lowSize, /*grey=*/false))
        record.lowSize = uint32_t(lowSize);
    record.width = uint16_t(grid.tileWidth);
    record.height = uint16_t(grid.tileHeight);
    WriteTileRecord(game, record);
}

// Encodes every tile into the item's graphics; with shared set, each tile also
// becomes a shared record of this item.
bool EncodeTiles(const TILE_WORK& work, SStream& game, SStream& graphics,
                 std::vector<TILE_RECORD>* shared) {
    for (int row = 0; row < work.grid.rows; row++)
        for (int column = 0; column < work.grid.columns; column++) {
            TILE_RECORD record;
            if (!EncodeTile(work, row, column, graphics, record)) return false;
            WriteTileRecord(game, record);
            if (!shared) continue;
            // The two copies differ in share alone: this item's stream keeps 0, while scenes that
            // reuse the picture get the number AddRecord returned for the item being compiled.
            TILE_RECORD sharedRecord = record;
            sharedRecord.share = work.builder.GetSharedImages().AddRecord(work.worker.compiling);
            shared->push_back(sharedRecord);
        }
    return true;
}

} // namespace

bool BuildSceneImage(PBuilder& builder, SStream& game, SStream& graphics, const char* path,
                     int flags, const char* adjustment, PThreadBuild& worker,
                     const char* depthPath) {
    if (flags & BUILD_PARAMS::kLive) return BuildLiveImage(game, path, depthPath);
    SImage picture;
    if (!LoadBuildPicture(path, picture)) {
        game.WriteU8(0);
        return false;
    }
    const TILE_GRID grid =
        MakeTileGrid(picture.width, picture.height, (flags & kSceneFullQuality) != 0);
    // Written whatever the role turns out to be, so reused records have to match this grid in
    // number.
    WriteImageHeader(game, grid, picture.width, picture.height);
    const TILE_WORK work{
        builder, worker, picture, grid, flags, adjustment, HasAlphaBelowOpaque(picture)};
    const SString key = GetSceneImageKey(path);
    std::vector<TILE_RECORD> records;
    PSharedImages& sharedImages = builder.GetSharedImages();
    // FindSorted needs the worker's list in sorted order. A key outside it is encoded for this
    // scene alone.
    const PSharedImages::Role role = worker.sharedList.FindSorted(key.GetText()) >= 0
                                         ? sharedImages.Join(key, records)
                                         : PSharedImages::Role::NotShared;
    switch (role) {
    case PSharedImages::Role::Fail:
        return false;
    case PSharedImages::Role::Reuse:
        for (const TILE_RECORD& record : records)
            WriteTileRecord(game, record);
        break;
    case PSharedImages::Role::Encode: {
        std::vector<TILE_RECORD> made;
        const bool encoded = EncodeTiles(work, game, graphics, &made);
        // Called on failure as well, with null for the records, so that the key Join handed to
        // this scene is closed either way.
        sharedImages.End(key, encoded ? &made : nullptr);
        if (!encoded) return false;
        break;
    }
    case PSharedImages::Role::NotShared:
        if (!EncodeTiles(work, game, graphics, nullptr)) return false;
        break;
    }
    // Depth is not shared: a scene that reuses tiles still encodes its own.
    WriteDepth(builder, game, graphics, grid, depthPath);
    return true;
}
