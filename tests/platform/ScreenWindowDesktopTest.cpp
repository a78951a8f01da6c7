#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "TestWindows.h"
#include "common/PushEvents.h"
#include "common/XRequests.h"
#include "common/XScreen.h"
#include "platform/DisplayEvents.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Process.h"
#include "platform/ScreenWindow.h"
#include "platform/Threads.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"
#include "platform/WindowPosition.h"

// Screen windows on a real X server with no window manager
// (tests/scripts/RunUnderXvfb runs these); skipped on any other display.
namespace {

constexpr int kCaptionHeight = 20;
constexpr int kFrame = 4;
constexpr int kKeyA = 0x41;

void Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    RunForText(command);
}

bool Holds(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

int CountLines(const std::string& text, const char* part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

constexpr const char* kXErrorLine = "the X server refused a request";
// How long a test waits for what the display will show.
constexpr auto kPatience = std::chrono::seconds(20);

// What xwininfo tells of the window of that name after the label, to the end of
// its line.
std::string ReadXWindowInfo(const char* name, const char* label) {
    const std::string info = RunForText({"xwininfo", "-name", name});
    const size_t at = info.find(label);
    if (at == std::string::npos) return "";
    const size_t from = at + strlen(label);
    return info.substr(from, info.find('\n', from) - from);
}

// IsViewable, IsUnviewable or IsUnMapped.
std::string ReadMapState(const char* name) {
    return ReadXWindowInfo(name, "Map State: ");
}

// The window's X id; 0 for none.
unsigned long FindXWindowId(const char* name) {
    return std::strtoul(ReadXWindowInfo(name, "Window id: ").c_str(), nullptr, 16);
}

// The X id of the window the window of that name is a dialog of; 0 for none.
unsigned long ReadTransientFor(const char* name) {
    const std::string owner = RunForText({"xprop", "-name", name, "WM_TRANSIENT_FOR"});
    const size_t at = owner.find("0x");
    return at == std::string::npos ? 0 : std::strtoul(owner.c_str() + at, nullptr, 16);
}

bool HasWindowManager() {
    return Holds(RunForText({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}), "window id");
}

// Holds the window manager the test runs under still while it lives, as a manager
// too busy to answer would be.
class HeldManager {
public:
    HeldManager() {
        const char* pid = std::getenv("VARNOK_TEST_MANAGER_PID");
        m_pid = pid ? pid_t(std::atoi(pid)) : 0;
        if (m_pid > 0 && kill(m_pid, SIGSTOP) != 0) m_pid = 0;
    }
    ~HeldManager() {
        if (m_pid > 0) kill(m_pid, SIGCONT);
    }
    HeldManager(const HeldManager&) = delete;
    HeldManager& operator=(const HeldManager&) = delete;
    bool IsHeld() const { return m_pid > 0; }

private:
    pid_t m_pid = 0;
};

class ScreenWindowDesktopTest : public TestWindows {
protected:
    void SetUp() override {
        if (!OnX11()) GTEST_SKIP() << "needs an X server";
        TestWindows::SetUp();
        ASSERT_TRUE(platform::StartDisplayEvents());
        SetHandler(AnswerFrame);
    }
    // Windows answer their top rows as the caption, their bottom right corner as
    // the sizing corner.
    static LRESULT AnswerFrame(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        LRESULT hit = platform::DefWindowProc(window, message, wParam, lParam);
        if (message != WM_NCHITTEST || hit != HTCLIENT) return hit;
        int x = GetParamX(lParam), y = GetParamY(lParam);
        platform::ScreenToClient(window, x, y);
        int width = 0, height = 0;
        platform::GetClientSize(window, width, height);
        if (x >= width - kFrame && y >= height - kFrame) return LRESULT(HTBOTTOMRIGHT);
        return y < kCaptionHeight ? LRESULT(HTCAPTION) : hit;
    }
    void TearDown() override {
        if (!OnX11()) return;
        platform::SetFocus(nullptr);
        DispatchWaiting();
        platform::StopDisplayEvents();
        TestWindows::TearDown();
    }
    HWND MakeShown(const char* name, const WINDOWRECT& rect, HWND owner = nullptr,
                   std::uint32_t exStyle = 0, std::uint32_t style = 0) {
        HWND window = Make(owner, WS_POPUP | style, exStyle, name);
        platform::MoveWindow(window, rect.x, rect.y, rect.width, rect.height);
        EXPECT_TRUE(platform::CreateScreenWindow(window));
        platform::ShowWindow(window, platform::SW_SHOWNOACTIVATE);
        return window;
    }
    // Takes the display's events until the condition holds; false when it did not
    // within kPatience.
    template <class CONDITION> static bool PumpUntil(CONDITION holds) {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (!holds()) {
            if (std::chrono::steady_clock::now() > end) return false;
            PumpFor(10);
        }
        return true;
    }
    // From now on ReceivedBy looks at the messages that come.
    void Mark() { m_seen = Received().size(); }
    // The messages of one number a window got since the mark.
    std::vector<MSG> ReceivedBy(HWND window, std::uint32_t message) const {
        const std::vector<MSG> all = Received();
        std::vector<MSG> found;
        for (size_t i = m_seen; i < all.size(); i++)
            if (all[i].hwnd == window && all[i].message == message) found.push_back(all[i]);
        return found;
    }

    // Takes the display's events until the window is at the rectangle, in the
    // layer's record and on the X server; false when it is not within a while.
    bool AwaitPlace(HWND window, const char* name, const WINDOWRECT& expected) {
        const std::string x = "Absolute upper-left X:  " + std::to_string(expected.x) + "\n";
        const std::string y = "Absolute upper-left Y:  " + std::to_string(expected.y) + "\n";
        const std::string width = "Width: " + std::to_string(expected.width) + "\n";
        const std::string height = "Height: " + std::to_string(expected.height) + "\n";
        const auto giveUp = std::chrono::steady_clock::now() + kAwaitLimit;
        WINDOWRECT rect;
        for (;;) {
            DispatchWaiting();
            if (platform::GetWindowRect(window, rect) && rect == expected) {
                const std::string info = RunForText({"xwininfo", "-name", name});
                if (Holds(info, x.c_str()) && Holds(info, y.c_str()) &&
                    Holds(info, width.c_str()) && Holds(info, height.c_str()))
                    return true;
            }
            if (std::chrono::steady_clock::now() >= giveUp) {
                ADD_FAILURE() << "the window is at " << rect.x << ", " << rect.y << ", "
                              << rect.width << " x " << rect.height << ", not at " << expected.x
                              << ", " << expected.y << ", " << expected.width << " x "
                              << expected.height << "\n"
                              << RunForText({"xwininfo", "-name", name});
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Types a key and takes the display's events until the window gets it: the
    // pointer's events before it were taken then.
    bool AwaitKey(HWND window) {
        const auto count = [window] {
            const std::vector<MSG> keys = Received(WM_KEYDOWN);
            return std::count_if(keys.begin(), keys.end(),
                                 [window](const MSG& msg) { return msg.hwnd == window; });
        };
        const auto before = count();
        Xdotool({"key", "a"});
        const auto giveUp = std::chrono::steady_clock::now() + kAwaitLimit;
        while (count() == before) {
            if (std::chrono::steady_clock::now() >= giveUp) return false;
            DispatchWaiting();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    static constexpr auto kAwaitLimit = std::chrono::seconds(10);
    size_t m_seen = 0;
};

TEST_F(ScreenWindowDesktopTest, PopupsAreLeftUnmanagedAndOwnedWindowsAreDialogs) {
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    MakeShown("Varnok popup", {60, 80, 80, 60}, owner, platform::WS_EX_NOACTIVATE);
    MakeShown("Varnok dialog", {100, 80, 120, 60}, owner);
    PumpFor(300);

    const std::string popup = RunForText({"xwininfo", "-name", "Varnok popup"}) +
                              RunForText({"xprop", "-name", "Varnok popup"});
    EXPECT_TRUE(Holds(popup, "Override Redirect State: yes")) << popup;
    EXPECT_TRUE(Holds(popup, "_NET_WM_WINDOW_TYPE_POPUP_MENU")) << popup;
    const std::string dialog = RunForText({"xprop", "-name", "Varnok dialog"});
    EXPECT_TRUE(Holds(dialog, "WM_TRANSIENT_FOR(WINDOW): window id")) << dialog;
    EXPECT_TRUE(Holds(dialog, "_NET_WM_WINDOW_TYPE_DIALOG")) << dialog;
    // Undecorated even for a window manager that starts later and was not there to
    // name the property.
    for (const char* name : {"Varnok owner", "Varnok dialog"}) {
        SCOPED_TRACE(name);
        const std::string hints = RunForText({"xprop", "-name", name, "_MOTIF_WM_HINTS"});
        EXPECT_TRUE(Holds(hints, "= 0x2, 0x0, 0x0, 0x0, 0x0")) << hints;
    }
    const std::string plain = RunForText({"xprop", "-name", "Varnok owner"});
    EXPECT_FALSE(Holds(plain, "WM_TRANSIENT_FOR(WINDOW)")) << plain;
}

TEST_F(ScreenWindowDesktopTest, AShownPopupLeavesTheKeysWithItsOwner) {
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    platform::SetFocus(owner);
    PumpFor(300);
    Mark();
    HWND popup = MakeShown("Varnok popup", {60, 80, 80, 60}, owner, platform::WS_EX_NOACTIVATE);
    PumpFor(300);
    EXPECT_EQ(platform::GetFocus(), owner);
    Xdotool({"key", "a"});
    PumpFor(300);
    const std::vector<MSG> keys = ReceivedBy(owner, WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wParam, WPARAM(kKeyA));
    EXPECT_TRUE(ReceivedBy(popup, WM_KEYDOWN).empty());
    EXPECT_TRUE(ReceivedBy(owner, WM_KILLFOCUS).empty());

    // Hidden again, the popup leaves the display's focus where the keys go.
    platform::ShowWindow(popup, platform::SW_HIDE);
    PumpFor(300);
    Xdotool({"key", "a"});
    PumpFor(300);
    EXPECT_EQ(ReceivedBy(owner, WM_KEYDOWN).size(), 2u);
}

// A window manager reparents a window it frames as it shows it, and the display's
// report of the move made before may then name the frame's place twice over: the
// window stays where it was put, in the layer's record as on the screen.
TEST_F(ScreenWindowDesktopTest, AShownWindowIsWhereItWasPut) {
    for (const WINDOWRECT& put : {WINDOWRECT{156, 85, 200, 100}, WINDOWRECT{300, 200, 120, 80}}) {
        // Placed once it has its screen window, as a box is centred before it shows.
        HWND window = Make(nullptr, WS_POPUP, 0, "Varnok placed");
        ASSERT_TRUE(platform::CreateScreenWindow(window));
        platform::MoveWindow(window, put.x, put.y, put.width, put.height);
        platform::ShowWindow(window, platform::SW_SHOWNOACTIVATE);
        PumpFor(500);
        WINDOWRECT rect;
        ASSERT_TRUE(platform::GetWindowRect(window, rect));
        EXPECT_EQ(rect.x, put.x);
        EXPECT_EQ(rect.y, put.y);
        const std::string info = RunForText({"xwininfo", "-name", "Varnok placed"});
        EXPECT_TRUE(Holds(info, ("Absolute upper-left X:  " + std::to_string(put.x)).c_str()))
            << info;
        EXPECT_TRUE(Holds(info, ("Absolute upper-left Y:  " + std::to_string(put.y)).c_str()))
            << info;
        platform::DestroyWindow(window);
        PumpFor(100);
    }
}

// A popup that holds the focus (a menu) loses it to a press on another window, as
// a window the display focuses would.
TEST_F(ScreenWindowDesktopTest, APressElsewhereTakesTheFocusFromAPopup) {
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    HWND popup = MakeShown("Varnok popup", {60, 80, 80, 60}, owner, platform::WS_EX_NOACTIVATE);
    PumpFor(300);
    platform::SetForegroundWindow(popup);
    PumpFor(300);
    EXPECT_EQ(platform::GetFocus(), popup);
    // A press on the popup itself keeps it.
    Xdotool({"mousemove", "100", "110", "click", "1"});
    PumpFor(300);
    EXPECT_EQ(platform::GetFocus(), popup);
    Mark();
    Xdotool({"mousemove", "250", "200", "click", "1"});
    PumpFor(300);
    EXPECT_EQ(platform::GetFocus(), owner);
    EXPECT_EQ(ReceivedBy(popup, WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(ReceivedBy(owner, WM_LBUTTONDOWN).size(), 1u);
}

// The pointer the layer knows is the one it took last, behind the server's while the
// program is busy: asking for the cursor again there leaves the person's pointer
// where it went meanwhile.
TEST_F(ScreenWindowDesktopTest, AskingForTheCursorAgainLeavesThePointerWhereItWent) {
    MakeShown("Varnok pointer", {40, 40, 300, 200});
    PumpFor(300);
    int x = 0, y = 0;
    Xdotool({"mousemove", "100", "100"});
    ASSERT_TRUE(PumpUntil([&] {
        platform::GetCursorPos(x, y);
        return x == 100 && y == 100;
    }));
    Xdotool({"mousemove", "250", "150"});
    platform::SetCursorPos(x, y);
    PumpFor(100);
    const std::string where = RunForText({"xdotool", "getmouselocation"});
    EXPECT_TRUE(Holds(where, "x:250 y:150")) << where;
}

// The display reports the layer's own focus changes after they happened; a report
// of one that a later change overtook takes nothing back.
TEST_F(ScreenWindowDesktopTest, AnOldFocusReportTakesTheFocusNotBack) {
    HWND a = MakeShown("Varnok a", {40, 40, 120, 100});
    HWND b = MakeShown("Varnok b", {200, 40, 120, 100});
    PumpFor(300);
    platform::SetFocus(a);
    platform::SetFocus(b);
    Mark();
    PumpFor(500);
    EXPECT_EQ(platform::GetFocus(), b);
    EXPECT_TRUE(ReceivedBy(b, WM_KILLFOCUS).empty());
    EXPECT_TRUE(ReceivedBy(a, WM_SETFOCUS).empty());
    Xdotool({"key", "a"});
    PumpFor(300);
    EXPECT_EQ(ReceivedBy(b, WM_KEYDOWN).size(), 1u);
}

// A key, a close request and a focus change that another program made reach the
// display together while the program is busy: each is handed on in its turn, so
// the key goes to the window that had the focus when it was typed and the close
// comes after it.
TEST_F(ScreenWindowDesktopTest, KeysACloseRequestAndAFocusChangeAreTakenInTheirOrder) {
    HWND a = MakeShown("Varnok a", {40, 40, 120, 100});
    HWND b = MakeShown("Varnok b", {200, 40, 120, 100});
    platform::SetForegroundWindow(a);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == a; }));
    PumpFor(300);
    SetHandler([](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CLOSE) return LRESULT(0);
        return AnswerFrame(window, message, wParam, lParam);
    });
    Mark();
    Xdotool({"key", "x"});
    ASSERT_TRUE(SendCloseRequest(FindXWindowId("Varnok a")));
    Xdotool({"windowfocus", "--sync", std::to_string(FindXWindowId("Varnok b"))});
    Xdotool({"key", "y"});
    ASSERT_TRUE(PumpUntil([&] { return !ReceivedBy(b, WM_KEYDOWN).empty(); }));
    PumpFor(100);
    const std::vector<MSG> all = Received();
    std::vector<std::string> order;
    for (size_t i = m_seen; i < all.size(); i++) {
        const MSG& msg = all[i];
        const char* name = msg.hwnd == a ? "a" : msg.hwnd == b ? "b" : "?";
        if (msg.message == WM_KEYDOWN)
            order.push_back(std::string(name) + " key " + char(msg.wParam));
        else if (msg.message == WM_CLOSE)
            order.push_back(std::string(name) + " close");
        else if (msg.message == WM_SETFOCUS)
            order.push_back(std::string(name) + " focus");
    }
    const std::vector<std::string> expected = {"a key X", "a close", "b focus", "b key Y"};
    EXPECT_EQ(order, expected);
    SetHandler(AnswerFrame);
}

// The reports of the program's own focus changes come behind a key typed after
// them and a change another program made later: the key goes where the program's
// last change put the keys, and only the other program's change is followed.
TEST_F(ScreenWindowDesktopTest, ReportsOfTheProgramsOwnFocusChangesAreNotFollowed) {
    HWND a = MakeShown("Varnok a", {40, 40, 120, 100});
    HWND b = MakeShown("Varnok b", {200, 40, 120, 100});
    platform::SetForegroundWindow(a);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == a; }));
    PumpFor(300);
    platform::SetFocus(b);
    platform::SetFocus(a);
    Mark();
    Xdotool({"key", "x"});
    Xdotool({"windowfocus", "--sync", std::to_string(FindXWindowId("Varnok b"))});
    Xdotool({"key", "y"});
    ASSERT_TRUE(PumpUntil([&] { return !ReceivedBy(b, WM_KEYDOWN).empty(); }));
    PumpFor(100);
    const std::vector<MSG> toA = ReceivedBy(a, WM_KEYDOWN), toB = ReceivedBy(b, WM_KEYDOWN);
    ASSERT_EQ(toA.size(), 1u);
    EXPECT_EQ(toA[0].wParam, WPARAM('X'));
    ASSERT_EQ(toB.size(), 1u);
    EXPECT_EQ(toB[0].wParam, WPARAM('Y'));
    EXPECT_EQ(platform::GetFocus(), b);
}

// A key opens a box over the place the person clicks right after it: the click,
// taken once the box shows, goes to the box.
TEST_F(ScreenWindowDesktopTest, AClickTakenAfterABoxShowedOverItGoesToTheBox) {
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    platform::SetForegroundWindow(owner);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == owner; }));
    PumpFor(300);
    HWND box = nullptr;
    SetHandler([&](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (window == owner && message == WM_KEYDOWN && wParam == 'F' && !box)
            box = MakeShown("Varnok box", {180, 100, 120, 80}, owner);
        return AnswerFrame(window, message, wParam, lParam);
    });
    Mark();
    Xdotool({"key", "f", "mousemove", "220", "140", "click", "1"});
    ASSERT_TRUE(PumpUntil([&] { return box && !ReceivedBy(box, WM_LBUTTONUP).empty(); }));
    EXPECT_EQ(ReceivedBy(box, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(ReceivedBy(owner, WM_LBUTTONDOWN).empty());
    SetHandler(AnswerFrame);
}

// Where no window manager runs, the layer moves and sizes a window by its caption
// and its frame, the window following the pointer all the way, and the presses
// reach no window.
TEST_F(ScreenWindowDesktopTest, WithoutAWindowManagerTheLayerDragsTheWindow) {
    const struct {
        const char* part;
        int fromX, fromY;
        WINDOWRECT halfway, expected;
    } cases[] = {
        {"caption", 150, 110, {115, 110, 200, 150}, {130, 120, 200, 150}},
        {"bottom-right corner", 298, 248, {100, 100, 215, 160}, {100, 100, 230, 170}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        HWND window = MakeShown("Varnok drag", {100, 100, 200, 150});
        PumpFor(300);
        const size_t pressesBefore =
            Received(WM_NCLBUTTONDOWN).size() + Received(WM_LBUTTONDOWN).size();
        Xdotool({"mousemove", std::to_string(c.fromX), std::to_string(c.fromY), "mousedown", "1"});
        PumpFor(200);
        Xdotool({"mousemove", std::to_string(c.fromX + 15), std::to_string(c.fromY + 10)});
        EXPECT_TRUE(AwaitPlace(window, "Varnok drag", c.halfway));
        Xdotool({"mousemove", std::to_string(c.fromX + 30), std::to_string(c.fromY + 20)});
        EXPECT_TRUE(AwaitPlace(window, "Varnok drag", c.expected));
        Xdotool({"mouseup", "1"});
        PumpFor(300);
        WINDOWRECT rect;
        ASSERT_TRUE(platform::GetWindowRect(window, rect));
        EXPECT_EQ(rect.x, c.expected.x);
        EXPECT_EQ(rect.y, c.expected.y);
        EXPECT_EQ(rect.width, c.expected.width);
        EXPECT_EQ(rect.height, c.expected.height);
        EXPECT_EQ(Received(WM_NCLBUTTONDOWN).size() + Received(WM_LBUTTONDOWN).size(),
                  pressesBefore);
        platform::DestroyWindow(window);
    }
}

// A window is sized by its corner no smaller than its limits, whoever carries the
// drag out: the window manager is told them.
TEST_F(ScreenWindowDesktopTest, AWindowIsSizedNoSmallerThanItsLimits) {
    constexpr const char* kName = "Varnok least";
    constexpr int kLeastWidth = 150, kLeastHeight = 120;
    SetHandler([](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_GETMINMAXINFO) return AnswerFrame(window, message, wParam, lParam);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->minTrackWidth = kLeastWidth;
        info->minTrackHeight = kLeastHeight;
        return LRESULT(0);
    });
    HWND window = MakeShown(kName, {100, 100, 200, 150}, nullptr, 0, WS_THICKFRAME);
    ASSERT_TRUE(AwaitPlace(window, kName, {100, 100, 200, 150}));
    const std::string hints = RunForText({"xprop", "-name", kName, "WM_NORMAL_HINTS"});
    EXPECT_TRUE(Holds(hints, "program specified minimum size: 150 by 120")) << hints;

    // The corner dragged to make the window 50 x 50; the pointer stirs, as a hand
    // does, until a window manager has taken the press.
    Xdotool({"mousemove", "298", "248", "mousedown", "1"});
    const WINDOWRECT least{100, 100, kLeastWidth, kLeastHeight};
    const auto giveUp = std::chrono::steady_clock::now() + kAwaitLimit;
    WINDOWRECT rect;
    for (int stir = 0; std::chrono::steady_clock::now() < giveUp; stir++) {
        Xdotool({"mousemove", std::to_string(150 + stir % 2), "150"});
        PumpFor(50);
        if (platform::GetWindowRect(window, rect) && rect == least) break;
    }
    Xdotool({"mouseup", "1"});
    EXPECT_TRUE(AwaitPlace(window, kName, least));
}

// A thread that posts to another's queue all the time and more threads than
// cores that only keep the machine busy, so that the system often sets the
// poster aside in the middle of a wake; all stop when it goes.
class BusyPoster {
public:
    explicit BusyPoster(std::uint32_t threadId) {
        m_threads.emplace_back([this, threadId] {
            while (!m_done) {
                if (platform::PostThreadMessage(threadId, WM_USER, 0, 0)) m_posts++;
                std::this_thread::yield();
            }
        });
        for (unsigned i = 0; i < kLoadPerCore * std::max(1u, std::thread::hardware_concurrency());
             i++)
            m_threads.emplace_back([this] {
                while (!m_done) {
                }
            });
    }
    ~BusyPoster() {
        m_done = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    int GetPosts() const { return m_posts; }

private:
    static constexpr unsigned kLoadPerCore = 4;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_posts{0};
    std::vector<std::thread> m_threads;
};

// The program makes and destroys its menus, drop-downs and boxes while other
// threads post to its queue, and every post wakes the display's wait: no window
// gone may be the target of such a wake, and the program lives.
TEST_F(ScreenWindowDesktopTest, PopupsAndBoxesComeAndGoWhileAnotherThreadPosts) {
    constexpr int kRounds = 2000;
    constexpr int kWaits = 3, kWaitTime = 1;
    constexpr int kOwnerWidth = 600, kOwnerHeight = 440;
    HWND owner = MakeShown("Varnok owner", {0, 0, kOwnerWidth, kOwnerHeight});
    std::vector<std::uint8_t> pixels(std::size_t(kOwnerWidth) * kOwnerHeight * 4, 0x80);
    testing::internal::CaptureStderr();
    int posts = 0;
    {
        BusyPoster poster(GetCurrentThreadId());
        for (int round = 0; round < kRounds; round++) {
            const bool popup = round % 2 == 0;
            HWND window = Make(owner, WS_POPUP, popup ? platform::WS_EX_NOACTIVATE : 0,
                               popup ? "Varnok popup" : "Varnok box");
            platform::MoveWindow(window, 60 + round % 50, 80, 80, 60);
            EXPECT_TRUE(platform::CreateScreenWindow(window));
            platform::ShowWindow(window, platform::SW_SHOWNOACTIVATE);
            // The program's loop: it waits on the display until a post or an event
            // comes, or a moment passes.
            for (int wait = 0; wait < kWaits; wait++) {
                platform::WaitForEvents(kWaitTime);
                DispatchWaiting();
            }
            // A repaint of the owner where the popup was, as the page under a closed
            // menu repaints.
            platform::PresentWindow(owner, pixels.data(), kOwnerWidth * 4, kOwnerWidth,
                                    kOwnerHeight);
            platform::DestroyWindow(window);
        }
        posts = poster.GetPosts();
    }
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Holds(written, kXErrorLine)) << written;
    // The poster ran all along, though the busy machine slows it.
    EXPECT_GT(posts, kRounds / 10);
    EXPECT_EQ(platform::GetScreenWindowCount(), 1);
}

// A maximized window's caption only clicked leaves the window maximized. Pressed
// and moved past the drag threshold, it restores the window under the pointer,
// and the window follows the pointer at each step on, whoever would carry a drag
// out.
TEST_F(ScreenWindowDesktopTest, AMaximizedWindowDraggedByItsCaptionIsRestoredUnderThePointer) {
    constexpr const char* kName = "Varnok maximized";
    constexpr WINDOWRECT kNormal{100, 100, 200, 150};
    HWND window = MakeShown(kName, kNormal);
    platform::ShowWindow(window, platform::SW_MAXIMIZE);
    platform::SetFocus(window);
    WINDOWRECT maximized;
    ASSERT_TRUE(platform::GetWindowRect(window, maximized));
    ASSERT_TRUE(platform::IsZoomed(window));
    ASSERT_TRUE(AwaitPlace(window, kName, maximized));

    // Clicked, and the pointer gone on before the program takes the click.
    const int clickX = maximized.x + maximized.width / 4, pressY = maximized.y + kCaptionHeight / 2;
    Xdotool({"mousemove", std::to_string(clickX), std::to_string(pressY), "click", "1", "mousemove",
             std::to_string(clickX + 100), std::to_string(pressY + 100)});
    ASSERT_TRUE(AwaitKey(window));
    EXPECT_TRUE(platform::IsZoomed(window));
    EXPECT_TRUE(AwaitPlace(window, kName, maximized)) << "a click on the caption moved the window";

    // Pressed elsewhere, so as to make no double click, the window stays while the
    // pointer moves a little.
    const int pressX = maximized.x + maximized.width / 2;
    Xdotool({"mousemove", std::to_string(pressX), std::to_string(pressY), "mousedown", "1"});
    Xdotool({"mousemove", std::to_string(pressX + 2), std::to_string(pressY + 2)});
    ASSERT_TRUE(AwaitKey(window));
    EXPECT_TRUE(platform::IsZoomed(window));
    EXPECT_TRUE(AwaitPlace(window, kName, maximized)) << "a small move restored the window";

    // Restored with the pointer in the middle of its caption, as it was in the
    // maximized one.
    const int left = pressX - kNormal.width / 2;
    for (int step = 1; step <= 3; step++) {
        SCOPED_TRACE("step " + std::to_string(step));
        Xdotool(
            {"mousemove", std::to_string(pressX + 20 * step), std::to_string(pressY + 15 * step)});
        EXPECT_TRUE(
            AwaitPlace(window, kName,
                       {left + 20 * step, maximized.y + 15 * step, kNormal.width, kNormal.height}));
        EXPECT_FALSE(platform::IsZoomed(window));
    }
    Xdotool({"mouseup", "1"});
    EXPECT_TRUE(
        AwaitPlace(window, kName, {left + 60, maximized.y + 45, kNormal.width, kNormal.height}));
}

// A double click counts by the time the person pressed the button, though the
// program got to the second press late, its first press taking long.
TEST_F(ScreenWindowDesktopTest, ADoubleClickCountsThoughTheFirstPressTookLong) {
    constexpr auto kSlowPress = std::chrono::milliseconds(700);
    HWND window = MakeShown("Varnok slow", {40, 40, 200, 150});
    SetHandler([&](HWND hwnd, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_LBUTTONDOWN) std::this_thread::sleep_for(kSlowPress);
        return platform::DefWindowProc(hwnd, message, wParam, lParam);
    });
    PumpFor(300);
    Mark();
    // The person clicks twice quickly while the program is busy with the first.
    std::thread person([] {
        Xdotool({"mousemove", "140", "110", "click", "--repeat", "2", "--delay", "150", "1"});
    });
    PumpFor(2000);
    person.join();
    PumpFor(300);
    EXPECT_EQ(ReceivedBy(window, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(ReceivedBy(window, WM_LBUTTONDBLCLK).size(), 1u);
}

// Keys and clicks that the server sent a box before the program, behind the person,
// destroyed it: they go to the focus and to the window under their point, in the
// order they came, as they would had the box lived to pass them on.
TEST_F(ScreenWindowDesktopTest, InputSentToABoxDestroyedSinceIsNotLost) {
    constexpr int kWindowsDestroyedSince = 100;
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    HWND box = MakeShown("Varnok box", {80, 80, 120, 80}, owner);
    platform::SetForegroundWindow(box);
    PumpFor(300);
    ASSERT_EQ(platform::GetFocus(), box);
    std::string typed;
    SetHandler([&](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CHAR && window == owner) typed += char(wParam);
        if (message == WM_LBUTTONDOWN && window == owner) typed += '*';
        return platform::DefWindowProc(window, message, wParam, lParam);
    });
    Mark();
    // The person types and clicks on the box; the server has sent it all once
    // xdotool ends, and the program has read none of it yet.
    Xdotool({"type", "--delay", "0", "ab"});
    Xdotool({"mousemove", "120", "100", "click", "1"});
    Xdotool({"type", "--delay", "0", "cd"});
    platform::DestroyWindow(box);
    // Far behind, the program has destroyed many more windows before it reads.
    for (int made = 0; made < kWindowsDestroyedSince; made++) {
        HWND other = Make(owner, WS_POPUP, 0, "Varnok other");
        ASSERT_TRUE(platform::CreateScreenWindow(other));
        platform::DestroyWindow(other);
    }
    platform::SetFocus(owner);
    ASSERT_TRUE(PumpUntil([&] { return typed.size() >= 5; })) << "taken: " << typed;
    PumpFor(100);
    EXPECT_EQ(typed, "ab*cd");
    EXPECT_EQ(ReceivedBy(owner, WM_LBUTTONUP).size(), 1u);
    SetHandler(AnswerFrame);
}

// Keys typed while the program hides or destroys the box that has the keys, before
// it names the next window to have them: the server gives them to the owner.
TEST_F(ScreenWindowDesktopTest, KeysTypedAsTheFocusedBoxGoesReachItsOwner) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
        HWND box = MakeShown("Varnok box", {80, 80, 120, 80}, owner);
        platform::SetForegroundWindow(box);
        PumpFor(300);
        ASSERT_EQ(platform::GetFocus(), box);
        std::string typed;
        SetHandler([&](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_CHAR && window == owner) typed += char(wParam);
            return platform::DefWindowProc(window, message, wParam, lParam);
        });
        if (destroy)
            platform::DestroyWindow(box);
        else
            platform::ShowWindow(box, platform::SW_HIDE);
        Xdotool({"type", "--delay", "0", "abc"});
        platform::SetFocus(owner);
        ASSERT_TRUE(PumpUntil([&] { return typed.size() >= 3; })) << "taken: " << typed;
        EXPECT_EQ(typed, "abc");
        SetHandler(AnswerFrame);
        if (!destroy) platform::DestroyWindow(box);
        platform::DestroyWindow(owner);
        PumpFor(100);
    }
}

