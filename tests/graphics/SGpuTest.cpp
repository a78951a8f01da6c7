/*
 * Checks the life of an SGpu context: starting off-screen, clearing, reading back, stacking
 * transforms and clips, and losing and regaining its resources. The fixture gives each test a 32
 * by 24 target with a frame already open. A frame locks the context to its thread, which two tests
 * prove with a second thread. Tests that end the frame begin another before they finish, and those
 * that release the shared device create it again.
 */
#include "graphics/SGpu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "GpuColors.h"
#include "Pictures.h"
#include "graphics/SGpuApp.h"
#include "graphics/SImage.h"

namespace {

using SGpuTest = OffscreenFrame<32, 24>;

TEST_F(SGpuTest, InitOffscreenRefusesBadSizesAndKeepsTheContext) {
    // Sides of 0, below 0 or from 32768 up are refused. So is 32767 by 32767, although neither
    // side reaches 32768: at four bytes a pixel it would take 4294705156 bytes, more than a signed
    // 32-bit number can count.
    const struct {
        int width, height;
    } cases[] = {{0, 10}, {10, 0}, {-1, 5}, {32768, 10}, {10, 32768}, {32767, 32767}};
    for (const auto& size : cases) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        EXPECT_FALSE(m_gpu.InitOffscreen(size.width, size.height));
        // The refusal comes before the old target is given up, so mode, size and resources are
        // those from before the call.
        EXPECT_EQ(m_gpu.GetMode(), SGpu::kModeOffscreen);
        EXPECT_EQ(m_gpu.GetWidth(), 32);
        EXPECT_EQ(m_gpu.GetHeight(), 24);
        EXPECT_TRUE(m_gpu.HasDeviceResources());
    }
}

TEST_F(SGpuTest, ClearTakesAlphaZeroAsOpaqueAndOnlyFullAlphaBlackAsTransparent) {
    // A colour written without alpha, such as 0x00336699, comes out opaque, and so 0x00000000
    // gives opaque black. An empty target needs kTransparent. Other alpha values are taken as they
    // are.
    const struct {
        uint32_t color;
        uint32_t expected;
    } cases[] = {{SGpu::kTransparent, 0x00000000},
                 {0x00000000, 0xFF000000},
                 {0x80FF0000, 0x80FF0000},
                 {0x00336699, 0xFF336699},
                 {0xFF336699, 0xFF336699}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << test.color);
        m_gpu.Clear(test.color);
        auto image = ReadAll(m_gpu);
        uint32_t pixel = PixelAt(*image, 5, 5);
        // Each channel is compared by itself, as a difference of 1 in a high byte would be a huge
        // one in the whole number.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int(pixel >> shift & 0xFF), int(test.expected >> shift & 0xFF), 1);
    }
}

TEST_F(SGpuTest, ReadPixelsGivesStraightAlpha) {
    m_gpu.FillRect({0, 0, 8, 8}, 0x80FFFFFF);
    m_gpu.FillRect({8, 0, 8, 8}, 0x40336699);
    auto image = ReadAll(m_gpu);
    EXPECT_EQ(image->kind, SImage::kKindAlpha);
    uint32_t white = PixelAt(*image, 3, 3);
    EXPECT_NEAR(int(white & 0xFF), 255, 1);
    EXPECT_NEAR(int(white >> 8 & 0xFF), 255, 1);
    EXPECT_NEAR(int(white >> 16 & 0xFF), 255, 1);
    EXPECT_NEAR(int(white >> 24), 128, 1);
    uint32_t faint = PixelAt(*image, 10, 3);
    // The target holds colours multiplied by alpha, so a faint colour loses precision. At alpha
    // 64, 0x99 = 153 is stored as 153 * 64 / 255 = 38 and comes back as 38 * 255 / 64 = 151. At
    // alpha 128 the white above returns almost exactly.
    EXPECT_NEAR(int(faint & 0xFF), 0x99, 3);
    EXPECT_NEAR(int(faint >> 8 & 0xFF), 0x66, 3);
    EXPECT_NEAR(int(faint >> 16 & 0xFF), 0x33, 3);
    EXPECT_NEAR(int(faint >> 24), 0x40, 1);
    EXPECT_EQ(PixelAt(*image, 20, 20), 0u);
}

