/*
 * Checks how SGui windows are created, sized, painted, focused, hit-tested, disabled and
 * destroyed, without needing an X server. Most tests make a RecordingGui through the fixture,
 * drive it by direct calls or by messages sent to its handle, then read its fields, its rectangle
 * and the recorded events. Posted work such as a repaint stays in the queue until DispatchWaiting
 * runs it, so tests that look at repaints check once before that call and once after. AppState,
 * its window map, its thread records and the recorded events are shared between windows, which is
 * why tests clear Events() before the step they measure.
 */
#include "gui/core/SGui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "core/threads/SThreadMap.h"
#include "gui/GuiTest.h"
#include "gui/core/SAPPSTATE.h"
#include "platform/Cursor.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenWindow.h"
#include "platform/Threads.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// The fixed frame most tests use: 4 pixels of border on each side and 22 of caption, so the
// content starts at (4, 26) and the window is 8 wider and 30 higher than its content.
constexpr uint64_t kFramed = SGui::kStyleBorder | SGui::kStyleCaption;
// The same frame with the three caption buttons and edges that size the window, for tests of hit
// codes and of maximizing and minimizing.
constexpr uint64_t kDialog = kFramed | SGui::kStyleClose | SGui::kStyleMaximize |
                             SGui::kStyleMinimize | SGui::kStyleResizable;

// Adds helpers that read back what the platform holds for a window, so that tests compare real
// rectangles, queues and pixels and not just the fields of SGui.
class SGuiTest : public GuiTest {
protected:
    // Hands the window back even when creation failed, because the EXPECT only records the
    // failure; a test that cannot go on without a handle has to assert it itself. The caller owns
    // the window, and letting go of the pointer destroys it.
    std::unique_ptr<RecordingGui> MakeWindow(uint64_t style, HWND parent = nullptr) {
        auto window = std::make_unique<RecordingGui>();
        EXPECT_TRUE(window->Create(style, parent, 0, /*offscreenWindow=*/false));
        return window;
    }
    static WINDOWRECT RectOf(const SGui& window) {
        WINDOWRECT rect;
        EXPECT_TRUE(platform::GetWindowRect(window.handle, rect));
        return rect;
    }
    // Deferred repaints waiting for the window.
    static int CountDeferredPaints(HWND window) {
        int count = 0;
        MSG msg;
        // The messages have to be taken out to be counted, since peeking without removal would
        // find the same first one again and again.
        std::vector<MSG> taken;
        while (platform::PeekMessage(msg, window, WM_DEFERRED_PAINT, WM_DEFERRED_PAINT, PM_REMOVE))
            taken.push_back(msg);
        // Put back only after the loop above has emptied the queue; posting inside it would feed
        // the loop forever. The repaints thus still wait for a later DispatchWaiting, though
        // behind whatever else was queued.
        for (const MSG& put : taken)
            platform::PostMessage(put.hwnd, put.message, put.wParam, put.lParam);
        count = int(taken.size());
        return count;
    }
    // The colour the screen window shows at a pixel, as 0xBBGGRR.
    static uint32_t ShownAt(HWND window, int x, int y) {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        // The failure value has its top byte set, which no colour built below can have, so an
        // unreadable window or a pixel past the right or lower edge never matches an expected
        // colour.
        if (!platform::ReadWindowPixels(window, pixels, width, height) || x >= width || y >= height)
            return 0xFFFFFFFF;
        const uint8_t* pixel = &pixels[size_t(y * width + x) * 4];
        // The third byte of the pixel becomes the lowest byte of the result, and the first byte
        // goes to bits 16 to 23. The bytes 0, 0, 255 therefore give 0x0000FF, which is red.
        return uint32_t(pixel[2]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[0]) << 16;
    }
};

