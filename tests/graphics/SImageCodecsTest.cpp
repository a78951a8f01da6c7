/*
 * Checks how SImage reads and writes PNG, JPEG and bitmap files, in memory, through streams and
 * from program resources. Expected pixels come from the lodepng library, from bitmaps built byte
 * by byte, or from fixture files. Most tests make the bytes of a file, sound or damaged, pass them
 * to Load and then look at size, kind and pixels, or at an image left empty. LoadRows runs beside
 * the full load and has to hand over the same rows or none. Saving is checked by decoding what was
 * written, and ProbeImageSize by the sides it reports.
 */
#include "graphics/SImage.h"

#include <gtest/gtest.h>

#include "common/ImagePixels.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <lodepng.h>
#include <random>
#include <string>
#include <vector>

#include "ImageChecks.h"
#include "common/BlankPng.h"
#include "common/FileLikeStream.h"
#include "common/MemBytes.h"
#include "common/Mutations.h"
#include "common/TestPaths.h"
#include "core/io/SMem.h"
#include "core/io/SResourceModule.h"
#include "platform/ImageLimits.h"

namespace {

// 8 bytes of signature, 4 of length, 4 of type, 4 each for width and height and 1 for the bit
// depth come before it: 25.
constexpr int kPngColorTypeOffset = 25;

// A file that cannot be opened gives no bytes, which then shows up as a failed load in the test.
Bytes Fixture(const char* name) {
    std::ifstream file(TestDataPath(std::string("graphics/") + name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

bool Load(SImage& image, const Bytes& bytes) {
    return image.LoadFromMemory(bytes.data(), int(bytes.size()));
}

// An image of random pixels of the kind.
void FillRandomImage(SImage& image, int width, int height, int kind, uint32_t seed) {
    // A kind without alpha gets random alpha bytes too, so a test can tell whether saving leaves
    // them out.
    ASSERT_TRUE(image.Create(width, height, kind));
    std::mt19937 random(seed);
    for (int i = 0; i < image.byteSize; i++)
        image.pixels[size_t(i)] = uint8_t(random());
}

Bytes SavedPng(const SImage& image, bool grey) {
    SMem stream;
    // Starts at -1 so that a size never written is noticed.
    int size = -1;
    EXPECT_TRUE(image.SavePng(&stream, &size, grey));
    EXPECT_EQ(size, stream.GetSize());
    return ContentOf(stream);
}

// A PNG of random pixels written in exactly that colour type and depth by the
// reference codec; with a key, the first pixel's colour is the transparent one.
Bytes ReferencePng(LodePNGColorType type, unsigned depth, bool interlaced, bool key, uint32_t seed,
                   unsigned width = 13, unsigned height = 7) {
    lodepng::State state;
    LodePNGColorMode& mode = state.info_png.color;
    mode.colortype = type;
    mode.bitdepth = depth;
    std::mt19937 random(seed);
    if (type == LCT_PALETTE) {
        // Below 8 bits the palette has an entry for each possible index, 16 at depth 4. At 8 bits
        // it has 200, so the indexes need limiting further down.
        unsigned entries = depth == 8 ? 200 : 1u << depth;
        for (unsigned i = 0; i < entries; i++)
            lodepng_palette_add(&mode, uint8_t(random()), uint8_t(random()), uint8_t(random()),
                                i % 3 == 0 ? uint8_t(random()) : 255);
    }
    Bytes raw(lodepng_get_raw_size(width, height, &mode));
    for (uint8_t& byte : raw)
        byte = uint8_t(random());
    // An index of 255 becomes 55 and so stays inside the 200 entries.
    if (type == LCT_PALETTE && depth == 8)
        for (uint8_t& byte : raw)
            byte = uint8_t(byte % 200);
    if (key) {
        mode.key_defined = 1;
        // The first pixel's channels, most significant first.
        auto sample = [&](int index) -> unsigned {
            // The first pixel sits in the top bits: at depth 2, a first byte of 0xB4 gives 0xB4 >>
            // 6 = 2.
            if (depth < 8) return raw[0] >> (8 - depth);
            return depth == 16 ? unsigned(raw[size_t(index) * 2] << 8 | raw[size_t(index) * 2 + 1])
                               : raw[size_t(index)];
        };
        mode.key_r = sample(0);
        // Grey has one sample per pixel, which then stands for all three parts of the key.
        mode.key_g = type == LCT_RGB ? sample(1) : mode.key_r;
        mode.key_b = type == LCT_RGB ? sample(2) : mode.key_r;
    }
    // Describing the input in the same mode as the file means no conversion takes place. The
    // palette and the key have to be in the mode before it is copied.
    lodepng_color_mode_copy(&state.info_raw, &mode);
    // Otherwise the encoder may pick a smaller colour type than the one asked for.
    state.encoder.auto_convert = 0;
    state.info_png.interlace_method = interlaced ? 1 : 0;
    Bytes png;
    EXPECT_EQ(lodepng::encode(png, raw, width, height, state), 0u);
    return png;
}

// The reference decoding to 8-bit RGBA.
Bytes ReferencePixels(const Bytes& png) {
    // lodepng decodes to RGBA with 8 bits unless told otherwise, whatever the file holds.
    Bytes pixels;
    unsigned width = 0, height = 0;
    EXPECT_EQ(lodepng::decode(pixels, width, height, png), 0u);
    return pixels;
}

// A bitmap of rows of bits per pixel; height < 0 stores the top row first.
// A width below 0 is written as such over rows of its absolute value.
Bytes Bitmap(int width, int height, int bits) {
    // The 14 bytes of the file header and the 40 of the info header.
    constexpr int rowsOffset = 54;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 = 12
    // bytes, of which 9 are used.
    int rowLength = (bits * std::abs(width) + 31) / 32 * 4;
    int rows = height < 0 ? -height : height;
    // The vector starts as zeros, which serves for the header fields not set below and for the
    // padding.
    Bytes bytes(size_t(rowsOffset) + size_t(rowLength) * size_t(rows));
    auto put32 = [&](int at, uint32_t value) {
        for (int i = 0; i < 4; i++)
            bytes[size_t(at + i)] = uint8_t(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, uint32_t(rowsOffset));
    put32(14, 40);
    // A negative side goes in as its two's complement bits, as the signed field expects.
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    bytes[26] = 1;
    bytes[28] = uint8_t(bits);
    // Each byte tells its place in the file: byte 2 of file row 1 is 1 * 16 + 2 = 18.
    for (int r = 0; r < rows; r++)
        for (int x = 0; x < std::abs(width) * bits / 8; x++)
            bytes[size_t(rowsOffset + r * rowLength + x)] = uint8_t(r * 16 + x);
    return bytes;
}

// The rows LoadRows hands, in the order it hands them.
struct HANDED_ROWS {
    bool loaded = false;
    std::vector<int> ys;
    std::vector<Bytes> rows;
};

// The caller's image holds one row at a time and is filled again for the next, so the callback
// copies its pixels at once.
HANDED_ROWS LoadRows(SImage& row, const Bytes& bytes) {
    HANDED_ROWS handed;
    handed.loaded = row.LoadRows(bytes.data(), int(bytes.size()), [&](int y) {
        handed.ys.push_back(y);
        handed.rows.push_back(PixelsOf(row));
    });
    return handed;
}

// Row by row, a common PNG gives the rows of the whole picture; any other is
// left to Load before a row is handed.
void ExpectRowsOfTheWholePicture(const Bytes& png, const SImage& whole, bool common) {
    SImage row;
    const HANDED_ROWS handed = LoadRows(row, png);
    EXPECT_EQ(handed.loaded, common);
    // A refusal has to come before the first callback and leave the row image empty.
    if (!handed.loaded) {
        EXPECT_TRUE(handed.ys.empty());
        ExpectEmpty(row);
        return;
    }
    EXPECT_EQ(row.width, whole.width);
    EXPECT_EQ(row.height, 1);
    EXPECT_EQ(row.kind, whole.kind);
    // Stops on a different count, since the loop indexes the rows by y.
    ASSERT_EQ(handed.ys.size(), size_t(whole.height));
    for (int y = 0; y < whole.height; y++) {
        EXPECT_EQ(handed.ys[size_t(y)], y);
        const uint8_t* expected = whole.pixels.get() + size_t(y) * whole.stride;
        EXPECT_EQ(handed.rows[size_t(y)], Bytes(expected, expected + whole.stride)) << "row " << y;
    }
}

TEST(SImageLoad, EveryPngColourTypeAndDepthDecodesAsTheReference) {
    struct Case {
        LodePNGColorType type;
        std::vector<unsigned> depths;
        int kind;
    } cases[] = {
        {LCT_GREY, {1, 2, 4, 8, 16}, SImage::kKindOpaque},
        {LCT_RGB, {8, 16}, SImage::kKindOpaque},
        {LCT_PALETTE, {1, 2, 4, 8}, SImage::kKindAlpha},
        {LCT_GREY_ALPHA, {8, 16}, SImage::kKindAlpha},
        {LCT_RGBA, {8, 16}, SImage::kKindAlpha},
    };
    for (const Case& c : cases)
        for (unsigned depth : c.depths)
            for (bool interlaced : {false, true})
                for (bool key : {false, true}) {
                    // A colour key is tested for grey and RGB; the other types carry alpha of
                    // their own.
                    if (key && c.type != LCT_GREY && c.type != LCT_RGB) continue;
                    SCOPED_TRACE(testing::Message()
                                 << "type " << c.type << " depth " << depth << " interlaced "
                                 << interlaced << " key " << key);
                    Bytes png = ReferencePng(c.type, depth, interlaced, key, depth * 7 + c.type);
                    SImage image;
                    ASSERT_TRUE(Load(image, png));
                    // 13 pixels do not fill whole bytes at the low depths: at 1 bit they take two
                    // bytes and leave 3 bits over, a case a width of 16 would miss.
                    EXPECT_EQ(image.width, 13);
                    EXPECT_EQ(image.height, 7);
                    EXPECT_EQ(image.kind, c.kind);
                    Bytes pixels = PixelsOf(image);
                    EXPECT_EQ(pixels, ReferencePixels(png));
                    // A colour key gives alpha also to an opaque kind.
                    if (key) {
                        // ReferencePng made the first pixel's colour the key, so this pixel is
                        // known to be transparent.
                        EXPECT_EQ(pixels[3], 0);
                    }
                    // Rows can be had one by one from plain 8-bit files without palette,
                    // interlacing or key.
                    ExpectRowsOfTheWholePicture(
                        png, image, depth == 8 && c.type != LCT_PALETTE && !interlaced && !key);
                }
}

TEST(SImageLoad, AnOpaquePaletteStillHasAlpha) {
    SImage image;
    ASSERT_TRUE(Load(image, Fixture("palette.png")));
    // The kind follows the colour type and not the alpha values found.
    EXPECT_EQ(image.kind, SImage::kKindAlpha);
    EXPECT_EQ(image.width, 20);
    Bytes pixels = PixelsOf(image);
    for (size_t i = 3; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i], 255);
}

TEST(SImageLoad, GreyJpegLoadsAsOpaqueRgb) {
    SImage image;
    ASSERT_TRUE(Load(image, Fixture("grey.jpg")));
    EXPECT_EQ(image.kind, SImage::kKindOpaque);
    EXPECT_EQ(image.width, 24);
    EXPECT_EQ(image.height, 16);
    Bytes pixels = PixelsOf(image);
    bool someLight = false;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i], pixels[i + 1]);
        ASSERT_EQ(pixels[i], pixels[i + 2]);
        ASSERT_EQ(pixels[i + 3], 255);
        // An image decoded to plain black would pass the equality checks above, so some light
        // pixel has to turn up.
        someLight |= pixels[i] > 128;
    }
    EXPECT_TRUE(someLight);
}

TEST(SImageLoad, ProgressiveJpegMatchesBaseline) {
    SImage baseline, progressive;
    ASSERT_TRUE(Load(baseline, Fixture("colour.jpg")));
    ASSERT_TRUE(Load(progressive, Fixture("progressive.jpg")));
    ASSERT_EQ(progressive.width, baseline.width);
    ASSERT_EQ(progressive.height, baseline.height);
    EXPECT_EQ(progressive.kind, SImage::kKindOpaque);
    // The same test card encoded twice: near, not equal.
    long difference = 0;
    for (int i = 0; i < baseline.byteSize; i++)
        difference += std::abs(baseline.pixels[size_t(i)] - progressive.pixels[size_t(i)]);
    // The mean difference per byte, alpha bytes counted in, and rounded down by the integer
    // division.
    EXPECT_LT(difference / baseline.byteSize, 12);
}

TEST(SImageLoad, BitmapsOf24And32Bits) {
    // A file of 3 x 2 pixels: file row r, byte x holds r * 16 + x.
    SImage bottomUp, topDown;
    ASSERT_TRUE(Load(bottomUp, Bitmap(3, 2, 24)));
    EXPECT_EQ(bottomUp.kind, SImage::kKindOpaque);
    // The bottom row comes first in the file; B, G, R become R, G, B.
    EXPECT_EQ(PixelsOf(bottomUp), Bytes({18, 17, 16, 255, 21, 20, 19, 255, 24, 23, 22, 255, //
                                         2,  1,  0,  255, 5,  4,  3,  255, 8,  7,  6,  255}));
    ASSERT_TRUE(Load(topDown, Bitmap(2, -2, 32)));
    EXPECT_EQ(topDown.kind, SImage::kKindAlpha);
    EXPECT_EQ(topDown.height, 2);
    // With a negative height file row 0 is the top one. Bytes 0, 1, 2, 3 become 2, 1, 0, 3: the
    // colours swap and alpha stays in place.
    EXPECT_EQ(PixelsOf(topDown), Bytes({2, 1, 0, 3, 6, 5, 4, 7, 18, 17, 16, 19, 22, 21, 20, 23}));
    // A file made elsewhere, rows padded to 4 bytes.
    SImage made;
    ASSERT_TRUE(Load(made, Fixture("rows24.bmp")));
    // Nine pixels take 27 bytes, so each row of the file has one byte of padding.
    EXPECT_EQ(made.width, 9);
    EXPECT_EQ(made.height, 5);
}

TEST(SImageLoad, BadBitmapsFailAndLeaveTheImageEmpty) {
    Bytes cut = Bitmap(3, 2, 24);
    cut.pop_back();
    // Ends just after the bits per pixel, well inside the 54 bytes of headers.
    Bytes headerOnly(cut.begin(), cut.begin() + 29);
    Bytes farRows = Bitmap(3, 2, 24);
    // This is the third byte of the rows offset, so it adds 65536 to the 54.
    farRows[12] = 1; // rows at 64 KB and more
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"8 bits", Bitmap(4, 2, 8)},       {"16 bits", Bitmap(4, 2, 16)},
        {"rows past the end", cut},        {"rows offset past the end", farRows},
        {"zero width", Bitmap(0, 2, 24)},  {"negative width", Bitmap(-3, 2, 24)},
        {"zero height", Bitmap(3, 0, 24)}, {"header only", headerOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SImage image;
        // The image holds a picture beforehand, so that finding it empty shows the failed load
        // dropped it.
        ASSERT_TRUE(image.Create(2, 2, 32));
        EXPECT_FALSE(Load(image, c.bytes));
        ExpectEmpty(image);
    }
    // A height of INT_MIN has no absolute value; one that wants more rows than
    // the file holds is refused before anything is allocated.
    for (int height : {INT_MIN, 1 << 30}) {
        SCOPED_TRACE(height);
        // The height is patched into a finished file, because Bitmap would have to negate INT_MIN
        // or allocate the rows itself.
        Bytes bytes = Bitmap(3, 2, 24);
        for (int i = 0; i < 4; i++)
            bytes[size_t(22 + i)] = uint8_t(uint32_t(height) >> (8 * i));
        SImage image;
        EXPECT_FALSE(Load(image, bytes));
        ExpectEmpty(image);
    }
}

