#include "core/geometry/Color.h"
#include "common/StringText.h"

#include <gtest/gtest.h>

#include <string>

namespace {
uint32_t Packed(uint32_t hue, uint32_t saturation, uint32_t low) {
    return hue << 16 | saturation << 8 | low;
}
} // namespace

TEST(Color, HexTextRoundTrip) {
    EXPECT_EQ(Text(ColorToHexRGB(0x00336699)), "996633");
    EXPECT_EQ(Text(ColorToHexRGB(0xFFABCDEF)), "EFCDAB");
    EXPECT_EQ(Text(ColorToHexRGBA(0x80FF0000)), "0000FF80");
    EXPECT_EQ(Text(ColorToHexRGBA(0x0A0B0C0D)), "0D0C0B0A");
    EXPECT_EQ(HexRGBToColor("996633"), 0x00336699u);
    EXPECT_EQ(HexRGBToColor("efcdab"), 0x00ABCDEFu);
    EXPECT_EQ(HexRGBAToColor("0000FF80"), 0x80FF0000u);
    EXPECT_EQ(HexRGBAToColor(Text(ColorToHexRGBA(0x12345678)).c_str()), 0x12345678u);
}

TEST(Color, HexTextOfTheWrongLengthGivesZero) {
    const char* rgb[] = {"9966330", "99663", "", "00000000", nullptr};
    for (const char* text : rgb) {
        SCOPED_TRACE(text ? text : "null");
        EXPECT_EQ(HexRGBToColor(text), 0u);
    }
    EXPECT_EQ(HexRGBAToColor("996633"), 0u);
    EXPECT_EQ(HexRGBAToColor("996633FF0"), 0u);
    EXPECT_EQ(HexRGBAToColor(nullptr), 0u);
}

TEST(Color, HexPairsAreReadAsFarAsTheirDigitsGo) {
    // A pair that starts with a non-digit gives 0; a non-digit second ends it.
    EXPECT_EQ(HexRGBToColor("zz1gFF"), 0x00FF0100u);
}

TEST(Color, HslModel) {
    // Grey whatever the hue, white and black are exact.
    EXPECT_EQ(HslToColor(Packed(0, 0, 128)), 0x00808080u);
    EXPECT_EQ(HslToColor(Packed(200, 0, 128)), 0x00808080u);
    EXPECT_EQ(HslToColor(Packed(77, 255, 255)), 0x00FFFFFFu);
    EXPECT_EQ(HslToColor(Packed(77, 255, 0)), 0x00000000u);
    // Pure hues at half lightness; channels are truncated, so allow one step.
    struct CASE {
        uint32_t hue;
        uint32_t color;
    };
    const CASE cases[] = {{0, 0x000000FF},   {60, 0x0000FFFF},  {120, 0x0000FF00},
                          {180, 0x00FFFF00}, {240, 0x00FF0000}, {300, 0x00FF00FF}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.hue);
        uint32_t color = HslToColor(Packed(c.hue, 255, 128));
        EXPECT_EQ(color >> 24, 0u);
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((color >> shift) & 0xFF), int((c.color >> shift) & 0xFF), 1) << shift;
    }
    // Hues of 360 and more count as 359.
    EXPECT_EQ(HslToColor(Packed(400, 255, 100)), HslToColor(Packed(359, 255, 100)));
}

TEST(Color, HueToChannelSteps) {
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.8f, 0.1f), 0.2f + 0.6f * 0.6f);
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.8f, 0.3f), 0.8f);
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.8f, 0.6f), 0.2f + 0.6f * (2.0f / 3.0f - 0.6f) * 6);
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.8f, 0.9f), 0.2f);
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.8f, -0.7f), 0.8f); // wraps to 0.3
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.8f, 1.3f), 0.8f);
}

TEST(Color, HsvModel) {
    struct CASE {
        uint32_t hsv;
        uint32_t color;
    };
    const CASE cases[] = {
        {Packed(120, 255, 255), 0x0000FF00},
        {Packed(0, 255, 255), 0x000000FF},
        {Packed(240, 255, 255), 0x00FF0000},
        {Packed(300, 255, 255), 0x00FF00FF},
        {Packed(180, 255, 255), 0x00FFFF00},
        {Packed(30, 255, 255), 0x000080FF},
        {Packed(0, 0, 200), 0x00C8C8C8},
        {Packed(90, 128, 0), 0x00000000},
        {Packed(720, 255, 255), HsvToColor(Packed(359, 255, 255))},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.hsv);
        EXPECT_EQ(HsvToColor(c.hsv), c.color);
    }
}

TEST(Color, GrayIsTheLuminance) {
    EXPECT_EQ(ColorToGray(0x00FFFFFF), 255);
    EXPECT_EQ(ColorToGray(0x000000FF), 54);
    EXPECT_EQ(ColorToGray(0x0000FF00), 182);
    EXPECT_EQ(ColorToGray(0x00FF0000), 18);
    EXPECT_EQ(ColorToGray(0xFF000000), 0);
}