TEST_F(SGuiTest, CreateMakesARegisteredHiddenWindowOnItsOwnScreenWindow) {
    // Counted relative to the start, so that a screen window the fixture may already hold does not
    // disturb the result.
    int before = platform::GetScreenWindowCount();
    auto window = MakeWindow(kFramed);
    ASSERT_NE(window->handle, nullptr);
    EXPECT_EQ(FindGuiWindow(window->handle), window.get());
    EXPECT_TRUE(platform::HasScreenWindow(window->handle));
    EXPECT_EQ(platform::GetScreenWindowCount(), before + 1);
    EXPECT_FALSE(window->closed);
    EXPECT_FALSE(platform::IsWindowVisible(window->handle));
    EXPECT_EQ(window->threadId, GetCurrentThreadId());
    EXPECT_EQ(window->captionFont, AppState->fonts[kFontNormal].get());
    EXPECT_EQ(window->trayIcon.iconId, TRAYICON::kIconId);
    EXPECT_EQ(window->trayIcon.callbackMessage, 33772u);
    // The frame alone: client size 0.
    EXPECT_EQ(RectOf(*window), (WINDOWRECT{0, 0, 8, 30}));
    EXPECT_EQ(window->gpu.GetMode(), SGpu::kModeWindow);
    EXPECT_EQ(CodesOf(window.get()).front(), uint32_t(kGuiCreated));

    HWND handle = window->handle;
    // Creating a window that already has a handle is refused and must leave the first handle and
    // style as they were.
    EXPECT_FALSE(window->Create(kFramed, nullptr, 0, false));
    EXPECT_EQ(window->handle, handle);
    EXPECT_EQ(window->style, kFramed);

    // Destroying the object alone has to unregister the window, destroy its handle and release its
    // screen window; no close message is sent here.
    window.reset();
    EXPECT_EQ(FindGuiWindow(handle), nullptr);
    EXPECT_FALSE(platform::IsWindow(handle));
    EXPECT_EQ(platform::GetScreenWindowCount(), before);
}

TEST_F(SGuiTest, ARefusedCreationLeavesNoWindowBehind) {
    int before = platform::GetScreenWindowCount();
    RecordingGui window;
    // The window's answer to kGuiCreated decides whether creation goes through: -1 refuses it. The
    // event is still recorded first, which shows that the refusal comes after the handle existed
    // and that everything made by then has to be undone.
    window.createAnswer = -1;
    EXPECT_FALSE(window.Create(kFramed, nullptr, 7, false));
    EXPECT_EQ(window.handle, nullptr);
    EXPECT_FALSE(window.shown);
    EXPECT_TRUE(window.closed);
    EXPECT_EQ(platform::GetScreenWindowCount(), before);
    EXPECT_EQ(AppState->windowMap.GetCount(), 0);
    std::vector<uint32_t> codes = CodesOf(&window);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), uint32_t(kGuiCreated));
    // The window can be made again.
    window.createAnswer = 0;
    // A refusal must leave the object in the state of one never created, or this second Create
    // would be turned away like one on a live window.
    EXPECT_TRUE(window.Create(kFramed, nullptr, 0, false));
}

TEST_F(SGuiTest, AnOffscreenWindowDrawsIntoItsOwnPicture) {
    int before = platform::GetScreenWindowCount();
    RecordingGui window;
    ASSERT_TRUE(window.Create(kFramed, nullptr, 0, /*offscreenWindow=*/true));
    EXPECT_FALSE(platform::HasScreenWindow(window.handle));
    EXPECT_EQ(platform::GetScreenWindowCount(), before);
    EXPECT_EQ(window.gpu.GetMode(), SGpu::kModeOffscreen);
    // No client size was set, so the content is empty, yet the picture is 2 pixels wide and not 0.
    EXPECT_EQ(window.gpu.GetWidth(), 2);
}