TEST(SImageLoad, ShortOrUnknownBuffers) {
    SImage image;
    ASSERT_TRUE(image.Create(2, 2, 32));
    const uint8_t three[] = {0x89, 'P', 'N'};
    EXPECT_FALSE(image.LoadFromMemory(three, 3));
    // Fewer than four bytes, or no buffer at all, are turned away before the old picture is
    // dropped.
    EXPECT_NE(image.pixels, nullptr);
    EXPECT_FALSE(image.LoadFromMemory(nullptr, 100));
    EXPECT_NE(image.pixels, nullptr);
    const uint8_t unknown[] = {'G', 'I', 'F', '8'};
    EXPECT_FALSE(image.LoadFromMemory(unknown, 4));
    // Four bytes are enough to look for a signature; when none matches, the old picture is gone.
    ExpectEmpty(image);
}

TEST(SImageLoad, DamagedPngAndJpegFail) {
    Bytes png = ReferencePng(LCT_RGBA, 8, false, false, 3);
    Bytes badCrc = png;
    badCrc[40] ^= 0x10; // inside the image data, whose checksum no longer agrees
    Bytes badHeaderCrc = png;
    // Changes the top byte of the height and leaves the header's checksum as it was.
    badHeaderCrc[20] ^= 1;
    Bytes cutPng(png.begin(), png.begin() + long(png.size() / 2));
    Bytes jpeg = Fixture("colour.jpg");
    Bytes cutJpeg(jpeg.begin(), jpeg.begin() + long(jpeg.size() * 2 / 3));
    Bytes headerOnlyJpeg(jpeg.begin(), jpeg.begin() + 4);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {{"png data checksum", badCrc},
                 {"png header checksum", badHeaderCrc},
                 {"png cut", cutPng},
                 {"jpeg cut", cutJpeg},
                 {"jpeg signature only", headerOnlyJpeg}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SImage image;
        EXPECT_FALSE(Load(image, c.bytes));
        ExpectEmpty(image);
    }
}

