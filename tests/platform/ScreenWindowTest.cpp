#include "platform/ScreenWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdlib.h>
#include <string>
#include <thread>
#include <vector>

#include "TestWindows.h"
#include "platform/DisplayEvents.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

using ScreenWindowTest = TestWindows;

TEST_F(ScreenWindowTest, AWindowWithoutOneSitsAtTheOriginWithNoClientArea) {
    HWND window = Make();
    int width = -1, height = -1;
    ASSERT_TRUE(platform::GetClientSize(window, width, height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    int x = 12, y = -7;
    EXPECT_TRUE(platform::ClientToScreen(window, x, y));
    EXPECT_TRUE(platform::ScreenToClient(window, x, y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, -7);
    EXPECT_FALSE(platform::HasScreenWindow(window));
    EXPECT_EQ(platform::GetDisplayWindowId(window), 0u);
    uint8_t pixel[4] = {};
    EXPECT_FALSE(platform::PresentWindow(window, pixel, 4, 1, 1));
    // A window that does not exist converts nothing.
    EXPECT_FALSE(platform::ScreenToClient(nullptr, x, y));
    EXPECT_FALSE(platform::GetClientSize(reinterpret_cast<HWND>(0x7FFFFFFF), width, height));
}

TEST_F(ScreenWindowTest, ScreenWindowsConvertPointsByTheirPosition) {
    ASSERT_TRUE(platform::InitVideo());
    HWND window = Make();
    int before = platform::GetScreenWindowCount();
    ASSERT_TRUE(platform::CreateScreenWindow(window));
    EXPECT_FALSE(platform::CreateScreenWindow(window));
    EXPECT_TRUE(platform::HasScreenWindow(window));
    EXPECT_NE(platform::GetDisplayWindowId(window), 0u);
    EXPECT_EQ(platform::GetScreenWindowCount(), before + 1);
    ASSERT_TRUE(platform::MoveWindow(window, 100, 50, 64, 48));
    int width = 0, height = 0;
    ASSERT_TRUE(platform::GetClientSize(window, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    int x = 130, y = 70;
    ASSERT_TRUE(platform::ScreenToClient(window, x, y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 20);
    ASSERT_TRUE(platform::ClientToScreen(window, x, y));
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 70);
    EXPECT_FALSE(platform::ShowWindow(window, platform::SW_SHOWNA));
    EXPECT_TRUE(platform::ShowWindow(window, platform::SW_HIDE));
    ASSERT_TRUE(platform::DestroyWindow(window));
    EXPECT_EQ(platform::GetScreenWindowCount(), before);
}

TEST_F(ScreenWindowTest, PresentedPixelsShowInTheClientArea) {
    ASSERT_TRUE(platform::InitVideo());
    HWND window = Make();
    ASSERT_TRUE(platform::MoveWindow(window, 0, 0, 8, 4));
    ASSERT_TRUE(platform::CreateScreenWindow(window));
    // Premultiplied B, G, R, A, a row of 10 pixels: wider than the window.
    std::vector<uint8_t> pixels(10 * 4 * 4, 0);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 10; x++) {
            uint8_t* pixel = &pixels[size_t(y * 40 + x * 4)];
            pixel[0] = uint8_t(x * 20);
            pixel[1] = uint8_t(y * 50);
            pixel[2] = 200;
            pixel[3] = 255;
        }
    ASSERT_TRUE(platform::PresentWindow(window, pixels.data(), 40, 10, 4));
    std::vector<uint8_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ReadWindowPixels(window, shown, width, height));
    ASSERT_EQ(width, 8);
    ASSERT_EQ(height, 4);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 8; x++) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const uint8_t* pixel = &shown[size_t(y * 32 + x * 4)];
            EXPECT_EQ(pixel[0], x * 20);
            EXPECT_EQ(pixel[1], y * 50);
            EXPECT_EQ(pixel[2], 200);
            EXPECT_EQ(pixel[3], 255);
        }
}

TEST_F(ScreenWindowTest, OnlyTheOwningThreadMakesTheScreenWindowAndItGoesWithTheWindow) {
    ASSERT_TRUE(platform::InitVideo());
    HWND window = Make();
    bool made = true;
    std::thread([&] { made = platform::CreateScreenWindow(window); }).join();
    EXPECT_FALSE(made);
    ASSERT_TRUE(platform::CreateScreenWindow(window));
    ASSERT_TRUE(platform::DestroyWindow(window));
    EXPECT_FALSE(platform::HasScreenWindow(window));
    int x = 0, y = 0;
    EXPECT_FALSE(platform::ClientToScreen(window, x, y));
}

// The display wakes its wait through its newest window; on X a wake that reaches a
// window already gone ends the program. Windows come and go here while another
// thread posts as fast as it can.
TEST_F(ScreenWindowTest, WindowsGoWhileAnotherThreadWakesTheDisplay) {
    constexpr int kRounds = 300;
    ASSERT_TRUE(platform::StartDisplayEvents());
    int before = platform::GetScreenWindowCount();
    HWND target = Make();
    std::atomic<bool> done{false};
    std::thread poster([&] {
        while (!done) {
            platform::PostMessage(target, WM_USER, 0, 0);
            std::this_thread::yield();
        }
    });
    bool made = true;
    for (int round = 0; round < kRounds && made; round++) {
        HWND window = platform::CreateWindow(kClass, "test", 0, nullptr);
        made = platform::CreateScreenWindow(window);
        platform::ShowWindow(window, platform::SW_SHOWNOACTIVATE);
        platform::WaitForEvents(1);
        platform::DestroyWindow(window);
        MSG msg;
        while (platform::PeekMessage(msg)) {
        }
    }
    done = true;
    poster.join();
    platform::StopDisplayEvents();
    EXPECT_TRUE(made);
    EXPECT_EQ(platform::GetScreenWindowCount(), before);
}

TEST(ScreenWindow, DisplayDpiIsKnownOrTheStandard) {
    float dpi = platform::GetDisplayDpi();
    EXPECT_GT(dpi, 0);
    // The offscreen display does not tell.
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") {
        EXPECT_EQ(dpi, 96);
    }
    int x = -1, y = -1;
    platform::GetCursorPos(x, y);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
}

} // namespace
