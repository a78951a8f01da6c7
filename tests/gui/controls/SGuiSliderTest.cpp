#include "gui/controls/SGuiSlider.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/controls/ControlWindow.h"
#include "gui/core/SAPPSTATE.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

constexpr uint32_t kFill = SGuiSlider::kFillColor;
constexpr uint32_t kBackground = SGuiBase::kBackgroundColor;

class SGuiSliderTest : public ControlWindowTest {
protected:
    // Shown at the screen's origin, to be pressed and dragged by display events.
    SGuiSlider* BuildShown(const std::string& ctrl, int width, int height) {
        SGuiSlider* slider = Build<SGuiSlider>(ctrl, width, height);
        platform::MoveWindow(m_window.handle, 0, 0, width, height);
        m_window.Show(true);
        DispatchWaiting();
        Events().clear();
        return slider;
    }
    int Changes() const {
        int count = 0;
        for (const EVENT& event : Events())
            count += event.receiver == &m_window && event.code == SGuiSlider::kNotifyChanged;
        return count;
    }
    static void Press(SGuiSlider* slider, uint32_t code, int x, int y) {
        slider->OnMouse(code, GUIMOUSE{x, y});
    }
};

TEST_F(SGuiSliderTest, TheThumbShowsTheValueOnTheTrack) {
    SGuiSlider* slider =
        Build<SGuiSlider>(R"({"type":5459012,"maxValue":100,"value":50})", 106, 20);
    EXPECT_EQ(slider->textColor, kFill);
    // The track inside a 2-pixel inset: 102 wide, the 6-pixel thumb at (102 - 6) / 2.
    EXPECT_EQ(slider->GetTrackArea(), (REC2{2, 2, 102, 16}));
    EXPECT_EQ(slider->GetThumbRect(), (REC2{2 + 48, 2, 6, 16}));
    Draw("slider");
    EXPECT_EQ(At(20, 10), kFill); // the track line at the middle row
    EXPECT_EQ(At(20, 9), kBackground);
    EXPECT_EQ(At(52, 3), kFill);
    slider->SetValue(100);
    EXPECT_EQ(slider->GetThumbRect().x, 2 + 96);
    slider->style |= SGuiSlider::kStyleVertical;
    slider->SetValue(0);
    EXPECT_EQ(slider->GetThumbRect(), (REC2{2, 2 + 10, 102, 6}));

    slider->style = 0;
    slider->Enable(false);
    Draw("slider-disabled");
    EXPECT_EQ(At(52, 10), SGuiSlider::kDisabledFill);
    EXPECT_EQ(At(1, 1), kBackground);
}

TEST_F(SGuiSliderTest, AClickJumpsAndOnlyTheThumbDrags) {
    SGuiSlider* slider = BuildShown(R"({"type":5459012,"maxValue":100})", 106, 20);
    // A click on the track: the value jumps there, no capture.
    PushMotion(m_window.handle, 80, 10);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, true, 80, 10);
    DispatchWaiting();
    EXPECT_EQ(slider->value, 76);
    EXPECT_EQ(AppState->applicationWindow->capturedControl, nullptr);
    PushMotion(m_window.handle, 30, 10);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, false, 30, 10);
    DispatchWaiting();
    EXPECT_EQ(slider->value, 76);
    EXPECT_EQ(Changes(), 1);

    // A press on the thumb captures the mouse; the value follows, also outside.
    const REC2 thumb = slider->GetThumbRect();
    PushMotion(m_window.handle, thumb.x + 2, 10);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, true, thumb.x + 2, 10, SDL_GetTicks() + 1000);
    DispatchWaiting();
    EXPECT_EQ(AppState->applicationWindow->capturedControl, slider);
    PushMotion(m_window.handle, 27, 40);
    DispatchWaiting();
    EXPECT_EQ(slider->value, 24);
    PushMotion(m_window.handle, 500, 10);
    DispatchWaiting();
    EXPECT_EQ(slider->value, 100);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, false, 500, 10, SDL_GetTicks() + 1000);
    DispatchWaiting();
    PushMotion(m_window.handle, 10, 10);
    DispatchWaiting();
    EXPECT_EQ(slider->value, 100);

    // A control that goes while it holds the capture ends the capture.
    PushButton(m_window.handle, SDL_BUTTON_LEFT, true, slider->GetThumbRect().x + 2, 10,
               SDL_GetTicks() + 2000);
    DispatchWaiting();
    ASSERT_EQ(AppState->applicationWindow->capturedControl, slider);
    Destroy(m_window);
    EXPECT_EQ(AppState->applicationWindow->capturedControl, nullptr);
    EXPECT_EQ(platform::GetCapture(), nullptr);
    PushMotion(nullptr, 30, 30);
    PushButton(nullptr, SDL_BUTTON_LEFT, false, 30, 30);
    DispatchWaiting();
}