TEST_F(SGuiTest, ClientSizeAddsTheFrameUnlessMaximized) {
    auto window = MakeWindow(kFramed);
    window->SetClientSize(300, 200);
    // 300 + 2 * 4 = 308 wide and 200 + 22 + 2 * 4 = 230 high.
    EXPECT_EQ(RectOf(*window), (WINDOWRECT{0, 0, 308, 230}));
    EXPECT_EQ(window->GetClientSize(), (VEC2{300, 200}));
    EXPECT_EQ(window->contentOrigin, (VEC2{4, 26}));

    platform::ShowWindow(window->handle, platform::SW_MAXIMIZE);
    // Maximized, the window drops its border but keeps the caption, so the content moves to the
    // left edge and starts at 22. The same client size then needs only 300 x 222.
    EXPECT_EQ(window->contentOrigin, (VEC2{0, 22}));
    window->SetClientSize(300, 200);
    EXPECT_EQ(RectOf(*window).width, 300);
    EXPECT_EQ(RectOf(*window).height, 222);
    EXPECT_EQ(window->GetClientSize(), (VEC2{300, 200}));

    // Without the caption bit only the border counts; without a border nothing.
    auto bordered = MakeWindow(SGui::kStyleBorder);
    bordered->SetClientSize(100, 50);
    EXPECT_EQ(RectOf(*bordered), (WINDOWRECT{0, 0, 108, 58}));
    // The caption bit has no effect without the border bit, so this window is all content.
    auto plain = MakeWindow(SGui::kStyleCaption);
    plain->SetClientSize(100, 50);
    EXPECT_EQ(RectOf(*plain), (WINDOWRECT{0, 0, 100, 50}));

    // Sizes clamp; a window too large to draw draws nothing.
    plain->SetClientSize(-5, 40000);
    // A negative size becomes 0 and one above the limit becomes kMaxSize, each side on its own.
    EXPECT_EQ(plain->GetClientSize(), (VEC2{0, SGuiCell::kMaxSize}));
    plain->SetClientSize(SGuiCell::kMaxSize, SGuiCell::kMaxSize);
    plain->Show(true);
    // The forced redraw has to give up before it makes any drawing resources for a picture of
    // kMaxSize by kMaxSize.
    plain->Redraw(/*force=*/true);
    EXPECT_FALSE(plain->gpu.HasDeviceResources());
}

TEST_F(SGuiTest, WindowEventsFollowMaximizingMinimizingAndRestoring) {
    auto window = MakeWindow(kDialog);
    window->SetClientSize(100, 80);
    Events().clear();
    platform::ShowWindow(window->handle, platform::SW_MAXIMIZE);
    platform::ShowWindow(window->handle, platform::SW_MINIMIZE);
    // Restoring a minimized window that was maximized before brings it back maximized, hence the
    // second kGuiMaximized. Only the next restore returns it to its normal size and sends
    // kGuiRestored.
    platform::ShowWindow(window->handle, platform::SW_RESTORE);
    platform::ShowWindow(window->handle, platform::SW_RESTORE);
    std::vector<uint32_t> codes = CodesOf(window.get());
    // Moves and the focus that maximizing gives come between.
    std::erase_if(codes, [](uint32_t code) { return code == kGuiMoved || code == kGuiFocus; });
    EXPECT_EQ(codes,
              (std::vector<uint32_t>{kGuiMaximized, kGuiMinimized, kGuiMaximized, kGuiRestored}));
    EXPECT_TRUE(window->restored);
}

TEST_F(SGuiTest, InvalidatePostsOneRepaintAndNoneWhileHidden) {
    auto window = MakeWindow(kFramed);
    window->SetClientSize(40, 30);
    window->Invalidate();
    EXPECT_EQ(CountDeferredPaints(window->handle), 0);

    window->Show(true);
    // Showing the window queues work of its own; it is run off first so that the count below sees
    // only the repaints asked for here.
    DispatchWaiting();
    for (int i = 0; i < 5; i++)
        window->Invalidate();
    // The first call sets repaintPending and posts the message; the other four find the flag set
    // and post nothing.
    EXPECT_EQ(CountDeferredPaints(window->handle), 1);
    EXPECT_TRUE(window->repaintPending);
    DispatchWaiting();
    // Painting has to clear the flag, otherwise the next Invalidate would post nothing and the
    // window would stop repainting.
    EXPECT_FALSE(window->repaintPending);
    window->Invalidate();
    EXPECT_EQ(CountDeferredPaints(window->handle), 1);
}

