#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/PushEvents.h"
#include "gui/GuiTest.h"
#include "gui/core/SGui.h"
#include "platform/Focus.h"
#include "platform/MessageLoop.h"

namespace {

constexpr uint64_t kFramed = SGui::kStyleBorder | SGui::kStyleCaption;

// A main window and a box it owns, each shown with two controls, as the display
// gives and takes their focus when the person goes to another program and back.
class SGuiFocusBackTest : public GuiTest {
protected:
    struct SHOWN {
        std::unique_ptr<RecordingGui> window;
        RecordingControl* first = nullptr;
        RecordingControl* second = nullptr;
    };

    void SetUp() override {
        GuiTest::SetUp();
        m_main = Make(nullptr);
        m_box = Make(m_main.window->handle);
    }
    void TearDown() override {
        m_box.window.reset();
        m_main.window.reset();
        GuiTest::TearDown();
    }
    static SHOWN Make(HWND owner) {
        SHOWN shown;
        shown.window = std::make_unique<RecordingGui>();
        EXPECT_TRUE(shown.window->Create(kFramed, owner, 0, /*offscreenWindow=*/false));
        shown.first = AddControl(shown.window->rootCell, 50);
        shown.second = AddControl(shown.window->rootCell, 50);
        shown.window->Show(true);
        return shown;
    }
    static void Focus(const SHOWN& shown, SDL_WindowEventID change) {
        PushWindowEvent(shown.window->handle, change);
        DispatchWaiting();
    }
    // The control a typed key reaches, null for none.
    static const void* KeyReceiver() {
        Events().clear();
        PushKey(SDLK_x, true);
        PushKey(SDLK_x, false);
        DispatchWaiting();
        for (const EVENT& event : Events())
            if (event.code == kCtrlKeyDown) return event.receiver;
        return nullptr;
    }
    // What a control was told of its focus: 1 gained, 0 lost, in order.
    static std::vector<WPARAM> FocusToldTo(const void* control) {
        std::vector<WPARAM> told;
        for (const EVENT& event : Events())
            if (event.receiver == control && event.code == kCtrlFocus) told.push_back(event.wParam);
        return told;
    }

    SHOWN m_main;
    SHOWN m_box;
};

TEST_F(SGuiFocusBackTest, TheControlThatHadTheKeysGetsThemBackWithItsWindow) {
    for (const SHOWN* shown : {&m_main, &m_box}) {
        SCOPED_TRACE(shown == &m_main ? "the main window" : "the box");
        shown->window->SetFocusControl(shown->second, /*notify=*/true);
        Events().clear();
        Focus(*shown, SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_EQ(GetFocusControl(), nullptr);
        Focus(*shown, SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_EQ(GetFocusControl(), shown->second);
        EXPECT_EQ(FocusToldTo(shown->second), (std::vector<WPARAM>{0, 1}));
        EXPECT_EQ(KeyReceiver(), shown->second);
    }
}

// Each window gives the keys to its own control: the main window's went to the box
// before the program lost the focus, and come back when the main window gets it.
TEST_F(SGuiFocusBackTest, EachWindowGivesTheKeysBackToItsOwnControl) {
    m_main.window->SetFocusControl(m_main.second, /*notify=*/true);
    m_box.window->SetFocusControl(m_box.first, /*notify=*/true);
    Focus(m_box, SDL_WINDOWEVENT_FOCUS_LOST);
    Focus(m_main, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(GetFocusControl(), m_main.second);
    EXPECT_EQ(KeyReceiver(), m_main.second);
    Focus(m_box, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(GetFocusControl(), m_box.first);
    EXPECT_EQ(KeyReceiver(), m_box.first);
}

// A control the window chose while it had the focus back keeps the keys.
TEST_F(SGuiFocusBackTest, AControlFocusedSinceKeepsTheKeys) {
    m_main.window->SetFocusControl(m_main.second, /*notify=*/true);
    Focus(m_main, SDL_WINDOWEVENT_FOCUS_LOST);
    m_main.window->SetFocusControl(m_main.first, /*notify=*/true);
    Focus(m_main, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(GetFocusControl(), m_main.first);
    EXPECT_EQ(KeyReceiver(), m_main.first);
}

TEST_F(SGuiFocusBackTest, AControlDestroyedWhileItsWindowHadNoFocusLeavesNone) {
    for (const SHOWN* shown : {&m_main, &m_box}) {
        SCOPED_TRACE(shown == &m_main ? "the main window" : "the box");
        shown->window->SetFocusControl(shown->second, /*notify=*/true);
        Focus(*shown, SDL_WINDOWEVENT_FOCUS_LOST);
        shown->window->ClearLayout(/*resetFocus=*/false);
        RecordingControl* made = AddControl(shown->window->rootCell, 50);
        Focus(*shown, SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_EQ(GetFocusControl(), nullptr);
        EXPECT_EQ(KeyReceiver(), nullptr);
        EXPECT_TRUE(FocusToldTo(made).empty());
    }
}

} // namespace
