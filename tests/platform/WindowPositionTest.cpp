/*
 * Checks where windows are and what state they are in after calls and display events, and which
 * messages they get on the way. Calls such as MoveWindow and ShowWindow show their effect at once,
 * while a pushed SDL event takes effect when the waiting events are handled. The fixture adds a
 * mark to the message log of TestWindows, and Since returns what was logged after that mark. A
 * test therefore has to call Since, or set the mark, before the step whose messages it wants to
 * see alone.
 */
#include "platform/WindowPosition.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "TestWindows.h"
#include "common/PushEvents.h"
#include "platform/Cursor.h"
#include "platform/DisplayEvents.h"
#include "platform/Focus.h"
#include "platform/ScreenWindow.h"
#include "platform/Window.h"

namespace {

// Windows of the test class taking the display's events.
class WindowPositionTest : public TestWindows {
protected:
    // The window class is registered first, then the display's events are started, since these
    // tests put their windows on a screen. If that fails, the test body does not run.
    void SetUp() override {
        TestWindows::SetUp();
        ASSERT_TRUE(platform::StartDisplayEvents());
    }
    // Waiting events are handled while the windows still exist and the display's events still run.
    // The base class comes last, as it destroys the windows and clears the log.
    void TearDown() override {
        DispatchWaiting();
        platform::StopDisplayEvents();
        TestWindows::TearDown();
    }
    // Makes a hidden window at a place, which for a child is relative to its parent's client area.
    // The events that creation causes are handled before the mark is set, so a later Since does
    // not see them. The log is shared by all windows, so making a second window also passes over
    // the unread messages of the first.
    HWND MakeOnScreen(const WINDOWRECT& rect, HWND parent = nullptr) {
        HWND window = Make(parent);
        platform::MoveWindow(window, rect.x, rect.y, rect.width, rect.height);
        EXPECT_TRUE(platform::CreateScreenWindow(window));
        DispatchWaiting();
        m_seen = Received().size();
        return window;
    }
    // The messages of these numbers since the last call, in order.
    std::vector<MSG> Since(std::initializer_list<std::uint32_t> messages) {
        // The mark moves to the end of the log, not to the last match. Messages of numbers that
        // were not asked for are passed over too, and a later call does not return them.
        std::vector<MSG> all = Received(), found;
        for (size_t i = m_seen; i < all.size(); i++)
            for (std::uint32_t message : messages)
                if (all[i].message == message) found.push_back(all[i]);
        m_seen = all.size();
        return found;
    }
    static WINDOWRECT RectOf(HWND window) {
        WINDOWRECT rect;
        EXPECT_TRUE(platform::GetWindowRect(window, rect));
        return rect;
    }

    size_t m_seen = 0;
};

TEST_F(WindowPositionTest, MovingAndSizingSendMoveThenSizeForWhatChanged) {
    // This window has no screen window behind it: moving, sizing and their messages do not need
    // one.
    HWND window = Make();
    m_seen = Received().size();
    ASSERT_TRUE(platform::MoveWindow(window, 10, 20, 300, 200));
    std::vector<MSG> got = Since({WM_MOVE, WM_SIZE});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_MOVE);
    EXPECT_EQ(got[0].lParam, MakePointParam(10, 20));
    EXPECT_EQ(got[1].message, WM_SIZE);
    EXPECT_EQ(got[1].wParam, SIZE_RESTORED);
    EXPECT_EQ(got[1].lParam, MakePointParam(300, 200));

    // The same rectangle again changes nothing and sends nothing.
    ASSERT_TRUE(platform::MoveWindow(window, 10, 20, 300, 200));
    EXPECT_TRUE(Since({WM_MOVE, WM_SIZE}).empty());
    // SWP_NOSIZE makes the call ignore the 1 x 1, so the window keeps 300 x 200 and gets a WM_MOVE
    // without a WM_SIZE.
    ASSERT_TRUE(platform::SetWindowPos(window, 5, 5, 1, 1, platform::SWP_NOSIZE));
    got = Since({WM_MOVE, WM_SIZE});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_MOVE);
    EXPECT_EQ(RectOf(window), (WINDOWRECT{5, 5, 300, 200}));

    // Sides below 0 count as 0, sides past the limit as the limit.
    ASSERT_TRUE(platform::SetWindowPos(window, 0, 0, -5, 40000, platform::SWP_NOMOVE));
    EXPECT_EQ(RectOf(window), (WINDOWRECT{5, 5, 0, platform::kMaxWindowSide}));
    // Only the owning thread moves a window.
    bool moved = true;
    std::thread([&] { moved = platform::MoveWindow(window, 1, 1, 1, 1); }).join();
    EXPECT_FALSE(moved);
}

