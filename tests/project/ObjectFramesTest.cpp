/*
 * Checks how an object's JSON is turned into the values needed to show its frames: which stored
 * direction serves a requested one, the monochrome tint, the playback values and the flame effect.
 * Each test parses small JSON texts and compares the results, including members that are missing,
 * of the wrong type or out of range. TintImage is the one function here that works on pixels,
 * using a color in the form GetObjectMonochrome returns.
 */
#include "project/ObjectFrames.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graphics/SImage.h"
#include "project/VOCABULARY.h"

namespace {

// The first three animations hold "flip" as a boolean, a string and a number; only the boolean
// true turns mirroring on.
constexpr const char* kHero = R"({"uid": "O_HERO", "anims": [
    {"name": "talk", "flip": true, "dirs": [{"name": "FR", "count": 12}, {"name": "RIGHT", "count": 2},
        {"name": "LEFT", "count": 5}, {"name": "FRONT", "count": 1}]},
    {"name": "WALK", "flip": "true", "dirs": [{"name": "LEFT", "count": 3}, {"name": "RIGHT", "count": 3}]},
    {"name": "ONE", "flip": 1, "dirs": [{"name": "RIGHT", "count": 1}]},
    {"name": "A..B", "dirs": [{"name": "RIGHT", "count": 1}]}]})";

const VOCABULARY& Vocabulary() {
    // Filled once, on the first call, and then shared by all rows that read playback values.
    static VOCABULARY vocabulary = [] {
        VOCABULARY v;
        FillVocabulary(v);
        return v;
    }();
    return vocabulary;
}

// The pointer leads into the asset and is valid only as long as the asset lives.
SJsonObj* Anim(SJsonObj& asset, int index) {
    return asset.GetArray("anims")->GetObjAt(index);
}

} // namespace

TEST(ObjectFrames, TheMirrorRuleServesLeftSidesFromTheRightOnlyForTrueFlip) {
    SJsonObj asset;
    ASSERT_TRUE(asset.Parse(kHero, nullptr));
    // With mirroring on, LEFT (0) is served from RIGHT (1) even though it has five frames of its
    // own, and 6 from 7 although neither has an entry: the rule does not look at the frames.
    // Numbers outside 0 to 7 give -1 and no mirroring.
    struct CASE {
        int anim;
        int direction;
        int stored;
        bool mirrored;
    } cases[] = {
        {0, 0, 1, true},  {0, 4, 5, true},  {0, 6, 7, true},    {0, 1, 1, false},
        {0, 2, 2, false}, {0, 3, 3, false}, {0, 5, 5, false},   {0, 7, 7, false},
        {1, 0, 0, false}, {2, 0, 0, false}, {0, -1, -1, false}, {0, 8, -1, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anim << " " << c.direction);
        const FRAME_SOURCE source = GetFrameSource(Anim(asset, c.anim), c.direction);
        EXPECT_EQ(source.direction, c.stored);
        EXPECT_EQ(source.mirrored, c.mirrored);
    }
}

TEST(ObjectFrames, MonochromeTintsOnlyFromEightDigitsThatAreNotZero) {
    // The eight digits are red, green, blue and alpha, but red ends up in the lowest byte:
    // "ff000080" becomes 0x800000FF. Six digits, a number instead of a string, or all zeros mean
    // no tint.
    struct CASE {
        const char* object;
        uint32_t color;
    } cases[] = {
        {R"({"monochrome": "ff000080"})", 0x800000FFu},
        {R"({"monochrome": "FF000080"})", 0x800000FFu},
        {R"({"monochrome": "ff0000"})", 0},
        {R"({"monochrome": "00000000"})", 0},
        {R"({"monochrome": 12})", 0},
        {R"({})", 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.object);
        SJsonObj object;
        ASSERT_TRUE(object.Parse(c.object, nullptr));
        EXPECT_EQ(GetObjectMonochrome(&object), c.color);
    }
    SImage image;
    ASSERT_TRUE(image.Create(2, 1, SImage::kKindAlpha));
    const uint8_t pixels[] = {10, 20, 30, 40, 50, 60, 70, 0};
    std::copy(std::begin(pixels), std::end(pixels), image.pixels.get());
    // Red, green and blue are replaced outright, while each pixel keeps its own alpha: 40 and 0
    // stay, and the 0x80 of the color is not used.
    TintImage(image, 0x800000FFu);
    const uint8_t tinted[] = {255, 0, 0, 40, 255, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(tinted), std::end(tinted), image.pixels.get()));
}

