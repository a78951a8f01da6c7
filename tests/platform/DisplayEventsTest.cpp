/*
 * Pushes display events, lets the message loop run until nothing waits, and compares the messages
 * that two test windows got with the expected ones. The fixture starts the event layer and shows
 * the windows at known places before a test. Pushing just queues an event, and DispatchWaiting
 * hands out what is queued, so whether it runs after one push or after many decides what can be
 * joined or handled late. Received holds the messages since the windows were set up, so tests note
 * its size first and look at what comes after.
 */
#include "platform/DisplayEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestWindows.h"
#include "common/PushEvents.h"
#include "common/XRequests.h"
#include "platform/DropFiles.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "platform/ScreenWindow.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// Client rows 0 to 19 count as the caption, so a y of 5 gives frame messages and a y of 50 client
// ones.
constexpr int kCaptionHeight = 20;
// Window A at (100, 100), 200 x 150; window B at (400, 100), 100 x 100.
constexpr WINDOWRECT kRectA = {100, 100, 200, 150};
// Window A ends at x = 300, so there is a gap between the two. A point in B lies 300 further right
// as seen from A: (10, 10) becomes (310, 10).
constexpr WINDOWRECT kRectB = {400, 100, 100, 100};

// What a row of the table does: an event pushed or a call made.
struct STEP {
    // The kind decides what x and y mean: for the two wheel kinds y is the number of notches, and
    // for Key x is the key code and y is 1 for a press and 0 for a release. Capture and FocusLost
    // use the window alone.
    enum Kind { Move, Down, Up, Wheel, FlippedWheel, Capture, FocusLost, Key } kind;
    int window = 0; // 0 A, 1 B, -1 none (the point is on the screen)
    int x = 0;
    int y = 0;
    // Used by moves and buttons; the other kinds are pushed or called without a time.
    std::uint32_t time = 0; // offset from the row's start
    std::uint8_t button = SDL_BUTTON_LEFT;
};

// A message a window got: 0 for A, 1 for B.
struct GOT {
    // Run writes -1 here for a window that is neither A nor B, so a stray message fails the
    // comparison and is not lost.
    int window;
    std::uint32_t message;
    WPARAM wParam;
    LPARAM lParam;

    bool operator==(const GOT&) const = default;
};

// Lets gtest print the messages of a failed comparison in hex. The stream is put back to decimal
// at the end, because what is printed after it goes to the same stream.
std::ostream& operator<<(std::ostream& out, const GOT& got) {
    return out << "{" << got.window << ", 0x" << std::hex << got.message << ", 0x" << got.wParam
               << ", 0x" << got.lParam << std::dec << "}";
}

// The messages the table looks at: mouse, frame mouse, capture and leave messages.
bool IsMouseMessage(std::uint32_t message) {
    // The hit tests and cursor questions that come with a move fall outside these ranges, so the
    // tables need not list them.
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) ||
           message == WM_CAPTURECHANGED || message == WM_MOUSELEAVE || message == WM_NCMOUSELEAVE;
}

// Two shown screen windows whose top 20 rows are their caption.
class DisplayEventsTest : public TestWindows {
protected:
    void SetUp() override {
        TestWindows::SetUp();
        ASSERT_TRUE(platform::StartDisplayEvents());
        SetHandler([](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
            if (message != WM_NCHITTEST)
                return platform::DefWindowProc(window, message, wParam, lParam);
            // The default answer comes first, and a hit in the client area alone is turned into a
            // caption hit, so a point outside the window stays outside. The message carries a
            // screen point, hence the conversion: screen y 105 is row 5 of window A.
            LRESULT hit = platform::DefWindowProc(window, message, wParam, lParam);
            int x = GetParamX(lParam), y = GetParamY(lParam);
            platform::ScreenToClient(window, x, y);
            return hit == HTCLIENT && y < kCaptionHeight ? HTCAPTION : hit;
        });
        m_windows[0] = MakeShown(kRectA);
        m_windows[1] = MakeShown(kRectB);
        // Takes out what making and showing the windows has queued, so that a test begins with
        // nothing waiting.
        DispatchWaiting();
    }
    void TearDown() override {
        // Capture, focus and held keys belong to the program and not to one test, so they are let
        // go here. The Ctrl release is an event like the others and must be dispatched before the
        // event layer stops, or it would not take effect.
        platform::ReleaseCapture();
        platform::SetFocus(nullptr);
        PushKey(SDLK_LCTRL, false);
        DispatchWaiting();
        platform::StopDisplayEvents();
        TestWindows::TearDown();
    }
    HWND MakeShown(const WINDOWRECT& rect) {
        HWND window = Make();
        // Placed before its screen window is made and shown, so the rectangle is already in force
        // when it appears. SW_SHOWNA shows a window without activating it; tests that need the
        // focus set it themselves.
        platform::MoveWindow(window, rect.x, rect.y, rect.width, rect.height);
        EXPECT_TRUE(platform::CreateScreenWindow(window));
        platform::ShowWindow(window, platform::SW_SHOWNA);
        return window;
    }
    // Runs the steps from a start time and answers the mouse messages they gave.
    std::vector<GOT> Run(const std::vector<STEP>& steps, std::uint32_t start) {
        // Messages from before this call lie below this index, so a row is not compared with what
        // earlier rows caused.
        size_t seen = Received().size();
        for (const STEP& step : steps) {
            // For window -1 this is null, and the step's x and y are then taken as a point on the
            // screen.
            HWND window = step.window >= 0 ? m_windows[step.window] : nullptr;
            std::uint32_t time = start + step.time;
            switch (step.kind) {
            case STEP::Move:
                PushMotion(window, step.x, step.y, time);
                break;
            case STEP::Down:
            case STEP::Up:
                PushButton(window, step.button, step.kind == STEP::Down, step.x, step.y, time);
                break;
            case STEP::Wheel:
            case STEP::FlippedWheel:
                // A wheel event carries no point here: it applies where the last move left the
                // pointer, which is why the wheel rows in the table begin with a move.
                PushWheel(window, step.y, step.kind == STEP::FlippedWheel);
                break;
            case STEP::Capture:
                platform::SetCapture(window);
                break;
            case STEP::FocusLost:
                PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
                break;
            case STEP::Key:
                PushKey(SDL_Keycode(step.x), step.y != 0);
                break;
            }
            // Handled step by step, so a capture or a focus loss takes effect before the next
            // step, and moves do not wait together and get joined. Tests of input that piles up
            // push their events themselves instead of calling Run.
            DispatchWaiting();
        }
        std::vector<GOT> got;
        std::vector<MSG> all = Received();
        for (size_t i = seen; i < all.size(); i++)
            if (IsMouseMessage(all[i].message))
                got.push_back({all[i].hwnd == m_windows[0]   ? 0
                               : all[i].hwnd == m_windows[1] ? 1
                                                             : -1,
                               all[i].message, all[i].wParam, all[i].lParam});
        return got;
    }

