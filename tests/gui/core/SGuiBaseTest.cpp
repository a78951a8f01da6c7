/*
 * Checks what controls share through their base class: creation, notifications, focus, tips,
 * scrolling, the blinking caret, drawing and the ownership of images. The fixture shows a window
 * filled by one RecordingControl, so control and client coordinates coincide. Messages and
 * notifications land in one list, Events(), in the order of delivery, and CodesOf picks out those
 * of one receiver. Tests clear the list just before the step they check, and scrolling tests set
 * content and view sizes before they send mouse codes.
 */
#include "gui/core/SGuiBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/ImagePixels.h"
#include "core/io/SMem.h"
#include "graphics/Pictures.h"
#include "graphics/SSurface.h"
#include "gui/GuiTest.h"
#include "gui/core/SAPPSTATE.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

constexpr uint32_t kTypeList = 0x4C5354; // "LST"

// A shown window whose content is one 200 x 100 control.
class SGuiBaseTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(m_window.Create(0, nullptr, 0, false));
        m_window.SetClientSize(200, 100);
        m_window.Show(true);
        // The size -1 makes the control's cell flexible, so as the only cell it takes the whole
        // 200 x 100 area.
        m_control = AddControl(m_window.rootCell, -1);
        ASSERT_TRUE(m_window.LayoutCells(nullptr, true));
        DispatchWaiting();
        // Showing and laying out the window has already produced events. They are dispatched and
        // dropped here so that a test sees only its own.
        Events().clear();
    }
    void TearDown() override {
        platform::ReleaseCapture();
        // The platform's button state outlives the window, so a test that left the button pressed
        // must not hand it on to the next one.
        PushButton(nullptr, SDL_BUTTON_LEFT, /*down=*/false, -1000, -1000);
        Destroy(m_window);
        GuiTest::TearDown();
    }
    // Content of a size in the control's 200 x 100 area, with the bars it needs.
    void Scrollable(int width, int height, bool horizontal, bool vertical) {
        m_control->hScroll = horizontal;
        m_control->vScroll = vertical;
        m_control->SetContentSize(width, height);
        // The view depends on which bars show, and that depends on the content, so this order
        // matters. With content 400 x 240 and both bars the view is 192 x 92, 8 pixels less each
        // way.
        REC2 view = m_control->GetViewRect();
        m_control->SetViewSize(view.w, view.h);
    }
    // Calls the handler directly with control coordinates, past the platform's queue. The
    // platform's button state does not change, so tests of the capture push a real press as well.
    int64_t Mouse(uint32_t code, int x, int y) {
        return m_control->OnMouse(code, GUIMOUSE{x, y});
    }

    RecordingGui m_window;
    // The cell in m_window owns the control; this pointer is valid only while the control stays in
    // the layout.
    RecordingControl* m_control = nullptr;
};

TEST_F(SGuiBaseTest, ControlsTakeSerialNumbersAndCreateOnce) {
    RecordingControl first, second;
    EXPECT_EQ(second.serial, first.serial + 1);
    EXPECT_GE(first.serial, 32u);
    EXPECT_FALSE(first.created);
    ASSERT_TRUE(first.Create(0x5));
    // A second Create is refused and changes nothing: the style stays 0x5.
    EXPECT_FALSE(first.Create(0x7));
    EXPECT_EQ(first.style, 0x5u);
    EXPECT_TRUE(first.visible && first.live && first.enabled);
    EXPECT_EQ(first.font, AppState->fonts[kFontNormal].get());
    EXPECT_EQ(first.boldFont, AppState->fonts[kFontBold].get());
    EXPECT_EQ(first.backgroundColor, 0x3C3C3Cu);
    EXPECT_EQ(first.accentColor, 0x91603Du);
    EXPECT_EQ(first.imageMode, 8);
    EXPECT_EQ(first.hSpacing, 1);
    EXPECT_EQ(first.dragState, SGuiBase::kNoDrag);
    // Filled beforehand, so that a GetType that left the string alone would be noticed.
    SString type = "x";
    first.GetType(type);
    EXPECT_TRUE(type.IsEmpty());
}