// Where no window manager runs, the server leaves the keys to no window once
// another program destroys the box that has them, and drops what is typed: as
// soon as the program reads of the box's end, before it takes the input that came
// before, the owner has the keys on the display, and what is typed then reaches it.
TEST_F(ScreenWindowDesktopTest, WithoutAWindowManagerAFocusedBoxGoneGivesTheKeysBackAtOnce) {
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    HWND box = MakeShown("Varnok box", {80, 80, 120, 80}, owner);
    platform::SetForegroundWindow(box);
    PumpFor(300);
    ASSERT_EQ(platform::GetFocus(), box);
    const unsigned long ownerId = FindXWindowId("Varnok owner");
    const unsigned long boxId = FindXWindowId("Varnok box");
    ASSERT_NE(boxId, 0u);
    std::string typed;
    SetHandler([&](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CHAR && window == owner) typed += char(wParam);
        return platform::DefWindowProc(window, message, wParam, lParam);
    });
    // Input for the box waits ahead of its end.
    Xdotool({"type", "--delay", "0", "abc"});
    ASSERT_TRUE(RemoveXWindow(boxId, /*destroy=*/true));
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (platform::HasScreenWindow(box) && std::chrono::steady_clock::now() < end)
        platform::WaitForEvents(10);
    ASSERT_FALSE(platform::HasScreenWindow(box));
    const std::string focus = RunForText({"xdotool", "getwindowfocus"});
    EXPECT_EQ(std::strtoul(focus.c_str(), nullptr, 10), ownerId) << focus;
    Xdotool({"type", "--delay", "0", "xyz"});
    EXPECT_TRUE(PumpUntil([&] { return Holds(typed, "z"); })) << "taken: " << typed;
    EXPECT_EQ(typed, "xyz");
    SetHandler(AnswerFrame);
}

