/*
 * Pins down how scene values are read from JSON and text: factors, bridge keys and lists, depth
 * keys, path orders and speeds, and layer file names. The tests share no state; most walk a table
 * of cases and trace the current one, so a failure names its input. The bridge tests build on each
 * other: packing and splitting are checked against literal values first, and the in-place reader
 * is then compared with those two steps.
 */
#include "scene/SceneReads.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringParser.h"
#include "scene/SceneLayers.h"

namespace {

// Uses EXPECT because a fatal ASSERT returns without a value and so cannot stand in a function
// that returns one. After a failed parse the object is still returned and the test goes on.
SJsonObj Parse(const char* text) {
    SJsonObj object;
    EXPECT_TRUE(object.Parse(text, nullptr)) << text;
    return object;
}

} // namespace

// Both ends of the range, 1 and 65535, are kept. Nothing is clamped or converted: 70000, the
// string "250" and the fraction 2.5 all give 100, as do a missing key and a null object.
TEST(SceneReads, FactorsOutsideOneTo65535ReadAsNeutral) {
    struct CASE {
        const char* json;
        int factor;
    };
    const CASE cases[] = {{R"({"f":250})", 250},   {R"({"f":1})", 1},     {R"({"f":65535})", 65535},
                          {R"({"f":0})", 100},     {R"({"f":-5})", 100},  {R"({"f":70000})", 100},
                          {R"({"f":"250"})", 100}, {R"({"f":2.5})", 100}, {R"({})", 100}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.json);
        const SJsonObj cell = Parse(c.json);
        EXPECT_EQ(ReadFactor(&cell, "f"), c.factor);
    }
    EXPECT_EQ(ReadFactor(nullptr, "f"), 100);
}

// Zero is the stored form of the neutral factor, and it agrees with the reader: 100 is stored as
// 0, and ReadFactor turns a 0 back into 100.
TEST(SceneReads, NeutralAndBadFactorsAreStoredAsZero) {
    EXPECT_EQ(GetStoredFactor(100), 0);
    EXPECT_EQ(GetStoredFactor(0), 0);
    EXPECT_EQ(GetStoredFactor(-5), 0);
    EXPECT_EQ(GetStoredFactor(250), 250);
    EXPECT_EQ(GetStoredFactor(1), 1);
}