TEST_F(SGuiBaseTest, NotificationsReachThePageAndFromCode4000TheListener) {
    RecordingPage page;
    RecordingControl listener;
    m_control->cell->page = &page;
    m_control->typeCode = kTypeList;
    m_control->listener = &listener;
    XPARAM x;
    // Pointing the item at the parameter itself gives an address that can be recognised on
    // arrival.
    x.item[0] = &x;
    m_control->Notify(4005, 3, 0, &x);
    m_control->Notify(kNotifyScrolled, 0, 0, nullptr);
    // Code 4005 goes to the page first and then to the listener, kNotifyScrolled to the page
    // alone: 2 + 1 events.
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[0].receiver, &page);
    EXPECT_EQ(Events()[0].code, 4005u);
    EXPECT_EQ(Events()[0].x.item[0], &x);
    EXPECT_EQ(Events()[1].receiver, &listener);
    EXPECT_EQ(Events()[1].sender, m_control);
    EXPECT_EQ(Events()[1].wParam, 3u);
    EXPECT_EQ(Events()[2].receiver, &page);
    EXPECT_EQ(Events()[2].code, uint32_t(kNotifyScrolled));

    // Without a page the window is told; without a listener the control itself.
    Events().clear();
    m_control->cell->page = nullptr;
    m_control->listener = nullptr;
    m_control->Notify(4001, 0, 0, nullptr);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].receiver, &m_window);
    EXPECT_EQ(Events()[1].receiver, m_control);
    // Outside a window no one is.
    RecordingControl loose;
    // With no cell there is no page or window to tell, and the call answers 0.
    EXPECT_EQ(loose.Notify(4001, 0, 0, nullptr), 0);
}

TEST_F(SGuiBaseTest, StateChangesTellTheControl) {
    m_control->SetText("Hello");
    EXPECT_TRUE(m_control->HasText());
    SString text;
    m_control->GetText(text);
    EXPECT_STREQ(text.GetText(), "Hello");
    m_control->Enable(false);
    // The second call finds the state unchanged and sends nothing, so the list below holds
    // kCtrlEnabled once.
    m_control->Enable(false);
    m_control->SetFonts(AppState->fonts[kFontFixed].get(), nullptr);
    EXPECT_EQ(m_control->font, AppState->fonts[kFontFixed].get());
    EXPECT_EQ(CodesOf(m_control),
              (std::vector<uint32_t>{kCtrlTextChanged, kCtrlEnabled, kCtrlFontsChanged}));
    EXPECT_EQ(Events()[1].wParam, 0u);

    // Each call replaces the former value. The two low bits are kept as they are, 0x20 wins when
    // it comes with 0x10, so 0x30 is stored as 0x20, and an unknown bit such as 0x4 is dropped.
    const struct {
        uint32_t flags;
        uint32_t stored;
    } alignments[] = {{0x3, 0x3}, {0x1, 0x1}, {0x2 | 0x10, 0x12}, {0x30, 0x20}, {0x4, 0x0}};
    for (const auto& a : alignments) {
        SCOPED_TRACE(a.flags);
        m_control->SetAlign(a.flags);
        EXPECT_EQ(m_control->alignment, a.stored);
    }
}

TEST_F(SGuiBaseTest, DisablingTheFocusedControlTakesTheFocusAway) {
    RecordingPage page;
    m_control->cell->page = &page;
    m_control->SetFocus();
    EXPECT_TRUE(m_control->HasFocus());
    // Drops the events of gaining the focus, so that the loss is the one code the page is expected
    // to have.
    Events().clear();
    m_control->Enable(false);
    EXPECT_FALSE(m_control->HasFocus());
    EXPECT_EQ(GetFocusControl(), nullptr);
    std::vector<uint32_t> toPage = CodesOf(&page);
    EXPECT_EQ(toPage, (std::vector<uint32_t>{kNotifyFocusLost}));
    RecordingControl loose;
    EXPECT_FALSE(loose.HasFocus());
}