    HWND m_windows[2] = {};
};

constexpr LPARAM Point(int x, int y) {
    return MakePointParam(x, y);
}

// Client messages carry points within their window, frame and wheel messages points on the screen:
// (20, 30) in B turns the wheel at (420, 130). Under the capture, points are counted from the
// capturing window wherever the pointer is: the screen point (50, 20) is (-50, -80) in A, whose
// corner is at (100, 100).
TEST_F(DisplayEventsTest, MouseEventsBecomeWindowsMessages) {
    // The flags tell what is held after the event, so a press of the left button carries this flag
    // and its release carries 0.
    const WPARAM left = MK_LBUTTON;
    // The double click rows fix its limits. Time runs from press to press: the press at 501 ms
    // fails although it is 491 ms after the release. Up to 2 px each way is near enough. Button
    // and window must be the same, a typed key in between breaks the pair but Shift does not, and
    // a double click uses the pair up, so a third press starts anew.
    const struct {
        const char* name;
        std::vector<STEP> steps;
        std::vector<GOT> expected;
    } cases[] = {
        {"second press 499 ms later is a double click",
         {{STEP::Down, 0, 10, 50, 0}, {STEP::Up, 0, 10, 50, 10}, {STEP::Down, 0, 10, 50, 499}},
         {{0, WM_LBUTTONDOWN, left, Point(10, 50)},
          {0, WM_LBUTTONUP, 0, Point(10, 50)},
          {0, WM_LBUTTONDBLCLK, left, Point(10, 50)}}},
        {"second press 501 ms later is a press",
         {{STEP::Down, 0, 10, 50, 0}, {STEP::Up, 0, 10, 50, 10}, {STEP::Down, 0, 10, 50, 501}},
         {{0, WM_LBUTTONDOWN, left, Point(10, 50)},
          {0, WM_LBUTTONUP, 0, Point(10, 50)},
          {0, WM_LBUTTONDOWN, left, Point(10, 50)}}},
        {"2 px apart is a double click",
         {{STEP::Down, 0, 10, 50, 0}, {STEP::Up, 0, 10, 50, 10}, {STEP::Down, 0, 12, 48, 20}},
         {{0, WM_LBUTTONDOWN, left, Point(10, 50)},
          {0, WM_LBUTTONUP, 0, Point(10, 50)},
          {0, WM_LBUTTONDBLCLK, left, Point(12, 48)}}},
        {"3 px apart is a press",
         {{STEP::Down, 0, 10, 50, 0}, {STEP::Up, 0, 10, 50, 10}, {STEP::Down, 0, 13, 50, 20}},
         {{0, WM_LBUTTONDOWN, left, Point(10, 50)},
          {0, WM_LBUTTONUP, 0, Point(10, 50)},
          {0, WM_LBUTTONDOWN, left, Point(13, 50)}}},
        {"a third quick press is a press",
         {{STEP::Down, 0, 10, 50, 0},
          {STEP::Up, 0, 10, 50, 10},
          {STEP::Down, 0, 10, 50, 20},
          {STEP::Up, 0, 10, 50, 30},
          {STEP::Down, 0, 10, 50, 40}},
         {{0, WM_LBUTTONDOWN, left, Point(10, 50)},
          {0, WM_LBUTTONUP, 0, Point(10, 50)},
          {0, WM_LBUTTONDBLCLK, left, Point(10, 50)},
          {0, WM_LBUTTONUP, 0, Point(10, 50)},
          {0, WM_LBUTTONDOWN, left, Point(10, 50)}}},
        {"a key typed between the presses makes the second a press",
         {{STEP::Down, 0, 10, 50, 0},
          {STEP::Up, 0, 10, 50, 10},
          {STEP::Key, 0, SDLK_END, 1},
          {STEP::Key, 0, SDLK_END, 0},
          {STEP::Down, 0, 10, 50, 40}},
         {{0, WM_LBUTTONDOWN, left, Point(10, 50)},
          {0, WM_LBUTTONUP, 0, Point(10, 50)},
          {0, WM_LBUTTONDOWN, left, Point(10, 50)}}},
        {"Shift pressed between the presses keeps the double click",
         {{STEP::Down, 0, 10, 50, 0},
          {STEP::Up, 0, 10, 50, 10},
          {STEP::Key, 0, SDLK_LSHIFT, 1},
          {STEP::Down, 0, 10, 50, 40},
          {STEP::Key, 0, SDLK_LSHIFT, 0}},
         {{0, WM_LBUTTONDOWN, left, Point(10, 50)},
          {0, WM_LBUTTONUP, 0, Point(10, 50)},
          {0, WM_LBUTTONDBLCLK, left | MK_SHIFT, Point(10, 50)}}},
        {"presses of another button or in another window make no double click",
         {{STEP::Down, 0, 10, 50, 0, SDL_BUTTON_RIGHT},
          {STEP::Up, 0, 10, 50, 10, SDL_BUTTON_RIGHT},
          {STEP::Down, 0, 10, 50, 20},
          {STEP::Up, 0, 10, 50, 30},
          {STEP::Down, 1, 10, 50, 40}},
         {{0, WM_RBUTTONDOWN, MK_RBUTTON, Point(10, 50)},
          {0, WM_RBUTTONUP, 0, Point(10, 50)},
          {0, WM_LBUTTONDOWN, left, Point(10, 50)},
          {0, WM_LBUTTONUP, 0, Point(10, 50)},
          {1, WM_LBUTTONDOWN, left, Point(10, 50)}}},
        {"the caption gets frame messages at screen points and its own double click",
         {{STEP::Move, 0, 50, 5, 0},
          {STEP::Down, 0, 50, 5, 10},
          {STEP::Up, 0, 50, 5, 20},
          {STEP::Down, 0, 50, 5, 30}},
         {{0, WM_NCMOUSEMOVE, WPARAM(HTCAPTION), Point(150, 105)},
          {0, WM_NCLBUTTONDOWN, WPARAM(HTCAPTION), Point(150, 105)},
          {0, WM_NCLBUTTONUP, WPARAM(HTCAPTION), Point(150, 105)},
          {0, WM_NCLBUTTONDBLCLK, WPARAM(HTCAPTION), Point(150, 105)}}},
        {"Ctrl held shows in the flags",
         {{STEP::Key, 0, SDLK_LCTRL, 1},
          {STEP::Down, 0, 10, 50, 0, SDL_BUTTON_MIDDLE},
          {STEP::Key, 0, SDLK_LCTRL, 0},
          {STEP::Up, 0, 10, 50, 10, SDL_BUTTON_MIDDLE}},
         {{0, WM_MBUTTONDOWN, MK_MBUTTON | MK_CONTROL, Point(10, 50)},
          {0, WM_MBUTTONUP, 0, Point(10, 50)}}},
        {"the wheel turns the window under the pointer, at the screen point",
         {{STEP::Move, 1, 20, 30, 0}, {STEP::Wheel, 1, 0, 2}, {STEP::Wheel, 1, 0, 0}},
         {{1, WM_MOUSEMOVE, 0, Point(20, 30)},
          {1, WM_MOUSEWHEEL, WPARAM(240) << 16, Point(420, 130)}}},
        {"a flipped wheel turns the other way",
         {{STEP::Move, 0, 20, 30, 0}, {STEP::FlippedWheel, 0, 0, 1}},
         {{0, WM_MOUSEMOVE, 0, Point(20, 30)},
          {0, WM_MOUSEWHEEL, WPARAM(std::uint16_t(-120)) << 16, Point(120, 130)}}},
        {"without capture, a move outside every window reaches none",
         {{STEP::Move, -1, 900, 700, 0}, {STEP::Move, 0, 250, 10, 10}},
         {}},
        {"the capture gets moves over another window and outside every window",
         {{STEP::Capture, 0},
          {STEP::Move, 1, 10, 10, 0},
          {STEP::Move, -1, 50, 20, 10},
          {STEP::Down, -1, 50, 20, 20},
          {STEP::Up, 1, 5, 5, 30}},
         {{0, WM_MOUSEMOVE, 0, Point(310, 10)},
          {0, WM_MOUSEMOVE, 0, Point(-50, -80)},
          {0, WM_LBUTTONDOWN, left, Point(-50, -80)},
          {0, WM_LBUTTONUP, 0, Point(305, 5)}}},
        {"the capture ends when the program loses the focus",
         {{STEP::Capture, 1}, {STEP::FocusLost, 0}, {STEP::Move, 0, 10, 50, 0}},
         {{1, WM_CAPTURECHANGED, 0, 0}, {0, WM_MOUSEMOVE, 0, Point(10, 50)}}},
    };
    std::uint32_t start = 1000000;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Rows begin 100 seconds apart, so the last press of one row cannot make a double click
        // with the first press of the next.
        start += 100000;
        EXPECT_EQ(Run(row.steps, start), row.expected);
        // Buttons left down are let go where no window is.
        platform::ReleaseCapture();
        // The capture has to be gone before this, or the capturing window would be sent these
        // releases although the point is outside both windows.
        for (std::uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT})
            PushButton(nullptr, button, /*down=*/false, -1000, -1000);
        DispatchWaiting();
    }
}