TEST(ObjectFrames, PlaybackValuesOfAnAnimation) {
    // The expected values are fps, period, loopCount, rangeMin, rangeMax, rangeCount, random and
    // profile. The period is 1000 divided by the size of fps, cut to a whole number: 7 gives 142
    // and -4 gives 250. An fps of 0 gives 0, as does INT_MIN, whose positive value does not fit an
    // int. A negative loopRangeMin becomes 0, whereas loopRangeMax keeps its -1. Unknown names
    // give -1, but a value that is no string gives 0.
    struct CASE {
        const char* anim;
        ANIM_PLAYBACK expected;
    } cases[] = {
        {R"({"fps": 5})", {5, 200, 0, 0, 0, 0, 0, 0}},
        {R"({"fps": -4})", {-4, 250, 0, 0, 0, 0, 0, 0}},
        {R"({"fps": 7})", {7, 142, 0, 0, 0, 0, 0, 0}},
        {R"({"fps": 0})", {0, 0, 0, 0, 0, 0, 0, 0}},
        {R"({"fps": -2147483648})", {INT_MIN, 0, 0, 0, 0, 0, 0, 0}},
        {R"({"fps": 2147483647})", {INT_MAX, 0, 0, 0, 0, 0, 0, 0}},
        {R"({"fps": 1000})", {1000, 1, 0, 0, 0, 0, 0, 0}},
        {R"({"loopCount": -1, "loopRangeMin": -3, "loopRangeCount": 2})",
         {0, 0, -1, 0, 0, 2, 0, 0}},
        {R"({"loopRangeMin": 4, "loopRangeMax": -1})", {0, 0, 0, 4, -1, 0, 0, 0}},
        {R"({"random": "FRAME", "profile": "shy"})", {0, 0, 0, 0, 0, 0, 3, 9}},
        {R"({"random": "Loop", "profile": "Neutral"})", {0, 0, 0, 0, 0, 0, 2, 1}},
        {R"({"random": "Sometimes", "profile": "Sleepy"})", {0, 0, 0, 0, 0, 0, -1, -1}},
        {R"({"random": 2, "profile": ""})", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.anim);
        SJsonObj anim;
        ASSERT_TRUE(anim.Parse(c.anim, nullptr));
        const ANIM_PLAYBACK p = ReadAnimPlayback(&anim, Vocabulary());
        EXPECT_EQ(p.fps, c.expected.fps);
        EXPECT_EQ(p.period, c.expected.period);
        EXPECT_EQ(p.loopCount, c.expected.loopCount);
        EXPECT_EQ(p.rangeMin, c.expected.rangeMin);
        EXPECT_EQ(p.rangeMax, c.expected.rangeMax);
        EXPECT_EQ(p.rangeCount, c.expected.rangeCount);
        EXPECT_EQ(p.random, c.expected.random);
        EXPECT_EQ(p.profile, c.expected.profile);
    }
}

TEST(ObjectFrames, FlameSpeedAndScaleFromTheObjectRecord) {
    // The speed is divided by 1000 and the scale by 100, so 50 and 25 become 0.05 and 0.25. A
    // missing speed or one of 0 gives 0.1, and a scale that is missing or stored as a string gives
    // 1. The effect's name must match as a whole, in any case, so "Flames" is not a flame; speed
    // and scale are still returned then.
    struct CASE {
        const char* object;
        bool flame;
        float speed;
        float scale;
    } cases[] = {
        {R"({"animation": "Flame", "animationSpeed": 50, "animationScale": 25})", true, 0.05f,
         0.25f},
        {R"({"animation": "FLAME"})", true, 0.1f, 1.0f},
        {R"({"animation": "flame", "animationSpeed": 0, "animationScale": "25"})", true, 0.1f,
         1.0f},
        {R"({"animation": "Flames", "animationSpeed": 100})", false, 0.1f, 1.0f},
        {R"({})", false, 0.1f, 1.0f},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.object);
        SJsonObj object;
        ASSERT_TRUE(object.Parse(c.object, nullptr));
        EXPECT_EQ(HasFlameEffect(&object), c.flame);
        EXPECT_FLOAT_EQ(GetFlameSpeed(&object), c.speed);
        EXPECT_FLOAT_EQ(GetFlameScale(&object), c.scale);
    }
}