// The column fills the low 16 bits and the row the high 16, each in two's complement. A negative
// column must not spill its sign into the row's half: column -1 in row 0 is 0xFFFF, not
// 0xFFFFFFFF.
TEST(SceneReads, BridgeKeysKeepNegativeColumnsAndRows) {
    struct CASE {
        int col, row;
        uint32_t key;
    };
    // Column 5 in row 2 gives 2 * 65536 + 5 = 131077, the token the list tests below use. For -3
    // and -2 the halves are 0xFFFD and 0xFFFE.
    const CASE cases[] = {{-3, -2, 0xFFFEu * 65536 + 0xFFFD},
                          {5, 2, 2 * 65536 + 5},
                          {7, 0, 7},
                          {0, -1, 0xFFFF0000u},
                          {-1, 0, 0xFFFF},
                          {0, 0, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        EXPECT_EQ(PackBridgeKey(c.col, c.row), c.key);
        // No case uses 99, so an output left unwritten would show.
        int col = 99, row = 99;
        ASSERT_TRUE(UnpackBridgeKey(SString(std::to_string(c.key)), col, row));
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
    }
}

// The whole token must be digits and fit 32 bits; signs, spaces, trailing letters and empty text
// are refused. 4294967296 is one past the largest value. A refusal leaves the column as it was.
TEST(SceneReads, BridgeTokensThatAreNoUnsigned32BitNumberAreRefused) {
    for (const char* token :
         {"-1", "4294967296", "12x", "", " 12", "+12", "99999999999999999999"}) {
        SCOPED_TRACE(token);
        int col = 99, row = 99;
        EXPECT_FALSE(UnpackBridgeKey(SString(token), col, row));
        EXPECT_EQ(col, 99);
    }
    // The largest key has all bits set, so both halves read as -1. Leading zeros are accepted.
    int col = 0, row = 0;
    EXPECT_TRUE(UnpackBridgeKey(SString("4294967295"), col, row));
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
    EXPECT_TRUE(UnpackBridgeKey(SString("007"), col, row));
    EXPECT_EQ(col, 7);
}

// Quotes shield a comma and are themselves dropped, so the quoted "1,2" is one part. Two commas in
// a row give an empty part, which keeps later parts in their places.
TEST(SceneReads, BridgeListsSplitAtCommas) {
    SStringArray parts;
    SplitBridgeList(SString("131077,7,,\"1,2\""), parts);
    ASSERT_EQ(parts.GetCount(), 4);
    EXPECT_STREQ(parts.GetAt(0).GetText(), "131077");
    EXPECT_STREQ(parts.GetAt(1).GetText(), "7");
    EXPECT_STREQ(parts.GetAt(2).GetText(), "");
    EXPECT_STREQ(parts.GetAt(3).GetText(), "1,2");
    // Empty text adds no part and leaves the four from the call before, so the count afterwards
    // does not tell what this call found.
    SplitBridgeList(SString(), parts);
    EXPECT_EQ(parts.GetCount(), 4);
    // Without quotes as with them: every comma ends one part, a last one too.
    for (const char* text : {"1,2", ",", "7,", ",,3", "12", "1,\"2\",3,", "1,\"2,3"}) {
        SCOPED_TRACE(text);
        SStringParser parser(text);
        // The general parser with these flags is the reference. The last text opens a quote that
        // is never closed, and both must still agree on it.
        parser.Split(",", SStringParser::Quotes | SStringParser::Unquote);
        SStringArray split;
        SplitBridgeList(SString(text), split);
        ASSERT_EQ(split.GetCount(), parser.GetCount());
        for (int i = 0; i < split.GetCount(); i++)
            EXPECT_STREQ(split.GetAt(i).GetText(), parser.GetToken(i).GetText()) << i;
    }
}

// Lists read in place give the tokens the split and the unpacking give.
TEST(SceneReads, BridgeTokensReadInPlaceAsSplitAndUnpacked) {
    struct CASE {
        std::string keys;
        std::string directions;
    };
    // One list holds a zero byte, so its length of 5 is given explicitly; a plain literal would
    // end after the "1". SetN below likewise takes the length.
    const CASE cases[] = {{"131077,7", "1,0"},
                          {"5,6,7", "1"},
                          {"5", "1,1,1"},
                          {"5,,x,", ",2,-3,+4"},
                          {"", "1"},
                          {"4294967296,-1", " 1, 0"},
                          {"1,\"2,3\",4", "1,1,1"},
                          {"8,9", "\"1,0\",1"},
                          {std::string("1\0002,3", 5), "1,1"},
                          {"12", "1x"},
                          {"12,13", "1,"},
                          {"12", ""}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.keys + " / " + c.directions);
        std::vector<BRIDGE_TOKEN> tokens;
        ReadBridgeTokens(c.keys, c.directions, tokens);
        SString text;
        text.SetN(c.keys.data(), int(c.keys.size()));
        SStringArray keys;
        SplitBridgeList(text, keys);
        text.SetN(c.directions.data(), int(c.directions.size()));
        SStringArray directions;
        SplitBridgeList(text, directions);
        // A refused key still takes up a token. "5,,x," gives four tokens of which only the first
        // is valid, so each direction still meets the key at its own place.
        ASSERT_EQ(int(tokens.size()), keys.GetCount());
        for (int i = 0; i < keys.GetCount(); i++) {
            SCOPED_TRACE(i);
            int col = 0, row = 0;
            const bool valid = UnpackBridgeKey(keys.GetAt(i), col, row);
            EXPECT_EQ(tokens[size_t(i)].valid, valid);
            if (valid) {
                EXPECT_EQ(tokens[size_t(i)].col, col);
                EXPECT_EQ(tokens[size_t(i)].row, row);
            }
            // Directions pair with keys by place, and any nonzero number means one way. For keys
            // "5,6,7" with directions "1" only the first is one way; directions beyond the last
            // key are ignored.
            EXPECT_EQ(tokens[size_t(i)].oneWay,
                      i < directions.GetCount() && ParseInt(directions.GetAt(i).GetText()) != 0);
        }
    }
}