// The display stamps a button's event with the time it read it, which a slow
// handling of what came before spoils: the server's own time tells a double click.
TEST_F(DisplayEventsTest, AButtonTakesTheServersTime) {
    const size_t seen = Received().size();
    const std::uint32_t start = SDL_GetTicks();
    // As the display pushes its own: through the layer's filter.
    const auto pushRead = [&](bool press, std::uint32_t readAt) {
        SDL_Event event{};
        event.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.timestamp = readAt;
        event.button.windowID = platform::GetDisplayWindowId(m_windows[0]);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = press ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = 10;
        event.button.y = 50;
        SDL_PushEvent(&event);
    };
    // Read a second apart: too late for a double click by the display's times.
    PushServerButton(true, start);
    // The server's button is announced before the display's event for it, so the two can be
    // matched in order. By the server's times the presses are 90 ms apart, well within a double
    // click.
    pushRead(true, start + 1000);
    PushServerButton(false, start + 10);
    pushRead(false, start + 1000);
    PushServerButton(true, start + 90);
    pushRead(true, start + 2000);
    PushServerButton(false, start + 100);
    pushRead(false, start + 2000);
    DispatchWaiting();
    std::vector<std::uint32_t> got;
    const std::vector<MSG> all = Received();
    // The left button's press, release and double click have neighbouring numbers, so a range
    // picks out just these three and skips the hit tests and cursor questions around them.
    for (size_t i = seen; i < all.size(); i++)
        if (all[i].message >= WM_LBUTTONDOWN && all[i].message <= WM_LBUTTONDBLCLK)
            got.push_back(all[i].message);
    EXPECT_EQ(got, (std::vector<std::uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                               WM_LBUTTONUP}));
}

TEST_F(DisplayEventsTest, MovesAndPressesAskForTheCursorFirst) {
    size_t seen = Received().size();
    PushMotion(m_windows[0], 10, 5);
    DispatchWaiting();
    std::vector<MSG> all = Received();
    std::vector<std::uint32_t> order;
    for (size_t i = seen; i < all.size(); i++)
        order.push_back(all[i].message);
    // The hit test comes first because the others depend on its answer: y = 5 is in the caption,
    // so the cursor question names the caption and the move becomes a frame message.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{WM_NCHITTEST, WM_SETCURSOR, WM_NCMOUSEMOVE}));
    std::vector<MSG> cursor = Received(WM_SETCURSOR);
    ASSERT_FALSE(cursor.empty());
    EXPECT_EQ(cursor.back().wParam, reinterpret_cast<WPARAM>(m_windows[0]));
    // The low word holds the hit test's answer and the high word the mouse message that the
    // question is asked for.
    EXPECT_EQ(cursor.back().lParam, LPARAM(HTCAPTION) | LPARAM(WM_NCMOUSEMOVE) << 16);
    int x = 0, y = 0;
    // The pointer's place is kept in screen points: the corner of A at (100, 100) plus (10, 5).
    platform::GetCursorPos(x, y);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 105);
}

