/*
 * Drives a shown SGui window with queued input, posted and sent messages and direct calls of its
 * window procedure, then checks who was told what. The recording windows and controls write into
 * one shared trace, Events(), which the tests read directly or through CodesOf, Has and Only.
 * Build makes the window from a layout text, drains the messages that showing it caused and clears
 * the trace, so a test starts with no events but its own. Pushed input takes effect only once
 * DispatchWaiting runs, while a sent message is handled before the call returns. A test that
 * checks several steps clears the trace between them, or earlier events would answer for later
 * ones.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/text/SStringArray.h"
#include "gui/GuiTest.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// These codes exist only in the trace. They must differ from every code the window itself sends,
// or Has could not tell a command that ran from an ordinary event.
constexpr uint32_t kCopied = 9004;
constexpr uint32_t kUndone = 9001;

// A control whose edit commands leave a trace.
class CommandControl : public RecordingControl {
public:
    void Copy() override { Record(this, nullptr, kCopied, 0, nullptr); }
    void Undo() override { Record(this, nullptr, kUndone, 0, nullptr); }
};

// A window whose hook makes recording controls of the user type, one of them an
// expander of cell 31, and that keeps what was dropped on it.
class HookedGui : public RecordingGui {
public:
    // Both the type and the id come from the layout text, so kExpanderId has to match the id 41
    // written there. expandPage is set before the window receives the control, and after Build the
    // control is expected to be linked to cell 31 already.
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t controlId, SJsonObj*) override {
        if (type != kTypeUser) return nullptr;
        auto made = std::make_unique<CommandControl>();
        if (controlId == kExpanderId) made->expandPage = 31;
        return made;
    }
    // For a drop, wParam and lParam carry the addresses of the path list and the point. Both are
    // copied into members, so a test can read them after the call has returned. The message then
    // goes on to RecordingGui in every case, which puts the drop into the trace too and decides
    // the return value.
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override {
        if (code == kGuiFilesDropped) {
            const auto* paths = reinterpret_cast<const SStringArray*>(wParam);
            // Without this a second drop would be appended to the paths of the first.
            dropped.clear();
            for (int i = 0; i < paths->GetCount(); i++)
                dropped.push_back(paths->GetAt(i).GetText());
            dropPoint = *reinterpret_cast<const VEC2*>(lParam);
        }
        return RecordingGui::OnMessage(code, wParam, lParam, x);
    }

    static constexpr uint32_t kExpanderId = 41;
    std::vector<std::string> dropped;
    VEC2 dropPoint;
};

// Two user controls side by side: 40 on the left (0..99), 42 on the right
// (100..199), the window shown at the screen's origin without a frame.
constexpr const char* kTwoControls = R"({"width":200,"height":100,"root":{"type":2,"cells":[
    {"size":99,"cell":{"type":1,"ctrl":{"type":5591890,"id":40}}},
    {"size":-1,"cell":{"type":1,"ctrl":{"type":5591890,"id":42}}}]}})";

class SGuiWindowProcTest : public GuiTest {
protected:
    void Build(const char* text) {
        m_document = ParseDocument(text);
        ASSERT_TRUE(m_window.CreateFromJson(m_document.get(), nullptr, 0, false));
        // With the window at the origin, a point in the window and the same point on the screen
        // have equal numbers, which lets the tests use one set of coordinates for both.
        platform::MoveWindow(m_window.handle, 0, 0, 200, 100);
        m_window.Show(true);
        // The queue is emptied before the trace is cleared. In the other order, events caused by
        // creating, moving and showing the window would still arrive during the test.
        DispatchWaiting();
        Events().clear();
    }
    void TearDown() override {
        // The window is destroyed before GuiTest::TearDown, while what the base fixture set up
        // still stands.
        Destroy(m_window);
        GuiTest::TearDown();
    }
    SGuiBase* Control(uint32_t controlId) { return FindControl(m_window, controlId); }
    // The events of the codes given, of every receiver, in order.
    static std::vector<std::string> Only(std::initializer_list<uint32_t> codes) {
        // Each entry is the code, followed by the click kind when that is not 0: code 3004 with
        // kind 9 becomes "3004/9", while code 2012 with kind 0 stays "2012".
        std::vector<std::string> trace;
        for (const EVENT& event : Events())
            if (std::find(codes.begin(), codes.end(), event.code) != codes.end())
                trace.push_back(std::to_string(event.code) +
                                (event.clickKind ? "/" + std::to_string(event.clickKind) : ""));
        return trace;
    }
    // Tells only that the receiver got the code at least once. Order and number need Only or a
    // comparison of CodesOf.
    static bool Has(const void* receiver, uint32_t code) {
        std::vector<uint32_t> codes = CodesOf(receiver);
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    // Members are destroyed in reverse order, so declaring the document before the window keeps it
    // alive for as long as the window built from it.
    std::unique_ptr<SJsonObj> m_document;
    HookedGui m_window;
};

// The press at x 50 falls on control 40 and the release at x 150 on control 42. The right control
// is told of the button going up although it never saw it go down, so the up event alone does not
// make a click; both halves must fall on the same control.
TEST_F(SGuiWindowProcTest, APressOnOneControlReleasedOnAnotherIsNoClick) {
    Build(kTwoControls);
    SGuiBase* left = Control(40);
    SGuiBase* right = Control(42);
    PushMotion(m_window.handle, 50, 50);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, true, 50, 50);
    DispatchWaiting();
    PushMotion(m_window.handle, 150, 50);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, false, 150, 50);
    DispatchWaiting();
    EXPECT_TRUE(Has(left, kCtrlLeftDown));
    EXPECT_TRUE(Has(left, kCtrlMouseLeave));
    EXPECT_FALSE(Has(left, kCtrlLeftUp));
    EXPECT_TRUE(Has(right, kCtrlMouseEnter));
    EXPECT_TRUE(Has(right, kCtrlLeftUp));
    EXPECT_FALSE(Has(left, kCtrlLeftClick));
    EXPECT_FALSE(Has(right, kCtrlLeftClick));
    // A press and release on one control is a click, told to the window.
    Events().clear();
    // The time stamps lie a second ahead of the clock, which sets this press clearly apart from
    // the one above, so the pair counts as a single click of its own.
    PushButton(m_window.handle, SDL_BUTTON_LEFT, true, 150, 50, SDL_GetTicks() + 1000);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, false, 150, 50, SDL_GetTicks() + 1000);
    DispatchWaiting();
    EXPECT_TRUE(Has(right, kCtrlLeftClick));
    // One click tells the window three times, with the kinds 9, 17 and 33 for the press, the
    // release and the click. The right button in the next test gives 12, 20 and 36, each 3 higher.
    EXPECT_EQ(Only({kNotifyMouse}), (std::vector<std::string>{"3004/9", "3004/17", "3004/33"}));
}

TEST_F(SGuiWindowProcTest, ARightClickComesInTheOrderOfItsPhases) {
    Build(kTwoControls);
    PushMotion(m_window.handle, 20, 20);
    PushButton(m_window.handle, SDL_BUTTON_RIGHT, true, 20, 20);
    PushButton(m_window.handle, SDL_BUTTON_RIGHT, false, 20, 20);
    DispatchWaiting();
    // Each control event is followed at once by its notification, so 2012 comes before 3004/12 and
    // not after all the control events. The double click code is in the filter although none is
    // expected: a single click reported as a double one would add an entry and fail the
    // comparison.
    EXPECT_EQ(
        Only({kCtrlRightDown, kCtrlRightUp, kCtrlRightClick, kCtrlRightDoubleClick, kNotifyMouse}),
        (std::vector<std::string>{"2012", "3004/12", "2013", "3004/20", "2014", "3004/36"}));
    // The notification names the control and carries its point and the screen's.
    for (const EVENT& event : Events()) {
        // The comparison above has already shown that there are three such events, so this loop
        // cannot pass by finding nothing.
        if (event.code == kNotifyMouse) {
            EXPECT_EQ(event.sender, Control(40));
        }
    }
}

TEST_F(SGuiWindowProcTest, ShortcutsNeedCtrlAloneAndKeysGoOnToTheControl) {
    Build(kTwoControls);
    SGuiBase* focused = Control(40);
    focused->shortcutMask = 0x3FFF;
    m_window.SetFocusControl(focused, /*notify=*/true);
    // PushKey names no window, so the keys reach this one only through the platform's focus.
    // Without it the cases below would say nothing about shortcuts.
    ASSERT_EQ(platform::GetFocus(), m_window.handle);
    const struct {
        const char* name;
        std::vector<SDL_Keycode> held;
        SDL_Keycode key;
        uint32_t command; // 0: none
    } cases[] = {
        {"Ctrl+C copies", {SDLK_LCTRL}, SDLK_c, kCopied},
        {"Ctrl+Alt+C is no copy", {SDLK_LCTRL, SDLK_LALT}, SDLK_c, 0},
        {"Ctrl+Shift+Z calls nothing", {SDLK_LCTRL, SDLK_LSHIFT}, SDLK_z, 0},
        {"Ctrl+Z undoes", {SDLK_RCTRL}, SDLK_z, kUndone},
        {"C alone is a key", {}, SDLK_c, 0},
    };
    // The held keys go down before the main key, so the modifiers are already in force when it
    // arrives. They are released again at the end of each case, since a Ctrl or Alt left down
    // would change the meaning of the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Events().clear();
        for (SDL_Keycode key : c.held)
            PushKey(key, true);
        PushKey(c.key, true);
        DispatchWaiting();
        PushKey(c.key, false);
        for (SDL_Keycode key : c.held)
            PushKey(key, false);
        DispatchWaiting();
        std::vector<uint32_t> codes = CodesOf(focused);
        // Command 0 equals neither code, so both right-hand sides are false and neither command
        // may have run. For Ctrl+C the first must be there and the second must not.
        EXPECT_EQ(Has(focused, kCopied), c.command == kCopied);
        EXPECT_EQ(Has(focused, kUndone), c.command == kUndone);
        // The key goes on: to the control, its owner and the window.
        EXPECT_TRUE(Has(focused, kCtrlKeyDown));
        EXPECT_TRUE(Has(&m_window, kNotifyKeyDown));
        EXPECT_TRUE(Has(&m_window, kGuiKeyDown));
        EXPECT_TRUE(Has(focused, kCtrlKeyUp));
    }
    // The cases used both the left and the right Ctrl key; after their releases the common Ctrl
    // state has to read as up.
    EXPECT_EQ(platform::GetAsyncKeyState(VK_CONTROL), 0);

    // Typed text reaches the focused control as Windows-1252 characters.
    Events().clear();
    // In UTF-8 this letter is the two bytes C3 A9. The loop below holds every character event to
    // 0xE9, so passing the bytes on one by one would fail.
    PushText("é");
    DispatchWaiting();
    ASSERT_TRUE(Has(focused, kCtrlChar));
    for (const EVENT& event : Events()) {
        if (event.code == kCtrlChar) {
            EXPECT_EQ(event.wParam, 0xE9u);
        }
    }
    EXPECT_TRUE(Has(&m_window, kGuiChar));
}