// A window that another program destroys or unmaps counts as closed: a box gets
// WM_CLOSE as from its close button, still holding the keys then as a box closed by
// the person does, a popup loses the keys, the keys go back to the owner on the
// layer and on the display, and the window is off the display, so that the
// program's own hide and show of it wait for nothing.
TEST_F(ScreenWindowDesktopTest, AWindowAnotherProgramTakesAwayCountsAsClosed) {
    const struct {
        const char* what;
        bool popup;
        bool destroy;
    } cases[] = {
        {"a popup destroyed", true, true},
        {"a popup unmapped", true, false},
        {"a box destroyed", false, true},
        {"a box unmapped", false, false},
    };
    // A box ends its run on WM_CLOSE and stays, as the program's boxes do.
    HWND focusAtClose = nullptr;
    SetHandler([&](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_CLOSE) return platform::DefWindowProc(window, message, wParam, lParam);
        focusAtClose = platform::GetFocus();
        return LRESULT(0);
    });
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
        HWND window = MakeShown("Varnok taken", {80, 80, 120, 80}, owner,
                                c.popup ? platform::WS_EX_NOACTIVATE : 0);
        // The popup holds the keys as a property's field does, the box as a box does.
        platform::SetForegroundWindow(window);
        PumpFor(300);
        ASSERT_EQ(platform::GetFocus(), window);
        const unsigned long id = FindXWindowId("Varnok taken");
        ASSERT_NE(id, 0u);
        Mark();
        ASSERT_TRUE(RemoveXWindow(id, c.destroy));
        ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == owner; }));
        EXPECT_EQ(ReceivedBy(window, WM_KILLFOCUS).size(), 1u);
        EXPECT_EQ(ReceivedBy(window, WM_CLOSE).size(), c.popup ? 0u : 1u);
        if (!c.popup) {
            EXPECT_EQ(focusAtClose, window);
        }
        EXPECT_FALSE(platform::IsWindowVisible(window));
        EXPECT_FALSE(platform::HasScreenWindow(window));
        Xdotool({"key", "a"});
        ASSERT_TRUE(PumpUntil([&] { return !ReceivedBy(owner, WM_KEYDOWN).empty(); }));
        EXPECT_TRUE(ReceivedBy(window, WM_KEYDOWN).empty());
        // Closed, the box or popup is hidden, and shown again by a careless owner.
        platform::ShowWindow(window, platform::SW_HIDE);
        platform::ShowWindow(window, platform::SW_SHOWNOACTIVATE);
        platform::ShowWindow(window, platform::SW_HIDE);
        platform::DestroyWindow(window);
        platform::DestroyWindow(owner);
        PumpFor(100);
    }
    // The display's last dealings with a window gone raced its end: nothing to tell.
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Holds(written, kXErrorLine)) << written;
}

