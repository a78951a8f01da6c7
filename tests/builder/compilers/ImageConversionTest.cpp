/*
 * Checks how pictures become textures and opacity masks. ConvertImage and WriteMaskFromFile write
 * to two streams: a small record goes to game and the encoded data to graphics, and the record
 * gives the size and position of that data. The tests read the record back field by field, then
 * decode the texture or compare the bits it points at. The Quantiser tests replace the pngquant
 * program with shell scripts to provoke failures, then run the installed program if there is one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/DataReader.h"
#include "builder/compilers/ConvertImage.h"
#include "builder/compilers/OpacityMask.h"
#include "builder/compilers/Pngquant.h"
#include "builder/compilers/SceneFixture.h"
#include "builder/compilers/TextureEncoding.h"
#include "core/io/SMem.h"

namespace {

// Alpha is the top byte and red the lowest, so this is fully opaque red; 0x800000FF elsewhere is
// the same colour at half opacity.
constexpr uint32_t kRed = 0xFF0000FF;

// The length is passed along because the streams contain zero bytes.
std::string TextOf(const SMem& stream) {
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), size_t(stream.GetSize()));
}

// The texture a tile record points at, decoded.
std::unique_ptr<SImage> Decode(const std::string& graphics, uint32_t offset, uint32_t size) {
    auto image = std::make_unique<SImage>();
    EXPECT_TRUE(image->LoadFromMemory(reinterpret_cast<const uint8_t*>(graphics.data()) + offset,
                                      int(size)));
    return image;
}

TEST(TextureSide, RoundsToTheNearerPowerOfTwo) {
    // The choice goes by plain distance: 90 is 26 away from 64 and 38 from 128, while 100 is 36
    // from 64 and 28 from 128.
    const std::vector<std::pair<int, int>> cases = {{100, 128},   {90, 64},     {1600, 2048},
                                                    {1500, 1024}, {3000, 2048}, {64, 64}};
    for (const auto& [side, expected] : cases) {
        SCOPED_TRACE(side);
        EXPECT_EQ(GetTextureSide(side), expected);
    }
}

using ImageConversion = SceneFixture;

TEST_F(ImageConversion, SizesFollowTheMaximumAndTheHalfFlag) {
    struct SIZE_CASE {
        int width;
        int height;
        int flags;
        int maximum;
        int recordWidth;
        int recordHeight;
        int textureWidth;
    };
    // The maximum is judged by the width: 1000 x 100 exceeds 256 and becomes a 256 x 256 square,
    // but 100 x 1000 keeps its height of 1024. Halving shrinks the texture and leaves the record
    // at 512. With kLive, 300 x 200 grows to a 512 square although 256 is the nearer power for
    // 300.
    const std::vector<SIZE_CASE> cases = {
        {1000, 100, 0, 256, 256, 256, 256},
        {100, 1000, 0, 256, 128, 1024, 128},
        {512, 512, kConvertHalfSize, 2048, 512, 512, 256},
        {300, 200, BUILD_PARAMS::kLive, 2048, 512, 512, 512},
    };
    for (const SIZE_CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto image = FilledImage(c.width, c.height, kRed);
        SMem game;
        SMem graphics;
        ASSERT_TRUE(ConvertImage(builder, game, graphics, image.get(), c.flags, "", nullptr,
                                 /*jpeg=*/true, c.maximum));
        DataReader record(TextOf(game));
        const uint32_t size = record.U32();
        EXPECT_EQ(record.U32(), 0u) << "no quarter without low quality";
        EXPECT_EQ(record.U32(), 0u);
        EXPECT_EQ(record.U16(), 0);
        EXPECT_EQ(record.U16(), c.recordWidth);
        EXPECT_EQ(record.U16(), c.recordHeight);
        EXPECT_TRUE(record.AtEnd());
        // Byte 8 is where the record keeps the texture's position in graphics, after two 32-bit
        // sizes. The stream remembers that place in its offset list.
        EXPECT_EQ(game.GetOffsets(), std::vector<int32_t>{8});
        EXPECT_EQ(size, uint32_t(graphics.GetSize()));
        EXPECT_EQ(Decode(TextOf(graphics), 0, size)->width, c.textureWidth);
    }
}

