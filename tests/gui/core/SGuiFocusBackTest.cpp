#include <gtest/gtest.h>

#include <functional>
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
        // The main window's pages: a text on the first, a question's on the second.
        m_pages = m_main.window->rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
        m_text = AddControl(*m_pages->AddPage(), -1);
        m_question = AddControl(*m_pages->AddPage(), -1);
        m_pages->SetPage(0);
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
    SGuiCell* m_pages = nullptr;
    RecordingControl* m_text = nullptr;
    RecordingControl* m_question = nullptr;
};

// A box that ends its run when told a task is done, as a person's answer would.
class AnsweringGui : public RecordingGui {
public:
    static constexpr int64_t kAnswered = 7;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override {
        if (code == kGuiTaskDone) EndModal(kAnswered);
        return RecordingGui::OnMessage(code, wParam, lParam, x);
    }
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

// The keys went to the box; a question then showed its page in the main window and
// took the keys there: the text on the page it hides gets none of them. With the
// text's page back, the keys come back to it.
TEST_F(SGuiFocusBackTest, APageShownWhileABoxHasTheKeysTakesThemWhenTheWindowGetsThem) {
    m_main.window->SetFocusControl(m_text, /*notify=*/true);
    m_box.window->SetFocusControl(m_box.first, /*notify=*/true);
    m_pages->SetPage(1);
    Focus(m_box, SDL_WINDOWEVENT_FOCUS_LOST);
    Focus(m_main, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(GetFocusControl(), nullptr);
    EXPECT_EQ(KeyReceiver(), nullptr);

    // The question answered: the box has the keys again, then the text's page shows.
    Focus(m_main, SDL_WINDOWEVENT_FOCUS_LOST);
    Focus(m_box, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(GetFocusControl(), m_box.first);
    m_pages->SetPage(0);
    EXPECT_EQ(GetFocusControl(), m_box.first);
    Focus(m_box, SDL_WINDOWEVENT_FOCUS_LOST);
    Focus(m_main, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(GetFocusControl(), m_text);
    EXPECT_EQ(KeyReceiver(), m_text);
}

// The control that had the keys when the window lost them gets them back only while
// a person could type in it; else the page shown over it gives its own, if any.
TEST_F(SGuiFocusBackTest, AControlHiddenOrDisabledSinceGetsNoKeys) {
    struct CASE {
        const char* name;
        std::function<void(bool)> change; // made with true, undone with false
        bool toQuestion;                  // else to none
    };
    const CASE cases[] = {
        {"disabled", [this](bool made) { m_text->enabled = !made; }, false},
        {"hidden", [this](bool made) { m_text->visible = !made; }, false},
        {"under a page shown without a switch",
         [this](bool made) {
             m_pages->currentPage = made ? 1 : 0;
             m_pages->pageFocus[1] = made ? m_question : nullptr;
         },
         true},
        {"under a page with nothing remembered",
         [this](bool made) { m_pages->currentPage = made ? 1 : 0; }, false},
    };
    for (const CASE& each : cases) {
        SCOPED_TRACE(each.name);
        m_main.window->SetFocusControl(m_text, /*notify=*/true);
        Focus(m_main, SDL_WINDOWEVENT_FOCUS_LOST);
        each.change(true);
        Focus(m_main, SDL_WINDOWEVENT_FOCUS_GAINED);
        const void* expected = each.toQuestion ? m_question : nullptr;
        EXPECT_EQ(GetFocusControl(), expected);
        EXPECT_EQ(KeyReceiver(), expected);
        each.change(false);
        m_main.window->SetFocusControl(nullptr, /*notify=*/false);
    }
}

// A box run over a box its owner ends: the run ends as abandoned, whatever the box
// would have answered, and boxes of other owners run on.
TEST_F(SGuiFocusBackTest, AWindowEndsTheRunsOfTheBoxesItOwns) {
    for (const SHOWN* owner : {&m_box, &m_main}) {
        SCOPED_TRACE(owner == &m_box ? "its own box" : "its box's box");
        AnsweringGui runner;
        ASSERT_TRUE(runner.Create(kFramed, m_box.window->handle, 0, /*offscreenWindow=*/false));
        SGui* ending = owner->window.get();
        bool ended = false;
        const int64_t result = runner.DoModal(
            0, nullptr,
            [&](SGui*, WPARAM, LPARAM) {
                // Queued for the run: the owner's end, then the person's answer.
                platform::PostMessage(runner.handle, WM_TASK_DONE, 0, 0);
                ended = ending->EndOwnedModalRuns();
            },
            /*disableAll=*/true);
        EXPECT_TRUE(ended);
        EXPECT_EQ(result, SGui::kModalAbandoned);
    }
    AnsweringGui other;
    ASSERT_TRUE(other.Create(kFramed, nullptr, 0, /*offscreenWindow=*/false));
    bool ended = true;
    const int64_t result = other.DoModal(
        0, nullptr,
        [&](SGui*, WPARAM, LPARAM) {
            platform::PostMessage(other.handle, WM_TASK_DONE, 0, 0);
            ended = m_box.window->EndOwnedModalRuns();
        },
        /*disableAll=*/true);
    EXPECT_FALSE(ended);
    EXPECT_EQ(result, AnsweringGui::kAnswered);
}

} // namespace