// The server takes the keys from a box another program unmaps at once, and the
// manager lets go of the box only later: the box still holds the keys as its close
// is taken, and they go back to its owner after.
TEST_F(ScreenWindowDesktopTest, ABoxTakenAwayHoldsTheKeysUntilItsCloseThoughTheManagerLetsGoLate) {
    if (!HasWindowManager()) GTEST_SKIP() << "needs a window manager";
    HWND focusAtClose = nullptr;
    SetHandler([&](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_CLOSE) return platform::DefWindowProc(window, message, wParam, lParam);
        focusAtClose = platform::GetFocus();
        return LRESULT(0);
    });
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    HWND box = MakeShown("Varnok box", {80, 80, 120, 80}, owner);
    platform::SetForegroundWindow(box);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == box; }));
    PumpFor(300);
    const unsigned long id = FindXWindowId("Varnok box");
    ASSERT_NE(id, 0u);
    Mark();
    {
        HeldManager held;
        if (!held.IsHeld()) GTEST_SKIP() << "the window manager cannot be held";
        ASSERT_TRUE(RemoveXWindow(id, /*destroy=*/false));
        // The server's report of the keys taken away is on the connection already.
        PumpFor(300);
        EXPECT_EQ(platform::GetFocus(), box);
    }
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == owner; }));
    EXPECT_EQ(ReceivedBy(box, WM_CLOSE).size(), 1u);
    EXPECT_EQ(focusAtClose, box);
    EXPECT_TRUE(AwaitKey(owner));
    SetHandler(AnswerFrame);
    platform::DestroyWindow(box);
    platform::DestroyWindow(owner);
    PumpFor(100);
}