TEST_F(DisplayEventsTest, LeaveTrackingAnswersOncePerRequest) {
    PushMotion(m_windows[0], 10, 50);
    DispatchWaiting();
    // A request is good for one answer; to hear of the next leave, the window has to ask again.
    ASSERT_TRUE(platform::TrackMouseEvent(m_windows[0], platform::TME_LEAVE));
    EXPECT_TRUE(platform::IsMouseTracked(m_windows[0], platform::TME_LEAVE));
    // Into the caption: the client area is left.
    PushMotion(m_windows[0], 10, 5);
    PushMotion(m_windows[0], 10, 50);
    // The pointer has gone into the caption, back to the client area and on to B by now, yet the
    // one request gives one message and is then used up.
    PushMotion(m_windows[1], 10, 50);
    DispatchWaiting();
    EXPECT_EQ(Received(WM_MOUSELEAVE).size(), 1u);
    EXPECT_FALSE(platform::IsMouseTracked(m_windows[0], platform::TME_LEAVE));

    // Asked where the pointer is not: at once.
    ASSERT_TRUE(
        platform::TrackMouseEvent(m_windows[0], platform::TME_LEAVE | platform::TME_NONCLIENT));
    DispatchWaiting();
    std::vector<MSG> frameLeaves = Received(WM_NCMOUSELEAVE);
    ASSERT_EQ(frameLeaves.size(), 1u);
    EXPECT_EQ(frameLeaves[0].hwnd, m_windows[0]);

    // Leaving the window's display window counts too; a cancelled request answers nothing.
    PushMotion(m_windows[1], 10, 50);
    DispatchWaiting();
    platform::TrackMouseEvent(m_windows[1], platform::TME_LEAVE);
    // The pointer is still over B as far as moves tell, so this event is what ends its stay, and
    // the count rises from 1 to 2.
    PushWindowEvent(m_windows[1], SDL_WINDOWEVENT_LEAVE);
    DispatchWaiting();
    EXPECT_EQ(Received(WM_MOUSELEAVE).size(), 2u);
    PushMotion(m_windows[1], 10, 50);
    DispatchWaiting();
    platform::TrackMouseEvent(m_windows[1], platform::TME_LEAVE);
    // The cancel names the same kind of leave as the request. The move to A then does take the
    // pointer out of B, but nobody is asking any more and the count stays at 2.
    platform::TrackMouseEvent(m_windows[1], platform::TME_LEAVE | platform::TME_CANCEL);
    PushMotion(m_windows[0], 10, 10);
    DispatchWaiting();
    EXPECT_EQ(Received(WM_MOUSELEAVE).size(), 2u);
}

TEST_F(DisplayEventsTest, SetCursorPosIsReportedAtOnceAndAsksForTheCursor) {
    PushMotion(m_windows[1], 30, 40);
    DispatchWaiting();
    size_t asked = Received(WM_SETCURSOR).size();
    // Nothing is dispatched after this call, so both the new place and the cursor question must be
    // there when it returns. The question goes to B, where the pointer was last reported, although
    // (5, 6) lies in neither window.
    platform::SetCursorPos(5, 6);
    int x = 0, y = 0;
    platform::GetCursorPos(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    std::vector<MSG> cursor = Received(WM_SETCURSOR);
    ASSERT_EQ(cursor.size(), asked + 1);
    EXPECT_EQ(cursor.back().hwnd, m_windows[1]);
}

TEST_F(DisplayEventsTest, KeysAndButtonsHeldFollowTheEvents) {
    // A held key sets the top bit of the 16-bit answer, which makes it negative; this is why the
    // checks below ask for less than zero.
    EXPECT_EQ(platform::GetAsyncKeyState(VK_CONTROL), 0);
    PushKey(SDLK_RCTRL, true);
    PushKey(SDLK_LALT, true);
    PushButton(m_windows[0], SDL_BUTTON_RIGHT, true, 10, 50);
    DispatchWaiting();
    EXPECT_LT(platform::GetAsyncKeyState(VK_CONTROL), 0);
    // The right Ctrl answers under the code for either side and under its own, but not under the
    // left one's.
    EXPECT_LT(platform::GetAsyncKeyState(VK_RCONTROL), 0);
    EXPECT_EQ(platform::GetAsyncKeyState(VK_LCONTROL), 0);
    EXPECT_LT(platform::GetAsyncKeyState(VK_MENU), 0);
    EXPECT_LT(platform::GetAsyncKeyState(VK_RBUTTON), 0);
    EXPECT_EQ(platform::GetAsyncKeyState(VK_LBUTTON), 0);

    // No key stays held once the program has lost the focus.
    PushWindowEvent(m_windows[0], SDL_WINDOWEVENT_FOCUS_LOST);
    // The button gets a release of its own, since the loss of the focus is expected to let go of
    // the keys.
    PushButton(m_windows[0], SDL_BUTTON_RIGHT, false, 10, 50);
    DispatchWaiting();
    EXPECT_EQ(platform::GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(platform::GetAsyncKeyState(VK_MENU), 0);
    EXPECT_EQ(platform::GetAsyncKeyState(VK_RBUTTON), 0);
}

TEST_F(DisplayEventsTest, KeysAndTextGoToTheFocusWindowAsWindowsGivesThem) {
    platform::SetFocus(m_windows[0]);
    const size_t seen = Received().size();
    PushKey(SDLK_a, true);
    PushText("a");
    // A key repeated while held: it gives a second WM_KEYDOWN with bit 30 set. No text is pushed
    // with it, so no second WM_CHAR follows.
    PushKey(SDLK_a, true, KMOD_NONE, SDL_SCANCODE_UNKNOWN, /*repeat=*/true);
    PushKey(SDLK_a, false);
    PushKey(SDLK_RETURN, true);
    PushKey(SDLK_RETURN, false);
    // With Ctrl held the characters come from the keys and need no text event: A gives 1, and
    // Enter gives 10 in place of 13. The text pushed after Ctrl+Enter gives no message, or the
    // character would come twice.
    PushKey(SDLK_LCTRL, true);
    PushKey(SDLK_a, true);
    PushKey(SDLK_a, false);
    PushKey(SDLK_RETURN, true);
    PushText("1");
    PushKey(SDLK_RETURN, false);
    PushKey(SDLK_LCTRL, false);
    // With Alt held, presses and releases come as the system kind of key message, and the text
    // pushed with F gives no WM_CHAR.
    PushKey(SDLK_LALT, true);
    PushKey(SDLK_f, true);
    PushText("f");
    PushKey(SDLK_f, false);
    PushKey(SDLK_LALT, false);
    // F10 is a system key even without Alt, as in Windows. Caps Lock, pushed next, gives no
    // message, so the expected list goes straight on to the text.
    PushKey(SDLK_F10, true);
    PushKey(SDLK_F10, false);
    PushKey(SDLK_CAPSLOCK, true);
    PushKey(SDLK_CAPSLOCK, false);
    // One text event may hold several characters, and each arrives as its Windows-1252 byte: 0xE9,
    // then 0x80 for the euro. The CJK sign has no such byte and is left out.
    PushText("\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5"); // e acute, euro, a CJK sign
    DispatchWaiting();

    // In lParam the low word is the repeat count, bits 16 to 23 are the scan code, and bit 30 says
    // that the key was already down. So 0x401E0001 is a repeat of the key with scan code 0x1E. A
    // character from a text event has no scan code and carries just the count, 1; one made from a
    // key, such as Enter's, carries that key's value.
    struct KEYMSG {
        std::uint32_t message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const KEYMSG&) const = default;
    };
    std::vector<KEYMSG> got;
    std::vector<MSG> all = Received();
    for (size_t i = seen; i < all.size(); i++)
        if (all[i].message >= WM_KEYDOWN && all[i].message <= WM_SYSKEYUP) {
            EXPECT_EQ(all[i].hwnd, m_windows[0]);
            got.push_back({all[i].message, all[i].wParam, all[i].lParam});
        }
    // A release sets bit 31, for the key going up, and bit 30, since it was down before.
    const LPARAM up = LPARAM(0xC0000000u);
    const std::vector<KEYMSG> expected = {
        {WM_KEYDOWN, 'A', 0x001E0001},
        {WM_CHAR, 'a', 1},
        {WM_KEYDOWN, 'A', 0x401E0001},
        {WM_KEYUP, 'A', up | 0x001E0001},
        {WM_KEYDOWN, VK_RETURN, 0x001C0001},
        {WM_CHAR, 13, 0x001C0001},
        {WM_KEYUP, VK_RETURN, up | 0x001C0001},
        {WM_KEYDOWN, VK_CONTROL, 0x001D0001},
        {WM_KEYDOWN, 'A', 0x001E0001},
        {WM_CHAR, 1, 0x001E0001},
        {WM_KEYUP, 'A', up | 0x001E0001},
        {WM_KEYDOWN, VK_RETURN, 0x001C0001},
        {WM_CHAR, 10, 0x001C0001},
        {WM_KEYUP, VK_RETURN, up | 0x001C0001},
        {WM_KEYUP, VK_CONTROL, up | 0x001D0001},
        {WM_SYSKEYDOWN, VK_MENU, 0x00380001},
        {WM_SYSKEYDOWN, 'F', 0x00210001},
        {WM_SYSKEYUP, 'F', up | 0x00210001},
        {WM_SYSKEYUP, VK_MENU, up | 0x00380001},
        {WM_SYSKEYDOWN, VK_F10, 0x00440001},
        {WM_SYSKEYUP, VK_F10, up | 0x00440001},
        {WM_CHAR, 0xE9, 1},
        {WM_CHAR, 0x80, 1},
    };
    // Stops the test when the lengths differ, because the loop below reads both lists by the same
    // index.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].message, expected[i].message);
        EXPECT_EQ(got[i].wParam, expected[i].wParam);
        EXPECT_EQ(got[i].lParam, expected[i].lParam);
    }
}