TEST_F(SGuiBaseTest, TipsShowWhileTheMouseIsOverTheControl) {
    // The tab between the text and its key turns into an equals sign in the window's tip.
    m_control->tip = "Zoom\tZ";
    m_control->OnMessage(kCtrlMouseEnter, 0, 0, nullptr);
    EXPECT_STREQ(m_window.tip.GetText(), "Zoom=Z");
    EXPECT_TRUE(m_window.repaintPending);
    Mouse(kCtrlLeftDown, 5, 5);
    EXPECT_TRUE(m_window.tip.IsEmpty());
    // Entering again puts the tip back, so that the leave below has something to remove; the click
    // had already cleared it.
    m_control->OnMessage(kCtrlMouseEnter, 0, 0, nullptr);
    m_control->OnMessage(kCtrlMouseLeave, 0, 0, nullptr);
    EXPECT_TRUE(m_window.tip.IsEmpty());
}

TEST_F(SGuiBaseTest, SizesBelowZeroCountAsZeroAndTheScrollFollowsThem) {
    m_control->SetViewSize(-5, 10);
    EXPECT_EQ(m_control->viewSize, (VEC2{0, 10}));
    m_control->SetContentSize(1000, 500);
    m_control->SetViewSize(200, 100);
    m_control->scroll = {700, 300};
    // The furthest position is content less view: 800 - 200 = 600 lowers x from 700, while 500 -
    // 100 = 400 leaves y at 300.
    m_control->SetContentSize(800, 500);
    EXPECT_EQ(m_control->scroll, (VEC2{600, 300}));
    // The position is only lowered, never raised.
    m_control->scroll = {10, 10};
    m_control->SetViewSize(100, 50);
    EXPECT_EQ(m_control->scroll, (VEC2{10, 10}));
}