TEST_F(SGuiSliderTest, TheWheelStepsByOneWithinTheRange) {
    SGuiSlider* slider = BuildShown(R"({"type":5459012,"maxValue":2,"value":1})", 60, 20);
    const struct {
        uint64_t style;
        WPARAM towardUser;
        int from;
        int to;
    } cases[] = {
        {0, 1, 1, 2},
        {0, 0, 1, 0},
        {0, 1, 2, 2}, // above the maximum is no step
        {0, 0, 0, 0},
        {SGuiSlider::kStyleVertical, 1, 1, 0},
        {SGuiSlider::kStyleVertical, 0, 1, 2},
        {SGuiSlider::kStyleStatic, 1, 1, 2}, // the meter too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.towardUser << " " << c.from);
        slider->style = c.style;
        slider->value = c.from;
        Events().clear();
        slider->OnMessage(kCtrlWheel, c.towardUser, 0, nullptr);
        EXPECT_EQ(slider->value, c.to);
        EXPECT_EQ(Changes(), c.from != c.to ? 1 : 0);
    }
    // Through the window: the wheel over the slider.
    slider->style = 0;
    slider->value = 1;
    PushMotion(m_window.handle, 20, 10);
    PushWheel(m_window.handle, 1, /*flipped=*/false);
    DispatchWaiting();
    EXPECT_EQ(slider->value, 0);
}

TEST_F(SGuiSliderTest, WithoutRoomOrRangeTheValueStaysAtTheStart) {
    SGuiSlider* slider = Build<SGuiSlider>(R"({"type":5459012})", 60, 20);
    EXPECT_EQ(slider->GetThumbRect().x, 2);
    Press(slider, kCtrlLeftDown, 40, 10);
    Press(slider, kCtrlCapturedMove, 50, 10);
    slider->OnMessage(kCtrlWheel, 1, 0, nullptr);
    EXPECT_EQ(slider->value, 0);
    EXPECT_EQ(Changes(), 0);
    Destroy(m_window);

    // A slider 4 pixels wide has a track of no length: a click is clean.
    SGuiSlider* narrow = Build<SGuiSlider>(R"({"type":5459012,"maxValue":10,"value":5})", 4, 20);
    EXPECT_EQ(narrow->GetTrackArea().w, 0);
    Press(narrow, kCtrlCapturedMove, 2, 10);
    EXPECT_EQ(narrow->value, 0);
    // Upright, the same slider has a track down its height, its top the high end.
    narrow->style |= SGuiSlider::kStyleVertical;
    narrow->value = 5;
    EXPECT_EQ(narrow->GetTrackArea().h, 16);
    Press(narrow, kCtrlCapturedMove, 2, 10);
    EXPECT_EQ(narrow->value, 5);
    Press(narrow, kCtrlCapturedMove, 2, 3);
    EXPECT_EQ(narrow->value, 9);
    Press(narrow, kCtrlCapturedMove, 2, 17);
    EXPECT_EQ(narrow->value, 0);
    Draw();
}

TEST_F(SGuiSliderTest, AMeterFillsBlocksOrABarUpToTheMaximumLessOne) {
    SGuiSlider* meter =
        Build<SGuiSlider>(R"({"type":5459012,"style":1,"maxValue":10,"value":9})", 100, 20);
    EXPECT_EQ(meter->backgroundColor, SGuiSlider::kMeterBackground);
    EXPECT_EQ(meter->disabledFill, SGuiBase::kNoColor);
    Draw("meter-full");
    // Full: (100 - 4) / 16 = 6 blocks and one more, clipped at the edge.
    for (int block = 0; block < 6; block++)
        EXPECT_EQ(At(2 + 16 * block + 7, 10), kFill) << block;
    EXPECT_EQ(At(2 + 16 * 6 + 1, 10), kFill);
    EXPECT_EQ(At(2 + 14, 10), kBackground); // the gap
    meter->value = 4;
    Draw();
    EXPECT_EQ(At(2 + 16 * 1 + 7, 10), kFill);
    EXPECT_EQ(At(2 + 16 * 2 + 7, 10), kBackground);

    // A meter of maximum 1 shows its value: empty, then full.
    meter->maximum = 1;
    meter->value = 0;
    Draw();
    EXPECT_EQ(At(9, 10), kBackground);
    meter->value = 1;
    Draw("meter-one");
    EXPECT_EQ(At(9, 10), kFill);
    EXPECT_EQ(At(2 + 16 * 6 + 1, 10), kFill);

    // Smooth and vertical: filled from the top by what is left of the maximum.
    meter->style = SGuiSlider::kStyleStatic | SGuiSlider::kStyleSmooth | SGuiSlider::kStyleVertical;
    meter->maximum = 10;
    meter->value = 0;
    Draw();
    EXPECT_EQ(At(50, 17), kFill);
    meter->value = 10;
    Draw();
    EXPECT_EQ(At(50, 3), kBackground);
    // A meter takes no clicks.
    Press(meter, kCtrlLeftDown, 50, 10);
    EXPECT_EQ(meter->value, 10);
    SString type;
    meter->GetType(type);
    EXPECT_STREQ(type.GetText(), "Slider");
}

} // namespace