TEST(SceneReads, DepthKeysAreClampedAndKeepTheirFlags) {
    // The values 999 and -3 for "a" come out as 400 and 0, and 20 for "b" is raised to 100. The
    // flags "na" and "nb" are negative, so true makes aDefined or bDefined false. Keys stay in
    // array order and are not sorted by y.
    const SJsonObj scene = Parse(R"({"depths":[{"y":16,"a":999,"b":20,"na":true},)"
                                 R"({"y":"x","a":-3,"nb":true},7,{"y":48,"a":50,"b":300}]})");
    std::vector<DEPTH_KEY> keys;
    ReadDepthKeys(SJsonItem::AsArray(scene.Get("depths")), keys);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].y, 16);
    EXPECT_EQ(keys[0].a, 400);
    EXPECT_EQ(keys[0].b, 100);
    EXPECT_FALSE(keys[0].aDefined);
    EXPECT_TRUE(keys[0].bDefined);
    EXPECT_EQ(keys[1].y, 0);
    EXPECT_EQ(keys[1].a, 0);
    EXPECT_EQ(keys[1].b, 100); // missing "b"
    EXPECT_FALSE(keys[1].bDefined);
    // An element that is no object reads as zeros, defining both values.
    EXPECT_EQ(keys[2].y, 0);
    EXPECT_EQ(keys[2].b, 100);
    EXPECT_TRUE(keys[2].aDefined);
    EXPECT_EQ(keys[3].b, 300);
    // Cleared first, so that an empty result shows the null array added nothing.
    keys.clear();
    ReadDepthKeys(nullptr, keys);
    EXPECT_TRUE(keys.empty());
}

// With three keys, places 0 and 2 define a value even when their flag is false; place 1 goes by
// its flag.
TEST(SceneReads, FirstAndLastDepthKeysAlwaysDefine) {
    EXPECT_TRUE(DefinesDepthValue(0, 3, false));
    EXPECT_TRUE(DefinesDepthValue(2, 3, false));
    EXPECT_FALSE(DefinesDepthValue(1, 3, false));
    EXPECT_TRUE(DefinesDepthValue(1, 3, true));
}

// INT_MAX + 2 would overflow a signed int, so the result stops at INT_MAX.
TEST(SceneReads, PathOrderIsTheSplinePlusTwoWithinTheIntRange) {
    EXPECT_EQ(GetPathOrder(0), 2);
    EXPECT_EQ(GetPathOrder(1), 3);
    EXPECT_EQ(GetPathOrder(-5), -3);
    EXPECT_EQ(GetPathOrder(INT_MAX), INT_MAX);
}

// A speed of zero or less takes over the one before it, and the first takes the path's. With path
// speed 7, the speeds -4, 5, -1 become 7, 5, 5. A negative path speed carries as 0.
TEST(SceneReads, PathSpeedsCarryForward) {
    struct CASE {
        int pathSpeed;
        std::vector<int> own;
        std::vector<int> carried;
    };
    const CASE cases[] = {{20, {0, 30, 0, 0, 10}, {20, 30, 30, 30, 10}},
                          {-5, {0, 0}, {0, 0}},
                          {7, {-4, 5, -1}, {7, 5, 5}},
                          {3, {}, {}}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.pathSpeed);
        std::vector<int> speeds = c.own;
        CarryPathSpeeds(c.pathSpeed, speeds);
        EXPECT_EQ(speeds, c.carried);
    }
}

// The index picks the second letter: far layer 3 is FD, mask layer 1 is MB. Indexes out of range
// give an empty name, among them -1, which wraps to the largest unsigned value.
TEST(SceneLayers, FileNamesOfTheLayers) {
    EXPECT_STREQ(GetSceneLayerFileName(kSceneLayerTitles[kSceneBackLayer]).GetText(), "BACK.png");
    EXPECT_STREQ(GetSceneLayerFileName(kSceneDepthTitle).GetText(), "DEPTH.png");
    EXPECT_STREQ(GetFarLayerFileName(0).GetText(), "FA.png");
    EXPECT_STREQ(GetFarLayerFileName(3).GetText(), "FD.png");
    EXPECT_STREQ(GetMaskLayerFileName(1).GetText(), "MB.png");
    EXPECT_TRUE(GetMaskLayerFileName(4).IsEmpty());
    EXPECT_TRUE(GetFarLayerFileName(unsigned(-1)).IsEmpty());
    EXPECT_STREQ(kSceneLayerTitles[kSceneFirstFarLayer], "FA");
    EXPECT_STREQ(kSceneLayerTitles[kSceneFirstMaskLayer], "MA");
}
