#include "platform/Focus.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestWindows.h"
#include "common/PushEvents.h"
#include "platform/DisplayEvents.h"
#include "platform/ScreenWindow.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// A focus message: the window, whether it gained the focus, the other window.
struct FOCUSMSG {
    HWND window;
    bool gained;
    HWND other;

    bool operator==(const FOCUSMSG&) const = default;
};

class FocusTest : public TestWindows {
protected:
    void SetUp() override {
        TestWindows::SetUp();
        ASSERT_TRUE(platform::StartDisplayEvents());
        for (HWND& window : m_windows) {
            window = Make();
            platform::MoveWindow(window, 0, 0, 50, 50);
            platform::CreateScreenWindow(window);
            platform::ShowWindow(window, platform::SW_SHOWNA);
        }
        DispatchWaiting();
        m_seen = Received().size();
    }
    void TearDown() override {
        platform::SetFocus(nullptr);
        DispatchWaiting();
        platform::StopDisplayEvents();
        TestWindows::TearDown();
    }
    std::vector<FOCUSMSG> Since() {
        std::vector<MSG> all = Received();
        std::vector<FOCUSMSG> found;
        for (size_t i = m_seen; i < all.size(); i++)
            if (all[i].message == WM_SETFOCUS || all[i].message == WM_KILLFOCUS)
                found.push_back({all[i].hwnd, all[i].message == WM_SETFOCUS,
                                 reinterpret_cast<HWND>(all[i].wParam)});
        m_seen = all.size();
        return found;
    }

    HWND m_windows[2] = {};
    size_t m_seen = 0;
};

TEST_F(FocusTest, SetFocusTellsTheLoserThenTheWinnerAtOnce) {
    auto [a, b] = m_windows;
    EXPECT_EQ(platform::SetFocus(a), nullptr);
    EXPECT_EQ(Since(), (std::vector<FOCUSMSG>{{a, true, nullptr}}));
    EXPECT_EQ(platform::SetFocus(b), a);
    EXPECT_EQ(Since(), (std::vector<FOCUSMSG>{{a, false, b}, {b, true, a}}));
    EXPECT_EQ(platform::GetFocus(), b);
    // The same window again, or one that does not exist, changes nothing.
    platform::SetFocus(b);
    platform::SetFocus(reinterpret_cast<HWND>(0x7FFFFFF0));
    EXPECT_TRUE(Since().empty());
    EXPECT_EQ(platform::SetFocus(nullptr), b);
    EXPECT_EQ(Since(), (std::vector<FOCUSMSG>{{b, false, nullptr}}));
}

TEST_F(FocusTest, TheDisplaysFocusEventsCountOnlyForChangesTheLayerDidNotMake) {
    auto [a, b] = m_windows;
    platform::SetFocus(a);
    Since();
    PushWindowEvent(a, SDL_WINDOWEVENT_FOCUS_GAINED);
    DispatchWaiting();
    EXPECT_TRUE(Since().empty());

    // From one window to the other: handed over in one step.
    PushWindowEvent(a, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(b, SDL_WINDOWEVENT_FOCUS_GAINED);
    DispatchWaiting();
    EXPECT_EQ(Since(), (std::vector<FOCUSMSG>{{a, false, b}, {b, true, a}}));

    // To another program.
    PushWindowEvent(b, SDL_WINDOWEVENT_FOCUS_LOST);
    DispatchWaiting();
    EXPECT_EQ(Since(), (std::vector<FOCUSMSG>{{b, false, nullptr}}));
    EXPECT_EQ(platform::GetFocus(), nullptr);
}

// A window manager may focus a window disabled for a modal box (the box's owner
// clicked); the keys belong to the box while it runs, the newest run's first.
TEST_F(FocusTest, TheDisplaysFocusOfAWindowDisabledForAModalRunGoesToTheBox) {
    auto [owner, box] = m_windows;
    const auto focusOwner = [owner] {
        PushWindowEvent(owner, SDL_WINDOWEVENT_FOCUS_GAINED);
        DispatchWaiting();
    };
    platform::SetFocus(box);
    platform::StartModalRun(box, {owner});
    Since();
    focusOwner();
    EXPECT_EQ(platform::GetFocus(), box);
    EXPECT_TRUE(Since().empty());
    // Coming back to the program by its owner.
    platform::SetFocus(nullptr);
    Since();
    focusOwner();
    EXPECT_EQ(Since(), (std::vector<FOCUSMSG>{{box, true, nullptr}}));

    // A box run from the box takes them from both.
    HWND inner = Make();
    platform::CreateScreenWindow(inner);
    platform::ShowWindow(inner, platform::SW_SHOWNA);
    platform::StartModalRun(inner, {box});
    focusOwner();
    EXPECT_EQ(platform::GetFocus(), inner);
    platform::EndModalRun(inner);
    focusOwner();
    EXPECT_EQ(platform::GetFocus(), box);
    platform::EndModalRun(box);
    focusOwner();
    EXPECT_EQ(platform::GetFocus(), owner);
}

TEST_F(FocusTest, HiddenAndDestroyedWindowsLoseTheFocus) {
    auto [a, b] = m_windows;
    platform::SetFocus(a);
    platform::ShowWindow(a, platform::SW_HIDE);
    EXPECT_EQ(platform::GetFocus(), nullptr);
    platform::SetFocus(b);
    platform::DestroyWindow(b);
    EXPECT_EQ(platform::GetFocus(), nullptr);
}

} // namespace
