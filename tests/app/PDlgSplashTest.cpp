#include "app/PDlgSplash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "graphics/Pictures.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/core/SFramework.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

TEST(PDlgSplash, BarFillsOverTwoSeconds) {
    const uint32_t cases[][2] = {{0, 0},     {24, 0},    {25, 1},    {1000, 40},
                                 {1999, 79}, {2000, 80}, {2001, 80}, {60000, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(PDlgSplash::GetBarWidth(c[0]), int(c[1]));
    }
}

// The splash drawn in memory: the picture fills the window and the bar sits
// centred 10 pixels from the top, empty at the start.
TEST(PDlgSplash, PictureFillsTheWindowUnderAnEmptyBar) {
    char program[] = "VarnokStudio";
    char* argv[] = {program};
    SFramework framework(1, argv, 12.0f);
    PDlgSplash splash;
    ASSERT_TRUE(splash.Open(platform::GetMessageClock()));
    ASSERT_NE(splash.picture, nullptr);
    splash.Redraw(/*force=*/true);
    SImage pixels;
    ASSERT_TRUE(splash.gpu.ReadPixels(&pixels, nullptr));
    ASSERT_EQ(pixels.width, PDlgSplash::kWidth);
    ASSERT_EQ(pixels.height, PDlgSplash::kHeight);
    SavePicture(pixels, "Splash");
    // The night sky of the picture, not the window's own grey, in the corners.
    for (auto [x, y] : {std::pair{5, 5}, {440, 5}, {5, 590}, {440, 590}}) {
        const uint8_t* pixel = pixels.pixels.get() + (size_t(y) * pixels.width + x) * 4;
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_LT(pixel[0] + pixel[1] + pixel[2], 3 * 80);
        EXPECT_GT(pixel[2], pixel[1]) << "bluer than green";
    }
    // The frame of the bar: its ends at x 185 and 264, its top row at y 10.
    const uint8_t* left = pixels.pixels.get() + (size_t(12) * pixels.width + 185) * 4;
    const uint8_t* inside = pixels.pixels.get() + (size_t(12) * pixels.width + 240) * 4;
    EXPECT_NE(std::memcmp(left, inside, 3), 0) << "no frame at the bar's left end";
    platform::DestroyWindow(splash.handle);
}