// A window of no owner (the program's main window) that another program destroys
// or unmaps comes back on a new screen window where it was, with the keys it held:
// nothing it holds is lost, and it is never asked to close.
TEST_F(ScreenWindowDesktopTest, AWindowOfNoOwnerTakenAwayComesBack) {
    constexpr const char* kName = "Varnok main";
    testing::internal::CaptureStderr();
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "unmapped");
        HWND main = MakeShown(kName, {40, 40, 300, 200});
        platform::SetForegroundWindow(main);
        ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == main; }));
        PumpFor(300);
        const unsigned long id = FindXWindowId(kName);
        ASSERT_NE(id, 0u);
        const std::uint32_t displayId = platform::GetDisplayWindowId(main);
        Mark();
        ASSERT_TRUE(RemoveXWindow(id, destroy));
        ASSERT_TRUE(PumpUntil([&] { return platform::GetDisplayWindowId(main) != displayId; }));
        PumpFor(300);
        EXPECT_NE(FindXWindowId(kName), id);
        EXPECT_EQ(ReadMapState(kName), "IsViewable");
        EXPECT_TRUE(ReceivedBy(main, WM_CLOSE).empty());
        EXPECT_TRUE(platform::IsWindowVisible(main));
        EXPECT_EQ(platform::GetFocus(), main);
        EXPECT_TRUE(AwaitPlace(main, kName, {40, 40, 300, 200}));
        EXPECT_TRUE(AwaitKey(main));
        platform::DestroyWindow(main);
        PumpFor(100);
    }
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Holds(written, kXErrorLine)) << written;
}

