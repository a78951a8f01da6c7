/*
 * Builds pictures of a scene's layer folder into a record and a graphics stream, then reads the
 * record back and decodes the textures it points to. Offsets in the record count from the start of
 * the graphics stream, so the two must come from the same Build call. The last two tests leave
 * that path: one looks up layer settings by file path, the other compiles two whole scenes that
 * share a background.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/DataReader.h"
#include "builder/compilers/SceneFixture.h"
#include "builder/compilers/SceneImage.h"
#include "builder/compilers/SceneLayers.h"
#include "builder/data/SharedImages.h"
#include "graphics/Pictures.h"

namespace {

// Opaque, with 0xFF in bits 16 to 23, the channel the tile test reads back.
constexpr uint32_t kBlue = 0xFFFF2010;

class SceneImage : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(OpenScenes("[]", R"([{"uid":"S_HOME","sid":9},{"uid":"S_AWAY","sid":10}])"));
        folder = project.GetAssetLayerFolder("S_HOME");
    }
    // The record of the picture, its graphics, and whether it was built.
    bool Build(const char* file, int flags, const char* depth = nullptr) {
        // New streams for each call keep the offsets starting at 0 and remove the result of the
        // previous picture.
        game = std::make_unique<SMem>();
        graphics = std::make_unique<SMem>();
        // The path needs a name of its own so that the text pointer stays valid during the call.
        // Without a depth file a null pointer is passed, not the bare folder.
        const SString depthPath = folder + (depth ? depth : "");
        return BuildSceneImage(builder, *game, *graphics, (folder + file).GetText(), flags, "",
                               worker, depth ? depthPath.GetText() : nullptr);
    }
    std::string GameText() const {
        return std::string(reinterpret_cast<const char*>(game->GetBuffer()),
                           size_t(game->GetSize()));
    }
    std::unique_ptr<SImage> DecodeTile(uint32_t offset, uint32_t size, const std::string& name) {
        auto image = std::make_unique<SImage>();
        // This is EXPECT because ASSERT can only be used in functions that return void.
        EXPECT_TRUE(image->LoadFromMemory(graphics->GetBuffer() + offset, int(size)));
        SavePicture(*image, name);
        return image;
    }

    SString folder;
    std::unique_ptr<SMem> game;
    std::unique_ptr<SMem> graphics;
};

uint32_t Pixel(const SImage& image, int x, int y) {
    // Rows follow each other without padding, four bytes to a pixel; x and y must lie inside the
    // picture.
    return reinterpret_cast<const uint32_t*>(image.pixels.get())[y * image.width + x];
}

TEST_F(SceneImage, FullQualityCutsPowerOfTwoTiles) {
    struct GRID_CASE {
        int width;
        int height;
        uint8_t exponents;
        int rows;
        int columns;
        int tileWidth;
        int tileHeight;
    };
    // The exponents byte holds the tile width's power of two in the high half and the height's in
    // the low half: 0xBA is 2^11 by 2^10, or 2048 x 1024. A picture 4000 wide needs two such
    // columns.
    for (const GRID_CASE& c : {GRID_CASE{1920, 1080, 0xBB, 1, 1, 2048, 2048},
                               GRID_CASE{4000, 1000, 0xBA, 1, 2, 2048, 1024}}) {
        SCOPED_TRACE(c.width);
        SaveLayer("S_HOME", "BACK.png", *FilledImage(c.width, c.height, kBlue));
        ASSERT_TRUE(Build("BACK.png", kSceneFullQuality));
        DataReader record(GameText());
        EXPECT_EQ(record.U8(), c.rows * c.columns);
        EXPECT_EQ(record.U8(), c.exponents);
        EXPECT_EQ(record.U8(), c.rows);
        EXPECT_EQ(record.U8(), c.columns);
        EXPECT_EQ(record.U16(), c.width);
        EXPECT_EQ(record.U16(), c.height);
        for (int tile = 0; tile < c.rows * c.columns; tile++) {
            const uint32_t size = record.U32();
            EXPECT_EQ(record.U32(), 0u);
            const uint32_t offset = record.U32();
            EXPECT_EQ(record.U16(), 0);
            EXPECT_EQ(record.U16(), c.tileWidth);
            EXPECT_EQ(record.U16(), c.tileHeight);
            auto decoded = DecodeTile(
                offset, size, "tile" + std::to_string(c.width) + "_" + std::to_string(tile));
            ASSERT_EQ(decoded->width, c.tileWidth);
            // This is the part of the tile's width that the picture fills. For 4000 it is 2048 in
            // tile 0 and 4000 - 2048 = 1952 in tile 1. With a single row the tile number is also
            // the column.
            const int covered = std::min(c.tileWidth, c.width - tile * c.tileWidth);
            // JPEG is lossy, so the colour is read 8 pixels inside the edge and may differ by 8.
            EXPECT_NEAR(int(Pixel(*decoded, covered - 8, 8) >> 16 & 0xFF), 0xFF, 8);
            // The picture ends at 1920 or 1952, both multiples of 16, so no JPEG block mixes
            // picture and black and exact zero can be expected 8 pixels further on.
            if (covered < c.tileWidth) {
                EXPECT_EQ(Pixel(*decoded, covered + 8, 8) & 0xFFFFFF, 0u)
                    << "outside the picture is black in a JPEG";
            }
        }
        EXPECT_EQ(record.U32(), 0u) << "no depth";
        EXPECT_TRUE(record.AtEnd());
    }
}

TEST_F(SceneImage, LowQualityIsOneReducedTexture) {
    SaveLayer("S_HOME", "BACK.png", *FilledImage(1920, 1080, kBlue));
    SaveLayer("S_HOME", "DEPTH.png", *FilledImage(100, 100, 0xFF808080));
    ASSERT_TRUE(Build("BACK.png", 0, "DEPTH.png"));
    DataReader record(GameText());
    // This reads four one-byte fields at once: one tile, then no exponents, rows or columns, as
    // there is no grid.
    EXPECT_EQ(record.U32(), 1u); // 1, 0, 0, 0
    EXPECT_EQ(record.U16(), 1920);
    EXPECT_EQ(record.U16(), 1080);
    const uint32_t size = record.U32();
    record.U32();
    const uint32_t offset = record.U32();
    record.U16();
    // The record keeps the picture's own 1920 x 1080 above, while the texture itself is reduced to
    // 1024 x 1024.
    EXPECT_EQ(record.U16(), 1024);
    EXPECT_EQ(record.U16(), 1024);
    EXPECT_EQ(DecodeTile(offset, size, "low")->width, 1024);
    // The depth of a low-quality background: sizes 0 and a texture of 0 x 0.
    EXPECT_EQ(record.U32(), 0u);
    EXPECT_EQ(record.U32(), 0u);
    record.U32();
    EXPECT_EQ(record.U16(), 0);
    EXPECT_EQ(record.U16(), 0);
    EXPECT_EQ(record.U16(), 0);
    EXPECT_TRUE(record.AtEnd());
}

TEST_F(SceneImage, TransparencyMakesPngAndDepthNeedsOneTile) {
    auto picture = FilledImage(100, 60, kBlue);
    // One transparent pixel out of 6000 is enough to turn the texture from JPEG into PNG.
    reinterpret_cast<uint32_t*>(picture->pixels.get())[0] = 0;
    SaveLayer("S_HOME", "FA.png", *picture);
    SaveLayer("S_HOME", "DEPTH.png", *FilledImage(50, 50, 0xFF404040));
    ASSERT_TRUE(Build("FA.png", kSceneFullQuality, "DEPTH.png"));
    const std::string png = "\x89PNG";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(graphics->GetBuffer()), 4), png);
    // This skips 8 bytes of header, four U8 and two U16, and one tile record of 18 bytes, three
    // U32 and three U16, to reach the depth's own record.
    DataReader record(GameText().substr(8 + 18));
    const uint32_t size = record.U32();
    record.U32();
    const uint32_t offset = record.U32();
    record.U16();
    // The size follows the picture, 100 x 60 rounded up to powers of two; the 50 x 50 depth file
    // alone would give 64 x 64. Column 100, tested below, is the first one past the picture.
    EXPECT_EQ(record.U16(), 128);
    EXPECT_EQ(record.U16(), 64);
    auto depth = DecodeTile(offset, size, "depth");
    ASSERT_EQ(depth->width, 128);
    EXPECT_EQ(depth->kind, SImage::kKindOpaque);
    EXPECT_EQ(Pixel(*depth, 10, 10) & 0xFFFFFF, 0x404040u);
    EXPECT_EQ(Pixel(*depth, 100, 10) & 0xFFFFFF, 0u);

    // A width of 4000 takes two tiles, and a picture of more than one tile gets no depth, only the
    // four zero bytes that mean none.
    SaveLayer("S_HOME", "WIDE.png", *FilledImage(4000, 8, kBlue));
    ASSERT_TRUE(Build("WIDE.png", kSceneFullQuality, "DEPTH.png"));
    EXPECT_EQ(GameText().substr(GameText().size() - 4), std::string(4, '\0'));
}

TEST_F(SceneImage, MissingPictureWritesOneZeroByte) {
    // Saving this picture also creates the layer folder, which the plain stream below could not
    // do. BROKEN.png carries a valid PNG signature, so it fails in decoding and not for being
    // absent.
    SaveLayer("S_HOME", "OTHER.png", *FilledImage(4, 4, kBlue));
    std::ofstream(platform::ToOsPath((folder + "BROKEN.png").GetText()), std::ios::binary)
        << "\x89PNG\r\n\x1a\n broken";
    for (const char* file : {"NONE.png", "BROKEN.png"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(Build(file, kSceneFullQuality));
        EXPECT_EQ(GameText(), std::string(1, '\0'));
        EXPECT_EQ(graphics->GetSize(), 0);
    }
}

TEST_F(SceneImage, LayerExportsListTheScenesPictures) {
    SaveLayer("S_HOME", "back.png", *FilledImage(4, 4, kBlue));
    SaveLayer("S_HOME", "MB.png", *FilledImage(4, 4, kBlue));
    SaveLayer("S_HOME", "DEPTH.png", *FilledImage(4, 4, kBlue));
    SJsonObj* scene = project.FindAsset("S_HOME");
    // The background's settings stand on the scene itself, those of other layers under "layers" by
    // file name without extension. The lower-case back.png must still find the background's.
    ASSERT_TRUE(scene->GetObj("scene")->Parse(
        R"({"backLowQuality":true,"adjustment":"Dusk","layers":{"MB":{"lowQuality":true,)"
        R"("adjustment":"Night"}}})",
        nullptr));
    SStringArray paths;
    ExportLayerImages(project, paths);
    ASSERT_EQ(paths.GetCount(), 2) << "DEPTH.png is never listed";
    const SString back = paths.GetAt(0);
    EXPECT_TRUE(IsLayerLowQuality(project, back.GetText()));
    EXPECT_TRUE(IsLayerLowQuality(project, paths.GetAt(1).GetText()));
    EXPECT_STREQ(GetSceneLayerOfFile(project, back.GetText()).GetText(), "Dusk");
    EXPECT_STREQ(GetSceneLayerOfFile(project, paths.GetAt(1).GetText()).GetText(), "Night");
    EXPECT_STREQ(GetSceneImageKey(paths.GetAt(1).GetText()).GetText(), "S_HOME\\LAYER\\MB");
    // X_NONE is no asset of the project, so the lookups must fall back to false and an empty text.
    const std::string stranger = Path("X_NONE\\LAYER\\BACK.png");
    EXPECT_FALSE(IsLayerLowQuality(project, stranger.c_str()));
    EXPECT_TRUE(GetSceneLayerOfFile(project, stranger.c_str()).IsEmpty());
}

TEST_F(SceneImage, SharedBackgroundIsEncodedOnce) {
    for (const char* scene : {"S_HOME", "S_AWAY"})
        SaveLayer(scene, "BACK.png", *FilledImage(64, 64, kBlue));
    // The detection needs both pictures on disk, and the worker must have its list before the
    // first scene is compiled.
    const SStringArray shared = DetectSharedImages(builder);
    ASSERT_EQ(shared.GetCount(), 2);
    worker.sharedList.Assign(shared);
    std::string away;
    std::string awayGraphics;
    std::string home;
    std::string homeGraphics;
    // S_AWAY's picture comes first in the scene list: it encodes the group.
    ASSERT_TRUE(Compile("S_AWAY", away, awayGraphics)) << LastLine();
    ASSERT_TRUE(Compile("S_HOME", home, homeGraphics)) << LastLine();
    EXPECT_FALSE(awayGraphics.empty());
    EXPECT_TRUE(homeGraphics.empty()) << "no background texture of its own";
    const std::vector<SString> sharedItems = builder.GetSharedImages().GetRecordItems();
    ASSERT_EQ(sharedItems.size(), 1u);
    EXPECT_STREQ(sharedItems[0].GetText(), "S_AWAY");
    // The tile record lies before depth, mask, blend, opacities, layers, objects and
    // the fifteen bytes of the empty sections.
    const std::string awayRecord = away.substr(away.size() - 56, 18);
    const std::string homeRecord = home.substr(home.size() - 56, 18);
    // Bytes 12 and 13 follow three U32 fields, the size, a zero and the offset. They are 0 in the
    // scene that encoded the texture and 1 in the one that reuses it, whose size and offset are
    // the same.
    EXPECT_EQ(awayRecord.substr(12, 2), Bytes().U16(0).Get());
    EXPECT_EQ(homeRecord.substr(12, 2), Bytes().U16(1).Get());
    EXPECT_EQ(homeRecord.substr(0, 12), awayRecord.substr(0, 12));
}

} // namespace