TEST_F(SGuiWindowProcTest, TimersGoToTheCaretTheWindowOrAControlBySerial) {
    Build(kTwoControls);
    SGuiBase* right = Control(42);
    // Timer 1 is sent first and is missing from the window's list below: it is kept for the caret.
    // The other three arrive in the order sent.
    for (WPARAM id : {WPARAM(1), WPARAM(0), WPARAM(5), WPARAM(99)})
        platform::SendMessage(m_window.handle, WM_TIMER, id, 0);
    std::vector<WPARAM> windowTimers;
    for (const EVENT& event : Events())
        if (event.code == kGuiTimer) windowTimers.push_back(event.wParam);
    EXPECT_EQ(windowTimers, (std::vector<WPARAM>{0, 5, 99}));

    Events().clear();
    // Ids from 100 up stand for controls, the id being 100 plus the control's serial. None of
    // these 32 ids may reach a control or fall back to the window, which also means that the
    // serials of both controls lie above 31.
    for (WPARAM id = 100; id <= 131; id++)
        platform::SendMessage(m_window.handle, WM_TIMER, id, 0);
    EXPECT_TRUE(Only({kCtrlTimer, kGuiTimer}).empty());
    // A serial of 50, say, would make this timer 150. Only the control with that serial hears of
    // it.
    platform::SendMessage(m_window.handle, WM_TIMER, 100 + right->serial, 0);
    EXPECT_EQ(CodesOf(right), (std::vector<uint32_t>{kCtrlTimer}));
}