// A maximized window of no owner taken away comes back maximized where it was,
// and the dialogs it owns belong over its new screen window.
TEST_F(ScreenWindowDesktopTest, AMaximizedWindowComesBackMaximizedWithItsDialogs) {
    constexpr const char* kName = "Varnok main";
    constexpr const char* kDialog = "Varnok dialog";
    // Sized by the person, as the program's main window is.
    HWND main = MakeShown(kName, {40, 40, 300, 200}, nullptr, 0, WS_THICKFRAME);
    HWND dialog = MakeShown(kDialog, {60, 60, 120, 80}, main);
    platform::ShowWindow(main, platform::SW_MAXIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == main; }));
    PumpFor(300);
    WINDOWRECT maximized;
    ASSERT_TRUE(platform::GetWindowRect(main, maximized));
    ASSERT_TRUE(AwaitPlace(main, kName, maximized));
    const unsigned long id = FindXWindowId(kName);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(ReadTransientFor(kDialog), id);
    const std::uint32_t displayId = platform::GetDisplayWindowId(main);
    ASSERT_TRUE(RemoveXWindow(id, /*destroy=*/true));
    ASSERT_TRUE(PumpUntil([&] { return platform::GetDisplayWindowId(main) != displayId; }));
    PumpFor(500);
    EXPECT_TRUE(platform::IsZoomed(main));
    EXPECT_TRUE(AwaitPlace(main, kName, maximized));
    const unsigned long comeBack = FindXWindowId(kName);
    ASSERT_NE(comeBack, id);
    EXPECT_EQ(ReadTransientFor(kDialog), comeBack);
    platform::DestroyWindow(dialog);
    platform::DestroyWindow(main);
    PumpFor(100);
}