// A header that claims more than a signed 32-bit byte size is refused before
// the decoder allocates anything.
TEST(SImageLoad, HugeClaimedSizesFail) {
    SImage small;
    ASSERT_TRUE(small.Create(8, 8, 32));
    Bytes png = SavedPng(small, false);
    // IHDR: width at 16, height at 20, checksum of type and data at 29.
    for (int i = 0; i < 4; i++)
        png[size_t(16 + i)] = png[size_t(20 + i)] = i == 2 ? 0x80 : 0;
    // Both sides are now 32768, which asks for 32768 * 32768 * 4 = 4294967296 bytes. The checksum
    // over the 4 type bytes and 13 data bytes is made anew, so that the size and not the checksum
    // is the reason to refuse.
    uint32_t crc = lodepng_crc32(png.data() + 12, 17);
    for (int i = 0; i < 4; i++)
        png[size_t(29 + i)] = uint8_t(crc >> (24 - 8 * i));
    SImage image;
    EXPECT_FALSE(Load(image, png));
    ExpectEmpty(image);

    Bytes jpeg = Fixture("colour.jpg");
    // The frame header (FF C0) holds the height and the width, most significant first.
    for (size_t i = 2; i + 8 < jpeg.size(); i++)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // After the marker come two bytes of length and one of precision, so the sides start
            // at i + 5. Both become 65535.
            jpeg[i + 5] = jpeg[i + 6] = jpeg[i + 7] = jpeg[i + 8] = 0xFF;
            break;
        }
    EXPECT_FALSE(Load(image, jpeg));
    ExpectEmpty(image);
}

