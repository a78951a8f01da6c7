#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "TestWindows.h"
#include "platform/MessageLoop.h"
#include "platform/Threads.h"

namespace {

using WindowTest = TestWindows;

TEST_F(WindowTest, ClassesAreRegisteredOnce) {
    EXPECT_FALSE(platform::RegisterWindowClass(kClass, nullptr));
    EXPECT_FALSE(platform::RegisterWindowClass(kClass, platform::DefWindowProc));
    EXPECT_TRUE(platform::RegisterWindowClass("OTHER_WND", platform::DefWindowProc));
    HWND made = platform::CreateWindow("OTHER_WND", "", 0, nullptr);
    EXPECT_NE(made, nullptr);
    EXPECT_TRUE(platform::UnregisterWindowClass("OTHER_WND"));
    EXPECT_TRUE(platform::IsWindow(made));
    EXPECT_TRUE(platform::DestroyWindow(made));
    EXPECT_FALSE(platform::UnregisterWindowClass("OTHER_WND"));
    EXPECT_EQ(platform::CreateWindow("OTHER_WND", "", 0, nullptr), nullptr);
    EXPECT_EQ(platform::CreateWindow(nullptr, "", 0, nullptr), nullptr);
}

TEST_F(WindowTest, CreationSendsCreateWithTheWindowsDescription) {
    CREATESTRUCT seen;
    std::string name;
    SetHandler([&](HWND, std::uint32_t message, WPARAM, LPARAM lParam) -> LRESULT {
        if (message == WM_CREATE) {
            seen = *reinterpret_cast<CREATESTRUCT*>(lParam);
            name = seen.name;
        }
        return 0;
    });
    HWND window = platform::CreateWindow(kClass, "hidden", WS_POPUP, HWND_MESSAGE);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Received(WM_CREATE).size(), 1u);
    EXPECT_EQ(seen.parent, HWND_MESSAGE);
    EXPECT_EQ(seen.style, WS_POPUP);
    EXPECT_EQ(name, "hidden");
    EXPECT_STREQ(seen.className, kClass);
    EXPECT_EQ(platform::GetWindowText(window), "hidden");
    EXPECT_EQ(platform::GetWindowThreadId(window), GetCurrentThreadId());
    EXPECT_TRUE(platform::DestroyWindow(window));
}

TEST_F(WindowTest, CreateAnsweringMinusOneRefusesTheWindow) {
    HWND refused = nullptr;
    SetHandler([&](HWND window, std::uint32_t message, WPARAM, LPARAM) -> LRESULT {
        if (message != WM_CREATE) return 0;
        refused = window;
        return -1;
    });
    EXPECT_EQ(platform::CreateWindow(kClass, "", 0, nullptr), nullptr);
    EXPECT_FALSE(platform::IsWindow(refused));
    ASSERT_EQ(Received(WM_DESTROY).size(), 1u);
    EXPECT_EQ(Received(WM_DESTROY)[0].hwnd, refused);
}

TEST_F(WindowTest, ParentMustBeAWindowOrTheMessageParent) {
    HWND parent = Make();
    EXPECT_NE(Make(parent), nullptr);
    EXPECT_NE(Make(HWND_MESSAGE), nullptr);
    HWND gone = Make();
    platform::DestroyWindow(gone);
    EXPECT_EQ(platform::CreateWindow(kClass, "", 0, gone), nullptr);
}

TEST_F(WindowTest, DestroyingSendsDestroyParentFirstThenChildrenAndForgetsTheHandle) {
    HWND parent = Make();
    HWND child = Make(parent);
    HWND grandchild = Make(child);
    HWND other = Make();
    EXPECT_TRUE(platform::DestroyWindow(parent));

    std::vector<MSG> destroyed = Received(WM_DESTROY);
    ASSERT_EQ(destroyed.size(), 3u);
    EXPECT_EQ(destroyed[0].hwnd, parent);
    EXPECT_EQ(destroyed[1].hwnd, child);
    EXPECT_EQ(destroyed[2].hwnd, grandchild);
    for (HWND window : {parent, child, grandchild}) {
        EXPECT_FALSE(platform::IsWindow(window));
        EXPECT_EQ(platform::GetWindowThreadId(window), 0u);
        EXPECT_FALSE(platform::SetWindowText(window, "x"));
        EXPECT_FALSE(platform::DestroyWindow(window));
    }
    EXPECT_TRUE(platform::IsWindow(other));
}