TEST_F(SGuiWindowProcTest, PaintsAskedOnAnotherThreadPostOneRepaint) {
    Build(kTwoControls);
    // Any repaint still waiting from Build is used up here, so that the count below starts from
    // nothing.
    DispatchWaiting();
    std::thread other([this] {
        // The procedure is called directly so that it runs on this new thread. Two requests in a
        // row have to merge into one posted message.
        m_window.WindowProc(WM_PAINT, 0, 0);
        m_window.WindowProc(WM_PAINT, 0, 0);
    });
    // The thread must have ended before the queue is counted, or a message could still be posted
    // after the last look.
    other.join();
    int deferred = 0;
    MSG msg;
    // The range from WM_DEFERRED_PAINT to itself lets no other message through. PM_REMOVE is
    // needed for the loop to end, since a message left in the queue would be found again each
    // time.
    while (platform::PeekMessage(msg, m_window.handle, WM_DEFERRED_PAINT, WM_DEFERRED_PAINT,
                                 PM_REMOVE))
        deferred++;
    EXPECT_EQ(deferred, 1);
}

TEST_F(SGuiWindowProcTest, TheWheelGoesToTheControlUnderThePointer) {
    Build(kTwoControls);
    // The focus is put on the left control on purpose while the pointer goes to the right one, so
    // the test can tell routing by pointer from routing by focus.
    m_window.SetFocusControl(Control(40), /*notify=*/false);
    PushMotion(m_window.handle, 150, 30);
    PushWheel(m_window.handle, -1, /*flipped=*/false);
    DispatchWaiting();
    ASSERT_TRUE(Has(Control(42), kCtrlWheel));
    EXPECT_FALSE(Has(Control(40), kCtrlWheel));
    for (const EVENT& event : Events()) {
        if (event.code == kCtrlWheel || event.code == kNotifyWheel) {
            // A wheel step of -1 arrives as 1, so the sign is turned on the way to the control and
            // to the window.
            EXPECT_EQ(event.wParam, 1u);
        }
    }
    EXPECT_TRUE(Has(&m_window, kNotifyWheel));
}