// The JPEG with the sides in its frame header (baseline or progressive) changed.
Bytes WithJpegSize(Bytes jpeg, uint16_t width, uint16_t height) {
    // The bound keeps i + 8 inside the file. The change is made to the function's own copy, which
    // comes back as it was if no frame header is found.
    for (size_t i = 2; i + 8 < jpeg.size(); i++)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            break;
        }
    return jpeg;
}

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A picture is decoded up to the pixel limit, whole and correct, and refused
// past it from its header alone, though its data would decode.
TEST(SImageLoad, PicturesPastThePixelLimitAreRefused) {
    const uint32_t side = 8192;
    // Ties the test to the limit: if that changes, the build stops here and the sides below need
    // new numbers.
    static_assert(uint64_t(side) * side == platform::kMaxImagePixels);
    SImage image;
    ASSERT_TRUE(Load(image, BytesOf(BlankPng(side, side, 0))));
    EXPECT_EQ(image.width, int(side));
    EXPECT_EQ(image.kind, SImage::kKindOpaque);
    // Counted and compared once, as a check for each of 67108864 pixels would be slow and could
    // flood the output.
    size_t black = 0;
    for (int i = 0; i < image.byteSize; i += 4)
        black += image.pixels[size_t(i)] == 0 && image.pixels[size_t(i + 3)] == 255;
    EXPECT_EQ(black, size_t(image.pixelCount));

    // The PNGs are one row or one pixel over the limit. 23170 * 23170 * 4 = 2147395600 still fits
    // a signed 32-bit size, so that case is refused by the pixel limit and not by the byte size.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"png a row too many", BytesOf(BlankPng(side, side + 1, 0))},
        {"png one column", BytesOf(BlankPng(1, side * side + 1, 0))},
        {"jpeg", WithJpegSize(Fixture("colour.jpg"), 8200, 8200)},
        {"progressive jpeg", WithJpegSize(Fixture("progressive.jpg"), 23170, 23170)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On the first round the image still holds the large picture from above, which the refusal
        // has to drop.
        EXPECT_FALSE(Load(image, c.bytes));
        ExpectEmpty(image);
    }
}