TEST_F(WindowTest, WindowIsUsableWhileItIsBeingDestroyed) {
    HWND window = Make();
    bool again = true;
    LRESULT answer = 0;
    SetHandler([&](HWND self, std::uint32_t message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_DESTROY) {
            again = platform::DestroyWindow(self);
            answer = platform::SendMessage(self, WM_USER, 0, 0);
        }
        return message == WM_USER ? 7 : 0;
    });
    EXPECT_TRUE(platform::DestroyWindow(window));
    EXPECT_FALSE(again);
    EXPECT_EQ(answer, 7);
}

TEST_F(WindowTest, DestroyingDropsQueuedMessagesAndTimers) {
    HWND doomed = Make();
    HWND kept = Make();
    platform::PostMessage(doomed, WM_USER, 1, 0);
    platform::PostMessage(kept, WM_USER, 2, 0);
    platform::SetTimer(doomed, 1, 10);
    platform::DestroyWindow(doomed);

    MSG msg;
    ASSERT_TRUE(platform::PeekMessage(msg));
    EXPECT_EQ(msg.hwnd, kept);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(platform::PeekMessage(msg));
}

TEST_F(WindowTest, OnlyTheOwningThreadDestroysAWindow) {
    HWND window = Make();
    bool destroyed = true;
    std::thread([&] { destroyed = platform::DestroyWindow(window); }).join();
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(platform::IsWindow(window));
}

TEST_F(WindowTest, WindowsEndWithTheirThread) {
    HWND window = nullptr;
    std::thread([&] { window = platform::CreateWindow(kClass, "worker", 0, HWND_MESSAGE); }).join();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_FALSE(platform::PostMessage(window, WM_USER, 0, 0));
    EXPECT_EQ(platform::SendMessage(window, WM_USER, 0, 0), 0);
    EXPECT_TRUE(Received(WM_DESTROY).empty());
}

TEST_F(WindowTest, TextCanBeChanged) {
    HWND window = Make();
    EXPECT_TRUE(platform::SetWindowText(window, "caf\xE9"));
    EXPECT_EQ(platform::GetWindowText(window), "caf\xE9");
    EXPECT_TRUE(platform::SetWindowText(window, nullptr));
    EXPECT_EQ(platform::GetWindowText(window), "");
    EXPECT_EQ(platform::GetWindowText(nullptr), "");
}

TEST_F(WindowTest, DefaultAnswerToCloseDestroysTheWindow) {
    HWND window = Make();
    EXPECT_EQ(platform::DefWindowProc(window, WM_USER, 1, 2), 0);
    EXPECT_TRUE(platform::IsWindow(window));
    platform::SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(platform::IsWindow(window));
}

TEST_F(WindowTest, CaptureMovesBetweenWindowsTellingTheOneThatLosesIt) {
    HWND first = Make(), second = Make();
    EXPECT_EQ(platform::SetCapture(first), nullptr);
    EXPECT_EQ(platform::GetCapture(), first);
    EXPECT_TRUE(Received(WM_CAPTURECHANGED).empty());
    EXPECT_EQ(platform::SetCapture(second), first);
    std::vector<MSG> lost = Received(WM_CAPTURECHANGED);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].hwnd, first);
    EXPECT_EQ(lost[0].lParam, reinterpret_cast<LPARAM>(second));
    EXPECT_TRUE(platform::ReleaseCapture());
    EXPECT_EQ(platform::GetCapture(), nullptr);
    lost = Received(WM_CAPTURECHANGED);
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[1].hwnd, second);
    EXPECT_EQ(lost[1].lParam, 0);
    EXPECT_TRUE(platform::ReleaseCapture());
    EXPECT_EQ(Received(WM_CAPTURECHANGED).size(), 2u);
}

TEST_F(WindowTest, ADestroyedWindowLeavesTheCaptureAndNoneTakesIt) {
    HWND window = Make();
    platform::SetCapture(window);
    platform::DestroyWindow(window);
    EXPECT_EQ(platform::GetCapture(), nullptr);
    EXPECT_EQ(platform::SetCapture(window), nullptr);
    EXPECT_EQ(platform::GetCapture(), nullptr);
}

} // namespace