TEST_F(WindowPositionTest, AnEmptyWindowStaysEmptyOnAOnePixelScreenWindow) {
    HWND window = MakeOnScreen({30, 40, 0, 0});
    EXPECT_EQ(RectOf(window), (WINDOWRECT{30, 40, 0, 0}));
    int width = -1, height = -1;
    // The window itself counts as 0 x 0, while the pixels read back are those of a 1 x 1 screen
    // window. The two sizes must be kept apart, or the window would grow by itself.
    ASSERT_TRUE(platform::GetClientSize(window, width, height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(platform::ReadWindowPixels(window, pixels, width, height));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    // The display's answer to the 1 x 1 is no change of size.
    PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 1, 1);
    DispatchWaiting();
    EXPECT_TRUE(Since({WM_SIZING, WM_SIZE}).empty());
    EXPECT_EQ(RectOf(window), (WINDOWRECT{30, 40, 0, 0}));
}

TEST_F(WindowPositionTest, MaximizingFillsTheWorkAreaAndRestoringGoesBack) {
    const WINDOWRECT normal = {50, 60, 300, 200};
    HWND window = MakeOnScreen(normal);
    WINDOWRECT area;
    // The size of the work area depends on the display the test runs on, so the expectations below
    // use what was reported here and not fixed numbers.
    ASSERT_TRUE(platform::GetWorkArea(window, area));
    EXPECT_GT(area.width, 0);

    // The result is false because the window was hidden until now. Maximizing also shows it and
    // gives it the focus.
    EXPECT_FALSE(platform::ShowWindow(window, platform::SW_MAXIMIZE));
    EXPECT_TRUE(platform::IsZoomed(window));
    EXPECT_TRUE(platform::IsWindowVisible(window));
    EXPECT_EQ(platform::GetFocus(), window);
    EXPECT_EQ(RectOf(window), area);
    std::vector<MSG> got = Since({WM_SIZE});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, SIZE_MAXIMIZED);
    EXPECT_EQ(got[0].lParam, MakePointParam(area.width, area.height));
    // Maximizing a window that is maximized already sends nothing.
    platform::ShowWindow(window, platform::SW_MAXIMIZE);
    EXPECT_TRUE(Since({WM_SIZE, WM_MOVE}).empty());

    // Minimized from maximized, it comes back maximized.
    platform::ShowWindow(window, platform::SW_MINIMIZE);
    EXPECT_TRUE(platform::IsIconic(window));
    EXPECT_FALSE(platform::IsZoomed(window));
    // The first restore undoes the minimizing alone and leads back to the maximized state. It
    // takes a second one to reach the normal rectangle, which has been kept through both states.
    platform::ShowWindow(window, platform::SW_RESTORE);
    EXPECT_TRUE(platform::IsZoomed(window));
    got = Since({WM_SIZE});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(got[1].wParam, SIZE_MAXIMIZED);

    platform::ShowWindow(window, platform::SW_RESTORE);
    EXPECT_FALSE(platform::IsZoomed(window));
    EXPECT_EQ(RectOf(window), normal);
    got = Since({WM_SIZE});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(got[0].lParam, MakePointParam(300, 200));
    // What the layer itself did, the display's answers do not repeat.
    DispatchWaiting();
    EXPECT_TRUE(Since({WM_SIZING, WM_SIZE, WM_MOVE}).empty());
}