// An 8-bit RGBA PNG of the filtered rows (each a filter byte and its samples),
// its checksums right.
Bytes PngOfFilteredRows(uint32_t width, uint32_t height, const Bytes& filtered) {
    auto bigEndian = [](Bytes& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(value >> shift));
    };
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A chunk is its length, type, data and checksum. The length counts the data alone, while the
    // checksum also covers the type, so start is taken after the length is written.
    auto chunk = [&](const char* type, const Bytes& data) {
        bigEndian(png, uint32_t(data.size()));
        const size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        bigEndian(png, lodepng_crc32(png.data() + start, data.size() + 4));
    };
    Bytes header;
    bigEndian(header, width);
    bigEndian(header, height);
    // Depth 8, colour type 6 (RGBA), the standard compression and filter methods, and no
    // interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    unsigned char* packed = nullptr;
    size_t packedSize = 0;
    LodePNGCompressSettings settings;
    lodepng_compress_settings_init(&settings);
    EXPECT_EQ(
        lodepng_zlib_compress(&packed, &packedSize, filtered.data(), filtered.size(), &settings),
        0u);
    chunk("IHDR", header);
    chunk("IDAT", Bytes(packed, packed + packedSize));
    chunk("IEND", {});
    // The library allocated this buffer and leaves it to the caller. Its bytes were copied into
    // the chunk above.
    std::free(packed);
    return png;
}

