#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build/BuildFixture.h"
#include "build/compilers/ObjectPacks.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonParser.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"

namespace {

std::string Bytes(const SMem& stream) {
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), size_t(stream.GetSize()));
}

bool ParseArray(const std::string& text, SJsonArray& array) {
    return SJsonParser(text.data(), text.data() + text.size()).Parse(array, nullptr);
}

class ObjectPacksTest : public BuildFixture {
protected:
    // Pages 0 and 1 of 4 x 4 pixels in the tree's PACK folder.
    void MakePages() {
        MakeFolder("PACK");
        for (int p = 0; p < 2; p++) {
            SImage page;
            ASSERT_TRUE(page.Create(4, 4, SImage::kKindAlpha));
            SMem png;
            ASSERT_TRUE(page.SavePng(&png, nullptr, false));
            ASSERT_TRUE(png.SaveFile(GetPackPagePath(PackFolder(), p).GetText()));
        }
    }
    SString PackFolder() const { return (Path("PACK") + "\\").c_str(); }
    // A converter that writes "T" and the page's number as the tile record.
    PackPageConverter Recorder(bool answer) {
        return [this, answer](SStream& game, SStream&, const SString& path, const SImage* image,
                              int flags) {
            calls.push_back({path.GetText(), image != nullptr, flags});
            game.WriteU8('T');
            return answer;
        };
    }
    struct CALL {
        std::string path;
        bool image;
        int flags;
    };
    std::vector<CALL> calls;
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
    ASSERT_TRUE(WritePackSection(builder, game, graphics, PackFolder(), &packs, 0, 4,
                                 Recorder(true), places));
    EXPECT_EQ(Bytes(game), std::string("\x02T\x01Hall\0T\x03walk\0", 15));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].path, GetPackPagePath(PackFolder(), 0).GetText());
    EXPECT_TRUE(calls[0].image);
    EXPECT_EQ(calls[0].flags, 4);
    EXPECT_EQ(calls[1].flags, 4 | kPackHalfSize) << "a low group is halved";
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1].texture, 1);
    EXPECT_EQ(places[1].plane, PACK_PLACE::kNoPlane);
}

TEST_F(ObjectPacksTest, PackFailuresNameThePage) {
    struct CASE {
        const char* name;
        bool pages;
        int flags;
        bool converts;
        std::string line;
    };
    const std::string first = GetPackPagePath(PackFolder(), 0).GetText();
    const CASE cases[] = {
        {"a page that does not load", false, 0, true, "ERROR: cannot load\n" + first},
        {"a live build does not load the page", false, 1, true, ""},
        {"a page that does not convert", true, 0, false, "ERROR: cannot convert " + first},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pages) MakePages();
        host.lines.clear();
        calls.clear();
        SJsonArray packs;
        packs.AddObj(-1);
        const bool written = WritePackSection(builder, game, graphics, PackFolder(), &packs, 0,
                                              c.flags, Recorder(c.converts), places);
        EXPECT_EQ(written, c.line.empty());
        EXPECT_EQ(LastLine(), c.line);
        if (written) EXPECT_FALSE(calls.at(0).image);
    }
}

TEST_F(ObjectPacksTest, OneColourObjectsPackIntoLines) {
    MakePages();
    SJsonArray packs;
    packs.AddObj(-1);
    packs.AddObj(-1);
    ASSERT_TRUE(WritePackSection(builder, game, graphics, PackFolder(), &packs, 0xFF0000, 0,
                                 Recorder(true), places));
    EXPECT_TRUE(calls.empty());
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
    std::vector<PACK_PLACE> packPlaces(2);
    packPlaces[1] = {2, 3, 10u | 32u << 16};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        host.lines.clear();
        SJsonArray frames;
        ASSERT_TRUE(ParseArray(c.frames, frames));
        SMem out;
        EXPECT_EQ(WritePlacements(builder, out, &frames, packPlaces), c.written);
        if (c.written)
            EXPECT_EQ(Bytes(out), c.bytes);
        else
            EXPECT_EQ(LastLine(), "ERROR: please update assets");
    }
}

} // namespace
