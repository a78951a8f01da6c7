/*
 * Builds push buttons and check boxes from JSON in the fixture's window and checks which colours
 * they draw, which notifications they send and which repaints they ask for. Most tests set the
 * state fields or hand messages straight to the control, then read single pixels after Draw or
 * filter the recorded events with Notified. The last test goes the whole way round instead, from
 * pushed mouse events through the window to the button. Events add up within a test until they are
 * cleared, so the expected counts are running totals.
 */
#include "gui/controls/SGuiButton.h"

#include <gtest/gtest.h>

#include "graphics/SImage.h"
#include "gui/controls/ControlWindow.h"
#include "platform/MessageLoop.h"
#include "platform/WindowPosition.h"

namespace {

constexpr uint32_t kHoverFill = 0x112233;
constexpr uint32_t kPressedFill = 0x445566;
constexpr const char* kPush = R"({"type":4346958,"id":40,"caption":"Play"})";

class SGuiButtonTest : public ControlWindowTest {
protected:
    // Deferred repaints waiting for the window.
    int PendingRepaints() {
        // Counting consumes: PM_REMOVE takes each message out, so a second call counts only the
        // repaints asked for since the first. The filter names WM_DEFERRED_PAINT as both its
        // lowest and highest message and leaves others queued. The window's flag is cleared too,
        // so that it agrees with the emptied queue.
        int count = 0;
        MSG msg;
        while (platform::PeekMessage(msg, m_window.handle, WM_DEFERRED_PAINT, WM_DEFERRED_PAINT,
                                     PM_REMOVE))
            count++;
        m_window.repaintPending = false;
        return count;
    }
    // Returns the wParam of each matching event in the order recorded, so one comparison checks
    // the number of notifications, their order and the value they carried.
    static std::vector<WPARAM> Notified(const void* receiver, uint32_t code) {
        std::vector<WPARAM> values;
        for (const EVENT& event : Events())
            if (event.receiver == receiver && event.code == code) values.push_back(event.wParam);
        return values;
    }
};

TEST_F(SGuiButtonTest, TheDisabledStateWinsThenCheckedThenHoverThenPressed) {
    SGuiButton* button = Build<SGuiButton>(kPush, 80, 30);
    EXPECT_EQ(button->backgroundColor, SGuiButton::kPushBackground);
    EXPECT_EQ(button->textColor, SGuiButton::kPushText);
    button->hoverFill = kHoverFill;
    button->pressedFill = kPressedFill;
    // Each row after the first keeps a weaker state switched on and adds a stronger one, so the
    // expected fill shows which state wins, not just that a state has a colour.
    const struct {
        const char* name;
        bool enabled, checked, hover, pressed;
        uint32_t fill;
        uint32_t edge; // the border, or the fill without one
    } cases[] = {
        {"normal", true, false, false, false, SGuiButton::kPushBackground,
         SGuiButton::kPushBackground},
        {"pressed", true, false, false, true, kPressedFill, SGuiButton::kPressedBorder},
        {"hover over pressed", true, false, true, true, kHoverFill, SGuiButton::kHoverBorder},
        {"checked over hover", true, true, true, true, SGuiButton::kCheckedFill,
         SGuiButton::kCheckedFill},
        {"disabled over all", false, true, true, true, SGuiButton::kDisabledFill,
         SGuiButton::kDisabledFill},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four flags are written for every row, so nothing carries over from the row before.
        button->enabled = c.enabled;
        button->checked = c.checked;
        button->hover = c.hover;
        button->pressed = c.pressed;
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        Draw(c.name == std::string("normal") ? "button" : nullptr);
        EXPECT_EQ(At(40, 3), c.fill);
        // The first and last pixels of the 80 x 30 button, where a border would lie. States
        // without one show the fill here.
        EXPECT_EQ(At(0, 0), c.edge);
        EXPECT_EQ(At(79, 29), c.edge);
    }
    // The button still has the last row's state: disabled, with the other three flags set.
    Draw("button-disabled");
}

TEST_F(SGuiButtonTest, ClicksNotifyTheValueAndCheckButtonsToggle) {
    SGuiButton* button = Build<SGuiButton>(kPush, 80, 30);
    RecordingControl listener;
    button->listener = &listener;
    // The button's value travels as the wParam of its notifications, to the window and to the
    // listener alike.
    button->value = 1234;
    const GUIMOUSE at{10, 10};
    button->OnMessage(kCtrlMouseEnter, 0, 0, nullptr);
    button->OnMouse(kCtrlLeftDown, at);
    EXPECT_TRUE(button->pressed);
    EXPECT_TRUE(button->hover);
    button->OnMouse(kCtrlLeftClick, at);
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(Notified(&m_window, SGuiButton::kNotifyClicked), (std::vector<WPARAM>{1234}));
    EXPECT_EQ(Notified(&listener, SGuiButton::kNotifyClicked), (std::vector<WPARAM>{1234}));
    // Leaving clears both; coming back with the button held shows hover.
    button->OnMouse(kCtrlLeftDown, at);
    // The mouse leaves while the button is still down, with no click in between. The press is
    // dropped, and entering again does not bring it back.
    button->OnMessage(kCtrlMouseLeave, 0, 0, nullptr);
    EXPECT_FALSE(button->hover);
    EXPECT_FALSE(button->pressed);
    button->OnMessage(kCtrlMouseEnter, 0, 0, nullptr);
    EXPECT_TRUE(button->hover);
    EXPECT_FALSE(button->pressed);

    button->style = SGuiButton::kStyleCheckButton;
    // The push button's click is still recorded; without clearing, the check for no kNotifyClicked
    // at the end would fail.
    Events().clear();
    // A click alone toggles a check button, with no kCtrlLeftDown before it.
    button->OnMouse(kCtrlLeftClick, at);
    EXPECT_TRUE(button->checked);
    button->OnMouse(kCtrlLeftClick, at);
    EXPECT_FALSE(button->checked);
    // Both directions notify, on and off, and each sends the button's value, not the new checked
    // state.
    EXPECT_EQ(Notified(&m_window, SGuiButton::kNotifyChecked), (std::vector<WPARAM>{1234, 1234}));
    EXPECT_TRUE(Notified(&m_window, SGuiButton::kNotifyClicked).empty());
}

TEST_F(SGuiButtonTest, SetCheckedWithoutNotifyIsSilentAndToggleIsNot) {
    SGuiButton* button = Build<SGuiButton>(kPush, 80, 30);
    m_window.Show(true);
    // Handles what showing the window has queued, so that the repaint counts below start from
    // zero.
    DispatchWaiting();
    button->SetChecked(true, /*notify=*/false);
    EXPECT_TRUE(button->checked);
    EXPECT_TRUE(Notified(&m_window, SGuiButton::kNotifyChecked).empty());
    // The silent change asks for no repaint either. The new fill is seen below because Draw is
    // called explicitly.
    EXPECT_EQ(PendingRepaints(), 0);
    Draw();
    EXPECT_EQ(At(40, 3), SGuiButton::kCheckedFill);
    button->Toggle();
    EXPECT_FALSE(button->checked);
    EXPECT_EQ(Notified(&m_window, SGuiButton::kNotifyChecked).size(), 1u);
    EXPECT_EQ(PendingRepaints(), 1);
    button->SetChecked(true, /*notify=*/true);
    // Notifications add up to 2 since the events are never cleared here, while PendingRepaints
    // empties its queue and so gives 1 for each step.
    EXPECT_EQ(Notified(&m_window, SGuiButton::kNotifyChecked).size(), 2u);
    EXPECT_EQ(PendingRepaints(), 1);
}

TEST_F(SGuiButtonTest, ACheckBoxShowsItsBoxAndNeverHoverColours) {
    SGuiButton* box =
        Build<SGuiButton>(R"({"type":4346958,"style":2,"caption":"Loop","align":16})", 100, 30);
    EXPECT_EQ(box->backgroundColor, SGuiButton::kBoxBackground);
    EXPECT_EQ(box->hoverBorder, SGuiBase::kNoColor);
    box->OnMessage(kCtrlMouseEnter, 0, 0, nullptr);
    EXPECT_FALSE(box->hover);
    Draw("checkbox");
    // The 12-pixel box 4 pixels in, centred vertically: a frame around the inside.
    EXPECT_EQ(At(4, 9), SGuiButton::kBoxFrame);
    // The box covers columns 4 to 15 and, at (30 - 12) / 2 = 9, rows 9 to 20. So (4, 9) is the
    // frame's corner, (9, 14) lies inside it and (3, 14) just left of it.
    EXPECT_EQ(At(9, 14), SGuiButton::kBoxUnchecked);
    EXPECT_EQ(At(3, 14), SGuiButton::kBoxBackground);
    EXPECT_TRUE(Shows({20, 0, 60, 30}, SGuiButton::kBoxText));
    GUIMOUSE mouse{8, 14};
    box->OnMouse(kCtrlLeftClick, mouse);
    EXPECT_TRUE(box->checked);
    EXPECT_EQ(Notified(&m_window, SGuiButton::kNotifyChecked).size(), 1u);
    Draw("checkbox-checked");
    EXPECT_EQ(At(9, 14), SGuiButton::kBoxChecked);
    // The box is still checked, so this also shows that the disabled colour wins over the checked
    // one.
    box->Enable(false);
    Draw();
    EXPECT_EQ(At(9, 14), SGuiButton::kBoxDisabled);
    // Check-box colours have no "not set": opaque black draws black.
    box->boxFrame = SGuiBase::kNoColor;
    Draw();
    EXPECT_EQ(At(4, 9), 0u);
}

TEST_F(SGuiButtonTest, AnImageAndACaptionShowTogetherAndOpaqueBlackIsNoColour) {
    SGuiButton* button = Build<SGuiButton>(R"({"type":4346958,"align":17,"imageMode":0})", 60, 40);
    Draw();
    // The JSON gives no caption, so no text colour may appear before SetText.
    EXPECT_FALSE(Shows({0, 0, 60, 40}, SGuiButton::kPushText));
    SImage picture;
    ASSERT_TRUE(picture.Create(10, 10, SImage::kKindOpaque));
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++)
            SetPixel(picture, x, y, 0xFF0000FF);
    button->SetImageCopy(&picture);
    button->SetText("Go");
    Draw("button-image");
    EXPECT_EQ(At(3, 3), 0x0000FFu); // the picture at the top left
    EXPECT_TRUE(Shows({15, 10, 30, 20}, SGuiButton::kPushText));
    // A push slot of exactly 0xFF000000 is not set: the fill falls back.
    button->hover = true;
    button->hoverFill = SGuiBase::kNoColor;
    button->hoverBorder = SGuiBase::kNoColor;
    Draw();
    // Near the lower right corner, clear of both the picture and the caption. The button hovers,
    // yet shows its normal fill.
    EXPECT_EQ(At(55, 37), SGuiButton::kPushBackground);
}

TEST_F(SGuiButtonTest, AClickThroughTheWindowReachesTheButton) {
    SGuiButton* button = Build<SGuiButton>(kPush, 80, 30);
    // The window gets the button's size and sits at the origin, so (40, 15) is the middle of the
    // button.
    platform::MoveWindow(m_window.handle, 0, 0, 80, 30);
    m_window.Show(true);
    DispatchWaiting();
    button->value = 7;
    // The motion comes first to bring the mouse over the button; hover stays set after the release
    // because the mouse has not left.
    PushMotion(m_window.handle, 40, 15);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, true, 40, 15);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, false, 40, 15);
    DispatchWaiting();
    EXPECT_EQ(Notified(&m_window, SGuiButton::kNotifyClicked), (std::vector<WPARAM>{7}));
    EXPECT_TRUE(button->hover);
    EXPECT_FALSE(button->pressed);
    SString type;
    button->GetType(type);
    EXPECT_STREQ(type.GetText(), "Button");
}

} // namespace