TEST_F(SGuiWindowProcTest, ALabelOpensAndClosesTheCellItExpands) {
    Build(R"({"width":200,"height":100,"root":{"type":3,"cells":[
        {"size":20,"cell":{"type":1,"ctrl":{"type":5591890,"id":41}}},
        {"size":50,"cell":{"type":4,"page":31,"cells":[
            {"size":-1,"cell":{"type":0}},{"size":-1,"cell":{"type":0}}]}},
        {"size":-1,"cell":{"type":0}}]}})");
    SGuiCell* expanded = m_window.FindCell(31);
    ASSERT_NE(expanded, nullptr);
    EXPECT_TRUE(expanded->collapsible);
    EXPECT_EQ(Control(HookedGui::kExpanderId)->collapsibleCell, expanded);
    // The point (30, 10) lies in the topmost cell, 20 high, which holds control 41. Press and
    // release share one time stamp.
    auto click = [this](uint32_t time) {
        PushMotion(m_window.handle, 30, 10);
        PushButton(m_window.handle, SDL_BUTTON_LEFT, true, 30, 10, time);
        PushButton(m_window.handle, SDL_BUTTON_LEFT, false, 30, 10, time);
        DispatchWaiting();
    };
    click(SDL_GetTicks());
    // The first click turns the cell to page 1 and takes its height away. It is the second cell of
    // the root, so its declared size is at index 1 and goes from 50 to 0.
    EXPECT_EQ(expanded->currentPage, 1);
    EXPECT_EQ(m_window.rootCell.declaredSizes[1], 0);
    EXPECT_EQ(expanded->rect.h, 0);
    // Two seconds on, this is a new single click and not the second half of a double click. It has
    // to bring back the declared size of 50, which the cell must therefore have kept while closed.
    click(SDL_GetTicks() + 2000);
    EXPECT_EQ(expanded->currentPage, 0);
    EXPECT_EQ(m_window.rootCell.declaredSizes[1], 50);
    EXPECT_EQ(expanded->rect.h, 50);
}