TEST_F(SGuiTest, AForcedRedrawFromAnotherThreadOnlyPostsTheRepaint) {
    auto window = MakeWindow(kFramed);
    window->SetClientSize(40, 30);
    window->Show(true);
    // After the first paint, mark the picture.
    DispatchWaiting();
    std::vector<uint8_t> red(40 * 30 * 4, 0);
    // Sets the third byte and the alpha byte of each pixel, which ShownAt reads as 0x0000FF.
    for (size_t i = 0; i < red.size(); i += 4)
        red[i + 2] = red[i + 3] = 255;
    // The 160 is the length of a row in bytes, 40 pixels of 4 bytes.
    ASSERT_TRUE(platform::PresentWindow(window->handle, red.data(), 160, 40, 30));

    // The join makes sure both calls are over before the queue is counted. Two forced redraws
    // still leave one message, and the red pixel shows that the other thread painted nothing
    // itself.
    std::thread([&] {
        window->Redraw(/*force=*/true);
        window->Redraw(/*force=*/true);
    }).join();
    EXPECT_EQ(CountDeferredPaints(window->handle), 1);
    EXPECT_EQ(ShownAt(window->handle, 20, 15), 0x0000FFu);
    // The window's own thread paints it.
    DispatchWaiting();
    EXPECT_EQ(ShownAt(window->handle, 20, 15), SGui::kBackgroundColor);
}

TEST_F(SGuiTest, FreeControlIdSkipsTheUsedOnes) {
    RecordingGui window;
    // Free ids start at 32 in a window without controls.
    EXPECT_EQ(window.GetFreeControlId(), 32u);
    for (uint32_t id : {32u, 33u, 35u})
        AddControl(window.rootCell, 10, id);
    // The search returns the lowest gap, 34, and not the number after the highest used id, 36.
    EXPECT_EQ(window.GetFreeControlId(), 34u);
}

// A control that counts how many of its kind are alive.
class CountedControl : public SGuiBase {
public:
    CountedControl() { alive++; }
    ~CountedControl() override { alive--; }
    // Shared by the whole class, so each test that uses it has to end with the count back at 0.
    static inline int alive = 0;
};

TEST_F(SGuiTest, ControlsMadeInCodeLiveUntilTheLayoutIsCleared) {
    auto window = MakeWindow(kFramed);
    // A null control is passed over and gives null back, with nothing added.
    EXPECT_EQ(window->AddControl(nullptr), nullptr);
    auto made = std::make_unique<CountedControl>();
    // Kept for comparing addresses only; the window owns the control once it is moved in, and
    // ClearLayout below leaves this pointer dangling.
    const SGuiBase* kept = made.get();
    EXPECT_EQ(window->AddControl(std::move(made)), kept);
    window->AddControl(std::make_unique<CountedControl>());
    EXPECT_EQ(CountedControl::alive, 2);
    // These controls were put in no cell, so clearing the cells alone would not free them; the
    // window's own list of controls has to be emptied as well.
    window->ClearLayout(/*resetFocus=*/true);
    EXPECT_EQ(CountedControl::alive, 0);
    // The window going away takes those made since.
    window->AddControl(std::make_unique<CountedControl>());
    window.reset();
    EXPECT_EQ(CountedControl::alive, 0);
}