// The display's events of a quick press come in one pass, before any is handled:
// each key message is handled with the modifiers held when it came, and another
// message dispatched meanwhile with those held now.
TEST_F(DisplayEventsTest, KeyMessagesAreHandledWithTheModifiersOfTheirOwnMoment) {
    platform::SetFocus(m_windows[0]);
    // Static, so the handler can reach it without capturing it; being static it also outlives the
    // test, so it is emptied first.
    static std::vector<std::string> seen;
    seen.clear();
    SetHandler([](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        // Writes down the message's key and the modifiers that GetKeyState gives at this very
        // moment. Shift's own press already counts as held, giving "16 shift", and its release no
        // longer does, giving "16".
        auto note = [&] {
            std::string line = message == WM_USER ? "user" : std::to_string(wParam);
            if (message == WM_CHAR) line += " char";
            if (platform::GetKeyState(VK_SHIFT) < 0) line += " shift";
            if (platform::GetKeyState(VK_CONTROL) < 0) line += " ctrl";
            if (platform::GetKeyState(VK_MENU) < 0) line += " alt";
            seen.push_back(line);
        };
        if (message == WM_USER || (message >= WM_KEYDOWN && message <= WM_SYSKEYUP)) note();
        // This is F8, code 119. While its press is being handled, a posted message is dispatched
        // from inside the handler. By then all twelve key events have come and nothing is held, so
        // that message notes "user" alone. The second note, after the inner loop, must find Shift
        // again: the inner message may not leave its own view of the keys behind.
        if (message == WM_KEYDOWN && wParam == VK_F1 + 7) {
            platform::PostMessage(window, WM_USER, 0, 0);
            MSG nested;
            while (platform::PeekMessage(nested, nullptr, WM_USER, WM_USER))
                platform::DispatchMessage(nested);
            note();
        }
        return platform::DefWindowProc(window, message, wParam, lParam);
    });
    for (auto [key, down] :
         std::initializer_list<std::pair<SDL_Keycode, bool>>{{SDLK_LSHIFT, true},
                                                             {SDLK_F8, true},
                                                             {SDLK_F8, false},
                                                             {SDLK_LSHIFT, false},
                                                             {SDLK_RCTRL, true},
                                                             {SDLK_RETURN, true},
                                                             {SDLK_RCTRL, false},
                                                             {SDLK_RETURN, false},
                                                             {SDLK_LALT, true},
                                                             {SDLK_f, true},
                                                             {SDLK_f, false},
                                                             {SDLK_LALT, false}})
        PushKey(key, down);
    DispatchWaiting();
    SetHandler(nullptr);
    // F8 stands here three times: its press, the note after the inner loop, and its release.
    // Enter's character is 10 because Ctrl was down when Enter was pressed, while Enter's release
    // shows no Ctrl, which had been let go just before it.
    const std::vector<std::string> expected = {
        "16 shift", "119 shift", "user",    "119 shift",    "119 shift",
        "16",       "17 ctrl",   "13 ctrl", "10 char ctrl", "17",
        "13",       "18 alt",    "70 alt",  "70 alt",       "18",
    };
    EXPECT_EQ(seen, expected);
    // With no key message being handled, the answer is what is held now, and that is nothing.
    EXPECT_EQ(platform::GetKeyState(VK_SHIFT), 0);
}