// Files in a folder of their own, removed afterwards.
class DropFolder {
public:
    // mkdtemp writes the final name over the X characters, so it needs a writable array, and the
    // name is copied only after the call. EXPECT is used because ASSERT returns from the function,
    // which a constructor does not allow.
    DropFolder() {
        char name[] = "/tmp/varnok-drop-XXXXXX";
        EXPECT_NE(mkdtemp(name), nullptr);
        m_os = name;
    }
    // Runs on every way out of the test, also when an ASSERT leaves it early, and takes everything
    // below the folder with it.
    ~DropFolder() { std::filesystem::remove_all(m_os); }
    // For a folder the path itself is created, for a file only its parents and then a file of one
    // byte. Directories that are already there are no error. The result keeps the forward slashes
    // of the OS, as a drop delivers them.
    std::string Make(const std::string& relative, bool folder) const {
        std::string path = m_os + "/" + relative;
        std::filesystem::create_directories(folder ? std::filesystem::path(path)
                                                   : std::filesystem::path(path).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed out.
        if (!folder) std::ofstream(path) << "x";
        return path;
    }
    // The internal form of an OS path below the folder.
    std::string Internal(const std::string& relative) const {
        // "/tmp/x/b.png" becomes "\tmp\x\b.png". The closing backslash that marks a folder is not
        // added here; the test appends it.
        std::string path = m_os + "/" + relative;
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

private:
    std::string m_os;
};

TEST_F(SGuiWindowProcTest, DroppedFilesArriveSortedWithFoldersMarked) {
    Build(R"({"width":200,"height":100,"root":{"type":2,"cells":[
        {"size":99,"cell":{"type":1,"ctrl":{"type":5591890,"id":40}}},
        {"size":-1,"cell":{"type":0}}]}})");
    DropFolder folder;
    // A path longer than the old 260-character limit arrives whole.
    const std::string longName = std::string(200, 'd') + "/" + std::string(120, 'f') + ".png";
    // Five paths go in out of order and four come out: the last name has no form in Windows-1252
    // and is left out without spoiling the rest.
    const std::vector<std::string> dropped = {
        folder.Make("b.png", false), folder.Make("a", true), folder.Make("c.png", false),
        folder.Make(longName, false), folder.Make("日本.png", false)};
    // PushDrop takes no position, so the pointer is moved first. At x 150 it is over the empty
    // right cell, and the drop goes to the window with no control in between.
    PushMotion(m_window.handle, 150, 40);
    PushDrop(m_window.handle, dropped);
    DispatchWaiting();
    EXPECT_EQ(m_window.dropped,
              (std::vector<std::string>{folder.Internal("a") + "\\", folder.Internal("b.png"),
                                        folder.Internal("c.png"), folder.Internal(longName)}));
    // The relative part alone has 200 + 1 + 120 + 4 = 325 characters. It is split over two names
    // because Linux allows at most 255 bytes in one.
    EXPECT_GT(folder.Internal(longName).size(), 300u);
    EXPECT_EQ(m_window.dropPoint, (VEC2{150, 40}));

    // On a control that does not take them: the control, its owner, then the window,
    // with the point in the control's coordinates.
    Events().clear();
    PushMotion(m_window.handle, 30, 40);
    PushDrop(m_window.handle, {dropped[0]});
    DispatchWaiting();
    EXPECT_EQ(Only({kCtrlFilesDropped, kNotifyFilesDropped, kGuiFilesDropped}),
              (std::vector<std::string>{"2047", "3009", "1015"}));
    EXPECT_EQ(m_window.dropPoint, (VEC2{30, 40}));

    // Nothing Windows-1252 can hold: no drop at all.
    Events().clear();
    // With its only path left out the list would be empty, and then no event is sent at all,
    // neither to the control nor to the window.
    PushDrop(m_window.handle, {dropped[4]});
    DispatchWaiting();
    EXPECT_TRUE(Only({kCtrlFilesDropped, kNotifyFilesDropped, kGuiFilesDropped}).empty());
}