TEST_F(SGuiTest, FocusMovesBetweenControlsWithTheirEventsAndNotifications) {
    auto window = MakeWindow(kFramed);
    RecordingControl* first = AddControl(window->rootCell, 50);
    RecordingControl* second = AddControl(window->rootCell, 50);
    // A control never created, or in no cell, is refused.
    RecordingControl loose;
    // Created but in no cell, whereas the control below sits in a cell but was never created. Each
    // lacks one of the two things that focus needs.
    loose.Create(0);
    auto uncreated = std::make_unique<RecordingControl>();
    RecordingControl* never = uncreated.get();
    window->rootCell.AddCell(SGuiCell::kColumns, 10, 0, -1)->SetControl(std::move(uncreated));
    Events().clear();
    window->SetFocusControl(&loose, true);
    window->SetFocusControl(never, true);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(GetFocusControl(), nullptr);

    window->SetFocusControl(first, true);
    // Focusing a control also gives its window the platform's focus.
    EXPECT_EQ(platform::GetFocus(), window->handle);
    Events().clear();
    window->SetFocusControl(second, true);
    EXPECT_EQ(GetFocusControl(), second);
    std::vector<EVENT> got;
    for (const EVENT& event : Events())
        if (event.code == kCtrlFocus || event.code == kNotifyFocusLost) got.push_back(event);
    // The order is fixed: the old control is told it loses the focus, the window hears of that,
    // then the new control is told it gains it, and the window hears of that too. The wParam is 0
    // for losing and 1 for gaining.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].receiver, first);
    EXPECT_EQ(got[0].wParam, 0u);
    ASSERT_TRUE(got[0].hadX);
    // The losing control also learns the window and the control that takes over, so it can tell
    // where the focus goes.
    EXPECT_EQ(got[0].x.item[0], window.get());
    EXPECT_EQ(got[0].x.item[1], second);
    EXPECT_EQ(got[1].receiver, window.get());
    EXPECT_EQ(got[1].sender, first);
    EXPECT_EQ(got[1].wParam, 0u);
    EXPECT_EQ(got[2].receiver, second);
    EXPECT_EQ(got[2].wParam, 1u);
    EXPECT_EQ(got[3].sender, second);
    EXPECT_EQ(got[3].wParam, 1u);
    EXPECT_FALSE(got[3].hadX);

    // Without notification the focus moves silently; a deleted control lets it go.
    Events().clear();
    window->SetFocusControl(first, false);
    EXPECT_TRUE(Events().empty());
    // Clearing the layout deletes the focused control, so the focus has to be dropped or
    // GetFocusControl would return a dangling pointer.
    window->ClearLayout(false);
    EXPECT_EQ(GetFocusControl(), nullptr);
}

TEST_F(SGuiTest, ControlAtFindsTheFirstLeafThatHoldsThePoint) {
    auto window = MakeWindow(kFramed);
    window->SetClientSize(200, 100);
    RecordingControl* left = AddControl(window->rootCell, 50);
    // The size -1 takes what is left: 200 - 50 - 1 for the separator gives 149 pixels, from 51 to
    // 199.
    RecordingControl* right = AddControl(window->rootCell, -1);
    // Cells have no place until they are laid out, so this has to come before the lookups.
    ASSERT_TRUE(window->LayoutCells(nullptr, true));
    EXPECT_EQ(window->GetControlAt(0, 0), left);
    EXPECT_EQ(window->GetControlAt(49, 99), left);
    EXPECT_EQ(window->GetControlAt(50, 10), nullptr); // the separator
    EXPECT_EQ(window->GetControlAt(51, 10), right);
    EXPECT_EQ(window->GetControlAt(199, 99), right);
    EXPECT_EQ(window->GetControlAt(200, 10), nullptr);
}

TEST_F(SGuiTest, CoordinatesCountFromTheContentOrigin) {
    auto window = MakeWindow(kFramed);
    window->SetClientSize(300, 200);
    platform::MoveWindow(window->handle, 100, 50, 308, 230);
    VEC2 point{10, 20};
    window->ClientToScreen(point);
    // 100 + 4 + 10 = 114 and 50 + 26 + 20 = 96: the window's place, the frame's offset and the
    // point. The way back has to undo exactly this.
    EXPECT_EQ(point, (VEC2{114, 96}));
    window->ScreenToClient(point);
    EXPECT_EQ(point, (VEC2{10, 20}));

    auto child = MakeWindow(kFramed | SGui::kStyleToolWindow);
    child->SetClientSize(100, 100);
    child->CenterOnParent(window.get());
    // Centres the whole frames on each other, not the contents: half of 308 x 230 is (154, 115)
    // and half of the child's 108 x 130 is (54, 65), so the child lands at (200, 100).
    EXPECT_EQ(RectOf(*child), (WINDOWRECT{100 + 154 - 54, 50 + 115 - 65, 108, 130}));
    REC2 area = window->GetMonitorWorkArea();
    EXPECT_GT(area.w, 0);
    EXPECT_GT(area.h, 0);
    EXPECT_EQ(window->GetVirtualDesktopId(), GUID{});
}