// The program's own hides, shows, minimizing and restoring, and a window manager
// that hides the windows as it shows the desktop or another desktop, take no
// window away.
TEST_F(ScreenWindowDesktopTest, TheProgramsOwnHidesTakeNoWindowAway) {
    constexpr int kRounds = 20;
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    HWND popup = MakeShown("Varnok popup", {60, 80, 80, 60}, owner, platform::WS_EX_NOACTIVATE);
    HWND box = MakeShown("Varnok box", {100, 80, 120, 60}, owner);
    platform::SetFocus(owner);
    PumpFor(300);
    Mark();
    for (int round = 0; round < kRounds; round++) {
        for (HWND window : {popup, box}) {
            platform::ShowWindow(window, platform::SW_HIDE);
            platform::ShowWindow(window, platform::SW_SHOWNOACTIVATE);
        }
        platform::ShowWindow(box, platform::SW_MINIMIZE);
        PumpFor(20);
        platform::ShowWindow(box, platform::SW_RESTORE);
        PumpFor(20);
    }
    if (HasWindowManager()) {
        const auto hidden = [] { return ReadMapState("Varnok owner") == "IsUnMapped"; };
        const auto shown = [] { return ReadMapState("Varnok owner") == "IsViewable"; };
        ASSERT_TRUE(ShowXDesktop(true));
        ASSERT_TRUE(PumpUntil(hidden));
        ASSERT_TRUE(ShowXDesktop(false));
        ASSERT_TRUE(PumpUntil(shown));
        for (int round = 0; round < kRounds; round++) {
            Xdotool({"set_desktop", "1"});
            ASSERT_TRUE(PumpUntil(hidden));
            Xdotool({"set_desktop", "0"});
            ASSERT_TRUE(PumpUntil(shown));
        }
    }
    platform::SetFocus(owner);
    // Every event of the rounds comes before the key's.
    Xdotool({"key", "a"});
    ASSERT_TRUE(PumpUntil([&] { return !ReceivedBy(owner, WM_KEYDOWN).empty(); }));
    for (HWND window : {popup, box}) {
        EXPECT_TRUE(ReceivedBy(window, WM_CLOSE).empty());
        EXPECT_TRUE(platform::HasScreenWindow(window));
        EXPECT_TRUE(platform::IsWindowVisible(window));
    }
    EXPECT_TRUE(ReceivedBy(owner, WM_CLOSE).empty());
}

// The screen window of a window, whose connection to the server is the program's.
SDL_Window* FindScreenWindow(HWND window) {
    return SDL_GetWindowFromID(platform::GetDisplayWindowId(window));
}

// The keys asked for a window the manager has just shown again go to it, though
// the report of the showing still waits unread: the manager had given them to
// another window as it showed the desktop again.
TEST_F(ScreenWindowDesktopTest, TheKeysAskedForAsTheManagerShowsTheWindowAgainGoThere) {
    if (!HasWindowManager()) GTEST_SKIP() << "needs a window manager";
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    HWND box = MakeShown("Varnok box", {100, 80, 120, 60}, owner);
    platform::SetForegroundWindow(box);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == box; }));
    const unsigned long ownerId = FindXWindowId("Varnok owner");
    const auto displayFocus = [] {
        return std::strtoul(RunForText({"xdotool", "getwindowfocus"}).c_str(), nullptr, 10);
    };
    Xdotool({"set_desktop", "1"});
    ASSERT_TRUE(PumpUntil([&] {
        return !(SDL_GetWindowFlags(FindScreenWindow(owner)) & SDL_WINDOW_SHOWN) &&
               !platform::GetFocus();
    }));
    Xdotool({"set_desktop", "0"});
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (ReadMapState("Varnok owner") != "IsViewable" && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    platform::SetFocus(owner);
    EXPECT_TRUE(PumpUntil([&] { return displayFocus() == ownerId; }))
        << "the keys are with " << displayFocus() << ", the window is " << ownerId;
    EXPECT_TRUE(AwaitKey(owner));
    EXPECT_EQ(platform::GetFocus(), owner);
    platform::DestroyWindow(box);
    platform::DestroyWindow(owner);
    PumpFor(100);
}

// A click made while the program is behind lands where the person made it, by the
// screen point the server sent with it, though a key typed before it closed or moved
// the box clicked on before the program took the click: the window under the point
// then gets it.
TEST_F(ScreenWindowDesktopTest, AClickLandsWhereItWasMadeThoughTheBoxWentBeforeItWasTaken) {
    const struct {
        const char* what;
        bool close;
    } cases[] = {{"the box closed", true}, {"the box moved away", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
        HWND box = MakeShown("Varnok box", {180, 100, 120, 80}, owner);
        platform::SetForegroundWindow(box);
        ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == box; }));
        PumpFor(300);
        SetHandler([&](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
            if (window != box || message != WM_KEYDOWN || wParam != VK_ESCAPE)
                return AnswerFrame(window, message, wParam, lParam);
            if (c.close)
                platform::DestroyWindow(box);
            else
                platform::MoveWindow(box, 400, 300, 120, 80);
            return LRESULT(0);
        });
        Mark();
        // Escape and the click reach the program together.
        Xdotool({"key", "Escape", "mousemove", "220", "140", "click", "1"});
        ASSERT_TRUE(PumpUntil([&] { return !ReceivedBy(owner, WM_LBUTTONUP).empty(); }));
        const std::vector<MSG> presses = ReceivedBy(owner, WM_LBUTTONDOWN);
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_EQ(presses[0].lParam, MakePointParam(180, 100));
        EXPECT_TRUE(ReceivedBy(box, WM_LBUTTONDOWN).empty());
        SetHandler(AnswerFrame);
        platform::DestroyWindow(box);
        platform::DestroyWindow(owner);
        PumpFor(100);
    }
}

// A flood of moves made while the program is behind loses nothing else: the keys,
// the click, and the box another program takes away among them all come, while
// the moves join one another into few, the last where the pointer stopped. The
// moves are more than the display's own queue holds.
TEST_F(ScreenWindowDesktopTest, AFloodOfMovesLosesNoKeyClickOrRemoval) {
    constexpr int kMoves = 100000, kRow = 100;
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    HWND box = MakeShown("Varnok box", {360, 100, 120, 80}, owner);
    platform::SetForegroundWindow(owner);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == owner; }));
    PumpFor(300);
    const unsigned long boxId = FindXWindowId("Varnok box");
    ASSERT_NE(boxId, 0u);
    SetHandler([](HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CLOSE) return LRESULT(0);
        return AnswerFrame(window, message, wParam, lParam);
    });
    std::vector<std::pair<int, int>> path;
    for (int move = 0; move < kMoves; move++)
        path.emplace_back(60 + move % kRow, 60 + move / kRow % kRow);
    const std::vector<std::pair<int, int>> firstHalf(path.begin(), path.begin() + kMoves / 2);
    const std::vector<std::pair<int, int>> secondHalf(path.begin() + kMoves / 2, path.end());
    testing::internal::CaptureStderr();
    Mark();
    ASSERT_TRUE(MovePointerThrough(firstHalf));
    Xdotool({"key", "a", "mousemove", "200", "200", "click", "1"});
    ASSERT_TRUE(MovePointerThrough(secondHalf));
    ASSERT_TRUE(RemoveXWindow(boxId, /*destroy=*/true));
    Xdotool({"key", "b"});
    const bool taken = PumpUntil([&] { return ReceivedBy(owner, WM_KEYDOWN).size() >= 2; });
    PumpFor(100);
    const std::string written = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(taken) << "keys taken: " << ReceivedBy(owner, WM_KEYDOWN).size();
    const std::vector<MSG> keys = ReceivedBy(owner, WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, WPARAM(kKeyA));
    EXPECT_EQ(keys[1].wParam, WPARAM(kKeyA + 1));
    EXPECT_EQ(ReceivedBy(owner, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(ReceivedBy(owner, WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(ReceivedBy(box, WM_CLOSE).size(), 1u);
    const std::vector<MSG> moves = ReceivedBy(owner, WM_MOUSEMOVE);
    EXPECT_LT(moves.size(), size_t(kRow));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().lParam, MakePointParam(path.back().first - 40, path.back().second - 40));
    EXPECT_FALSE(Holds(written, "fell behind")) << written;
    SetHandler(AnswerFrame);
}

// Wheel steps turned while the program is behind come as few messages, each of as
// many notches as it can carry, all of them counted, and the key after them comes.
TEST_F(ScreenWindowDesktopTest, ManyWheelStepsComeAsFewMessagesAndNoneIsLost) {
    constexpr int kSteps = 10000;
    constexpr int kNotch = 120;
    HWND owner = MakeShown("Varnok owner", {40, 40, 300, 200});
    platform::SetForegroundWindow(owner);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == owner; }));
    Xdotool({"mousemove", "200", "150"});
    PumpFor(300);
    Mark();
    ASSERT_TRUE(TurnWheel(kSteps, /*down=*/true));
    Xdotool({"key", "a"});
    ASSERT_TRUE(PumpUntil([&] { return !ReceivedBy(owner, WM_KEYDOWN).empty(); }));
    const std::vector<MSG> turns = ReceivedBy(owner, WM_MOUSEWHEEL);
    long notches = 0;
    for (const MSG& turn : turns)
        notches += std::int16_t(std::uint16_t(turn.wParam >> 16)) / kNotch;
    EXPECT_EQ(notches, -kSteps);
    EXPECT_LT(turns.size(), size_t(kSteps / 100));
}

