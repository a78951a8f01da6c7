/*
 * Compiles single scenes and compares the bytes of their records with expected bytes assembled by
 * hand. NoTextureScene writes the JSON, SceneHeader and NoTextureBackground give the matching
 * opening bytes, and a test appends what its own members should add. A test opens the project,
 * saves BACK.png and then compiles; loops close the project before the next case opens another.
 * The failure tests look at the last log line instead of the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/compilers/SceneFixture.h"

namespace {

constexpr uint32_t kGreen = 0xFF00C000;

// The fields before the background of a scene whose settings give only these.
Bytes SceneHeader(int bakedByte, int lowByte) {
    // The three texts repeat the tag, role and effect that NoTextureScene writes, so the two
    // helpers must change together.
    Bytes bytes;
    bytes.U8(1).Text("dark").Text("R_A").Text("E_FX").U8(bakedByte).U16(0).U8(0).U8(lowByte);
    return bytes.U16(0).U16(0).U8(0).U16(0);
}

// A scene of a 64 x 32 background without texture, then what follows it.
std::string NoTextureScene(const std::string& settings, const std::string& members) {
    // The settings land inside the "scene" object and the members beside it, so either argument
    // must start with a comma unless it is empty.
    return R"([{"uid":"S_HOME","sid":9,"scene":{"backNoTex":true,"role":"R_A","effect":"E_FX",)"
           R"("tags":["dark"])" +
           settings + "}" + members + "}]";
}

Bytes NoTextureBackground() {
    Bytes bytes;
    // The JSON gives no size, so 64 x 32 comes from the picture saved by SaveBack and must follow
    // it.
    bytes.U16(64).U16(32);
    bytes.U8(255).U8(0).U8(0).U8(0).U16(64).U16(32).U32(0).U8(0).U8(100).U8(100).U16(100);
    return bytes.Zeros(8); // no far or mask layer
}

class SceneBody : public SceneFixture {
protected:
    void SaveBack() { SaveLayer("S_HOME", "BACK.png", *FilledImage(64, 32, kGreen)); }
};

TEST_F(SceneBody, EmptySceneEndsWithFifteenZeroBytes) {
    struct LIGHT_CASE {
        const char* settings;
        int baked;
        int low;
    };
    // A light number is stored one lower, and 255 stands for none: lightBaked 1 gives 0, 2 gives
    // 1, and an absent one gives 255. lightLow must be a number, so 2 gives 1 but the text "2"
    // gives 255.
    for (const LIGHT_CASE& c :
         {LIGHT_CASE{"", 255, 255}, LIGHT_CASE{R"(,"lightBaked":1,"lightLow":2)", 0, 1},
          LIGHT_CASE{R"(,"lightBaked":2,"lightLow":"2")", 1, 255}}) {
        SCOPED_TRACE(c.settings);
        ASSERT_TRUE(OpenScenes(R"([{"uid":"O_KEY","sid":3}])", NoTextureScene(c.settings, "")));
        SaveBack();
        std::string game;
        std::string graphics;
        ASSERT_TRUE(Compile("S_HOME", game, graphics));
        // The U16 is the object count. The fifteen zero bytes are seven empty sections with a
        // 16-bit count each, 14 bytes, and the one-byte timeline count.
        const std::string expected = SceneHeader(c.baked, c.low).Get() +
                                     NoTextureBackground().Get() + Bytes().U16(0).Zeros(15).Get();
        EXPECT_EQ(game, expected);
        EXPECT_TRUE(graphics.empty()) << "no texture, depth or mask without a texture";
        project.CloseProject();
    }
}

// One object with a path, a grid of two cells (one linked) and depth scales.
constexpr const char* kObjectAsset =
    R"([{"uid":"O_KEY","sid":3,"anims":[{"name":"walk","random":"1","dirs":[{"count":3},)"
    R"({"count":7}]},{"name":"talk","profile":"p"}]}])";
// The depth at y 5 has "na" set, so its 50 stays out of list A. What remains there is 100
// throughout and the list is written as empty, while list B keeps all three pairs. Column 300 is
// chosen to be too large for one byte.
constexpr const char* kPlacedObject =
    R"(,"objects":[{"uid":"O_KEY","id":5,"visible":0,"x":10,"y":-1,"paths":[{},)"
    R"({"spots":[{"name":"a","x":1,"y":2},{"name":"b","x":3,"y":4,"speed":7}],"spline":5,)"
    R"("speed":2}],"grids":[{"cells":[{"col":1,"row":2},{"col":300,"row":2,"name":"n",)"
    R"("flag":"7","walkAnim":"w","walkAnimDirs":"FRONT","linkSelObj":{"obj":"O_X",)"
    R"("anim":"walk","dir":"fr"}}]}],"depths":[{"y":0,"a":100,"b":150},)"
    R"({"y":5,"a":50,"na":true,"b":100},{"y":9,"a":100,"b":100}]}])";

TEST_F(SceneBody, ObjectRecordCarriesPathsGridsLinksAndDepths) {
    ASSERT_TRUE(OpenScenes(kObjectAsset, NoTextureScene("", kPlacedObject)));
    SaveBack();
    std::string game;
    std::string graphics;
    ASSERT_TRUE(Compile("S_HOME", game, graphics)) << LastLine();
    Bytes object;
    object.U16(1).Text("O_KEY").U16(5).U8(0).U8(255);
    // The y of -1 is stored as its 16-bit two's complement, 0xFFFF.
    object.U16(10).U16(0xFFFF).U16(0).U16(0).U16(0).U16(0).U8(0).U8(0).U16(0);
    object.U8(0).U8(0).U8(7).U8(0).U8(1).U8(0); // blend, hud, layer, drag, cheat, light
    object.U8(7).U8(1);                         // random frames, profile
    // Paths: the first empty, the second of two spots, six absent.
    object.U8(1).U16(0).U16(2).U8(2).U8(0);
    // Spot "a" gives no speed and gets 2, the same as the speed of its path; "b" keeps its own 7.
    object.Text("a").U16(1).U16(2).U16(2).U16(0).U16(0);
    object.Text("b").U16(3).U16(4).U16(7).U16(0).U16(0);
    // An absent path still takes a 16-bit zero, whereas an absent grid further down takes a single
    // byte.
    for (int i = 0; i < 6; i++)
        object.U16(0);
    // Grids: one of two cells, seven absent.
    object.U8(1).U8(1).U16(1).U16(300).U16(2).U16(2).U32(2);
    // Bit 0x1 marks a cell whose column and row are stored in one byte each. The next cell lacks
    // it, since column 300 needs 16 bits, and so its row is 16 bits wide too.
    object.U16(0x1).U8(1).U8(2).U8(0);
    object.U16(0x8130).U16(300).U16(2).Text("n").U8(7).Text("w").Text("00100000");
    // The last byte is the direction "fr" as a number, 5, which is also its position in the eight
    // walk marks.
    object.U8(0x2).Text("O_X").U32(0).U8(0).Text("walk").U8(5);
    object.Zeros(7);
    // Depths: list A all 100, list B three pairs.
    object.U8(0).U8(3).U16(0).U16(150).U16(5).U16(100).U16(9).U16(100);
    // Seven empty sections, the object's empty parent, no timeline.
    object.Zeros(14).Text("").U8(0);
    EXPECT_EQ(game, SceneHeader(255, 255).Get() + NoTextureBackground().Get() + object.Get());
}

TEST_F(SceneBody, WalkDirectionsAreWholeNames) {
    struct DIRS_CASE {
        const char* dirs;
        const char* marks;
    };
    // Each mark stands for one direction. "FRONT" may set position 2 only, although it begins with
    // the letters of "fr", which is position 5. Case does not matter, and both commas and spaces
    // separate names.
    for (const DIRS_CASE& c : {DIRS_CASE{"FRONT", "00100000"}, DIRS_CASE{"fr,BACK", "00010100"},
                               DIRS_CASE{"LEFT RIGHT BL BR", "11000011"}}) {
        SCOPED_TRACE(c.dirs);
        const std::string objects =
            std::string(R"(,"objects":[{"uid":"O_KEY","id":5,"grids":[{"cells":[{"col":1,)"
                        R"("row":1,"walkAnimDirs":")") +
            c.dirs + R"("}]}]}])";
        ASSERT_TRUE(OpenScenes(kObjectAsset, NoTextureScene("", objects)));
        SaveBack();
        std::string game;
        std::string graphics;
        ASSERT_TRUE(Compile("S_HOME", game, graphics)) << LastLine();
        // 0x101 joins the bit for one-byte coordinates with 0x100 for the walk fields. The empty
        // text is the absent walkAnim, which is written as soon as directions are given.
        const std::string cell = Bytes().U16(0x101).U8(1).U8(1).Text("").Text(c.marks).U8(0).Get();
        EXPECT_NE(game.find(cell), std::string::npos);
        project.CloseProject();
    }
}

TEST_F(SceneBody, FaultsAreLoggedAndFailTheScene) {
    struct FAULT_CASE {
        const char* members;
        const char* line;
    };
    // Some cases turn on a detail. The detach link points at O_X, yet the message names O_KEY, the
    // object that owns the grid. The door d1 does exist, but a door is not something an object can
    // be attached to. An id of 0 is refused just like a missing one.
    const std::vector<FAULT_CASE> cases = {
        {R"(,"objects":[{"uid":"O_NONE","id":1}])", "ERROR: cannot find O_NONE"},
        {R"(,"objects":[{"uid":"O_KEY"}])", "ERROR: the project needs to be fixed"},
        {R"(,"objects":[{"uid":"O_KEY","id":1,"grids":[{"cells":[{"linkDetach":{"obj":"O_X",)"
         R"("anim":"run"}}]}]}])",
         "ERROR: missing run animation for O_KEY"},
        {R"(,"objects":[{"uid":"O_KEY","id":1,"grids":[{"cells":[{"linkSelDoor":{"door":"d",)"
         R"("puzzle":"P1","tolerance":3}}]}]}])",
         "ERROR: P1 was not found"},
        {R"(,"objects":[{"uid":"O_KEY","id":1,"parent":"d1"}],"doors":[{"name":"d1","id":2}])",
         "ERROR: cannot attach O_KEY to d1"},
        {R"(,"walls":[{"id":0}])", "ERROR: the project needs to be fixed"},
        {R"(,"stills":[{"name":"s","id":1}])", "ERROR: the project needs to be fixed"},
        {R"(,"timelines":[{"name":"T","id":1,"shots":[{"time":0,"id":1,"cut":{"exist":true}}]}])",
         "ERROR: the timeline T is invalid"},
    };
    for (const FAULT_CASE& c : cases) {
        SCOPED_TRACE(c.members);
        ASSERT_TRUE(OpenScenes(kObjectAsset, NoTextureScene("", c.members)));
        SaveBack();
        std::string game;
        std::string graphics;
        EXPECT_FALSE(Compile("S_HOME", game, graphics));
        // The fault has to be the last thing logged, so a compiler that adds a line after it would
        // break this check.
        EXPECT_EQ(LastLine(), c.line);
        project.CloseProject();
    }
}

TEST_F(SceneBody, MissingBackgroundFails) {
    // No BACK.png is saved here: even a scene with backNoTex needs the picture, because its size
    // goes into the record.
    ASSERT_TRUE(OpenScenes(kObjectAsset, NoTextureScene("", "")));
    std::string game;
    std::string graphics;
    EXPECT_FALSE(Compile("S_HOME", game, graphics));
    EXPECT_EQ(LastLine(), "ERROR: missing BACK.png");
}

TEST_F(SceneBody, ParentsMatchTheAttachableNamesWithoutRegardToCase) {
    struct CASE {
        const char* members;
        // The parents of the objects and labels as written, then the timeline count.
        std::string end;
    };
    // Names are matched without case, but the record keeps the spelling of the JSON: a label L1 is
    // found through "l1", and "l1" is what gets written.
    const CASE cases[] = {
        {R"(,"objects":[{"uid":"O_KEY","id":1,"parent":"CURSOR"}])",
         Bytes().Text("CURSOR").U8(0).Get()},
        {R"(,"objects":[{"uid":"O_KEY","id":1,"parent":"cursor"}])",
         Bytes().Text("cursor").U8(0).Get()},
        {R"(,"objects":[{"uid":"O_KEY","id":1,"parent":"l1"}],"labels":[{"name":"L1","id":2}])",
         Bytes().Text("l1").Text("").U8(0).Get()},
        {R"(,"objects":[{"uid":"O_KEY","id":1}],"labels":[{"name":"L1","id":2,"parent":"o_Key"}])",
         Bytes().Text("").Text("o_Key").U8(0).Get()},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.members);
        ASSERT_TRUE(OpenScenes(kObjectAsset, NoTextureScene("", c.members)));
        SaveBack();
        std::string game;
        std::string graphics;
        ASSERT_TRUE(Compile("S_HOME", game, graphics)) << LastLine();
        // Without this check a record shorter than the expected end would make the unsigned
        // subtraction below wrap round, and substr would throw.
        ASSERT_GE(game.size(), c.end.size());
        EXPECT_EQ(game.substr(game.size() - c.end.size()), c.end);
        project.CloseProject();
    }
}

TEST_F(SceneBody, TooManyTimelinesAreRefused) {
    std::string timelines = R"(,"timelines":[)";
    // Names run from T0 to T255 and ids from 1 to 256, so no id is 0. The timeline count is a
    // single byte that can hold 255 at most, which makes T255, the 256th, the one refused.
    for (int i = 0; i < 256; i++)
        timelines += (i ? "," : "") + std::string(R"({"name":"T)") + std::to_string(i) +
                     R"(","id":)" + std::to_string(i + 1) + "}";
    ASSERT_TRUE(OpenScenes(kObjectAsset, NoTextureScene("", timelines + "]")));
    SaveBack();
    std::string game;
    std::string graphics;
    EXPECT_FALSE(Compile("S_HOME", game, graphics));
    EXPECT_EQ(LastLine(), "ERROR: the timeline T255 is invalid");
}

} // namespace