TEST_F(SGuiWindowProcTest, TheCaptionAndItsButtonsMoveTheWindowState) {
    m_document = ParseDocument(R"({"width":200,"height":100,"style":575,"minWidth":150,
        "maxWidth":400})");
    ASSERT_TRUE(m_window.CreateFromJson(m_document.get(), nullptr, 0, false));
    m_window.Show(true);
    HWND handle = m_window.handle;
    // A double click on the caption maximizes and restores.
    platform::SendMessage(handle, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_TRUE(platform::IsZoomed(handle));
    platform::SendMessage(handle, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_FALSE(platform::IsZoomed(handle));

    // Limits: the least and largest outer sizes, the work area maximized.
    MINMAXINFO info;
    platform::SendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The layout's limits are widths of the content, and the frame adds 8: 150 becomes 158 and 400
    // becomes 408.
    EXPECT_EQ(info.minTrackWidth, 158);
    EXPECT_EQ(info.minTrackHeight, 100);
    EXPECT_EQ(info.maxTrackWidth, 408);
    const REC2 area = m_window.GetMonitorWorkArea();
    EXPECT_EQ(info.maxWidth, area.w);
    EXPECT_EQ(info.maxHeight, area.h);
    // The user cannot size the window below them.
    PushWindowEvent(handle, SDL_WINDOWEVENT_SIZE_CHANGED, 40, 30);
    DispatchWaiting();
    WINDOWRECT rect;
    ASSERT_TRUE(platform::GetWindowRect(handle, rect));
    EXPECT_EQ(rect.width, 158);
    EXPECT_EQ(rect.height, 100);

    // The tray button, left of the minimize button, hides the window.
    const LPARAM tray = MakePointParam(
        rect.x + rect.width - SGui::kBorderWidth - 4 * SGui::kCaptionButtonStep + 5, rect.y + 10);
    // Four button steps left from the inner right edge, plus 5, is a point inside the fourth
    // button from the right. It answers HTMINBUTTON, so the checks below tell hiding from
    // minimizing: the window is no longer shown, yet not iconic.
    ASSERT_EQ(platform::SendMessage(handle, WM_NCHITTEST, 0, tray), HTMINBUTTON);
    platform::SendMessage(handle, WM_NCLBUTTONDOWN, HTMINBUTTON, tray);
    platform::SendMessage(handle, WM_NCLBUTTONUP, HTMINBUTTON, tray);
    EXPECT_FALSE(m_window.shown);
    EXPECT_FALSE(platform::IsIconic(handle));
    m_window.Show(true);

    // The close button closes it; a release without the press does nothing.
    platform::SendMessage(handle, WM_NCLBUTTONUP, SGui::kHitClose, 0);
    EXPECT_NE(m_window.handle, nullptr);
    platform::SendMessage(handle, WM_NCLBUTTONDOWN, SGui::kHitClose, 0);
    platform::SendMessage(handle, WM_NCLBUTTONUP, SGui::kHitClose, 0);
    // Closing destroys the window at once and clears the member, so the local handle must not be
    // used from here on. The trace still knows the window by the address of its object.
    EXPECT_EQ(m_window.handle, nullptr);
    EXPECT_TRUE(Has(&m_window, kGuiCloseRequest));
}

TEST_F(SGuiWindowProcTest, LosingTheFocusTellsTheControlTheOwnerAndTheWindow) {
    Build(kTwoControls);
    SGuiBase* focused = Control(40);
    m_window.SetFocusControl(focused, /*notify=*/true);
    RecordingGui other;
    ASSERT_TRUE(other.Create(0, nullptr, 0, false));
    // Drops the events of taking the focus and of creating the second window, so that only the
    // change of focus below is compared.
    Events().clear();
    platform::SetFocus(other.handle);
    EXPECT_EQ(GetFocusControl(), nullptr);
    // From the inside out: the control, its owner and the window that loses the focus. The second
    // 1006 belongs to the other window, which gains it.
    EXPECT_EQ(Only({kCtrlFocus, kNotifyFocusLost, kGuiFocus}),
              (std::vector<std::string>{"2039", "3002", "1006", "1006"}));
    for (const EVENT& event : Events()) {
        if (event.receiver == &other) continue;
        // Each event of the loss names the window that takes the focus and carries 0 in wParam.
        // The other window's own event is skipped above because it reports the gain.
        EXPECT_EQ(event.x.item[0], &other) << event.code;
        EXPECT_EQ(event.wParam, 0u) << event.code;
    }
    Destroy(other);
}

TEST_F(SGuiWindowProcTest, AnotherProgramAsksForTheControlRectangleOnTheScreen) {
    Build(kTwoControls);
    const LRESULT answer =
        platform::SendMessage(m_window.handle, WM_APP_REQUEST, 1, MakePointParam(150, 20));
    // The answer packs four fields of 16 bits, lowest first: left 100, top 0, width 100, height
    // 100, the rectangle of control 42 around the point (150, 20). The shifts by 32 and 48 need an
    // LRESULT of 64 bits.
    EXPECT_EQ(answer & 0xFFFF, 100);
    EXPECT_EQ((answer >> 16) & 0xFFFF, 0);
    EXPECT_EQ((answer >> 32) & 0xFFFF, 100);
    EXPECT_EQ((answer >> 48) & 0xFFFF, 100);
    // Asked to show, a hidden window shows.
    m_window.Show(false);
    platform::SendMessage(m_window.handle, WM_APP_REQUEST, 2, 0);
    EXPECT_TRUE(m_window.shown);
    EXPECT_TRUE(platform::IsWindowVisible(m_window.handle));
    // Work done elsewhere becomes event 1021 with its parameters.
    platform::PostMessage(m_window.handle, WM_TASK_DONE, 4, 9);
    // A posted message only waits in the queue, unlike the sent ones above, so it has to be
    // dispatched before the trace is read.
    DispatchWaiting();
    EXPECT_TRUE(Has(&m_window, kGuiTaskDone));
}

} // namespace
