/*
 * Checks how the application's hidden window holds the mouse capture for another window and passes
 * on moves, the release of the capturing button and the loss of the capture as WM_CAPTURE_
 * messages. The fixture starts a framework, puts a window at (100, 50) on the screen and registers
 * that window as the one to be told. Its window procedure appends whatever it gets to the shared
 * list received, while the tests send screen points to the hidden window and read that list.
 */
#include "gui/core/SWndApp.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenWindow.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

constexpr const char* kCaptureClass = "TEST_CAPTURE";

// The messages the control's window got.
std::vector<MSG> received;

LRESULT RecordMessage(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    received.push_back({window, message, wParam, lParam, 0});
    return 0;
}

// The masks keep a negative coordinate inside its own 16 bits, where its sign would otherwise fill
// the other half. Pack(130, 70) gives 0x00460082, y above x.
LPARAM Pack(int x, int y) {
    return LPARAM((uint32_t(y) & 0xFFFF) << 16 | (uint32_t(x) & 0xFFFF));
}

// The framework's hidden window and a control's window on the screen at (100, 50),
// the capture on the hidden window with the right button.
class SWndAppTest : public testing::Test {
protected:
    void SetUp() override {
        char program[] = "VarnokStudio";
        char* argv[] = {program};
        m_framework = std::make_unique<SFramework>(1, argv, 12.0f);
        received.clear();
        platform::RegisterWindowClass(kCaptureClass, RecordMessage);
        m_control = platform::CreateWindow(kCaptureClass, "control", WS_POPUP, nullptr);
        ASSERT_TRUE(platform::MoveWindow(m_control, 100, 50, 200, 100));
        ASSERT_TRUE(platform::CreateScreenWindow(m_control));
        // Creating, moving and showing the window may already have sent it messages; they are
        // dropped so that the tests can count from zero.
        received.clear();
        // The application window belongs to AppState, so this plain pointer is good only while the
        // framework lives.
        m_app = AppState->applicationWindow.get();
        m_app->captureWindow = m_control;
        m_app->captureButton = SWndApp::kButtonRight;
        platform::SetCapture(m_app->GetHandle());
    }
    void TearDown() override {
        // The window goes before its class is unregistered, and both before the framework is taken
        // down.
        platform::DestroyWindow(m_control);
        platform::UnregisterWindowClass(kCaptureClass);
        m_framework.reset();
    }
    LRESULT Send(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        return platform::SendMessage(m_app->GetHandle(), message, wParam, lParam);
    }

    std::unique_ptr<SFramework> m_framework;
    SWndApp* m_app = nullptr;
    HWND m_control = nullptr;
};

TEST_F(SWndAppTest, MovesReachTheCaptureWindowInItsCoordinates) {
    Send(WM_MOUSEMOVE, 0, Pack(130, 70));
    Send(WM_MOUSEMOVE, 0, Pack(90, 40));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].hwnd, m_control);
    EXPECT_EQ(received[0].message, WM_CAPTURE_MOVE);
    EXPECT_EQ(received[0].wParam, WPARAM(SWndApp::kButtonRight));
    // The window's corner is taken off the screen point: (130, 70) less (100, 50) is (30, 20), and
    // (90, 40) gives (-10, -10).
    EXPECT_EQ(received[0].lParam, Pack(30, 20));
    // Left of and above the window: negative, packed in 16 bits each.
    EXPECT_EQ(received[1].lParam, Pack(-10, -10));
    EXPECT_EQ(received[1].lParam, 0xFFF6FFF6);
}

TEST_F(SWndAppTest, ReleasingTheCaptureButtonEndsTheCapture) {
    Send(WM_RBUTTONUP, 0, Pack(110, 60));
    EXPECT_EQ(m_app->captureWindow, nullptr);
    EXPECT_EQ(platform::GetCapture(), nullptr);
    // One release makes two messages: a last move brings the window up to the final point before
    // it hears that the capture is over.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, WM_CAPTURE_MOVE);
    EXPECT_EQ(received[1].message, WM_CAPTURE_RELEASE);
    EXPECT_EQ(received[1].lParam, Pack(10, 10));
    // Nothing is left to forward.
    Send(WM_MOUSEMOVE, 0, Pack(1, 1));
    Send(WM_RBUTTONUP, 0, Pack(1, 1));
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(SWndAppTest, ReleasingAnotherButtonIsNotForwarded) {
    const struct {
        std::uint32_t message;
        int button;
    } cases[] = {{WM_LBUTTONUP, SWndApp::kButtonLeft}, {WM_MBUTTONUP, SWndApp::kButtonMiddle}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        Send(test.message, 0, Pack(110, 60));
        EXPECT_TRUE(received.empty());
        EXPECT_EQ(m_app->captureWindow, m_control);
        EXPECT_EQ(platform::GetCapture(), m_app->GetHandle());
    }
    // Neither release above ended the capture, so the state is still that of SetUp. With only the
    // button changed, the same middle release that was ignored now ends it.
    m_app->captureButton = SWndApp::kButtonMiddle;
    Send(WM_MBUTTONUP, 0, Pack(110, 60));
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(m_app->captureWindow, nullptr);
}

TEST_F(SWndAppTest, LosingTheCaptureTellsTheCaptureWindowWhereTheMouseIs) {
    // Another window takes the capture.
    platform::SetCapture(m_control);
    EXPECT_EQ(m_app->captureWindow, nullptr);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].hwnd, m_control);
    EXPECT_EQ(received[0].message, WM_CAPTURE_LOST);
    int x = 0, y = 0;
    platform::GetCursorPos(x, y);
    // The cursor's position is compared as it stands, in screen coordinates, without taking off
    // the window's corner as for a move.
    EXPECT_EQ(received[0].lParam, Pack(x, y));
    // captureWindow is already null here, so a further change of capture has nobody left to tell
    // and the count stays at 1.
    Send(WM_CAPTURECHANGED, 0, 0);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(SWndAppTest, OtherMessagesGoOnToTheHiddenWindow) {
    EXPECT_EQ(Send(WM_APP_REQUEST, SWndApp::kRequestMainWindowEvent, 0), 0);
    EXPECT_EQ(Send(WM_TRANSFER_OPEN, 1, 8), 1);
    // With no window to tell, a move has to be handled without forwarding. The list is checked
    // only at the end, so it covers the two requests above as well.
    m_app->captureWindow = nullptr;
    Send(WM_MOUSEMOVE, 0, Pack(130, 70));
    EXPECT_TRUE(received.empty());
}

} // namespace