// The manager gives the keyboard away and back after the program's own request for
// it, while the program sends nothing: the two reports carry the serial of that
// request, and the one giving it back is the manager's, followed as such.
TEST_F(ScreenWindowDesktopTest, TheManagersFocusAfterTheProgramsOwnRequestIsFollowed) {
    HWND a = MakeShown("Varnok a", {40, 40, 200, 120});
    PumpFor(300);
    platform::SetForegroundWindow(a);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == a; }));
    PumpFor(300);
    // The program lets go of the keys, asking nothing of the server.
    platform::SetFocus(nullptr);
    Mark();
    ASSERT_TRUE(GiveKeyboardAwayAndBack(FindXWindowId("Varnok a")));
    EXPECT_TRUE(PumpUntil([&] { return platform::GetFocus() == a; }))
        << "the window given the keyboard back has no focus";
    EXPECT_EQ(ReceivedBy(a, WM_SETFOCUS).size(), 1u);
    EXPECT_TRUE(AwaitKey(a));
}

// A click on one window, then a double click on another's caption, all made while
// the program is behind: the caption's presses are counted as they are taken,
// after the click before them, and make its double click.
TEST_F(ScreenWindowDesktopTest, ADoubleClickOnACaptionAfterAClickCountsWhenTakenLate) {
    HWND a = MakeShown("Varnok a", {40, 40, 200, 120});
    HWND b = MakeShown("Varnok b", {300, 40, 200, 120});
    PumpFor(300);
    Mark();
    Xdotool({"mousemove", "400", "100", "click", "1", "mousemove", "140", "50", "click", "--repeat",
             "2", "--delay", "80", "1"});
    ASSERT_TRUE(PumpUntil([&] { return !ReceivedBy(a, WM_NCLBUTTONUP).empty(); }));
    PumpFor(200);
    EXPECT_EQ(ReceivedBy(b, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(ReceivedBy(a, WM_NCLBUTTONDBLCLK).size(), 1u);
}

// An X error ends no program: each kind is written once, and errors of requests
// a part of the layer expects to race a window's end are not written at all.
TEST_F(ScreenWindowDesktopTest, AnXErrorIsWrittenOnceForItsKindAndTheProgramGoesOn) {
    // The display sets handlers of its own for a while as it makes and shows a
    // window; the program's is in force again after.
    HWND shown = MakeShown("Varnok shown", {40, 40, 100, 80});
    PumpFor(100);
    testing::internal::CaptureStderr();
    {
        platform::QuietDisplayErrors quiet;
        ASSERT_TRUE(AskAboutAGoneWindow(FindScreenWindow(shown), /*maps=*/0, /*unmaps=*/1));
    }
    ASSERT_TRUE(AskAboutAGoneWindow(FindScreenWindow(shown), /*maps=*/3, /*unmaps=*/2));
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(written, kXErrorLine), 2) << written;
    EXPECT_EQ(CountLines(written, "BadWindow"), 2) << written;
    EXPECT_EQ(CountLines(written, "X_MapWindow"), 1) << written;
    EXPECT_EQ(CountLines(written, "X_UnmapWindow"), 1) << written;
}

// The program's requests about a box that another program destroyed before the
// program took it raced the box's end: nothing is written. A request about a
// window the program destroyed itself is a fault of the program's: it is written,
// though a part of the layer expects errors around it.
TEST_F(ScreenWindowDesktopTest, OnlyARequestThatRacedAWindowsEndIsQuiet) {
    constexpr int kBoxWidth = 120, kBoxHeight = 80;
    HWND main = MakeShown("Varnok main", {40, 40, 300, 200});
    HWND box = MakeShown("Varnok taken", {80, 80, kBoxWidth, kBoxHeight}, main);
    HWND own = MakeShown("Varnok own", {360, 40, 100, 80});
    platform::SetForegroundWindow(box);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetFocus() == box; }));
    PumpFor(300);
    const unsigned long boxId = FindXWindowId("Varnok taken");
    const unsigned long ownId = FindXWindowId("Varnok own");
    ASSERT_NE(boxId, 0u);
    ASSERT_NE(ownId, 0u);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(RemoveXWindow(boxId, /*destroy=*/true));
    // The program has not read of the box's end yet.
    std::vector<std::uint8_t> pixels(std::size_t(kBoxWidth) * kBoxHeight * 4, 0x80);
    platform::MoveWindow(box, 90, 90, kBoxWidth, kBoxHeight);
    platform::SetWindowText(box, "Varnok taken again");
    platform::PresentWindow(box, pixels.data(), kBoxWidth * 4, kBoxWidth, kBoxHeight);
    platform::SetFocus(main);
    platform::SetFocus(box);
    ASSERT_TRUE(PumpUntil([&] { return !platform::HasScreenWindow(box); }));
    PumpFor(300);
    const std::string raced = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Holds(raced, kXErrorLine)) << raced;

    platform::DestroyWindow(own);
    PumpFor(100);
    testing::internal::CaptureStderr();
    {
        platform::QuietDisplayErrors quiet;
        ASSERT_TRUE(MoveXWindowOver(FindScreenWindow(main), ownId));
    }
    PumpFor(100);
    const std::string fault = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(fault, kXErrorLine), 1) << fault;
    EXPECT_TRUE(Holds(fault, "BadWindow")) << fault;
    EXPECT_TRUE(Holds(fault, "X_ConfigureWindow")) << fault;
}

} // namespace