TEST_F(SGpuTest, ReadPixelsCutsTheRectangleToTheTarget) {
    m_gpu.FillRect({0, 0, 3, 3}, kRed);
    // The first rectangle keeps columns and rows 0 to 4, the second columns 30 and 31 and rows 20
    // to 23. A rectangle that only touches an edge, such as the one from -10 to 0, has nothing
    // left and is refused like one without a size.
    const struct {
        REC2 rect;
        bool read;
        int width, height;
    } cases[] = {{{-5, -5, 10, 10}, true, 5, 5}, {{30, 20, 10, 10}, true, 2, 4},
                 {{32, 0, 4, 4}, false, 0, 0},   {{40, 0, 4, 4}, false, 0, 0},
                 {{0, 24, 4, 4}, false, 0, 0},   {{-10, 0, 10, 4}, false, 0, 0},
                 {{0, 0, 0, 4}, false, 0, 0},    {{0, 0, 4, -1}, false, 0, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.rect.x << ", " << test.rect.y << ", " << test.rect.w
                                        << ", " << test.rect.h);
        SImage image;
        EXPECT_EQ(m_gpu.ReadPixels(&image, &test.rect), test.read);
        if (!test.read) continue;
        EXPECT_EQ(image.width, test.width);
        EXPECT_EQ(image.height, test.height);
    }
    SImage corner;
    REC2 rect{-5, -5, 10, 10};
    ASSERT_TRUE(m_gpu.ReadPixels(&corner, &rect));
    // The image starts at the first pixel inside the target and not at (-5, -5), so the red square
    // fills its pixels 0 to 2.
    EXPECT_EQ(PixelAt(corner, 2, 2), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(corner, 3, 3), 0u);
    EXPECT_FALSE(m_gpu.ReadPixels(nullptr, nullptr));
}

// The preview reads each frame into the image it read the last one into.
TEST_F(SGpuTest, ReadPixelsIntoAnImageOfTheSizeTakesTheNewPicture) {
    m_gpu.FillRect({0, 0, 32, 24}, kRed);
    SImage image;
    // Without a rectangle the whole target is read.
    ASSERT_TRUE(m_gpu.ReadPixels(&image, nullptr));
    m_gpu.Clear(SGpu::kTransparent);
    m_gpu.FillRect({0, 0, 4, 4}, 0x80FFFFFF);
    ASSERT_TRUE(m_gpu.ReadPixels(&image, nullptr));
    EXPECT_NEAR(int(PixelAt(image, 1, 1) >> 24), 128, 1);
    EXPECT_NEAR(int(PixelAt(image, 1, 1) & 0xFF), 255, 1);
    // This pixel was red in the first reading; 0 shows that nothing of the old picture stays in
    // the reused image.
    EXPECT_EQ(PixelAt(image, 10, 10), 0u);
    // An opaque image of the size comes back with the canvas's alpha.
    SImage opaque;
    ASSERT_TRUE(opaque.Create(32, 24, SImage::kKindOpaque));
    ASSERT_TRUE(m_gpu.ReadPixels(&opaque, nullptr));
    EXPECT_EQ(opaque.kind, SImage::kKindAlpha);
    EXPECT_EQ(PixelAt(opaque, 10, 10), 0u);
}