TEST_F(ImageConversion, QuarterCopyFollowsTheTexture) {
    builder.noLowQuality = false;
    auto image = FilledImage(512, 512, kRed);
    SMem game;
    SMem graphics;
    ASSERT_TRUE(ConvertImage(builder, game, graphics, image.get(), kConvertHalfSize, "", nullptr,
                             true, 2048));
    DataReader record(TextOf(game));
    const uint32_t size = record.U32();
    const uint32_t low = record.U32();
    ASSERT_GT(low, 0u);
    // The low copy is stored directly behind the texture, so its start is the size of the texture
    // and needs no field of its own.
    EXPECT_EQ(size + low, uint32_t(graphics.GetSize()));
    EXPECT_EQ(Decode(TextOf(graphics), 0, size)->width, 256);
    // 128 is a quarter of the full side of 512, and half of the 256 that is stored.
    EXPECT_EQ(Decode(TextOf(graphics), size, low)->width, 128);

    // A 2 x 2 picture has no quarter: it fails, and nothing reaches the record.
    auto tiny = FilledImage(2, 2, kRed);
    SMem tinyGame;
    SMem tinyGraphics;
    EXPECT_FALSE(
        ConvertImage(builder, tinyGame, tinyGraphics, tiny.get(), 0, "", nullptr, true, 2048));
    EXPECT_EQ(tinyGame.GetSize(), 0);
    EXPECT_EQ(tinyGraphics.GetSize(), 0);
    // With low quality off the same picture converts, which shows that the missing quarter alone
    // made it fail.
    builder.noLowQuality = true;
    EXPECT_TRUE(
        ConvertImage(builder, tinyGame, tinyGraphics, tiny.get(), 0, "", nullptr, true, 2048));
}

TEST_F(ImageConversion, LiveFilesAreReferencedWhenTheirSidesArePowersOfTwo) {
    ASSERT_TRUE(OpenScenes("[]", R"([{"uid":"S_HOME","sid":9}])"));
    SaveLayer("S_HOME", "P.png", *FilledImage(64, 32, kRed));
    SaveLayer("S_HOME", "Q.png", *FilledImage(60, 32, kRed));
    const SString folder = project.GetAssetLayerFolder("S_HOME");
    SMem game;
    SMem graphics;
    // No image is passed, only a path. The record then has all ones in place of both sizes and
    // ends with the file's path, and graphics receives nothing.
    ASSERT_TRUE(ConvertImage(builder, game, graphics, nullptr, BUILD_PARAMS::kLive, "",
                             (folder + "P.png").GetText(), false, 2048));
    const std::string expected = Bytes()
                                     .U32(0xFFFFFFFF)
                                     .U32(0xFFFFFFFF)
                                     .U32(0)
                                     .U16(0)
                                     .U16(64)
                                     .U16(32)
                                     .Text((folder + "P.png").GetText())
                                     .Get();
    EXPECT_EQ(TextOf(game), expected);
    // There is no position in graphics to remember for a referenced file.
    EXPECT_TRUE(game.GetOffsets().empty());
    SMem other;
    // 60 is not a power of two. A live file is used as it stands, so it is refused instead of
    // being resized.
    EXPECT_FALSE(ConvertImage(builder, other, graphics, nullptr, BUILD_PARAMS::kLive, "",
                              (folder + "Q.png").GetText(), false, 2048));
    EXPECT_EQ(LastLine(), "ERROR: invalid size => " + Slashed((folder + "Q.png").GetText()));
    EXPECT_EQ(other.GetSize(), 0);
    EXPECT_EQ(graphics.GetSize(), 0);
}

TEST_F(ImageConversion, MasksMarkTheOpaquePixels) {
    ASSERT_TRUE(OpenScenes("[]", R"([{"uid":"S_HOME","sid":9}])"));
    auto holed = FilledImage(3, 3, kRed);
    // Index 4 is the centre of the 3 x 3 picture. An alpha of 0x80 is enough to make the pixel
    // count as not opaque.
    reinterpret_cast<uint32_t*>(holed->pixels.get())[4] = 0x800000FF;
    auto quarter = FilledImage(16, 16, kRed);
    for (int i = 0; i < 16 * 16; i += 2)
        reinterpret_cast<uint32_t*>(quarter->pixels.get())[i] = 0;
    SaveLayer("S_HOME", "OPAQUE.png", *FilledImage(5, 5, kRed));
    SaveLayer("S_HOME", "HOLED.png", *holed);
    SaveLayer("S_HOME", "STRIPES.png", *quarter);
    struct MASK_CASE {
        const char* file;
        bool enabled;
        bool result;
        std::string record;
        std::string bits;
    };
    // Bits run from the highest down and rows are not padded. HOLED has 9 pixels: the first eight
    // without number 4 give 0xF7, and the ninth starts a second byte as 0x80. STRIPES clears the
    // even pixels, hence 0x55 in all 32 bytes. An opaque, disabled or missing picture leaves just
    // a zero size, and only the missing one is a failure.
    const std::vector<MASK_CASE> cases = {
        {"OPAQUE.png", true, true, Bytes().U32(0).Get(), ""},
        {"HOLED.png", false, true, Bytes().U32(0).Get(), ""},
        {"HOLED.png", true, true, Bytes().U32(2).U32(0).U16(0).Get(),
         Bytes().U8(0xF7).U8(0x80).Get()},
        {"STRIPES.png", true, true, Bytes().U32(32).U32(0).U16(0).Get(), std::string(32, '\x55')},
        {"NONE.png", true, false, Bytes().U32(0).Get(), ""},
    };
    const SString folder = project.GetAssetLayerFolder("S_HOME");
    for (const MASK_CASE& c : cases) {
        SCOPED_TRACE(c.file);
        SMem game;
        SMem graphics;
        EXPECT_EQ(
            WriteMaskFromFile(builder, game, graphics, (folder + c.file).GetText(), c.enabled),
            c.result);
        EXPECT_EQ(TextOf(game), c.record);
        EXPECT_EQ(TextOf(graphics), c.bits);
    }
}

