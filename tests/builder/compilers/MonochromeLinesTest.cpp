/*
 * Checks how one-colour pack pages are packed as single bits into shared textures.
 * PlaceMonochromePage gives a page a line, one of that line's 32 planes and a position in it;
 * EncodeObjectImage then turns a line into a texture in which bit n of a pixel belongs to plane n.
 * WriteMonochromePacks does both for a whole pack list and writes the section. The first tests
 * cover placement by width alone, and the later ones create PNG pages, encode them and read back
 * records and pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "builder/BuildFixture.h"
#include "builder/compilers/MonochromeLines.h"
#include "builder/compilers/PackGroups.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"

namespace {

// Where a page ended up: the index of its line, the plane in that line, and its top left corner in
// the plane.
struct PLACED {
    int line;
    int plane;
    int x;
    int y;
};

PACK_GROUP Group(int type, const char* scene = "", const char* anim = "") {
    PACK_GROUP group;
    group.type = type;
    group.scene = scene;
    group.anim = anim;
    return group;
}

// Places pages of the widths one after the other, all of group 0, and answers
// where each went.
std::vector<PLACED> PlaceAll(const std::vector<int>& widths) {
    std::vector<PACKMONOCHROME> lines;
    std::vector<PLACED> placed;
    for (size_t p = 0; p < widths.size(); p++) {
        // No file called "page" exists in these tests; placement is decided by the group and the
        // width.
        const int line =
            PlaceMonochromePage(lines, Group(kPackWithObject), "page", int(p), widths[p]);
        const PACKMONOCHROME& where = lines[size_t(line)];
        // The newest page is the last entry of its line. Its offset packs x into the low 16 bits
        // and y into the high 16.
        const uint32_t offset = where.offsets.back();
        placed.push_back({line, where.planes.back(), int(offset & 0xFFFF), int(offset >> 16)});
    }
    return placed;
}

TEST(MonochromeLineTest, PagesGoWhereTheFitTestSends) {
    struct CASE {
        const char* name;
        std::vector<int> widths;
        PLACED last;
    };
    std::vector<int> equal(33, 8);
    // Two pages of 6 need 12 and do not fit side by side in a plane of 10. Each therefore takes a
    // plane of its own, and with the first page that again makes 33.
    std::vector<int> gaps{10};
    gaps.insert(gaps.end(), 32, 6);
    const CASE cases[] = {
        {"the 33rd equal page starts a line", equal, {1, 0, 0, 0}},
        {"four halves under a whole page", {256, 128, 128, 128, 128}, {0, 1, 128, 128}},
        {"third half goes below", {256, 128, 128, 128}, {0, 1, 0, 128}},
        {"pages leaving gaps never reach a 33rd plane", gaps, {1, 0, 0, 0}},
        {"a walk left of the plane is no fit", {10, 5, 3, 3, 3}, {1, 0, 0, 0}},
        {"a page wider than the line", {8, 16}, {1, 0, 0, 0}},
        {"to the right of the last page", {16, 4, 4}, {0, 1, 4, 0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PLACED> placed = PlaceAll(c.widths);
        const PLACED& last = placed.back();
        EXPECT_EQ(last.line, c.last.line);
        EXPECT_EQ(last.plane, c.last.plane);
        EXPECT_EQ(last.x, c.last.x);
        EXPECT_EQ(last.y, c.last.y);
    }
    const std::vector<PLACED> equalPlaced = PlaceAll(equal);
    for (int p = 0; p < 32; p++) {
        EXPECT_EQ(equalPlaced[size_t(p)].line, 0);
        EXPECT_EQ(equalPlaced[size_t(p)].plane, p);
    }
    const std::vector<PLACED> gapPlaced = PlaceAll(gaps);
    EXPECT_EQ(gapPlaced[31].plane, 31);
    EXPECT_EQ(gapPlaced[31].line, 0);
}

TEST(MonochromeLineTest, OnlyPagesOfOneGroupShareALine) {
    struct CASE {
        const char* name;
        PACK_GROUP first;
        PACK_GROUP second;
        bool shared;
    };
    // Scene and animation names are compared without regard to case. An unknown type such as 9
    // does not even share with itself.
    const CASE cases[] = {
        {"same scene, other case", Group(kPackForScene, "Hall"), Group(kPackForScene, "HALL"),
         true},
        {"other scene", Group(kPackForScene, "Hall"), Group(kPackForScene, "Cave"), false},
        {"same animation", Group(kPackOnTheFly, "", "walk"), Group(kPackOnTheFly, "", "Walk"),
         true},
        {"other low animation", Group(kPackOnTheFlyLow, "", "a"), Group(kPackOnTheFlyLow, "", "b"),
         false},
        {"with object and streaming", Group(kPackWithObject), Group(kPackStreaming), false},
        {"streaming low twice", Group(kPackStreamingLow), Group(kPackStreamingLow), true},
        {"unknown type", Group(9), Group(9), false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PACKMONOCHROME> lines;
        // Both pages are 16 wide, so the second would fit the line and only the group can keep it
        // out.
        PlaceMonochromePage(lines, c.first, "a", 0, 16);
        EXPECT_EQ(PlaceMonochromePage(lines, c.second, "b", 1, 16), c.shared ? 0 : 1);
    }
}

// Pack pages as PNG files in the tree's "PACK" folder.
class MonochromeEncodeTest : public BuildFixture {
protected:
    // A page of that size whose pixels inside the square of side opaque are set.
    std::string MakePage(int page, int width, int height, int opaque) {
        MakeFolder("PACK");
        SImage image;
        EXPECT_TRUE(image.Create(width, height, SImage::kKindAlpha));
        // The loops stop at the page's own edge, so opaque may be larger than the height. Only the
        // alpha byte is set, because opacity is what becomes the page's bit.
        for (int y = 0; y < std::min(opaque, height); y++)
            for (int x = 0; x < std::min(opaque, width); x++)
                image.pixels[size_t(y * image.stride + x * 4 + 3)] = 255;
        SMem png;
        EXPECT_TRUE(image.SavePng(&png, nullptr, false));
        EXPECT_TRUE(png.SaveFile(GetPackPagePath(PackFolder(), page).GetText()));
        return GetPackPagePath(PackFolder(), page).GetText();
    }
    SString PackFolder() const { return (Path("PACK") + "\\").c_str(); }
    // The 32-bit value of a pixel of the PNG that starts at the position.
    static uint32_t PixelOf(const SImage& image, int x, int y) {
        const uint8_t* p = image.pixels.get() + y * image.stride + x * 4;
        // Putting the value together byte by byte gives bit n for plane n on any machine.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    // The fields in stream order, 18 bytes in all. They are read one at a time because alignment
    // would pad the struct to 20.
    struct RECORD {
        uint32_t fullBytes = 0;
        uint32_t lowBytes = 0;
        uint32_t position = 0;
        uint16_t tag = 0;
        uint16_t width = 0;
        uint16_t height = 0;
    };
    static RECORD ReadRecord(SMem& game, int at) {
        RECORD record;
        // Reading leaves the stream just behind the record, and the section test relies on that to
        // go on with the group type that follows.
        game.Seek(at);
        game.Read(&record.fullBytes, 4);
        game.Read(&record.lowBytes, 4);
        game.Read(&record.position, 4);
        game.Read(&record.tag, 2);
        game.Read(&record.width, 2);
        game.Read(&record.height, 2);
        return record;
    }

    SMem game;
    SMem graphics;
};

TEST_F(MonochromeEncodeTest, PlanesCarryEachPageAsOneBit) {
    std::vector<PACKMONOCHROME> lines;
    // The 8 wide page fills plane 0, and the two 4 wide pages stand side by side in plane 1.
    PlaceMonochromePage(lines, Group(kPackWithObject), MakePage(0, 8, 8, 8).c_str(), 0, 8);
    PlaceMonochromePage(lines, Group(kPackWithObject), MakePage(1, 4, 4, 2).c_str(), 1, 4);
    PlaceMonochromePage(lines, Group(kPackWithObject), MakePage(2, 4, 4, 4).c_str(), 2, 4);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(EncodeObjectImage(builder, game, graphics, lines[0], 0));
    const RECORD record = ReadRecord(game, 0);
    EXPECT_EQ(record.position, 0u);
    EXPECT_EQ(record.tag, 0);
    EXPECT_EQ(record.width, 8);
    EXPECT_EQ(record.height, 8);
    EXPECT_EQ(int(record.fullBytes + record.lowBytes), graphics.GetSize());
    EXPECT_GT(record.lowBytes, 0u);
    // The position field starts at byte 8 of the record, and the stream notes that place.
    EXPECT_EQ(game.GetOffsets(), std::vector<int32_t>{8});
    SImage full;
    ASSERT_TRUE(full.LoadFromMemory(graphics.GetBuffer(), int(record.fullBytes)));
    ASSERT_EQ(full.width, 8);
    // Plane 1 holds page 1 at (0, 0) with a 2 x 2 opaque corner, page 2 at (4, 0).
    EXPECT_EQ(PixelOf(full, 0, 0), 0x3u);
    // Page 1 is clear outside its 2 x 2 corner, so only bit 0 remains here. At (7, 7) the reason
    // differs: page 2 ends after row 3.
    EXPECT_EQ(PixelOf(full, 3, 3), 0x1u);
    EXPECT_EQ(PixelOf(full, 5, 2), 0x3u);
    EXPECT_EQ(PixelOf(full, 7, 7), 0x1u);
    SImage low;
    ASSERT_TRUE(low.LoadFromMemory(graphics.GetBuffer() + record.fullBytes, int(record.lowBytes)));
    // The low copy has a quarter of the side, 8 / 4 = 2.
    EXPECT_EQ(low.width, 2);
    EXPECT_EQ(PixelOf(low, 0, 0) & 1u, 1u);
}

TEST_F(MonochromeEncodeTest, SizesAndSwitchesShapeTheTextures) {
    struct CASE {
        const char* name;
        int width;
        int height;
        int flags;
        bool noLowQuality;
        bool encodes;
        int textureSide;
    };
    // A side of 3 has no quarter of at least one pixel, so it encodes only with low quality
    // switched off, and then keeps its odd size of 3.
    const CASE cases[] = {
        {"whole size", 16, 16, 0, false, true, 16},
        {"half size keeps the full size in the record", 16, 16, kPackHalfSize, false, true, 8},
        {"without low quality", 16, 16, 0, true, true, 16},
        {"a line under four pixels has no low quality", 3, 3, 0, false, false, 0},
        {"under four pixels without low quality", 3, 3, 0, true, true, 3},
        {"a wide short page stops at its height", 256, 64, 0, false, true, 256},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The streams belong to the fixture and would otherwise keep the previous case's bytes.
        // The list of offsets is emptied separately.
        game.SetSize(0);
        graphics.SetSize(0);
        game.ClearOffsets();
        builder.noLowQuality = c.noLowQuality;
        std::vector<PACKMONOCHROME> lines;
        PlaceMonochromePage(lines, Group(kPackWithObject),
                            MakePage(0, c.width, c.height, c.width).c_str(), 0, c.width);
        ASSERT_EQ(EncodeObjectImage(builder, game, graphics, lines[0], c.flags), c.encodes);
        if (!c.encodes) {
            EXPECT_EQ(game.GetSize(), 0);
            continue;
        }
        const RECORD record = ReadRecord(game, 0);
        EXPECT_EQ(record.width, c.width);
        // The record is square: a 256 x 64 page is listed as 256 x 256.
        EXPECT_EQ(record.height, c.width);
        EXPECT_EQ(record.lowBytes == 0, c.noLowQuality);
        EXPECT_EQ(int(record.fullBytes + record.lowBytes), graphics.GetSize());
        SImage full;
        ASSERT_TRUE(full.LoadFromMemory(graphics.GetBuffer(), int(record.fullBytes)));
        EXPECT_EQ(full.width, c.textureSide);
        EXPECT_EQ(PixelOf(full, 0, 0), 1u);
        // Below a page that is shorter than the line's side the bits stay 0, so the last corner is
        // empty for the 256 x 64 page.
        EXPECT_EQ(PixelOf(full, c.textureSide - 1, c.textureSide - 1),
                  c.height < c.width ? 0u : 1u);
    }
}

TEST_F(MonochromeEncodeTest, SectionListsLinesAndPlacesEveryPack) {
    MakePage(0, 16, 16, 16);
    MakePage(1, 8, 8, 8);
    MakePage(2, 8, 8, 8);
    SJsonArray packs;
    // The third pack has the group of the first and joins its line in plane 1, so three packs give
    // two lines. All of them carry a scene name, which matters only to kPackForScene.
    const int types[] = {kPackWithObject, kPackForScene, kPackWithObject};
    for (int type : types) {
        SJsonObj* pack = packs.AddObj(-1);
        pack->SetInt("groupType", type);
        pack->SetString("groupScene", "Hall");
    }
    std::vector<PACK_PLACE> places;
    ASSERT_TRUE(WriteMonochromePacks(builder, game, graphics, PackFolder(), &packs, 0, places));
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].texture, 0);
    EXPECT_EQ(places[1].texture, 1);
    EXPECT_EQ(places[2].texture, 0);
    EXPECT_EQ(places[2].plane, 1);
    EXPECT_EQ(places[2].offset, 0u);
    game.Seek(0);
    EXPECT_EQ(game.ReadU8(), 2);
    // One byte for the number of lines and 18 for the first record come before the first group
    // type. The scene name is written behind kPackForScene only, so the next record follows
    // kPackWithObject at once.
    const int firstGroup = 1 + 18;
    game.Seek(firstGroup);
    EXPECT_EQ(game.ReadU8(), kPackWithObject);
    EXPECT_EQ(ReadRecord(game, firstGroup + 1).width, 8);
    EXPECT_EQ(game.ReadU8(), kPackForScene);
    EXPECT_STREQ(game.ReadStringZ(true).GetText(), "Hall");
    EXPECT_TRUE(game.IsEnd());
}

TEST_F(MonochromeEncodeTest, FailuresNameTheirCause) {
    struct CASE {
        const char* name;
        int width; // 0: no page file
        const char* line;
    };
    const CASE cases[] = {
        {"a missing page", 0, "ERROR: cannot read PNG size"},
        {"a line too small to encode", 2, "ERROR: cannot convert "},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = GetPackPagePath(PackFolder(), 5).GetText();
        // Pages of the previous case are removed, so that page 5 is really missing when the width
        // is 0.
        std::filesystem::remove_all(Os("PACK"));
        MakeFolder("PACK");
        SJsonArray packs;
        for (int p = 0; p < 6; p++)
            packs.AddObj(-1);
        // The last page starts a line of its own.
        packs.GetObjAt(5)->SetInt("groupType", kPackStreaming);
        for (int p = 0; p < 5; p++)
            MakePage(p, 4, 4, 4);
        // A side of 2 is too small for a quarter copy, so this page can be placed but its line
        // cannot be encoded. The error has to name page 5, the page of the failing line, and not
        // page 0.
        if (c.width) MakePage(5, c.width, c.width, c.width);
        std::vector<PACK_PLACE> places;
        EXPECT_FALSE(
            WriteMonochromePacks(builder, game, graphics, PackFolder(), &packs, 0, places));
        // Only the conversion error ends with the page's path; the size error is a fixed text.
        const std::string expected = c.width ? c.line + Slashed(path) : c.line;
        EXPECT_EQ(LastLine(), expected);
    }
}

} // namespace