TEST_F(SGpuTest, NewestTransformMovesAPointFirst) {
    // A point goes through the newest transform first: (0, 0) moves to (3, 4) and is then doubled
    // to (6, 8). In the other order it would end at (3, 4). The unit square below covers 2 by 2
    // pixels from there.
    m_gpu.PushScale(2);
    m_gpu.PushTranslate(3, 4);
    EXPECT_EQ(m_gpu.GetTransform(), (MATRIX3X2F{2, 0, 0, 2, 6, 8}));
    m_gpu.FillRect({0, 0, 1, 1}, kWhite);
    auto image = ReadAll(m_gpu);
    EXPECT_EQ(CountCovered(*image, 0, 0, 32, 24), 4);
    EXPECT_EQ(PixelAt(*image, 6, 8), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*image, 7, 9), 0xFFFFFFFFu);

    // Popping 0 transforms changes nothing, and popping more than were pushed, as with 10 below,
    // stops at the identity.
    m_gpu.PopTransform(0);
    EXPECT_EQ(m_gpu.GetTransform(), (MATRIX3X2F{2, 0, 0, 2, 6, 8}));
    m_gpu.PopTransform(1);
    EXPECT_EQ(m_gpu.GetTransform(), MATRIX3X2F::Scale(2, 2));
    m_gpu.PushScaleXY(1, 3);
    EXPECT_EQ(m_gpu.GetTransform(), MATRIX3X2F::Scale(2, 6));
    m_gpu.PopTransform(10);
    EXPECT_EQ(m_gpu.GetTransform(), MATRIX3X2F{});
}

TEST_F(SGpuTest, ClipsAreTransformedAndPoppedInOrder) {
    m_gpu.PushScale(2);
    m_gpu.PushClip({1, 1, 2, 2});
    // The clip keeps the place it had when it was pushed; taking the scale away does not move it.
    m_gpu.PopTransform(1);
    m_gpu.PushClip({0, 0, 5, 32});
    m_gpu.FillRect({0, 0, 32, 24}, kWhite);
    // Only the second clip goes. The first still holds for the red fill, which therefore covers 4
    // by 4 pixels.
    m_gpu.PopClip();
    auto image = ReadAll(m_gpu);
    // Scaled when pushed: (2, 2) to (6, 6), then cut by the second clip.
    EXPECT_EQ(CountCovered(*image, 0, 0, 32, 24), 3 * 4);
    EXPECT_EQ(PixelAt(*image, 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*image, 5, 5), 0u);

    m_gpu.FillRect({0, 0, 32, 24}, kRed);
    m_gpu.PopClip();
    m_gpu.PopClip(); // nothing left to pop
    // This square lies outside both clips, so it appears only if none is left: 16 + 4 pixels in
    // all.
    m_gpu.FillRect({20, 20, 2, 2}, kRed);
    image = ReadAll(m_gpu);
    EXPECT_EQ(CountCovered(*image, 0, 0, 32, 24), 16 + 4);
}

TEST_F(SGpuTest, BeginDrawStartsWithoutTransforms) {
    // The transform is left on the stack on purpose: the next frame must not inherit it, and a pop
    // there must find nothing.
    m_gpu.PushTranslate(5, 5);
    ASSERT_TRUE(m_gpu.EndDraw());
    ASSERT_TRUE(m_gpu.BeginDraw());
    EXPECT_EQ(m_gpu.GetTransform(), MATRIX3X2F{});
    m_gpu.PopTransform(1);
    EXPECT_EQ(m_gpu.GetTransform(), MATRIX3X2F{});
}

// Another thread's frame waits until this thread's frame ends.
void ExpectOtherThreadsFrameWaits(SGpu& gpu) {
    // The caller must have a frame open on this thread. It is closed on return, so the caller has
    // to begin a new one if it goes on drawing. The flag is atomic because both threads use it.
    std::atomic<bool> drew = false;
    std::thread other([&] {
        EXPECT_TRUE(gpu.BeginDraw());
        drew = true;
        gpu.EndDraw();
    });
    // Gives the other thread time to get to BeginDraw. If it starts late, the check below still
    // passes, so a busy machine cannot make the test fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(drew);
    gpu.EndDraw();
    // The thread uses local variables by reference and must be finished before they go away.
    other.join();
    EXPECT_TRUE(drew);
}