TEST_F(SGuiTest, TheCursorIsAppliedWhenThePointerIsOverTheWindow) {
    auto window = MakeWindow(kFramed);
    window->SetClientSize(100, 100);
    platform::MoveWindow(window->handle, 0, 0, 108, 130);
    platform::HCURSOR hand = AppState->cursors[3]->handle;
    // The pointer has to be inside the window before SetCursor, because only then does the cursor
    // change at once and not merely get stored.
    platform::SetCursorPos(50, 50);
    window->SetCursor(hand);
    EXPECT_EQ(window->cursor, hand);
    EXPECT_EQ(platform::GetCursor(), hand);
    window->SetCursor(nullptr);
    EXPECT_EQ(window->cursor, nullptr);
}

TEST_F(SGuiTest, DisablingDropsTheHoveredControlTheFocusAndTheCapture) {
    auto window = MakeWindow(kFramed);
    window->Show(true);
    RecordingControl* control = AddControl(window->rootCell, 50);
    // Set by hand in place of a real pointer move, so that disabling has a hovered control to let
    // go of.
    window->hoverControl = control;
    window->SetFocusControl(control, true);
    SWndApp* application = AppState->applicationWindow.get();
    // The capture has two parts, the window it is meant for and the platform's capture held by the
    // application window; both are set up as if a drag were under way.
    application->captureWindow = window->handle;
    platform::SetCapture(application->GetHandle());
    Events().clear();

    window->SetDisabled(true);
    EXPECT_TRUE(window->disabled);
    EXPECT_FALSE(window->enabled);
    EXPECT_EQ(window->hoverControl, nullptr);
    EXPECT_EQ(GetFocusControl(), nullptr);
    EXPECT_EQ(platform::GetCapture(), nullptr);
    std::vector<uint32_t> codes = CodesOf(control);
    ASSERT_GE(codes.size(), 2u);
    // The control is told that the pointer left before it is told that it lost the focus.
    EXPECT_EQ(codes[0], uint32_t(kCtrlMouseLeave));
    EXPECT_EQ(codes[1], uint32_t(kCtrlFocus));
    EXPECT_TRUE(window->repaintPending);
    // Disabled, the window answers no hit test.
    EXPECT_EQ(platform::SendMessage(window->handle, WM_NCHITTEST, 0, MakePointParam(5, 5)),
              HTNOWHERE);
}

TEST_F(SGuiTest, TipsTurnTabsIntoEqualSigns) {
    RecordingGui window;
    window.SetTip("Magnify boxes\tM");
    EXPECT_STREQ(window.tip.GetText(), "Magnify boxes=M");
}

TEST_F(SGuiTest, ClosingAsksTheWindowAndDestroysIt) {
    auto window = MakeWindow(kFramed);
    HWND handle = window->handle;
    window->enabled = false;
    // While enabled is false, the window answers the close message with 1 and stays alive.
    EXPECT_EQ(platform::SendMessage(handle, WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(platform::IsWindow(handle));
    window->enabled = true;
    platform::SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(platform::IsWindow(handle));
    // The object outlives its window: the handle is cleared and closed is set, so code that still
    // holds the object can see that the window is gone.
    EXPECT_EQ(window->handle, nullptr);
    EXPECT_TRUE(window->closed);
    EXPECT_EQ(FindGuiWindow(handle), nullptr);
    std::vector<uint32_t> codes = CodesOf(window.get());
    EXPECT_NE(std::find(codes.begin(), codes.end(), uint32_t(kGuiCloseRequest)), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), uint32_t(kGuiDestroying)), codes.end());
}