// A window that fills the work area already keeps its size, but draws its frame
// by its state: each change of state gets it drawn again.
TEST_F(WindowPositionTest, AWindowFillingTheAreaIsDrawnAgainAsItsStateChanges) {
    HWND window = MakeOnScreen({0, 0, 40, 30});
    WINDOWRECT area;
    ASSERT_TRUE(platform::GetWorkArea(window, area));
    platform::MoveWindow(window, area.x, area.y, area.width, area.height);
    // The work area is now both the window's place and the place it is restored to. Neither change
    // of state below alters the rectangle, so a repaint has to come from the state itself.
    platform::SetWindowPlacement(window, area);
    platform::ShowWindow(window, platform::SW_SHOWNA);
    // Gets the first painting done, so that a WM_PAINT found in the loop belongs to the change of
    // state made there.
    platform::UpdateWindow(window);
    for (const int state : {platform::SW_MAXIMIZE, platform::SW_RESTORE}) {
        SCOPED_TRACE(state);
        platform::ShowWindow(window, state);
        EXPECT_EQ(RectOf(window), area);
        MSG msg;
        ASSERT_TRUE(platform::PeekMessage(msg, window, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_PAINT);
        // The message was taken but not dispatched, so nothing has painted the window. It is
        // marked valid by hand, or the next round could find this paint instead of its own.
        platform::ValidateWindow(window);
    }
}

TEST_F(WindowPositionTest, ChangesTheUserOrWindowManagerMakeReachTheWindow) {
    HWND window = MakeOnScreen({50, 60, 300, 200});
    // The size is pushed before the position, and the messages come in that order. A size from the
    // display is first put to the window as WM_SIZING and then reported as WM_SIZE.
    PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 320, 240);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 70, 80);
    DispatchWaiting();
    std::vector<MSG> got = Since({WM_SIZING, WM_SIZE, WM_MOVE});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_SIZING);
    EXPECT_EQ(got[1].message, WM_SIZE);
    EXPECT_EQ(got[1].lParam, MakePointParam(320, 240));
    EXPECT_EQ(got[2].message, WM_MOVE);
    EXPECT_EQ(RectOf(window), (WINDOWRECT{70, 80, 320, 240}));

    // A window manager's maximize counts as the layer's own.
    PushWindowEvent(window, SDL_WINDOWEVENT_MAXIMIZED);
    DispatchWaiting();
    EXPECT_TRUE(platform::IsZoomed(window));
    WINDOWRECT area;
    ASSERT_TRUE(platform::GetWorkArea(window, area));
    EXPECT_EQ(RectOf(window), area);
    got = Since({WM_SIZE});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, SIZE_MAXIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    DispatchWaiting();
    // The window goes back to the rectangle that the pushed size and position gave it, not to the
    // one it was made with.
    EXPECT_EQ(RectOf(window), (WINDOWRECT{70, 80, 320, 240}));

    // Closing by the window manager asks the window, whose default answer destroys it.
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    DispatchWaiting();
    EXPECT_EQ(Since({WM_CLOSE, WM_DESTROY}).size(), 2u);
    EXPECT_FALSE(platform::IsWindow(window));
}