TEST_F(SGpuTest, AFrameHoldsTheContextAgainstOtherThreads) {
    ExpectOtherThreadsFrameWaits(m_gpu);
    ASSERT_TRUE(m_gpu.BeginDraw());
}

TEST_F(SGpuTest, EndDrawWithoutAFrameOfItsThreadLeavesTheLockAlone) {
    // EndDraw answers true on a thread without a frame, but it must not unlock the frame held
    // here.
    std::thread([&] { EXPECT_TRUE(m_gpu.EndDraw()); }).join();
    // The frame of this thread is still on.
    ExpectOtherThreadsFrameWaits(m_gpu);
    ASSERT_TRUE(m_gpu.BeginDraw());
}

TEST_F(SGpuTest, ReleasedResourcesComeBackWithTheNextFrame) {
    // Left on the stack on purpose, to show below that it does not survive the release.
    m_gpu.PushClip({0, 0, 2, 2});
    m_gpu.EndDraw();
    m_gpu.ReleaseDeviceResources();
    EXPECT_FALSE(m_gpu.HasDeviceResources());
    // Without resources the calls stay harmless: there is no brush, the fill does nothing, and
    // reading and ending report failure.
    EXPECT_EQ(m_gpu.GetBrush(kRed), nullptr);
    m_gpu.FillRect({0, 0, 4, 4}, kRed);
    SImage released;
    EXPECT_FALSE(m_gpu.ReadPixels(&released, nullptr));
    EXPECT_FALSE(m_gpu.EndDraw());

    // The mode and size outlive the release, so BeginDraw can make the target again by itself.
    ASSERT_TRUE(m_gpu.BeginDraw());
    EXPECT_TRUE(m_gpu.HasDeviceResources());
    EXPECT_EQ(m_gpu.GetMode(), SGpu::kModeOffscreen);
    // The clip was forgotten with the old target.
    m_gpu.FillRect({0, 0, 4, 4}, kRed);
    auto image = ReadAll(m_gpu);
    // With the old clip still in force only 2 by 2 pixels would be covered.
    EXPECT_EQ(CountCovered(*image, 0, 0, 32, 24), 16);
}

TEST_F(SGpuTest, NoFrameWhileTheDeviceIsReleased) {
    m_gpu.EndDraw();
    m_gpu.ReleaseDeviceResources();
    GpuApp->ReleaseDevice();
    // EXPECT lets the test go on after a failure, so that the device shared with the other tests
    // is created again.
    EXPECT_FALSE(m_gpu.BeginDraw());
    GpuApp->CreateDevice();
    EXPECT_TRUE(m_gpu.BeginDraw());
}

TEST_F(SGpuTest, ResetLeavesNoTarget) {
    m_gpu.EndDraw();
    // Unlike a release, Reset also forgets mode and size. The context then has nothing to restore
    // and needs InitOffscreen before the next frame.
    m_gpu.Reset();
    EXPECT_EQ(m_gpu.GetMode(), SGpu::kModeNone);
    EXPECT_EQ(m_gpu.GetWidth(), 0);
    EXPECT_FALSE(m_gpu.CreateDeviceResources());
    EXPECT_FALSE(m_gpu.BeginDraw());
    EXPECT_TRUE(m_gpu.InitOffscreen(4, 4));
    EXPECT_TRUE(m_gpu.BeginDraw());
}

TEST(SGpu, OffscreenOnAReleasedDeviceFailsAndResets) {
    GpuApp->ReleaseDevice();
    SGpu gpu;
    EXPECT_FALSE(gpu.InitOffscreen(8, 8));
    // A start that fails for want of a device leaves the context without a mode, and the same
    // object can be started once the device is back.
    EXPECT_EQ(gpu.GetMode(), SGpu::kModeNone);
    GpuApp->CreateDevice();
    EXPECT_TRUE(gpu.InitOffscreen(8, 8));
}

} // namespace