// A stand-in quantiser: a shell script that reads its input and does what it is told.
class Quantiser : public SceneFixture {
protected:
    void TearDown() override {
        // The program is set through a free function and not on the fixture, so it has to be put
        // back by hand or later tests would still use the script.
        SetPngquantProgram(nullptr);
        SceneFixture::TearDown();
    }
    std::string StandIn(const std::string& name, const std::string& body) {
        // The script drains its input before the body runs, so the sender is not cut off by an
        // early exit and the body alone decides the outcome.
        MakeFile(name, "#!/bin/sh\ncat > /dev/null\n" + body + "\n");
        std::filesystem::permissions(Os(name), std::filesystem::perms::owner_all);
        return Os(name);
    }
};

TEST_F(Quantiser, FailuresAndSilenceFailTheTexture) {
    struct STAND_IN_CASE {
        const char* name;
        const char* body;
    };
    // Output with a failing exit code, success without output, and text on the error stream alone
    // must all be treated as failure.
    for (const STAND_IN_CASE& c :
         {STAND_IN_CASE{"fails", "echo partial; exit 3"}, STAND_IN_CASE{"silent", "exit 0"},
          STAND_IN_CASE{"noisy", "echo warning >&2; exit 0"}}) {
        SCOPED_TRACE(c.name);
        SetPngquantProgram(StandIn(c.name, c.body).c_str());
        auto image = FilledImage(8, 8, 0x800000FF);
        SMem game;
        SMem graphics;
        host.lines.clear();
        EXPECT_FALSE(ConvertImage(builder, game, graphics, image.get(), BUILD_PARAMS::kQuantisedPng,
                                  "", nullptr, false, 2048));
        EXPECT_EQ(LastLine(), "ERROR: pngquant failed");
        EXPECT_EQ(game.GetSize(), 0);
        EXPECT_EQ(graphics.GetSize(), 0);
    }
}

TEST_F(Quantiser, RealQuantiserGivesAPalettePng) {
    if (system("command -v pngquant > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pngquant is not installed";
    SImage image;
    ASSERT_TRUE(image.Create(32, 32, SImage::kKindAlpha));
    // The multiplication wraps in 32 bits, and since the factor is odd the low 24 bits differ for
    // all 1024 pixels. That is far more than 256 colours, so the quantiser really has to reduce
    // them.
    for (int i = 0; i < image.pixelCount; i++)
        reinterpret_cast<uint32_t*>(image.pixels.get())[i] =
            0x80000000u | uint32_t(i * 2654435761u & 0xFFFFFF);
    SMem output;
    int count = 0;
    ASSERT_TRUE(RunPngquant(image, output, &count));
    ASSERT_EQ(count, output.GetSize());
    const std::string png = TextOf(output);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The signature takes 8 bytes, the chunk length and type 8, width and height 8, and the bit
    // depth 1, which puts the colour type at index 25.
    EXPECT_EQ(png[25], 3) << "colour type: palette";
    // A PNG chunk has its data length in the four bytes before its type, so the palette's size is
    // found by stepping back from the name.
    const size_t palette = png.find("PLTE");
    ASSERT_NE(palette, std::string::npos);
    DataReader length(png.substr(palette - 4, 4));
    const uint32_t bytes = uint32_t(length.U8()) << 24 | uint32_t(length.U8()) << 16 |
                           uint32_t(length.U8()) << 8 | length.U8();
    // A palette entry is three bytes, so a full palette of 256 colours is 768 bytes long.
    EXPECT_LE(bytes / 3, 256u);
    SImage decoded;
    EXPECT_TRUE(decoded.LoadFromMemory(output.GetBuffer(), count));
    EXPECT_EQ(decoded.width, 32);
}

} // namespace