// When its focus moves, the display makes up presses of the modifiers it finds held
// and releases of the keys it counted held; the next key the server sends is taken
// with the modifiers the server held as it came.
TEST_F(DisplayEventsTest, AKeyIsTakenWithTheModifiersTheServerHeldAsItCame) {
    // The made-up events are what the display alone reports; the three flags are what the server
    // says is held when the next key comes.
    struct CASE {
        const char* name;
        std::vector<std::pair<SDL_Keycode, bool>> madeUp;
        bool shift, control, alt; // as the server holds them
        std::string expected;
    };
    // In the first three rows the display counts a modifier as held that the server does not, so G
    // must arrive plain, as 71, with its character. In the others the server holds something the
    // display has no press of or has already let go, and G must arrive with it and without its
    // character g.
    const std::vector<CASE> cases = {
        {"a made-up Ctrl press", {{SDLK_LCTRL, true}}, false, false, false, "71 char"},
        {"a made-up Shift press", {{SDLK_RSHIFT, true}}, false, false, false, "71 char"},
        {"a made-up Alt press", {{SDLK_LALT, true}}, false, false, false, "71 char"},
        {"a made-up Ctrl release",
         {{SDLK_LCTRL, true}, {SDLK_LCTRL, false}},
         false,
         true,
         false,
         "71 ctrl"},
        {"no press seen of a held Alt", {}, false, false, true, "71 alt"},
        {"a made-up release of one of two",
         {{SDLK_LSHIFT, true}, {SDLK_LSHIFT, false}},
         true,
         true,
         false,
         "71 shift ctrl"},
    };
    platform::SetFocus(m_windows[0]);
    static std::string seen;
    SetHandler([](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
            // A press starts the line anew, so it tells of the last key alone; the character that
            // belongs to that key is added after it.
            seen = std::to_string(wParam);
            if (platform::GetKeyState(VK_SHIFT) < 0) seen += " shift";
            if (platform::GetKeyState(VK_CONTROL) < 0) seen += " ctrl";
            if (platform::GetKeyState(VK_MENU) < 0) seen += " alt";
        } else if (message == WM_CHAR && wParam == 'g') {
            seen += " char";
        }
        return platform::DefWindowProc(window, message, wParam, lParam);
    });
    for (const CASE& test : cases) {
        SCOPED_TRACE(test.name);
        for (auto [key, down] : test.madeUp)
            PushKey(key, down);
        DispatchWaiting();
        // Announced before the display's own event for G, so that this event can be given the
        // server's modifiers in place of the counted ones.
        PushServerKeyPress(test.shift, test.control, test.alt);
        PushKey(SDLK_g, true);
        PushText("g");
        DispatchWaiting();
        EXPECT_EQ(seen, test.expected);
        // The server lets go of every key, and says so with its next one.
        PushKey(SDLK_g, false);
        PushServerKeyPress(false, false, false);
        PushKey(SDLK_F1, true);
        PushKey(SDLK_F1, false);
        DispatchWaiting();
        // F1 without any modifier shows that nothing of this row is left held, so the next row
        // starts clean.
        EXPECT_EQ(seen, std::to_string(VK_F1));
    }
    SetHandler(nullptr);
}

// A box of the main window (A) in the field B: opened by Ctrl+G, either from a
// command the key posts or at once in the key's handler, and run until Enter or
// Escape, with the keys given to B meanwhile. What each window was typed.
struct TYPEAHEAD {
    bool openedByCommand = false;
    // Also what keeps the box's loop going: the handler clears it on Enter or Escape, and the loop
    // looks at it before taking another message.
    bool boxRunning = false;
    std::string mainTyped;
    std::string boxTyped;
};

// Points to the state of the round that is running. It is set before the handler is installed and
// cleared after the handler is removed, because the handler uses it without checking for null.
TYPEAHEAD* typeAhead = nullptr;

// Runs the box in B until a key ends it or nothing waits any more.
void RunTypeAheadBox(HWND main, HWND box) {
    typeAhead->boxRunning = true;
    // The focus moves before the loop starts, so that keys already waiting are handed to the box
    // and not to the main window.
    platform::SetFocus(box);
    MSG msg;
    // The flag is tested before the queue, so once the closing key has been handled nothing more
    // is taken here: the b typed after it stays waiting for the main window.
    while (typeAhead->boxRunning && platform::PeekMessage(msg))
        platform::DispatchMessage(msg);
    platform::SetFocus(main);
}