TEST_F(WindowPositionTest, PaintComesAfterPostedMessagesAndBeforeTimers) {
    HWND window = MakeOnScreen({0, 0, 40, 30});
    ASSERT_TRUE(platform::SetTimer(window, 5, 10));
    // The timer of 10 ms is due by the end of this sleep. From here on, what comes first is a
    // matter of rank and not of time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Hidden, the invalid window gets no WM_PAINT.
    ASSERT_TRUE(platform::InvalidateWindow(window));
    MSG msg;
    // PM_NOREMOVE leaves the timer message to be found again in the ordering check below.
    ASSERT_TRUE(platform::PeekMessage(msg, window, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);

    platform::ShowWindow(window, platform::SW_SHOWNA);
    platform::PostMessage(window, WM_USER, 0, 0);
    std::vector<std::uint32_t> order;
    for (int i = 0; i < 3 && platform::GetMessage(msg, window); i++) {
        order.push_back(msg.message);
        platform::DispatchMessage(msg);
    }
    // The timer was due first and the message was posted last, yet the posted message comes first,
    // then the paint, then the timer.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{WM_USER, WM_PAINT, WM_TIMER}));
    // Ended here so that the timer cannot supply a message to the next look, which expects none.
    platform::KillTimer(window, 5);
    // The default answer made it valid.
    EXPECT_FALSE(platform::PeekMessage(msg, window, 0, 0, PM_NOREMOVE));
    // Another thread may invalidate it; the display's lost pixels do too.
    std::thread([&] { platform::InvalidateWindow(window); }).join();
    ASSERT_TRUE(platform::PeekMessage(msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    platform::ValidateWindow(window);
    PushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED);
    // DispatchWaiting is not called in between: PeekMessage itself has to take in the display's
    // event and turn it into a WM_PAINT.
    ASSERT_TRUE(platform::PeekMessage(msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    // UpdateWindow has the painting done at once, so no WM_PAINT is left to find.
    platform::UpdateWindow(window);
    EXPECT_FALSE(platform::PeekMessage(msg, window, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowPositionTest, ChildWindowsSitInTheirParentsClientArea) {
    HWND parent = MakeOnScreen({100, 100, 300, 200});
    HWND child = MakeOnScreen({10, 20, 50, 40}, parent);
    EXPECT_EQ(platform::GetParent(child), parent);
    // The child was placed at 10, 20 in its parent's client area, but its rectangle is read in
    // screen coordinates: 100 + 10 and 100 + 20.
    EXPECT_EQ(RectOf(child), (WINDOWRECT{110, 120, 50, 40}));
    int x = 0, y = 0;
    ASSERT_TRUE(platform::ClientToScreen(child, x, y));
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 120);
    platform::MoveWindow(parent, 200, 150, 300, 200);
    // The parent moved by 100 and 50 and the child went along, from 110, 120 to 210, 170, without
    // a call of its own.
    EXPECT_EQ(RectOf(child), (WINDOWRECT{210, 170, 50, 40}));
    // Maximized, a child fills its parent's client area.
    platform::ShowWindow(child, platform::SW_MAXIMIZE);
    EXPECT_EQ(RectOf(child), (WINDOWRECT{200, 150, 300, 200}));
}

TEST_F(WindowPositionTest, TheDefaultProcedureRunsFrameCommandsAndHitTests) {
    HWND window = MakeOnScreen({100, 100, 300, 200});
    platform::SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(platform::IsZoomed(window));
    // The low four bits of a system command are not part of its number, so the added 0x2 must not
    // keep the window from being restored.
    platform::SendMessage(window, WM_SYSCOMMAND, SC_RESTORE | 0x2, 0);
    EXPECT_FALSE(platform::IsZoomed(window));
    platform::SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(platform::IsIconic(window));
    platform::SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);

    // Points are in screen coordinates. The window covers x from 100 to 399 and y from 100 to 299,
    // so 100, 299 is its bottom left pixel and x = 400 is the first column outside.
    EXPECT_EQ(platform::SendMessage(window, WM_NCHITTEST, 0, MakePointParam(100, 299)), HTCLIENT);
    EXPECT_EQ(platform::SendMessage(window, WM_NCHITTEST, 0, MakePointParam(400, 150)), HTNOWHERE);

    const struct {
        LRESULT hit;
        platform::SystemCursor cursor;
    } cursors[] = {{HTLEFT, platform::SystemCursor::SizeWE},
                   {HTBOTTOM, platform::SystemCursor::SizeNS},
                   {HTTOPLEFT, platform::SystemCursor::SizeNWSE},
                   {HTBOTTOMLEFT, platform::SystemCursor::SizeNESW},
                   {HTCAPTION, platform::SystemCursor::Arrow},
                   {HTCLIENT, platform::SystemCursor::Arrow}};
    for (const auto& c : cursors) {
        SCOPED_TRACE(c.hit);
        // The low word of lParam carries the hit-test result and the high word the mouse message.
        // The cursor follows from the hit: left and bottom edges and corners get sizing arrows,
        // the caption and the client area the plain one.
        platform::SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                              LPARAM(c.hit) | LPARAM(WM_MOUSEMOVE) << 16);
        // Comparing the two works because LoadSystemCursor has to give the same value for the same
        // cursor at each call.
        EXPECT_EQ(platform::GetCursor(), platform::LoadSystemCursor(c.cursor));
    }

    // The close command ends in the window being destroyed, since the test sets no handler that
    // would answer otherwise. It has to come last here.
    platform::SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(platform::IsWindow(window));
}

} // namespace

namespace {

TEST_F(WindowPositionTest, APlacementSetsWhereTheWindowIsRestored) {
    HWND window = MakeOnScreen({50, 60, 300, 200});
    platform::WINDOWPLACEMENT placement;
    ASSERT_TRUE(platform::GetWindowPlacement(window, placement));
    // For a window in its normal state, the place it is restored to is the place it has now.
    EXPECT_EQ(placement.normal, (WINDOWRECT{50, 60, 300, 200}));
    EXPECT_FALSE(placement.maximized);

    // A normal window moves at once, and stays hidden.
    ASSERT_TRUE(platform::SetWindowPlacement(window, {10, 20, 120, 90}));
    EXPECT_EQ(RectOf(window), (WINDOWRECT{10, 20, 120, 90}));
    EXPECT_FALSE(platform::IsWindowVisible(window));

    // A maximized one keeps filling the work area until it is restored.
    platform::ShowWindow(window, platform::SW_MAXIMIZE);
    const WINDOWRECT maximized = RectOf(window);
    ASSERT_TRUE(platform::SetWindowPlacement(window, {30, 40, 100, 80}));
    // The new placement is stored without touching the window on the screen, so the rectangle
    // changes when the window is restored and not before.
    EXPECT_EQ(RectOf(window), maximized);
    ASSERT_TRUE(platform::GetWindowPlacement(window, placement));
    EXPECT_TRUE(placement.maximized);
    EXPECT_EQ(placement.normal, (WINDOWRECT{30, 40, 100, 80}));
    platform::ShowWindow(window, platform::SW_RESTORE);
    EXPECT_EQ(RectOf(window), (WINDOWRECT{30, 40, 100, 80}));
    // With no window to ask, the call fails instead of filling in a placement.
    EXPECT_FALSE(platform::GetWindowPlacement(nullptr, placement));
}

TEST_F(WindowPositionTest, AWindowAnswersItsMaximizedPlaceAndTheSizesTheUserMayGive) {
    // The handler is set before the window is made, so it already answers during creation. It
    // writes its limits into the structure that lParam points to and leaves maxTrackHeight as the
    // sender filled it in. Other messages go to the default procedure.
    SetHandler([](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_GETMINMAXINFO)
            return platform::DefWindowProc(window, message, wParam, lParam);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->maxX = 5;
        info->maxY = 6;
        info->maxWidth = 400;
        info->maxHeight = 300;
        info->minTrackWidth = 150;
        info->minTrackHeight = 120;
        info->maxTrackWidth = 500;
        // The cast gives both return statements the same type, which a lambda without a declared
        // return type needs.
        return LRESULT(0);
    });
    HWND window = MakeOnScreen({50, 60, 300, 200});
    WINDOWRECT area;
    ASSERT_TRUE(platform::GetWorkArea(window, area));
    platform::ShowWindow(window, platform::SW_MAXIMIZE);
    // The maximized place is counted from the work area's corner, so 5 and 6 are added to it. The
    // 400 x 300 replaces the size of the area.
    EXPECT_EQ(RectOf(window), (WINDOWRECT{area.x + 5, area.y + 6, 400, 300}));
    platform::ShowWindow(window, platform::SW_RESTORE);

    // What the user asks is held to the limits, and the display told the size.
    PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 40, 900);
    DispatchWaiting();
    // The width of 40 is raised to the smallest allowed, 150. The height of 900 stays, as the
    // handler gave no upper limit for it.
    EXPECT_EQ(RectOf(window), (WINDOWRECT{50, 60, 150, 900}));
    PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 800, 130);
    DispatchWaiting();
    // The width of 800 is cut to 500, while the height of 130 lies above the smallest, 120, and
    // stays.
    EXPECT_EQ(RectOf(window), (WINDOWRECT{50, 60, 500, 130}));
}

} // namespace
