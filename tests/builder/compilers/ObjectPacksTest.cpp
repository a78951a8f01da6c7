/*
 * Tests how an object's packs and the placements of its frames are written. WritePackSection turns
 * the page files of a PACK folder into texture records and fills places, one entry per pack, with
 * the texture and plane its pixels went to. WritePlacements takes such entries to turn a frame's
 * pack number into a texture and an offset. Expected page records come from ConvertImage itself,
 * so these tests fix the order and options of the conversions, not the picture format.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/BuildFixture.h"
#include "builder/compilers/ConvertImage.h"
#include "builder/compilers/ObjectPacks.h"
#include "common/MemText.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonParser.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"

namespace {

bool ParseArray(const std::string& text, SJsonArray& array) {
    return SJsonParser(text.data(), text.data() + text.size()).Parse(array, nullptr);
}

class ObjectPacksTest : public BuildFixture {
protected:
    // Pages 0 and 1 of 8 x 8 pixels in the tree's PACK folder: the first clear
    // inside, the second opaque.
    void MakePages() {
        MakeFolder("PACK");
        for (int p = 0; p < 2; p++) {
            SImage page;
            ASSERT_TRUE(page.Create(8, 8, SImage::kKindAlpha));
            // The test of p ends the loop at once for page 0, which stays as Create made it. Page
            // 1 gets 0xFF in every byte and so is opaque.
            for (int i = 0; p == 1 && i < page.byteSize; i++)
                page.pixels[i] = 0xFF;
            SMem png;
            ASSERT_TRUE(page.SavePng(&png, nullptr, false));
            ASSERT_TRUE(png.SaveFile(GetPackPagePath(PackFolder(), p).GetText()));
        }
    }
    SString PackFolder() const { return (Path("PACK") + "\\").c_str(); }
    // The tile record the build's conversion makes of page p, opaque pages as JPEG,
    // its pictures appended to pictures.
    std::string PageRecord(int p, int flags, SMem& pictures) {
        const SString path = GetPackPagePath(PackFolder(), p);
        SMem file;
        SImage page;
        EXPECT_TRUE(file.LoadFile(path.GetText()) && page.Load(&file, -1));
        // Worked out from the saved file, since a JPEG is only chosen for a page without
        // transparency. The check after it ties the choice to MakePages, where page 1 is the
        // opaque one.
        const bool jpeg = !page.HasTransparency(2);
        EXPECT_EQ(jpeg, p == 1);
        SMem record;
        EXPECT_TRUE(ConvertImage(builder, record, pictures, &page, flags, "", path.GetText(), jpeg,
                                 kMaxTextureSide));
        return BytesOf(record);
    }
    SMem game;
    SMem graphics;
    std::vector<PACK_PLACE> places;
};

TEST_F(ObjectPacksTest, PlainPacksConvertEachPageWithItsGroup) {
    MakePages();
    SJsonArray packs;
    ASSERT_TRUE(ParseArray(R"([{"groupType": 1, "groupScene": "Hall", "groupAnim": "no"},
        {"groupType": 3, "groupAnim": "walk"}])",
                           packs));
    ASSERT_TRUE(WritePackSection(builder, game, graphics, PackFolder(), &packs, 0, 4, "", places));
    // A low group is halved.
    SMem pictures;
    std::string expected = "\x02" + PageRecord(0, 4, pictures) + std::string("\x01Hall\0", 6);
    // Type 3 is halved and named by groupAnim; type 1 above took groupScene and left its groupAnim
    // out. Each length of 6 counts the type byte, four letters and the closing zero.
    expected += PageRecord(1, 4 | kPackHalfSize, pictures) + std::string("\x03walk\0", 6);
    EXPECT_EQ(BytesOf(game), expected);
    EXPECT_EQ(BytesOf(graphics), BytesOf(pictures));
    ASSERT_EQ(places.size(), 2u);
    // Without a colour each pack keeps a texture of its own, so the second pack has texture 1 and
    // no plane.
    EXPECT_EQ(places[1].texture, 1);
    EXPECT_EQ(places[1].plane, PACK_PLACE::kNoPlane);
}

TEST_F(ObjectPacksTest, PackFailuresNameThePage) {
    struct CASE {
        const char* name;
        bool pages;
        int flags;
        std::string line;
    };
    const std::string first = GetPackPagePath(PackFolder(), 0).GetText();
    // The order matters: the first two cases need the page files absent, and the third makes them.
    // For the same absent page, flag 0 reports a failed load and flag 1 a failed conversion.
    const CASE cases[] = {
        {"a page that does not load", false, 0, "ERROR: cannot load\n" + Slashed(first)},
        {"a live build's page that does not convert", false, 1,
         "ERROR: cannot convert " + Slashed(first)},
        {"a live build refers to the page", true, 1, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pages) MakePages();
        host.lines.clear();
        SJsonArray packs;
        // An entry with nothing set is enough, because the page number comes from the pack's place
        // in the array, here 0.
        packs.AddObj(-1);
        const bool written =
            WritePackSection(builder, game, graphics, PackFolder(), &packs, 0, c.flags, "", places);
        EXPECT_EQ(written, c.line.empty());
        EXPECT_EQ(LastLine(), c.line);
        if (written) {
            // The stream is shared by the cases, so this also shows that the two failures left
            // nothing in it.
            EXPECT_EQ(graphics.GetSize(), 0) << "the record refers to the file";
        }
    }
}

TEST_F(ObjectPacksTest, OneColourObjectsPackIntoLines) {
    MakePages();
    SJsonArray packs;
    packs.AddObj(-1);
    packs.AddObj(-1);
    // A colour other than 0 lets several pages share one texture, each in a plane of its own.
    ASSERT_TRUE(
        WritePackSection(builder, game, graphics, PackFolder(), &packs, 0xFF0000, 0, "", places));
    // Back to the front, where the first byte counts textures and not packs: two packs give 1.
    game.Seek(0);
    EXPECT_EQ(game.ReadU8(), 1) << "both pages share one line";
    EXPECT_EQ(places[1].texture, 0);
    EXPECT_EQ(places[1].plane, 1);
}

TEST_F(ObjectPacksTest, PlacementsOfPackedFramesCarryTheirPack) {
    struct CASE {
        const char* name;
        std::string frames;
        bool written;
        std::string bytes;
    };
    // Index, index2 and the flip byte make five bytes; an index2 of -1 adds texture, plane,
    // rectangle and rotation, eleven more. Pack 1 gives texture 2 and plane 3, and its offset is
    // added to the corner: 5 + 10 = 15 (0x0F) and 6 + 32 = 38 (0x26). The text "-1" reads as 0, so
    // that frame counts as a duplicate and its pack 9 is not checked.
    const CASE cases[] = {
        {"a duplicate frame is five bytes", R"([{"index": 7, "index2": 3, "flipped": true}])", true,
         std::string("\x07\0\x03\0\x01", 5)},
        {"a packed frame is sixteen bytes",
         R"([{"index": 1, "index2": -1, "pack": 1, "x": 5, "y": 6, "w": 7, "h": 8,
              "rotated": true}])",
         true, std::string("\x01\0\xFF\xFF\0\x02\x03\x0F\0\x26\0\x07\0\x08\0\x01", 16)},
        {"index2 as text is no packed frame", R"([{"index2": "-1", "pack": 9}])", true,
         std::string("\0\0\0\0\0", 5)},
        {"an element that is no object", "[4]", true, std::string(5, '\0')},
        {"a pack outside the packs", R"([{"index2": -1, "pack": 2}])", false, ""},
        {"a negative pack", R"([{"index2": -1, "pack": -1}])", false, ""},
    };
    // With two packs the valid numbers are 0 and 1, so 2 and -1 must be refused and not used as an
    // index.
    std::vector<PACK_PLACE> packPlaces(2);
    // Texture, plane, then the offset in one number: x 10 in the low 16 bits and y 32 in the high
    // ones.
    packPlaces[1] = {2, 3, 10u | 32u << 16};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        host.lines.clear();
        SJsonArray frames;
        ASSERT_TRUE(ParseArray(c.frames, frames));
        SMem out;
        EXPECT_EQ(WritePlacements(builder, out, &frames, packPlaces), c.written);
        if (c.written)
            EXPECT_EQ(BytesOf(out), c.bytes);
        else
            EXPECT_EQ(LastLine(), "ERROR: please update assets");
    }
}

} // namespace