LRESULT AnswerTypeAhead(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam, HWND main,
                        HWND box) {
    const bool inBox = window == box;
    // Leaves out control characters, such as the 7 that Ctrl+G makes and the 27 of Escape; Enter
    // in the box is noted separately.
    if (message == WM_CHAR && wParam >= ' ')
        (inBox ? typeAhead->boxTyped : typeAhead->mainTyped) += char(wParam);
    if (message == WM_CHAR && wParam == '\r' && inBox) typeAhead->boxTyped += "<enter>";
    if (message == WM_KEYDOWN && inBox && (wParam == VK_RETURN || wParam == VK_ESCAPE))
        typeAhead->boxRunning = false;
    // Ctrl was released in the display's events long before this runs, but its state is given as
    // it was when G was pressed, so the shortcut is still recognised.
    if (message == WM_KEYDOWN && !inBox && wParam == 'G' && platform::GetKeyState(VK_CONTROL) < 0) {
        if (typeAhead->openedByCommand)
            platform::PostMessage(main, WM_USER, 0, 0);
        else
            RunTypeAheadBox(main, box);
    }
    // The other way to open the box: the command was posted while the later keys were already
    // waiting, and it must be handled before them, or 2 and 3 would end up in the main window.
    if (message == WM_USER && !inBox) RunTypeAheadBox(main, box);
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// Every event of a fast typist comes before the first is handled: each key goes to
// where the focus is when it is handled, so the keys after Ctrl+G reach the box it
// opened, and those after the box's Enter or Escape the main window again.
TEST_F(DisplayEventsTest, KeysTypedAheadFollowTheBoxTheirShortcutOpened) {
    for (bool openedByCommand : {false, true}) {
        for (SDL_Keycode closing : {SDLK_RETURN, SDLK_ESCAPE}) {
            SCOPED_TRACE(std::string(openedByCommand ? "by a command" : "in the key's handler") +
                         (closing == SDLK_RETURN ? ", closed by Enter" : ", closed by Escape"));
            TYPEAHEAD state;
            state.openedByCommand = openedByCommand;
            typeAhead = &state;
            const HWND main = m_windows[0], box = m_windows[1];
            SetHandler([main, box](HWND window, std::uint32_t message, WPARAM wParam,
                                   LPARAM lParam) -> LRESULT {
                if (message == WM_NCHITTEST)
                    return platform::DefWindowProc(window, message, wParam, lParam);
                return AnswerTypeAhead(window, message, wParam, lParam, main, box);
            });
            platform::SetFocus(main);
            // The text is null for keys the display sends no text for: G with Ctrl held, Enter and
            // Escape.
            auto type = [](SDL_Keycode key, const char* text) {
                PushKey(key, true);
                if (text) PushText(text);
                PushKey(key, false);
            };
            // One run of typing, all queued before the single dispatch: a for the main window,
            // Ctrl+G to open the box, 2 and 3 for the box, the closing key, and b for the main
            // window again.
            type(SDLK_a, "a");
            PushKey(SDLK_LCTRL, true);
            type(SDLK_g, nullptr);
            PushKey(SDLK_LCTRL, false);
            type(SDLK_2, "2");
            type(SDLK_3, "3");
            type(closing, nullptr);
            type(SDLK_b, "b");
            DispatchWaiting();
            SetHandler(nullptr);
            typeAhead = nullptr;
            EXPECT_FALSE(state.boxRunning);
            // Enter's character reaches the box although its press has already ended the box: a
            // character goes to the window that got the press, and the main window must not see
            // it.
            EXPECT_EQ(state.boxTyped, closing == SDLK_RETURN ? "23<enter>" : "23");
            EXPECT_EQ(state.mainTyped, "ab");
        }
    }
}

// A click after typing is handled after the typing, where it was made.
TEST_F(DisplayEventsTest, InputIsHandedOnInTheOrderItCame) {
    platform::SetFocus(m_windows[0]);
    const size_t seen = Received().size();
    PushKey(SDLK_a, true);
    PushText("a");
    PushKey(SDLK_a, false);
    // A click goes to the window under its point and text to the window with the focus. Nothing
    // here moves the focus on a click, so the b typed afterwards still belongs to A.
    PushButton(m_windows[1], SDL_BUTTON_LEFT, true, 10, 40);
    PushButton(m_windows[1], SDL_BUTTON_LEFT, false, 10, 40);
    PushWheel(m_windows[1], 1, false);
    PushText("b");
    DispatchWaiting();
    std::vector<std::pair<int, std::uint32_t>> got;
    const std::vector<MSG> all = Received();
    for (size_t i = seen; i < all.size(); i++)
        if (all[i].message == WM_CHAR || all[i].message == WM_LBUTTONDOWN ||
            all[i].message == WM_LBUTTONUP || all[i].message == WM_MOUSEWHEEL)
            got.emplace_back(all[i].hwnd == m_windows[0] ? 0 : 1, all[i].message);
    const std::vector<std::pair<int, std::uint32_t>> expected = {
        {0, WM_CHAR}, {1, WM_LBUTTONDOWN}, {1, WM_LBUTTONUP}, {1, WM_MOUSEWHEEL}, {0, WM_CHAR}};
    EXPECT_EQ(got, expected);
}

// Moves and wheel turns made while the program is behind join only the newest one
// waiting of their window: the pointer's last point, in the window it is in, comes
// last, and every notch is counted, in its direction.
TEST_F(DisplayEventsTest, MovesAndTurnsJoinOnlyTheNewestWaiting) {
    // In the last row the two turns of -1 join into -240, the turn of 1 breaks the run with 120,
    // and the final one stays apart as -120. The amount sits in the high word as a signed 16-bit
    // number, hence the cast before the shift. In the first row the second move in A may not join
    // the first one, because B's move lies between them.
    const struct {
        const char* what;
        std::vector<STEP> steps;
        std::vector<GOT> expected;
    } cases[] = {
        {"moves of two windows",
         {{STEP::Move, 0, 10, 50}, {STEP::Move, 1, 10, 50}, {STEP::Move, 0, 20, 60}},
         {{0, WM_MOUSEMOVE, 0, Point(10, 50)},
          {1, WM_MOUSEMOVE, 0, Point(10, 50)},
          {0, WM_MOUSEMOVE, 0, Point(20, 60)}}},
        {"moves of one window",
         {{STEP::Move, 0, 10, 50}, {STEP::Move, 0, 15, 55}, {STEP::Move, 0, 20, 60}},
         {{0, WM_MOUSEMOVE, 0, Point(20, 60)}}},
        {"turns both ways",
         {{STEP::Move, 0, 10, 50},
          {STEP::Wheel, 0, 0, -1},
          {STEP::Wheel, 0, 0, -1},
          {STEP::Wheel, 0, 0, 1},
          {STEP::Wheel, 0, 0, -1}},
         {{0, WM_MOUSEMOVE, 0, Point(10, 50)},
          {0, WM_MOUSEWHEEL, WPARAM(std::uint16_t(-240)) << 16, Point(110, 150)},
          {0, WM_MOUSEWHEEL, WPARAM(120) << 16, Point(110, 150)},
          {0, WM_MOUSEWHEEL, WPARAM(std::uint16_t(-120)) << 16, Point(110, 150)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t seen = Received().size();
        // Unlike Run, this pushes the whole row before anything is dispatched, so its events wait
        // together and can be joined.
        for (const STEP& step : c.steps) {
            if (step.kind == STEP::Move)
                PushMotion(m_windows[step.window], step.x, step.y);
            else
                PushWheel(m_windows[step.window], step.y, /*flipped=*/false);
        }
        DispatchWaiting();
        std::vector<GOT> got;
        const std::vector<MSG> all = Received();
        for (size_t i = seen; i < all.size(); i++)
            if (all[i].message == WM_MOUSEMOVE || all[i].message == WM_MOUSEWHEEL)
                got.push_back({all[i].hwnd == m_windows[0] ? 0 : 1, all[i].message,
                               all[i].wParam, all[i].lParam});
        EXPECT_EQ(got, c.expected);
    }
}

// A window holds the capture from its press to its release; a click on another
// window made before the release was handled still goes to the window clicked.
TEST_F(DisplayEventsTest, AClickMadeAheadGoesWhereTheCaptureLetsItWhenTaken) {
    const HWND first = m_windows[0];
    SetHandler(
        [first](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (window == first && message == WM_LBUTTONDOWN) platform::SetCapture(first);
            if (window == first && message == WM_LBUTTONUP) platform::ReleaseCapture();
            return platform::DefWindowProc(window, message, wParam, lParam);
        });
    const size_t seen = Received().size();
    PushButton(first, SDL_BUTTON_LEFT, true, 10, 40);
    // Dispatched by itself, so that the first window really holds the capture when the next three
    // events come.
    DispatchWaiting();
    // The release and the next click come together, the capture still held.
    PushButton(first, SDL_BUTTON_LEFT, false, 10, 40);
    // The capture would claim this press if its window were chosen on arrival. It is chosen when
    // the press is taken, after the release before it has been handled and has ended the capture.
    PushButton(m_windows[1], SDL_BUTTON_LEFT, true, 10, 40);
    PushButton(m_windows[1], SDL_BUTTON_LEFT, false, 10, 40);
    DispatchWaiting();
    SetHandler(nullptr);
    std::vector<std::pair<int, std::uint32_t>> got;
    const std::vector<MSG> all = Received();
    for (size_t i = seen; i < all.size(); i++)
        if (all[i].message == WM_LBUTTONDOWN || all[i].message == WM_LBUTTONUP)
            got.emplace_back(all[i].hwnd == first ? 0 : 1, all[i].message);
    const std::vector<std::pair<int, std::uint32_t>> expected = {
        {0, WM_LBUTTONDOWN}, {0, WM_LBUTTONUP}, {1, WM_LBUTTONDOWN}, {1, WM_LBUTTONUP}};
    EXPECT_EQ(got, expected);
}

// Input the program is far behind on: no key or button is left out; past the
// bound the oldest moves go, and the program says so once.
TEST_F(DisplayEventsTest, FarBehindOnlyTheOldestMovesAreLeftOut) {
    constexpr int kRounds = 6000;
    platform::SetFocus(m_windows[0]);
    const size_t seen = Received().size();
    testing::internal::CaptureStderr();
    // Queues 6000 moves and 12000 key events and then a click without dispatching, to push the
    // waiting input past its bound.
    for (int round = 0; round < kRounds; round++) {
        PushMotion(m_windows[0], 10 + round % 50, 50);
        PushKey(SDLK_a, true);
        PushKey(SDLK_a, false);
    }
    PushButton(m_windows[0], SDL_BUTTON_LEFT, true, 30, 60);
    PushButton(m_windows[0], SDL_BUTTON_LEFT, false, 30, 60);
    DispatchWaiting();
    // Ends the capture of stderr begun above; the note about falling behind is written there while
    // the input is taken.
    const std::string written = testing::internal::GetCapturedStderr();
    int keys = 0, moves = 0, presses = 0, releases = 0;
    const std::vector<MSG> all = Received();
    for (size_t i = seen; i < all.size(); i++) {
        keys += all[i].message == WM_KEYDOWN && all[i].wParam == 'A';
        moves += all[i].message == WM_MOUSEMOVE;
        presses += all[i].message == WM_LBUTTONDOWN;
        releases += all[i].message == WM_LBUTTONUP;
    }
    EXPECT_EQ(keys, kRounds);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    // Fewer moves than rounds means that some were joined or dropped, while the exact counts above
    // show that keys and buttons all came through.
    EXPECT_LT(moves, kRounds);
    size_t notes = 0;
    for (size_t at = written.find("fell behind"); at != std::string::npos;
         at = written.find("fell behind", at + 1))
        notes++;
    // Many moves go past the bound, but the note is written once for the whole backlog and not
    // once for each move.
    EXPECT_EQ(notes, 1u) << written;
}

TEST_F(DisplayEventsTest, ADropComesAsOneMessageWithPathsInTheInternalForm) {
    // A writable array, because mkdtemp puts the folder's real name in place of the X letters.
    char name[] = "/tmp/varnok-drop-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string folder = std::string(name) + "/sub";
    std::filesystem::create_directory(folder);
    const std::string file = std::string(name) + "/b.png";
    std::ofstream(file) << "x";
    std::string internal = name;
    // The program's own form of a path has backslashes, so the expected names are made from the
    // real one that way.
    std::replace(internal.begin(), internal.end(), '/', '\\');

    // The drop is pushed without a point, so this move sets the place it is reported at: (30, 40)
    // in A, which is (130, 140) on the screen.
    PushMotion(m_windows[0], 30, 40);
    PushDrop(m_windows[0], {file, folder});
    DispatchWaiting();
    std::vector<MSG> drops = Received(WM_DROPFILES);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].hwnd, m_windows[0]);
    HDROP drop = reinterpret_cast<HDROP>(drops[0].wParam);
    ASSERT_EQ(platform::DragQueryFileCount(drop), 2);
    EXPECT_EQ(platform::DragQueryFile(drop, 0), internal + "\\b.png");
    // A folder's name ends with a backslash and a file's does not, so the receiver can tell them
    // apart without looking at the disk.
    EXPECT_EQ(platform::DragQueryFile(drop, 1), internal + "\\sub\\");
    int x = 0, y = 0;
    ASSERT_TRUE(platform::DragQueryPoint(drop, x, y));
    EXPECT_EQ(x, kRectA.x + 30);
    EXPECT_EQ(y, kRectA.y + 40);
    // The names and the point are read before this, because the handle is no longer valid
    // afterwards.
    platform::DragFinish(drop);

    // A drop of nothing the program can name sends nothing.
    PushDrop(m_windows[0], {"/tmp/\xE6\x97\xA5.png"});
    DispatchWaiting();
    EXPECT_EQ(Received(WM_DROPFILES).size(), 1u);
    std::filesystem::remove_all(name);
}

TEST_F(DisplayEventsTest, PostsFromOtherThreadsWakeTheWaitingLoop) {
    std::thread poster([&] {
        // Gives the main thread time to fall asleep in GetMessage, so that the post has to wake it
        // and is not simply found waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform::PostMessage(m_windows[0], WM_USER, 7, 0);
    });
    MSG msg;
    // The answer 1 stands for a message other than WM_QUIT, and the filter lets nothing but the
    // posted message end the wait.
    ASSERT_EQ(platform::GetMessage(msg, m_windows[0], WM_USER, WM_USER), 1);
    EXPECT_EQ(msg.wParam, 7u);
    poster.join();
}

TEST_F(DisplayEventsTest, AWindowOfAnotherThreadGetsItsMessagesInItsOwnQueue) {
    std::atomic<HWND> worker{nullptr};
    std::atomic<bool> stop{false};
    std::vector<MSG> got;
    std::thread thread([&] {
        // Made on this thread, the window belongs to it, so its messages go to this thread's queue
        // and must be taken by the loop below.
        HWND window = platform::CreateWindow(kClass, "worker", WS_POPUP, nullptr);
        platform::MoveWindow(window, 600, 400, 50, 50);
        platform::CreateScreenWindow(window);
        platform::ShowWindow(window, platform::SW_SHOWNA);
        // Told to the main thread once the window is placed and shown, so no event is pushed at a
        // window that is not ready.
        worker = window;
        MSG msg;
        while (!stop) {
            while (platform::PeekMessage(msg, window)) {
                if (msg.message == WM_MOUSEMOVE) got.push_back(msg);
                platform::DispatchMessage(msg);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Done on the thread that made the window, since Windows lets no other thread destroy it.
        platform::DestroyWindow(window);
    });
    while (!worker)
        std::this_thread::yield();
    // The main thread takes the event; the hit test is answered on the worker.
    PushMotion(worker, 10, 30);
    DispatchWaiting();
    for (int i = 0; i < 1000 && got.empty(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
    thread.join();
    ASSERT_EQ(got.size(), 1u);
    // Row 30 is below the caption's 20 rows, so this is a client move and keeps the point given in
    // the window.
    EXPECT_EQ(got[0].lParam, MakePointParam(10, 30));
}

TEST(DisplayEvents, TheDisplayLeavesTheSignalsAlone) {
    ASSERT_TRUE(platform::StartDisplayEvents());
    for (int signal : {SIGINT, SIGTERM}) {
        // With null for the new action, sigaction changes nothing and just reports the one in
        // force.
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        // SDL may install its own handlers for these two and turn them into quit events. The
        // default action must stay, so that either signal still ends the program at once.
        EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
    }
    platform::StopDisplayEvents();
}

} // namespace
