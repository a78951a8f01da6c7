/*
 * Draws into a real window through SGpu and reads the window's pixels back to see what EndDraw put
 * there. The fixture builds the window in steps, from its class to its place on the screen, and
 * each test then binds m_gpu to a window with InitWindow. The tests follow that binding through a
 * plain frame, a resize, a window without a screen window, and resources released between frames.
 * On X11 the first test also compares with the screen itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdlib.h>
#include <string>
#include <vector>

#include "GpuColors.h"
#include "Pictures.h"
#include "common/XScreen.h"
#include "graphics/SGpu.h"
#include "platform/Input.h"
#include "platform/Process.h"
#include "platform/ScreenWindow.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

constexpr const char* kClass = "TEST_GPU_WINDOW";
constexpr int kLeft = 30, kTop = 20;

// A window shown on the screen at (30, 20) with a 60 x 40 client area.
class SGpuWindowTest : public testing::Test {
protected:
    // The order counts: the class exists before its window, and the window has its size before it
    // gets a screen window and is shown.
    void SetUp() override {
        ASSERT_TRUE(platform::InitVideo()) << "no display";
        platform::RegisterWindowClass(kClass, platform::DefWindowProc);
        m_window = platform::CreateWindow(kClass, "drawn", WS_POPUP, nullptr);
        ASSERT_TRUE(platform::MoveWindow(m_window, kLeft, kTop, 60, 40));
        ASSERT_TRUE(platform::CreateScreenWindow(m_window));
        platform::ShowWindow(m_window, platform::SW_SHOWNA);
    }
    // The reverse of SetUp: m_gpu lets go of the window before it is destroyed, and the class goes
    // once no window uses it.
    void TearDown() override {
        m_gpu.Reset();
        platform::DestroyWindow(m_window);
        platform::UnregisterWindowClass(kClass);
    }
    // A white picture with a red block at (10, 10, 20, 10).
    void DrawFrame() {
        ASSERT_TRUE(m_gpu.BeginDraw());
        m_gpu.Clear(kWhite);
        m_gpu.FillRect({10, 10, 20, 10}, kRed);
        ASSERT_TRUE(m_gpu.EndDraw());
    }

    HWND m_window = nullptr;
    SGpu m_gpu;
};

TEST_F(SGpuWindowTest, EndDrawPutsThePictureInTheWindow) {
    m_gpu.InitWindow(nullptr, m_window);
    EXPECT_EQ(m_gpu.GetMode(), SGpu::kModeWindow);
    EXPECT_EQ(m_gpu.GetOwnerWindow(), m_window);
    EXPECT_EQ(m_gpu.GetWidth(), 60);
    EXPECT_EQ(m_gpu.GetHeight(), 40);
    ASSERT_TRUE(m_gpu.HasDeviceResources());
    DrawFrame();

    std::vector<uint8_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ReadWindowPixels(m_window, shown, width, height));
    ASSERT_EQ(width, 60);
    ASSERT_EQ(height, 40);
    EXPECT_EQ(RgbAt(shown, width, 10, 10), kRed);
    // The block covers x 10 to 29 and y 10 to 19, so this is its last pixel and x = 30 is already
    // white.
    EXPECT_EQ(RgbAt(shown, width, 29, 19), kRed);
    EXPECT_EQ(RgbAt(shown, width, 30, 19), kWhite);
    EXPECT_EQ(RgbAt(shown, width, 0, 0), kWhite);
    SImage picture;
    ASSERT_TRUE(picture.Create(width, height, SImage::kKindOpaque));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            SetPixel(picture, x, y, 0xFF000000 | RgbAt(shown, width, x, y));
    SavePicture(picture, OnX11() ? "window-x11" : "window");

    if (!OnX11()) return;
    // What the X server shows at the window's place.
    std::vector<uint8_t> screen;
    int screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(ReadXScreen(screen, screenWidth, screenHeight));
    SImage shot;
    ASSERT_TRUE(shot.Create(160, 120, SImage::kKindOpaque));
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 160; x++)
            SetPixel(shot, x, y, 0xFF000000 | RgbAt(screen, screenWidth, x, y));
    SavePicture(shot, "screen-x11");
    // Window pixel (15, 15) is screen pixel (45, 35), inside the red block.
    EXPECT_EQ(RgbAt(screen, screenWidth, kLeft + 15, kTop + 15), kRed);
    EXPECT_EQ(RgbAt(screen, screenWidth, kLeft + 40, kTop + 5), kWhite);
    // The window is 60 wide, so 70 from its left edge is screen beside it. White there would mean
    // the picture spilled over.
    EXPECT_NE(RgbAt(screen, screenWidth, kLeft + 70, kTop + 5), kWhite);
}

TEST_F(SGpuWindowTest, AResizedWindowGetsAPictureOfItsNewSize) {
    m_gpu.InitWindow(nullptr, m_window);
    ASSERT_TRUE(platform::MoveWindow(m_window, kLeft, kTop, 80, 50));
    // The window procedure knows nothing of m_gpu, so the test reports the new size itself.
    m_gpu.OnResize();
    EXPECT_EQ(m_gpu.GetWidth(), 80);
    EXPECT_EQ(m_gpu.GetHeight(), 50);
    ASSERT_TRUE(m_gpu.BeginDraw());
    m_gpu.Clear(kRed);
    ASSERT_TRUE(m_gpu.EndDraw());
    std::vector<uint8_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ReadWindowPixels(m_window, shown, width, height));
    EXPECT_EQ(width, 80);
    // The last pixel of the new size lies outside the old 60 x 40, so a picture kept at the old
    // size would miss it.
    EXPECT_EQ(RgbAt(shown, width, 79, 49), kRed);
}

TEST_F(SGpuWindowTest, AWindowNotOnTheScreenGivesNoContext) {
    // This window never gets a screen window, unlike the fixture's.
    HWND hidden = platform::CreateWindow(kClass, "hidden", WS_POPUP, nullptr);
    m_gpu.InitWindow(nullptr, hidden);
    EXPECT_EQ(m_gpu.GetMode(), SGpu::kModeNone);
    EXPECT_FALSE(m_gpu.BeginDraw());
    platform::DestroyWindow(hidden);
}

TEST_F(SGpuWindowTest, ReleasedResourcesAreMadeAgainForTheWindow) {
    m_gpu.InitWindow(nullptr, m_window);
    m_gpu.ReleaseDeviceResources();
    EXPECT_FALSE(m_gpu.HasDeviceResources());
    // No call to InitWindow comes between: drawing again is enough to bring the resources back.
    DrawFrame();
    std::vector<uint8_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ReadWindowPixels(m_window, shown, width, height));
    EXPECT_EQ(RgbAt(shown, width, 15, 15), kRed);
}

} // namespace
