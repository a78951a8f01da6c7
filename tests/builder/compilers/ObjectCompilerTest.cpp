/*
 * Pins down the bytes BuildObject writes for one object of a small project. A test opens a project
 * whose "object" section is given as JSON text, compiles it, and compares the game stream, whole
 * or as a slice counted back from its end, with a record put together from shared pieces. Mask
 * bits go to a second stream, kept in pictures until the next compile. Frame pictures must be in
 * the project folder before the compile that reads them. Tests that expect a given error clear the
 * host's lines after opening, so that the last line belongs to the compile.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "builder/Bytes.h"
#include "builder/compilers/CompilerFixture.h"
#include "builder/compilers/ObjectCompiler.h"
#include "graphics/SImage.h"

namespace {
constexpr uint8_t kOpaque = 255;
// Folder of the frame pictures that an animation named walk of O_BOX reads. The file name, such as
// RIGHT_000.png, is put straight behind it, so the closing slash is needed.
constexpr const char* kWalk = "ASSET/OBJECT/O_BOX/ANIM/walk/";

// Holds the pieces of an expected record in the order of the stream: Header, Plain, then for each
// animation AnimStart and its direction blocks, with a Mask in each frame that has one.
class ObjectCompilerTest : public CompilerFixture {
protected:
    // The object O_BOX of that "object" section beside the object O_OTHER, in a
    // project of one language.
    void OpenObject(const std::string& section) {
        // The section is pasted in as raw text, so a caller may pass more than the value of
        // "object": "{}," followed by "anims" adds a sibling key beside it.
        ASSERT_TRUE(OpenAssets(R"("objects":[{"uid":"O_BOX","sid":1,"object":)" + section +
                                   R"(},{"uid":"O_OTHER","sid":2}])",
                               R"({"english":"1"})"));
    }
    // Replaces the pictures of the compile before, so a test that needs both must copy them first.
    // Bytes written before a failure are returned too; only result tells a failed compile from a
    // good one.
    std::string Compile(bool* result = nullptr, int flags = BUILD_PARAMS::kDebug) {
        SMem game;
        SMem graphics;
        BUILD_PARAMS params;
        params.flags = flags;
        const bool built = BuildObject(builder, Asset("O_BOX"), game, graphics, params);
        if (result) *result = built;
        pictures = BytesOf(graphics);
        return BytesOf(game);
    }
    // A frame picture of four by two pixels; alphas row by row.
    void MakeFrame(const std::string& file, const std::vector<uint8_t>& alphas) {
        SImage image;
        ASSERT_TRUE(image.Create(4, 2, SImage::kKindAlpha));
        // Alpha is the fourth of a pixel's four bytes, so pixel 5 has it at byte 5 * 4 + 3 = 23.
        // With fewer than eight alphas, at() throws instead of reading past the list.
        for (int i = 0; i < image.pixelCount; i++)
            image.pixels[size_t(i) * 4 + 3] = alphas.at(size_t(i));
        SMem png;
        ASSERT_TRUE(image.SavePng(&png, nullptr, false));
        MakeProjectFile(kWalk + file, BytesOf(png));
    }
    // Row 0: opaque at x 0; row 1: opaque at x 0 and 1. Bits 1000 1100.
    void MakeCorner(const std::string& file) {
        MakeFrame(file, {kOpaque, 0, 0, 0, kOpaque, kOpaque, 0, 0});
    }
    // Fields 1 to 9 of an object with nothing set.
    static Bytes Header() {
        Bytes bytes;
        // The leading zero is the tag count and the first empty text the clone's name. The first
        // 16-bit number is x and the last one of the header is speedY, as the clone test shows
        // with values set.
        bytes.U8(0).Text("").U16(0).U16(0).U16(0).U16(0).Text("").Text("");
        bytes.U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0);
        bytes.U8(0x11).U8(0).U8(0).U16(0); // centred, opacity, movie, empty title
        bytes.U8(1).U8(1).U8(0).U8(0).U16(0).U16(0);
        return bytes;
    }
    // Fields 10 to 13 without procedural animation, colour or turning, no icons.
    static Bytes& Plain(Bytes& bytes) {
        // No procedural animation is a single zero byte, with its speed and scale left out and not
        // written as zeros. Four colour bytes, the colour flag and the turning flag follow, then
        // the four icons, which makes 23 bytes.
        bytes.U8(0).U32(0).U8(0).U8(0);
        return bytes.U32(0).U32(0).U32(0).U32(0);
    }
    // The frame record's mask: byte count, graphics slot.
    static Bytes& Mask(Bytes& bytes, uint32_t count, uint32_t position) {
        // The slot is six bytes wide, so the 32-bit position is filled up with 16 zero bits. A
        // count of 0 has no slot behind it; such a frame is expected as U32(0) alone, not through
        // this helper.
        return bytes.U32(count).U32(position).U16(0);
    }
    // An animation record of "walk" without turning, up to its direction blocks.
    static Bytes& AnimStart(Bytes& bytes) {
        // Fits only an object in which no animation turns. As soon as one does, every animation
        // has a turning byte before its direction blocks, as
        // AnimationFieldsTurningAndDefaultDirection expects.
        return bytes.Text("walk").U8(0).U8(0).U16(0).U8(0).U8(0).U16(0).U8(0).U8(0);
    }
    // The graphics bytes of the last compile.
    std::string pictures;
};

TEST_F(ObjectCompilerTest, EmptyObjectIsHeaderThenEmptyLists) {
    OpenObject("{}");
    Bytes expected = Header();
    // After the plain fields come a zero byte, the 16-bit animation count and the one-byte pack
    // count. The pack count ends an object without packs, which other tests use to count back from
    // the end.
    Plain(expected).U8(0).U16(0).U8(0);
    bool result = false;
    EXPECT_EQ(Compile(&result), expected.Get());
    EXPECT_TRUE(result);
    EXPECT_TRUE(host.lines.empty());
}

// A clone's record stops after speedY, so the "sway" and the animation set here must leave no
// bytes. An unknown clone fails the compile before its name is written, and the stream then holds
// just the tags.
TEST_F(ObjectCompilerTest, CloneEndsAfterItsFields) {
    struct CASE {
        const char* clone;
        bool built;
        std::string line;
    };
    const CASE cases[] = {
        {"O_OTHER", true, ""},
        {"O_NONE", false, "ERROR: cannot find O_NONE"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.clone);
        OpenObject(std::string(R"({"tags":["t"],"animation":"sway","anims":[{"name":"walk"}],)") +
                   R"("x":-1,"speedY":70000,"clone":")" + c.clone + R"("})");
        host.lines.clear();
        Bytes expected;
        expected.U8(1).Text("t");
        if (c.built) {
            expected.Text(c.clone).U16(0xFFFF).U16(0).U16(0).U16(0).Text("").Text("");
            expected.U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0);
            // A 16-bit field keeps the low half of a number: speedY 70000 is written as 70000 -
            // 65536 = 4464, just as x -1 became 0xFFFF above.
            expected.U8(0x11).U8(0).U8(0).U16(0).U8(1).U8(1).U8(0).U8(0).U16(0).U16(70000 & 0xFFFF);
        }
        bool result = !c.built;
        EXPECT_EQ(Compile(&result), expected.Get());
        EXPECT_EQ(result, c.built);
        EXPECT_EQ(LastLine(), c.line);
        project.CloseProject();
    }
}

TEST_F(ObjectCompilerTest, ProceduralAnimationAndColour) {
    struct CASE {
        const char* fields;
        std::string bytes; // fields 10 and 11
    };
    // Six colour digits fill the last three of four bytes, so FF0000 gives 00 FF 00 00 and then
    // the flag 1; eight digits fill all four. A number in place of text counts as no colour.
    // "sway" gives the byte 1, then 16-bit speed and scale: 100 (0x64) for the speed, which is not
    // set, and the given 50 (0x32). With an empty name both are left out, even if a speed is set.
    // The literals hold zero bytes, so their lengths must be given.
    const CASE cases[] = {
        {R"("animation":"","animationSpeed":5)", std::string("\0\0\0\0\0\0", 6)},
        {R"("animation":"sway","animationScale":50)", std::string("\1\x64\0\x32\0\0\0\0\0\0", 10)},
        {R"("monochrome":"FF0000")", std::string("\0\0\xFF\0\0\1", 6)},
        {R"("monochrome":"12345678")", std::string("\0\x12\x34\x56\x78\1", 6)},
        {R"("monochrome":5)", std::string("\0\0\0\0\0\0", 6)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.fields);
        OpenObject(std::string("{") + c.fields + "}");
        Bytes expected = Header();
        expected.Raw(c.bytes).U8(0).U32(0).U32(0).U32(0).U32(0);
        // Either pack form has a count byte of 0 for no packs.
        expected.U8(0).U16(0).U8(0);
        EXPECT_EQ(Compile(), expected.Get());
        project.CloseProject();
    }
}

TEST_F(ObjectCompilerTest, AnimationFieldsTurningAndDefaultDirection) {
    // Animation a shows values at their limits: loopRangeMin -4 becomes 0, and loopCount 513 needs
    // its 16 bits. The random mode is case-sensitive, "Loop" giving 2 and "loop" 0, while the
    // direction "fl" is known in small letters. An unknown profile becomes 0 and an unknown
    // turning 255.
    OpenObject(R"({"anims":[
        {"name":"a","fps":24,"action":3,"loopCount":513,"loopRangeMin":-4,"loopRangeMax":9,
         "loopRangeCount":2,"random":"Loop","profile":"Shy","turning":"fl","turningStop":"stop"},
        {"name":"b","random":"loop","profile":"Nobody","turning":"sideways","turningStop":"x"},
        {"name":"c"}]})");
    Bytes expected = Header();
    // The lone 1 is the object's turning flag. It is set because animation a turns, and it puts a
    // turning byte into all three records. The 3 at the end counts the animations.
    expected.U8(0).U32(0).U8(0).U8(1).U32(0).U32(0).U32(0).U32(0).U8(0).U16(3);
    // Eight direction blocks, each just a frame count of 0. The byte after them is the default
    // direction, which is 1 when no direction has frames.
    const std::string noFrames(8, '\0');
    expected.Text("a").U8(24).U8(3).U16(513).U8(0).U8(9).U16(2).U8(2).U8(9);
    expected.U8(4).Text("stop").Raw(noFrames).U8(1);
    expected.Text("b").U8(0).U8(0).U16(0).U8(0).U8(0).U16(0).U8(0).U8(0);
    // The stop name follows only a known turning direction. Animation b has "turningStop" set to
    // "x", but its turning came out as 255, so no text is written.
    expected.U8(255).Raw(noFrames).U8(1);
    expected.Text("c").U8(0).U8(0).U16(0).U8(0).U8(0).U16(0).U8(0).U8(0);
    expected.U8(255).Raw(noFrames).U8(1);
    expected.U8(0);
    EXPECT_EQ(Compile(), expected.Get());
}

TEST_F(ObjectCompilerTest, FramesWithTrimsReferencesAndMasks) {
    MakeCorner("RIGHT_000.png");
    MakeCorner("RIGHT_001.png");
    MakeFrame("FRONT_000.png", {0, 0, kOpaque, 0, 0, 0, 0, 0});
    // RIGHT has two frames of one MD5; FRONT keeps x 1..2 of its picture.
    OpenObject(R"({"anims":[{"name":"walk","dirs":[
        {"name":"right","count":2,"frames":[
            {"xtrim":0,"ytrim":0,"wtrim":4,"htrim":2,"md5":"m"},
            {"xtrim":0,"ytrim":0,"wtrim":4,"htrim":2,"md5":"m"}]},
        {"name":"FRONT","count":1,"frames":[{"xtrim":1,"ytrim":0,"wtrim":2,"htrim":2}]}]}]})");
    struct CASE {
        const char* name;
        int flags;
        bool reference;
    };
    // Both passes compile the same open project, so the flags alone make the difference.
    const CASE cases[] = {
        {"the copy refers to the first frame", BUILD_PARAMS::kDebug, true},
        {"a live build gives every frame its mask", BUILD_PARAMS::kLive, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes expected = Header();
        Plain(expected).U8(0).U16(1);
        // The 2 is the frame count of RIGHT, whose block comes first. The blocks have fixed
        // places, and a direction with no entry still takes its zero byte.
        AnimStart(expected).U8(2);
        // The trim as x, y, width and height, then 255 for a frame that refers to no other and so
        // carries its own mask.
        expected.U16(0).U16(0).U16(4).U16(2).U8(255);
        Mask(expected, 1, 0);
        expected.U16(0).U16(0).U16(4).U16(2);
        if (c.reference) {
            // Refers to animation 0, direction 1, frame 0, which has the same MD5. Direction 1
            // stands for RIGHT, as it does in the default byte, although RIGHT's block comes
            // first. The final 32-bit zero is a mask of no bytes, so no slot follows.
            expected.U8(0).U8(1).U16(0).U32(0);
        } else {
            Mask(expected.U8(255), 1, 1);
        }
        // A 4 x 2 mask and a 2 x 2 mask take one byte each, so FRONT's bits are at 1 after a
        // single RIGHT mask and at 2 after two.
        const uint32_t front = c.reference ? 1 : 2;
        // The empty LEFT block, then FRONT with one frame. Its mask covers the trimmed 2 x 2
        // pixels, not the whole picture.
        expected.U8(0).U8(1).U16(1).U16(0).U16(2).U16(2).U8(255);
        Mask(expected, 1, front);
        expected.U8(0).U8(0).U8(0).U8(0).U8(0).U8(1); // BACK to BL; RIGHT is the default
        expected.U8(0);
        EXPECT_EQ(Compile(nullptr, c.flags), expected.Get());
        std::string bits = "\x8C";
        if (!c.reference) bits += "\x8C";
        bits += "\x40"; // of 0 0 255 0, 0 0 0 0 kept at x 1 and 2: 01 00
        EXPECT_EQ(pictures, bits);
    }
}

// LEFT has no file of its own: with "flip" its frame is read from RIGHT_000.png and each row is
// turned round, so 1000 1100 becomes 0001 0011.
TEST_F(ObjectCompilerTest, MirroredDirectionsShowTheirTwinsFrames) {
    MakeCorner("RIGHT_000.png");
    OpenObject(R"({"anims":[{"name":"walk","flip":true,"dirs":[
        {"name":"LEFT","count":1,"frames":[{"xtrim":0,"ytrim":0,"wtrim":4,"htrim":2}]}]}]})");
    Bytes expected = Header();
    Plain(expected).U8(0).U16(1);
    // The first zero is the empty RIGHT block: RIGHT lends its picture, but the frame is still
    // written under LEFT.
    AnimStart(expected).U8(0).U8(1).U16(0).U16(0).U16(4).U16(2).U8(255);
    Mask(expected, 1, 0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
    expected.U8(0).U8(0); // LEFT is the default, then no packs
    bool result = false;
    EXPECT_EQ(Compile(&result), expected.Get());
    EXPECT_TRUE(result) << LastLine();
    EXPECT_EQ(pictures, "\x13") << "0001 0011: the corner mirrored";
}

TEST_F(ObjectCompilerTest, DisabledOrBoxedObjectsHaveNoMasks) {
    MakeCorner("RIGHT_000.png");
    // Either flag alone is enough to drop the mask, although the picture is there and has clear
    // pixels.
    for (const char* flag : {"disabled", "bbox"}) {
        SCOPED_TRACE(flag);
        OpenObject(std::string("{\"") + flag + R"(":true,"anims":[{"name":"walk","dirs":[
            {"name":"RIGHT","count":1,"frames":[{"wtrim":4,"htrim":2}]}]}]})");
        const std::string bytes = Compile();
        EXPECT_EQ(pictures, "");
        // The frame's mask record sits before the seven empty blocks, the
        // default and the pack count.
        ASSERT_GT(bytes.size(), 13u);
        // Four bytes of mask count, seven empty blocks, the default direction and the pack count
        // make 13. The count is 0, so no slot stands between it and the blocks.
        EXPECT_EQ(bytes.substr(bytes.size() - 13, 4), std::string(4, '\0'));
        project.CloseProject();
    }
}

TEST_F(ObjectCompilerTest, SubObjectRectanglesPerFrame) {
    MakeCorner("RIGHT_000.png");
    struct CASE {
        const char* name;
        const char* subs;
        bool built;
        std::string rects;
    };
    // A rectangle is four 16-bit numbers, so two sub-objects take 16 bytes per frame. The frame's
    // trim, x 1 and y 2, is taken off: hat gets 5 - 1 = 4 and 1 - 2 = -1 (0xFFFF), bag 0 - 1 = -1
    // and 9 - 2 = 7, while widths and heights stay. An empty list is filled up with zeros, but
    // three entries for two sub-objects stop the compile.
    const CASE cases[] = {
        {"no subs gives zeros", "[]", true, std::string(16, '\0')},
        {"rectangles less the trim",
         R"([{"frames":[{"x":5,"y":1,"w":3,"h":4}]},{"frames":[{"x":0,"y":9,"w":1,"h":1}]}])", true,
         std::string("\x04\0\xFF\xFF\x03\0\x04\0\xFF\xFF\x07\0\x01\0\x01\0", 16)},
        {"three for two fails", "[{},{},{}]", false, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        OpenObject(std::string(R"({"bbox":true,"subs":[{"name":"hat"},{"name":"bag"}],)") +
                   R"("anims":[{"name":"walk","dirs":[{"name":"RIGHT","count":1,"subs":)" + c.subs +
                   R"(,"frames":[{"xtrim":1,"ytrim":2,"wtrim":4,"htrim":2}]}]}]})");
        host.lines.clear();
        bool result = false;
        const std::string bytes = Compile(&result);
        EXPECT_EQ(result, c.built);
        if (!c.built) {
            EXPECT_EQ(LastLine(), "ERROR: cannot write sub-objects");
        } else {
            ASSERT_GT(bytes.size(), 16u + 9u);
            // The 9 bytes behind the rectangles are seven empty direction blocks, the default
            // direction and the pack count.
            EXPECT_EQ(bytes.substr(bytes.size() - 16 - 9, 16), c.rects);
        }
        project.CloseProject();
    }
}

TEST_F(ObjectCompilerTest, FrameFailuresStopTheCompile) {
    MakeCorner("RIGHT_000.png");
    MakeCorner("RIGHT_001.png");
    MakeProjectFile(std::string(kWalk) + "BACK_000.png", "not a picture");
    // A frame whose links lead round.
    std::filesystem::create_symlink("LEFT_001.png",
                                    Os("Game/" + std::string(kWalk) + "LEFT_000.png"));
    // Closes the ring. Both targets are relative, so each link leads to its neighbour in the same
    // folder. create_symlink makes no folders, so the walk folder has to exist by now.
    std::filesystem::create_symlink("LEFT_000.png",
                                    Os("Game/" + std::string(kWalk) + "LEFT_001.png"));
    const std::string walk = Path("Game") + "\\ASSET\\OBJECT\\O_BOX\\ANIM\\";
    struct CASE {
        const char* name;
        std::string anim;
        std::string line;
    };
    // FRONT and LEFT have no "frames" and still get the message about their file, so the file is
    // looked up before the entry. RIGHT_001.png exists so that the count of 2 fails on the missing
    // second entry and not on a missing file. The frame count is one byte wide, hence 256 is
    // refused. An entry without trim values keeps no pixels, and a mask cannot be made from none.
    const CASE cases[] = {
        {"a missing frame file", R"("name":"walk","dirs":[{"name":"FRONT","count":1}])",
         "ERROR: cannot find " + Slashed(walk + "walk\\FRONT_000.png")},
        {"a count past the frames",
         R"("name":"walk","dirs":[{"name":"RIGHT","count":2,"frames":[{"wtrim":4,"htrim":2}]}])",
         "ERROR: please update assets"},
        {"an entry that is no object",
         R"("name":"walk","dirs":[{"name":"RIGHT","count":1,"frames":[3]}])",
         "ERROR: please update assets"},
        {"a count past its byte", R"("name":"walk","dirs":[{"name":"RIGHT","count":256}])",
         "ERROR: please update assets"},
        {"a name leaving the folder", R"("name":"..\\walk","dirs":[{"name":"RIGHT","count":1}])",
         "ERROR: cannot find " + Slashed(walk + "..\\walk\\RIGHT_000.png")},
        {"a frame in a loop of links", R"("name":"walk","dirs":[{"name":"LEFT","count":1}])",
         "ERROR: cannot read " + Slashed(walk + "walk\\LEFT_000.png") + ", a link to " +
             Slashed(walk + "walk\\LEFT_001.png") +
             ": the links lead round in a loop; mend the link"},
        {"a picture that does not load",
         R"("name":"walk","dirs":[{"name":"BACK","count":1,"frames":[{"wtrim":1,"htrim":1}]}])",
         "ERROR: cannot load " + Slashed(walk + "walk\\BACK_000.png")},
        {"an empty trim", R"("name":"walk","dirs":[{"name":"RIGHT","count":1,"frames":[{}]}])",
         "ERROR: cannot create mask"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        OpenObject(R"({"anims":[{)" + c.anim + "}]}");
        host.lines.clear();
        bool result = true;
        Compile(&result);
        EXPECT_FALSE(result);
        EXPECT_EQ(LastLine(), c.line);
        project.CloseProject();
    }
}

TEST_F(ObjectCompilerTest, ReferencesPastTheAnimationByteAreNone) {
    MakeCorner("RIGHT_000.png");
    // Animations 255 and 256 show one frame of the same MD5; 255 cannot be referred to.
    std::string anims;
    // Indices run from 0 to 256. The first 255 animations have no directions and only push the two
    // with frames to the end of the byte's range. All share one name, so both frames read the same
    // picture.
    for (int a = 0; a < 257; a++) {
        if (a) anims += ",";
        anims += a < 255 ? R"({"name":"walk"})"
                         : R"({"name":"walk","dirs":[{"name":"RIGHT","count":1,)"
                           R"("frames":[{"wtrim":4,"htrim":2,"md5":"m"}]}]})";
    }
    OpenObject(R"({"anims":[)" + anims + "]}");
    bool result = false;
    // The default debug flags matter here: a live build writes no references at all, so it would
    // pass without testing the limit.
    const std::string bytes = Compile(&result);
    EXPECT_TRUE(result) << LastLine();
    EXPECT_EQ(pictures, "\x8C\x8C") << "each frame has its own mask";
    // The last animation's frame: trims, no reference, its mask at position 1.
    Bytes frame;
    frame.U16(0).U16(0).U16(4).U16(2).U8(255);
    Mask(frame, 1, 1);
    ASSERT_GT(bytes.size(), frame.Get().size() + 9);
    // The frame takes 19 bytes: 8 of trim, the 255 and 10 of mask. Behind it are 9 more, for seven
    // empty blocks, the default direction and the pack count.
    EXPECT_EQ(bytes.substr(bytes.size() - frame.Get().size() - 9, frame.Get().size()), frame.Get());
}

TEST_F(ObjectCompilerTest, PacksAndPlacementsCloseTheBody) {
    SImage page;
    ASSERT_TRUE(page.Create(4, 4, SImage::kKindAlpha));
    SMem png;
    ASSERT_TRUE(page.SavePng(&png, nullptr, false));
    MakeProjectFile("ASSET/OBJECT/O_BOX/PACK/0000.png", BytesOf(png));
    OpenObject(R"({"packset":{"packs":[{"groupType":2,"groupAnim":"walk"}],"frames":[
        {"index":1,"index2":3},{"index":2,"index2":-1,"pack":0,"x":1,"y":2,"w":3,"h":4}]}})");
    bool result = false;
    const std::string bytes = Compile(&result, BUILD_PARAMS::kLive);
    EXPECT_TRUE(result) << LastLine();
    Bytes tail;
    // The group's type and name end the pack, and the placements follow with no count between
    // them. The first frame has index2 3, so it is a duplicate and ends after its flip byte.
    tail.U8(2).Text("walk").U16(1).U16(3).U8(0);
    // An index2 of -1 (0xFFFF) marks a packed frame. After the flip byte come texture 0, plane 255
    // for none, the rectangle 1, 2, 3, 4 and the rotation byte.
    tail.U16(2).U16(0xFFFF).U8(0).U8(0).U8(255).U16(1).U16(2).U16(3).U16(4).U8(0);
    ASSERT_GT(bytes.size(), tail.Get().size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.Get().size()), tail.Get());
    project.CloseProject();
    // No packs are listed, so pack 0 is already out of range, even though the page file is still
    // in the folder.
    OpenObject(R"({"packset":{"frames":[{"index2":-1,"pack":0}]}})");
    host.lines.clear();
    Compile(&result, BUILD_PARAMS::kLive);
    EXPECT_FALSE(result);
    EXPECT_EQ(LastLine(), "ERROR: please update assets");
}

} // namespace

TEST_F(ObjectCompilerTest, AnimationsAndPacksBesideTheObjectSectionBuildAlike) {
    MakeCorner("RIGHT_000.png");
    const std::string anims = R"("anims":[{"name":"walk","dirs":[{"name":"RIGHT","count":1,
        "frames":[{"xtrim":0,"ytrim":0,"wtrim":4,"htrim":2,"md5":"m"}]}]}])";
    OpenObject("{" + anims + "}");
    bool inside = false;
    const std::string expected = Compile(&inside);
    ASSERT_TRUE(inside);
    // Copied because the next Compile replaces pictures.
    const std::string insidePictures = pictures;
    // The import and the packer write them beside "object", as the project keeps them.
    OpenObject("{}," + anims);
    bool beside = false;
    EXPECT_EQ(Compile(&beside), expected);
    EXPECT_TRUE(beside);
    EXPECT_EQ(pictures, insidePictures);
    EXPECT_GT(expected.size(), Header().Get().size() + 16);
}
