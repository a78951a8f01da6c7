/*
 * Paints a timeline into an offscreen canvas and checks single pixels of the result. SetUp builds
 * the model through the view and sets the time; Paint draws it, reads the canvas back into pixels
 * and saves a picture. At picks colours out of that copy, so Paint has to run first. The table in
 * the test pairs sample points with the colours expected there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/GraphicsDevice.h"
#include "common/SavedPicture.h"
#include "editors/scene/PGuiTimeline.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "scene/TimelineFixture.h"

namespace {

constexpr int kWidth = 600;
constexpr uint32_t kBackground = 0x000000;
constexpr uint32_t kMissingShot = 0x0020E0;
constexpr uint32_t kPicture = 0x00FF00;
constexpr uint32_t kChainedEnd = 0x385441;
constexpr uint32_t kFreeEnd = 0x975E36;
constexpr uint32_t kTransition = 0x282828;
constexpr uint32_t kScript = 0x282828;
constexpr uint32_t kTitle = 0x25201C;
constexpr uint32_t kCursor = 0x0080FF;

// A shot without a picture (0-10), two shots with pictures joined by a
// transition (20-30, 30-40), a script at 5 and a title 40-50, drawn offscreen.
class TimelineDraw : protected GraphicsDevice, public TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        ASSERT_TRUE(canvas.InitOffscreen(kWidth, PTimelineModel::kContentHeight));
        view.backgroundColor = kBackground;
        ASSERT_TRUE(view.Load(&object));
        PTimelineModel::_SHOT* a = view.AddShot(1, 20, 10, false);
        PTimelineModel::_SHOT* b = view.AddShot(2, 30, 10, false);
        // Added last although it starts first. It gets no picture below, hence kMissingShot at x
        // 50.
        view.AddShot(9, 0, 10, false);
        ASSERT_TRUE(a->AddTransition(b));
        view.AddScript(5, SString());
        view.AddTitle(40, 10);
        for (int id : {1, 2}) {
            auto picture = std::make_unique<SImage>();
            ASSERT_TRUE(picture->Create(200, PTimelineModel::kShotHeight, SImage::kKindOpaque));
            // Sets byte 1 of each four-byte pixel, which At reads back as 0x00FF00. Rows are
            // stepped by stride, which may exceed width * 4.
            for (int y = 0; y < picture->height; y++)
                for (int x = 0; x < picture->width; x++)
                    picture->pixels[size_t(y) * size_t(picture->stride) + size_t(x) * 4 + 1] = 0xFF;
            view.SetShotImage(id, std::move(picture));
        }
        view.SetTime(25);
    }
    void TearDown() override {
        // Emptied while the fixture is still up, since the view holds its host and was loaded from
        // its object.
        view.Clear();
        TimelineFixture::TearDown();
    }
    void Paint() {
        ASSERT_TRUE(canvas.BeginDraw());
        canvas.Clear(0xFF000000);
        view.Draw(&canvas, REC2{0, 0, kWidth, PTimelineModel::kContentHeight});
        canvas.EndDraw();
        ASSERT_TRUE(canvas.ReadPixels(&pixels, nullptr));
        SaveTestPicture(pixels, "TimelineDraw");
    }
    uint32_t At(int x, int y) const {
        // Byte 0 becomes the lowest eight bits and byte 3 is dropped, so the clear colour
        // 0xFF000000 reads as kBackground.
        const uint8_t* p = pixels.pixels.get() + size_t(y) * size_t(pixels.stride) + size_t(x) * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }

    PGuiTimeline view{&host};
    SGpu canvas;
    SImage pixels;
};

TEST_F(TimelineDraw, RowsShowShotsTransitionsScriptsAndTitles) {
    Paint();
    struct CASE {
        const char* name;
        int x;
        int y;
        uint32_t color;
    };
    // Time 25 lies at x 250, ten pixels to a unit, so 298 and 302 fall on either side of the joint
    // at time 30.
    const CASE cases[] = {
        {"shot without a picture", 50, 60, kMissingShot},
        {"free end bar", 2, 60, kFreeEnd},
        {"picture", 230, 50, kPicture},
        {"end bar into the transition", 298, 60, kChainedEnd},
        {"end bar out of it", 302, 60, kChainedEnd},
        {"transition", 240, 200, kTransition},
        {"no transition after the last shot", 420, 200, kBackground},
        {"script", 50, 241, kScript},
        {"title", 450, 262, kTitle},
        {"time line", 250, 240, kCursor},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(At(c.x, c.y), c.color);
    }
}

} // namespace