// A damaged file is found out before the first row, so that a caller that
// uses each row as it comes has used none.
TEST(SImageLoad, RowsOfADamagedPngAreNeverHanded) {
    constexpr uint32_t width = 6, height = 9;
    constexpr size_t rowLength = width * 4 + 1;
    Bytes filtered(rowLength * height, 0x40);
    // The rows cycle through the five filters PNG defines, 0 to 4.
    for (uint32_t y = 0; y < height; y++)
        filtered[y * rowLength] = uint8_t(y % 5);
    SImage row;
    // The sound file has to load first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(LoadRows(row, PngOfFilteredRows(width, height, filtered)).loaded);
    Bytes badFilter = filtered;
    // Filter 5 does not exist. It stands in row 7 of 0 to 8, after seven good rows that must not
    // be handed over either.
    badFilter[(height - 2) * rowLength] = 5;
    // The compressed data stays well formed and unpacks; it just holds one byte less than the rows
    // need.
    Bytes shortData(filtered.begin(), filtered.end() - 1);
    Bytes png = ReferencePng(LCT_RGBA, 8, false, false, 4);
    Bytes badCrc = png;
    badCrc[40] ^= 0x10;
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {{"unknown filter of a late row", PngOfFilteredRows(width, height, badFilter)},
                 {"a byte of data missing", PngOfFilteredRows(width, height, shortData)},
                 {"data checksum", badCrc},
                 {"cut", Bytes(png.begin(), png.begin() + long(png.size() / 2))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SImage whole;
        EXPECT_FALSE(Load(whole, c.bytes));
        // The same row image serves all the cases and held a row after the good load, so it has to
        // be emptied.
        const HANDED_ROWS handed = LoadRows(row, c.bytes);
        EXPECT_FALSE(handed.loaded);
        EXPECT_TRUE(handed.ys.empty());
        ExpectEmpty(row);
    }
}

TEST(SImageLoad, DamagedCopiesDecodeOrFailCleanly) {
    const char* fixtures[] = {"frame.png",  "palette.png",     "grey.jpg",
                              "colour.jpg", "progressive.jpg", "rows24.bmp"};
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        Bytes valid = Fixture(name);
        Mutations mutations(std::string(valid.begin(), valid.end()), 77);
        for (int i = 0; i < 300; i++) {
            std::string bytes = mutations.Next();
            SImage image;
            bool loaded = image.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                               int(bytes.size()));
            // Either outcome is fine for a damaged copy, but a failure leaves no pixels and a
            // success leaves a size that fits its sides.
            if (!loaded) {
                EXPECT_EQ(image.pixels, nullptr);
                continue;
            }
            EXPECT_EQ(image.byteSize, image.width * image.height * 4);
            SMem stream;
            stream.Write(bytes.data(), int(bytes.size()));
            stream.Rewind();
            int width = 0, height = 0;
            // The answer is not checked; the call just has to cope with the damaged bytes.
            ProbeImageSize(&stream, &width, &height);
        }
    }
}