// The custom frame's answers, for a 308 x 230 window at (100, 50).
TEST_F(SGuiTest, HitTestsFindTheFrameCaptionAndButtons) {
    // The right and bottom are one past the last pixel, so right - 1 is still the frame and right
    // itself is outside.
    const int left = 100, top = 50, right = 100 + 308, bottom = 50 + 230;
    const struct {
        const char* name;
        uint64_t style;
        bool maximized;
        int x, y;
        LRESULT hit;
    } cases[] = {
        {"content", kDialog, false, 200, 150, HTCLIENT},
        {"caption", kDialog, false, 150, 60, HTCAPTION},
        {"close button", kDialog, false, right - 4 - 26 + 5, 60, SGui::kHitClose},
        {"between buttons", kDialog, false, right - 4 - 26 + 20, 60, HTCAPTION},
        {"maximize button", kDialog, false, right - 4 - 52 + 5, 60, HTMAXBUTTON},
        {"minimize button", kDialog, false, right - 4 - 78 + 17, 60, HTMINBUTTON},
        {"top-left corner", kDialog, false, left + 1, top + 1, HTTOPLEFT},
        {"left edge", kDialog, false, left + 3, 150, HTLEFT},
        {"bottom-right corner", kDialog, false, right - 1, bottom - 1, HTBOTTOMRIGHT},
        {"bottom edge", kDialog, false, 200, bottom - 2, HTBOTTOM},
        {"top edge", kDialog, false, 200, top, HTTOP},
        {"right edge", kDialog, false, right - 4, 150, HTRIGHT},
        {"outside", kDialog, false, right, 150, HTNOWHERE},
        {"fixed frame", kFramed | SGui::kStyleClose, false, left + 1, top + 1, HTCAPTION},
        {"fixed close button", kFramed | SGui::kStyleClose, false, right - 26, top + 1,
         SGui::kHitClose},
        {"fixed lower frame", kFramed, false, 200, bottom - 2, HTBORDER},
        {"border only", SGui::kStyleBorder | SGui::kStyleResizable, false, 200, top + 2, HTTOP},
        {"border only, inside the frame", SGui::kStyleBorder, false, 200, top + 2, HTBORDER},
        {"no border", SGui::kStyleCaption, false, 150, 60, HTCLIENT},
        {"maximized caption", kDialog, true, 5, 5, HTCAPTION},
        {"maximized close button", kDialog, true, 308 - 26, 5, SGui::kHitClose},
        {"maximized content", kDialog, true, 5, 25, HTCLIENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = MakeWindow(c.style);
        platform::MoveWindow(window->handle, left, top, 308, 230);
        if (c.maximized) {
            platform::ShowWindow(window->handle, platform::SW_MAXIMIZE);
            // Maximizing picks its own rectangle, so the move has to come after it. The window
            // keeps its maximized state, and the table's points hold whatever the size of the
            // screen.
            platform::MoveWindow(window->handle, 0, 0, 308, 230);
        }
        EXPECT_EQ(platform::SendMessage(window->handle, WM_NCHITTEST, 0, MakePointParam(c.x, c.y)),
                  c.hit);
    }
}

TEST_F(SGuiTest, ATextControlsSizeGripSizesAResizableWindow) {
    auto window = MakeWindow(kDialog);
    // Leaves a content of 200 x 100 inside the frame.
    platform::MoveWindow(window->handle, 0, 0, 208, 130);
    RecordingControl* text = AddControl(window->rootCell, -1);
    text->typeCode = 0x545854;
    text->style = 0x2;
    window->LayoutCells(nullptr, true);
    // The last pixel of the content, (203, 125) in the window. The border starts only at 204 and
    // 126, so a corner answer here can come from the control alone and not from the frame.
    LPARAM corner = MakePointParam(4 + 199, 26 + 99);
    EXPECT_EQ(platform::SendMessage(window->handle, WM_NCHITTEST, 0, corner), HTBOTTOMRIGHT);
    // The same point without the style bit is plain content, which shows that the bit makes the
    // difference.
    text->style = 0;
    EXPECT_EQ(platform::SendMessage(window->handle, WM_NCHITTEST, 0, corner), HTCLIENT);
}

TEST_F(SGuiTest, TheApplicationWindowPassesRequestsToTheMainWindow) {
    RecordingGui main;
    AppState->applicationWindow->mainWindow = &main;
    platform::SendMessage(AppState->applicationWindow->GetHandle(), WM_APP_REQUEST,
                          SWndApp::kRequestMainWindowEvent, 0);
    // Another request number must not reach the main window, so the list below holds one event and
    // not two.
    platform::SendMessage(AppState->applicationWindow->GetHandle(), WM_APP_REQUEST, 1, 0);
    EXPECT_EQ(CodesOf(&main), (std::vector<uint32_t>{kGuiMainWindowRequest}));
    // The main window lives on this test's stack, so the pointer has to be cleared before it goes
    // out of scope.
    AppState->applicationWindow->mainWindow = nullptr;
}

TEST_F(SGuiTest, WindowsAreMappedByHandleAndByTheirThread) {
    auto first = MakeWindow(kFramed);
    auto second = MakeWindow(kFramed);
    EXPECT_EQ(AppState->windowMap.GetCount(), 2);
    std::set<HWND> ofThread;
    // The callback copies the set out of the thread's record, so the copy does not follow later
    // changes and has to be taken again after Unregister.
    AppState->threads.Update(GetCurrentThreadId(),
                             [&](STHREADREC& record) { ofThread = record.guiWindows; });
    EXPECT_EQ(ofThread, (std::set<HWND>{first->handle, second->handle}));
    HWND handle = first->handle;
    first->Unregister();
    EXPECT_EQ(FindGuiWindow(handle), nullptr);
    // Unregistering twice has to be harmless and must not touch the entry of the other window.
    first->Unregister();
    AppState->threads.Update(GetCurrentThreadId(),
                             [&](STHREADREC& record) { ofThread = record.guiWindows; });
    EXPECT_EQ(ofThread, (std::set<HWND>{second->handle}));
    EXPECT_EQ(FindGuiWindow(nullptr), nullptr);
}

TEST_F(SGuiTest, AModalRunDisablesTheOtherWindowsOrTheAncestors) {
    auto owner = MakeWindow(kFramed);
    // Builds a chain of owners, from modal to dialog to owner; sibling stands outside it.
    auto dialog = MakeWindow(kFramed, owner->handle);
    auto modal = MakeWindow(kFramed, dialog->handle);
    auto sibling = MakeWindow(kFramed);
    auto child = MakeWindow(kFramed | SGui::kStyleChild, owner->handle);
    auto hidden = MakeWindow(kFramed);
    for (SGui* shown : {owner.get(), dialog.get(), modal.get(), sibling.get(), child.get()})
        shown->Show(true);

    SArray<SGui*> ancestors;
    BuildModalDisableList(ancestors, modal.get(), /*all=*/false);
    ASSERT_EQ(ancestors.GetCount(), 2);
    // The list runs from the nearest ancestor outwards.
    EXPECT_EQ(ancestors[0], dialog.get());
    EXPECT_EQ(ancestors[1], owner.get());
    EXPECT_TRUE(owner->disabled);
    EXPECT_FALSE(sibling->disabled);

    // Every other shown, enabled top-level window; the disabled ones are not taken again.
    SArray<SGui*> all;
    // Nothing was enabled again after the first call, so dialog and owner are still disabled and
    // are left out here. The child window, the hidden one and the modal one itself are passed over
    // too, which leaves only the sibling.
    BuildModalDisableList(all, modal.get(), /*all=*/true);
    ASSERT_EQ(all.GetCount(), 1);
    EXPECT_EQ(all[0], sibling.get());
    EXPECT_TRUE(sibling->disabled);
    EXPECT_FALSE(child->disabled);
    EXPECT_FALSE(hidden->disabled);
    EXPECT_FALSE(modal->disabled);
}

} // namespace