TEST_F(SGuiBaseTest, ThumbsShowTheViewsShareOfTheContent) {
    // A 200-pixel track: the control is 200 wide and only the horizontal bar shows.
    const struct {
        int content;
        // The length is track times view over content: 200 * 250 / 1000 = 50. For 100000 that
        // falls below one pixel, and the least length of 8 applies.
        int thumb;
    } cases[] = {{1000, 50}, {100000, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        m_control->hScroll = true;
        m_control->SetContentSize(c.content, 0);
        m_control->SetViewSize(250, 0);
        REC2 track, thumb;
        m_control->GetHScrollRects(track, &thumb, /*inset=*/false);
        EXPECT_EQ(track, (REC2{0, 92, 200, 8}));
        EXPECT_EQ(thumb, (REC2{0, 92, c.thumb, 8}));
        // The inset leaves out the row next to the content: the thumb starts at 93 instead of 92
        // and is 7 high instead of 8.
        m_control->GetHScrollRects(track, &thumb, /*inset=*/true);
        EXPECT_EQ(thumb, (REC2{0, 93, c.thumb, 7}));
    }
    // A bar without content past the view does not show.
    m_control->SetContentSize(100, 0);
    REC2 track, thumb;
    m_control->GetHScrollRects(track, &thumb, /*inset=*/false);
    EXPECT_EQ(track, REC2{});
    EXPECT_EQ(thumb, REC2{});
    // The horizontal bar is still switched on, but as it does not show it takes no room from the
    // view.
    EXPECT_EQ(m_control->GetViewRect(), (REC2{0, 0, 200, 100}));
    // The right and bottom edges are exclusive, so (199, 99) is the last point inside.
    EXPECT_TRUE(m_control->IsInView(199, 99));
    EXPECT_FALSE(m_control->IsInView(200, 0));
}

TEST_F(SGuiBaseTest, ClicksOnTheTrackJumpAndTellTheOwner) {
    m_control->hScroll = true;
    m_control->SetContentSize(1000, 0);
    m_control->SetViewSize(250, 0);
    Events().clear();
    // The thumb covers 0..50; the middle of the track is 100.
    Mouse(kCtrlBarLeftDown, 100, 95);
    // The thumb's start moves to the click: 100 * 1000 / 200 = 500.
    EXPECT_EQ(m_control->scroll.x, 500);
    Mouse(kCtrlBarLeftDown, 199, 95);
    // 199 * 1000 / 200 = 995 lies past the end and is held at 1000 - 250 = 750.
    EXPECT_EQ(m_control->scroll.x, 750);
    std::vector<uint32_t> codes = CodesOf(m_control);
    // The control may receive other codes with a click, so only the scroll codes are counted: one
    // for each jump.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), uint32_t(kCtrlScrolled)), 2);
    std::vector<uint32_t> told = CodesOf(&m_window);
    EXPECT_EQ(told, (std::vector<uint32_t>{kNotifyScrolled, kNotifyScrolled}));
    // Outside the bars nothing moves.
    Events().clear();
    Mouse(kCtrlBarLeftDown, 100, 50);
    EXPECT_EQ(m_control->scroll.x, 750);
    EXPECT_TRUE(CodesOf(&m_window).empty());
}

TEST_F(SGuiBaseTest, DraggingTheThumbCapturesTheMouseAndFollowsIt) {
    Scrollable(200, 1000, false, true);
    ASSERT_TRUE(m_control->IsVScrollVisible());
    // Without a button held there is no capture.
    m_control->CaptureMouse();
    EXPECT_EQ(platform::GetCapture(), nullptr);

    // The capture needs a button that the platform knows to be down, so the press goes through the
    // queue before the handler is called.
    PushButton(m_window.handle, SDL_BUTTON_LEFT, /*down=*/true, 195, 5);
    DispatchWaiting();
    // The thumb is 10 long at the track's top; grabbed 5 into it.
    Mouse(kCtrlBarLeftDown, 195, 5);
    EXPECT_EQ(m_control->dragState, SGuiBase::kDragVertical);
    EXPECT_EQ(m_control->dragOffset, 5);
    SWndApp* application = AppState->applicationWindow.get();
    // The hidden application window holds the platform's capture and remembers which control the
    // mouse belongs to.
    EXPECT_EQ(platform::GetCapture(), application->GetHandle());
    EXPECT_EQ(application->capturedControl, m_control);
    EXPECT_EQ(application->captureButton, SWndApp::kButtonLeft);
    // Pressing on the thumb itself only starts the drag; the content does not jump as it does for
    // a click on the track.
    EXPECT_EQ(m_control->scroll.y, 0);

    // The grab offset comes off first: (55 - 5) * 1000 / 100 = 500. The x of 150 is off the bar,
    // which does not matter during a drag.
    Mouse(kCtrlBarDragMove, 150, 55);
    EXPECT_EQ(m_control->scroll.y, 500);
    // (500 - 5) * 10 = 4950 is held at 1000 - 100 = 900.
    Mouse(kCtrlBarDragMove, 150, 500);
    EXPECT_EQ(m_control->scroll.y, 900);
    m_control->OnMouse(kCtrlBarDragEnd, GUIMOUSE{});
    EXPECT_EQ(m_control->dragState, SGuiBase::kNoDrag);
    EXPECT_FALSE(m_control->ScrollBarMouse({150, 20}, false));
}

TEST_F(SGuiBaseTest, ADragOnABarThatWentAwayScrollsToTheStart) {
    Scrollable(1000, 100, true, false);
    m_control->dragState = SGuiBase::kDragHorizontal;
    m_control->SetContentSize(100, 100);
    // Set after the content has shrunk, because SetContentSize would have lowered the position
    // itself and left the drag nothing to do.
    m_control->scroll.x = 300;
    EXPECT_TRUE(m_control->ScrollBarMouse({50, 95}, false));
    EXPECT_EQ(m_control->scroll.x, 0);
}

TEST_F(SGuiBaseTest, TheCaretBlinksOnlyWithTheFocus) {
    // Without the focus the request is ignored, and the window gets no blinking control.
    m_control->SetBlink(true);
    EXPECT_FALSE(m_control->blinking);
    EXPECT_EQ(m_window.blinkControl, nullptr);
    m_control->SetFocus();
    m_control->SetBlink(true);
    EXPECT_TRUE(m_control->blinking);
    EXPECT_EQ(m_window.blinkControl, m_control);
    // Losing the focus stops it.
    m_window.SetFocusControl(nullptr, true);
    EXPECT_FALSE(m_control->blinking);
    EXPECT_EQ(m_window.blinkControl, nullptr);
    // A control leaving stops its window's timer.
    m_control->SetFocus();
    m_control->SetBlink(true);
    m_window.ClearLayout(false);
    // Otherwise the window would go on blinking for a control that is no longer in its layout.
    EXPECT_EQ(m_window.blinkControl, nullptr);
}

TEST_F(SGuiBaseTest, TheMouseIsReadInTheControlsCoordinates) {
    platform::MoveWindow(m_window.handle, 300, 200, 200, 100);
    // The window stands at (300, 200) without a frame, so the cursor is at (10, 30) in the
    // control.
    platform::SetCursorPos(310, 230);
    VEC2 point{-1, -1};
    m_control->GetCursorPos(point);
    EXPECT_EQ(point, (VEC2{10, 30}));
    RecordingControl loose;
    // The values show that a control outside a window leaves the caller's point untouched.
    point = {-1, -1};
    loose.GetCursorPos(point);
    EXPECT_EQ(point, (VEC2{-1, -1}));
    EXPECT_EQ(loose.GetGpu(), nullptr);
    EXPECT_EQ(m_control->GetGpu(), &m_window.gpu);
}

// Scroll bars and the caret drawn into an offscreen context, read back.
TEST_F(SGuiBaseTest, ScrollBarsAndCaretDrawWhereTheyAre) {
    Scrollable(400, 240, true, true);
    ASSERT_TRUE(m_control->IsHScrollVisible() && m_control->IsVScrollVisible());
    m_control->scroll = {100, 40};
    m_control->blinking = true;
    m_control->caretPhase = 1;
    // The caret reaches past the view's edges at 192 and 92, so 6 x 30 is cut to 4 x 12.
    m_control->caretRect = {188, 80, 6, 30};
    SGpu gpu;
    ASSERT_TRUE(gpu.InitOffscreen(200, 100));
    ASSERT_TRUE(gpu.BeginDraw());
    gpu.Clear(0xFFFFFF);
    const REC2 area{0, 0, 200, 100};
    m_control->DrawCaret(&gpu);
    m_control->DrawScrollBars(&gpu, area, m_control->GetViewRect());
    gpu.EndDraw();
    std::unique_ptr<SImage> picture = ReadAll(gpu);
    SavePicture(*picture, "scroll-bars-and-caret");
    // The lambda refers to the variable picture, so after the second drawing it reads the new
    // image. The mask removes the alpha byte before the comparison.
    auto rgb = [&](int x, int y) { return PixelAt(*picture, x, y) & 0xFFFFFF; };
    // The horizontal track (0, 92, 192, 8); its thumb starts at 192 * 100 / 400 = 48,
    // 192 * 192 / 400 = 92 long, a row short on the inside.
    EXPECT_EQ(rgb(10, 95), SGuiBase::kTrackColor);
    EXPECT_EQ(rgb(50, 92), SGuiBase::kTrackColor);
    EXPECT_EQ(rgb(50, 95), SGuiBase::kAccentColor);
    // The thumb's last column: 48 + 92 = 140 is the first one past it.
    EXPECT_EQ(rgb(139, 99), SGuiBase::kAccentColor);
    EXPECT_EQ(rgb(140, 95), SGuiBase::kTrackColor);
    // The vertical one (192, 0, 8, 92); thumb from 92 * 40 / 240 = 15, 92 * 92 / 240 = 35 long.
    EXPECT_EQ(rgb(195, 14), SGuiBase::kTrackColor);
    EXPECT_EQ(rgb(192, 20), SGuiBase::kTrackColor);
    EXPECT_EQ(rgb(195, 20), SGuiBase::kAccentColor);
    // 15 + 35 = 50 is the first row below the thumb.
    EXPECT_EQ(rgb(195, 50), SGuiBase::kTrackColor);
    EXPECT_EQ(rgb(196, 96), SGuiBase::kTrackColor); // the corner
    // The caret, cut at the view's edge.
    EXPECT_EQ(rgb(188, 85), SGuiBase::kCaretColor);
    EXPECT_EQ(rgb(191, 91), SGuiBase::kCaretColor);
    EXPECT_EQ(rgb(187, 85), 0xFFFFFFu);
    EXPECT_EQ(rgb(188, 79), 0xFFFFFFu);
    EXPECT_EQ(m_control->GetCaretRect(), (REC2{188, 80, 4, 12}));

    // A disabled control's thumbs take the disabled colour; off phase, no caret.
    m_control->Enable(false);
    m_control->caretPhase = 0;
    ASSERT_TRUE(gpu.BeginDraw());
    gpu.Clear(0xFFFFFF);
    m_control->DrawCaret(&gpu);
    m_control->DrawScrollBars(&gpu, area, m_control->GetViewRect());
    gpu.EndDraw();
    picture = ReadAll(gpu);
    SavePicture(*picture, "scroll-bars-disabled");
    EXPECT_EQ(rgb(50, 95), SGuiBase::kDisabledColor);
    EXPECT_EQ(rgb(195, 20), SGuiBase::kDisabledColor);
    EXPECT_EQ(rgb(188, 85), 0xFFFFFFu);
}

TEST_F(SGuiBaseTest, ControlsReleaseTheSurfacesTheyMade) {
    SImage picture;
    ASSERT_TRUE(picture.Create(4, 4, SImage::kKindAlpha));
    const int before = m_window.gpu.GetSurfaceCount();
    SGuiCell* slot = m_window.rootCell.AddCell(SGuiCell::kColumns, 10, 0, -1);
    // A surface left behind in each round would raise the count by 1000 at the end.
    for (int i = 0; i < 1000; i++) {
        auto control = std::make_unique<RecordingControl>();
        control->Create(0);
        // Taken before the control moves into the cell, and valid until Clear deletes the control.
        RecordingControl* made = control.get();
        ASSERT_TRUE(slot->SetControl(std::move(control)));
        ASSERT_EQ(made->SetImageCopy(&picture), nullptr);
        ASSERT_NE(made->image, nullptr);
        slot->Clear(/*deleteControl=*/true);
    }
    EXPECT_EQ(m_window.gpu.GetSurfaceCount(), before);
}

TEST_F(SGuiBaseTest, ASurfaceTheCallerKeepsIsHandedBack) {
    SImage picture;
    ASSERT_TRUE(picture.Create(4, 4, SImage::kKindAlpha));
    SSurface* kept = m_window.gpu.CreateSurface(&picture);
    ASSERT_NE(kept, nullptr);
    // This count includes the kept surface; the numbers below are measured from it.
    const int count = m_window.gpu.GetSurfaceCount();
    // The setters return the caller's surface that was shown until now, and null when there was
    // none. SetSurface leaves the ownership with the caller.
    EXPECT_EQ(m_control->SetSurface(kept), nullptr);
    EXPECT_FALSE(m_control->imageOwned);
    // The control's own surface replaces it; the kept one comes back.
    EXPECT_EQ(m_control->SetImage(&picture), kept);
    EXPECT_TRUE(m_control->imageOwned);
    EXPECT_EQ(m_window.gpu.GetSurfaceCount(), count + 1);
    // The control's former surface is released as the new one is made, so the count stays one
    // above. Null comes back because the replaced surface was not the caller's.
    EXPECT_EQ(m_control->SetImageCopy(&picture), nullptr);
    EXPECT_EQ(m_window.gpu.GetSurfaceCount(), count + 1);
    // An owned surface is released when another is shown, or when none can be made.
    EXPECT_EQ(m_control->SetSurface(kept), nullptr);
    EXPECT_EQ(m_window.gpu.GetSurfaceCount(), count);
    // No surface is made for resource 0: the control ends up without an image, yet the caller
    // still gets the kept surface back.
    EXPECT_EQ(m_control->SetImageResource(0), kept);
    EXPECT_EQ(m_control->image, nullptr);
    // Gives the control a surface of its own again, so that the failing load below has one to
    // release.
    m_control->SetImageCopy(&picture);
    SMem damaged;
    damaged.WriteString("not a picture", -1);
    // Writing leaves the position at the end; the load should meet the text itself.
    damaged.Seek(0);
    EXPECT_EQ(m_control->LoadImage(&damaged), nullptr);
    EXPECT_EQ(m_control->image, nullptr);
    EXPECT_EQ(m_window.gpu.GetSurfaceCount(), count);
    EXPECT_EQ(m_control->SetImage(nullptr), nullptr);
    // Outside a window nothing is made.
    RecordingControl loose;
    EXPECT_EQ(loose.SetImageCopy(&picture), nullptr);
    EXPECT_EQ(loose.image, nullptr);
}

} // namespace