TEST(SImageLoad, MemoryStreamsKeepTheirPositionOthersAdvance) {
    Bytes png = ReferencePng(LCT_RGB, 8, false, false, 9);
    SMem memory;
    memory.Write("xy", 2);
    memory.Write(png.data(), int(png.size()));
    // Two stray bytes lie in front, so loading has to begin at the current position and not at the
    // start of the stream.
    memory.Seek(2);
    SImage image;
    ASSERT_TRUE(image.Load(&memory, -1));
    EXPECT_EQ(memory.Tell(), 2);
    EXPECT_EQ(image.kind, SImage::kKindOpaque);
    // A length of 0 is refused, whereas -1 above takes what the stream still holds.
    EXPECT_FALSE(image.Load(&memory, 0));
    EXPECT_FALSE(image.Load(nullptr, -1));

    FileLikeStream file;
    file.data.Write(png.data(), int(png.size()));
    file.Rewind();
    SImage fromFile(&file);
    // Unlike the memory stream above, this one is left behind the bytes that were read.
    EXPECT_EQ(file.Tell(), int(png.size()));
    EXPECT_EQ(PixelsOf(fromFile), PixelsOf(image));
}

TEST(SImageLoad, ProgramResources) {
    Bytes png = ReferencePng(LCT_RGBA, 8, false, false, 4);
    const SRESOURCE entries[] = {{"PNG", 301, png.data(), int(png.size())}};
    SResourceModule module(entries, 1);
    // Kept so that it can be put back: module is a local object and must not stay the program's
    // after this test. The checks in between are EXPECTs, which do not return early and skip that
    // step.
    const SResourceModule* program = SResourceModule::GetProgram();
    SResourceModule::SetProgram(&module);
    SImage image;
    EXPECT_TRUE(image.LoadResource(301));
    EXPECT_EQ(PixelsOf(image), ReferencePixels(png));
    // The image still holds resource 301, which the failed load has to drop.
    EXPECT_FALSE(image.LoadResource(302));
    ExpectEmpty(image);
    SResourceModule::SetProgram(program);
}

TEST(SImageSave, PngColourTypesFollowTheKindAndTheGreyFlag) {
    struct Case {
        int kind;
        bool grey;
        int colorType;
    } cases[] = {{32, false, 6}, {32, true, 4}, {24, false, 2}, {24, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " grey " << c.grey);
        SImage image;
        FillRandomImage(image, 11, 6, c.kind, uint32_t(c.colorType));
        Bytes png = SavedPng(image, c.grey);
        ASSERT_GT(png.size(), size_t(kPngColorTypeOffset));
        EXPECT_EQ(png[kPngColorTypeOffset], c.colorType);
        EXPECT_EQ(png[kPngColorTypeOffset - 1], 8); // bits per channel
        // Grey is the red byte; an opaque kind leaves alpha out.
        Bytes expected = PixelsOf(image);
        // The expected bytes are worked out from the random pixels: grey copies red into green and
        // blue, and kind 24 reads back as 255 whatever alpha it held.
        for (size_t i = 0; i < expected.size(); i += 4) {
            if (c.grey) expected[i + 1] = expected[i + 2] = expected[i];
            if (c.kind == 24) expected[i + 3] = 255;
        }
        EXPECT_EQ(ReferencePixels(png), expected);
        EXPECT_EQ(SavedPng(image, c.grey), png); // the same bytes every time
    }
}

TEST(SImageSave, ShortWritesAndMissingPartsFail) {
    SImage image;
    FillRandomImage(image, 16, 16, 32, 1);
    for (bool png : {true, false}) {
        SCOPED_TRACE(png ? "png" : "jpeg");
        FileLikeStream full;
        // Too little room for the image in either format, so writing fails part of the way.
        full.room = 20;
        int size = -1;
        EXPECT_FALSE(png ? image.SavePng(&full, &size, false) : image.SaveJpeg(&full, &size));
        // The size is left alone on failure.
        EXPECT_EQ(size, -1);
        SImage empty;
        SMem stream;
        EXPECT_FALSE(png ? empty.SavePng(&stream, nullptr, false)
                         : empty.SaveJpeg(&stream, nullptr));
        EXPECT_FALSE(png ? image.SavePng(nullptr, nullptr, false)
                         : image.SaveJpeg(nullptr, nullptr));
        EXPECT_EQ(stream.GetSize(), 0);
    }
}

TEST(SImageSave, JpegBlackensOnlyFullyTransparentPixels) {
    SImage image;
    ASSERT_TRUE(image.Create(32, 16, 32));
    for (int i = 0; i < image.pixelCount; i++) {
        uint8_t* pixel = image.pixels.get() + size_t(i) * 4;
        // The left 16 columns are fully transparent, the right 16 half so, each with a strong
        // colour of its own.
        bool left = i % 32 < 16;
        pixel[0] = left ? 250 : 20;
        pixel[1] = left ? 20 : 240;
        pixel[2] = 30;
        pixel[3] = left ? 0 : 128;
    }
    SMem stream;
    int size = 0;
    ASSERT_TRUE(image.SaveJpeg(&stream, &size));
    EXPECT_EQ(size, stream.GetSize());
    stream.Rewind();
    SImage read(&stream);
    ASSERT_EQ(read.kind, SImage::kKindOpaque);
    // JPEG loses some detail, so the colours are compared with a margin.
    auto near = [](int actual, int expected) { return std::abs(actual - expected) <= 12; };
    // Row 8, columns 4 and 27, both well away from the edge between the halves at column 16, where
    // the colours may bleed.
    const uint8_t* left = read.pixels.get() + (8 * 32 + 4) * 4;
    const uint8_t* right = read.pixels.get() + (8 * 32 + 27) * 4;
    EXPECT_TRUE(near(left[0], 0) && near(left[1], 0) && near(left[2], 0));
    // Half-transparent pixels keep their colour; they are not mixed with black.
    EXPECT_TRUE(near(right[0], 20) && near(right[1], 240) && near(right[2], 30));
}

TEST(SImageSave, ResizedPng) {
    SImage image;
    FillRandomImage(image, 20, 10, 32, 2);
    SMem same, smaller;
    ASSERT_TRUE(image.SavePngResized(&same, 20, 10));
    // Asking for the size it already has gives the same bytes as a plain save.
    EXPECT_EQ(ContentOf(same), SavedPng(image, false));
    ASSERT_TRUE(image.SavePngResized(&smaller, 10, 5));
    smaller.Rewind();
    SImage read(&smaller), expected;
    // The same reduction done by hand shows which filter the save uses, and the next size check
    // that the source image is left alone.
    ASSERT_TRUE(image.Resize(10, 5, &expected, SImage::kFilterBilinear));
    EXPECT_EQ(PixelsOf(read), PixelsOf(expected));
    EXPECT_EQ(image.width, 20);
    EXPECT_FALSE(image.SavePngResized(&same, 0, 5));
}

TEST(ProbeImageSize, TellsTheSizeAndKeepsThePosition) {
    struct Case {
        const char* name;
        Bytes bytes;
        int width, height;
    } cases[] = {{"png", Fixture("frame.png"), 20, 12},
                 {"bmp top down", Bitmap(7, -3, 32), 7, 3},
                 {"bmp", Fixture("rows24.bmp"), 9, 5},
                 {"jpeg", Fixture("grey.jpg"), 24, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SMem stream;
        stream.Write("ab", 2);
        stream.Write(c.bytes.data(), int(c.bytes.size()));
        // The picture starts at 2, so a probe that went back to the start of the stream would meet
        // the wrong bytes.
        stream.Seek(2);
        int width = -1, height = -1;
        EXPECT_TRUE(ProbeImageSize(&stream, &width, &height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(stream.Tell(), 2);
    }
    SMem unknown;
    unknown.Write("GIF89a", 6);
    unknown.Rewind();
    // Set to -1 first, so that the zeros below show that a failed probe writes both sides.
    int width = -1, height = -1;
    EXPECT_FALSE(ProbeImageSize(&unknown, &width, &height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(ProbeImageSize(nullptr, &width, &height));
    SMem eightBits;
    Fill(eightBits, Bitmap(4, 4, 8));
    // A bitmap depth that cannot be loaded is refused by the probe as well, though its header
    // holds a valid size.
    EXPECT_FALSE(ProbeImageSize(&eightBits, &width, &height));
}

} // namespace
