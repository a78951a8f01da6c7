#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/AppTest.h"
#include "editors/project/PPageProject.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/ProcessInterpreter.h"
#include "gui/boxes/BoxTest.h"
#include "gui/controls/SGuiTab.h"
#include "platform/Focus.h"
#include "platform/WindowPosition.h"
#include "project/PProjectModel.h"
#include "shell/PQuestion.h"

namespace {

constexpr const char* kSaveAsked = "Do you want to save your project?";

// Alt+F4 with no window manager to take it, as a person presses it: Alt held
// around a press of F4.
void PushAltF4() {
    PushKey(SDLK_LALT, true);
    PushKey(SDLK_F4, true);
    PushKey(SDLK_F4, false);
    PushKey(SDLK_LALT, false);
}

void PushPressOf(SDL_Keycode key) {
    PushKey(key, true);
    PushKey(key, false);
}

// A saved project open on the Script tab of the project page, its text clicked.
class CloseKeyTest : public AppTest {
protected:
    static void SetUpTestSuite() { ProcessInterpreter::Make(); }
    static void TearDownTestSuite() { ProcessInterpreter::Drop(); }
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        ASSERT_TRUE(m_app->GetProject().SaveProject());
        ASSERT_NE(Saved().find("this script is called"), std::string::npos);
        m_app->assistedScripting = false;
        m_app->SwitchScriptViews(false);
        m_app->SelectPage(PPage::kProjectPage);
        PPageProject* page = m_app->GetPageProject();
        ASSERT_NE(page, nullptr);
        page->ShowGameSettings();
        page->tab->SelectTab(page->tab->tabs[size_t(PPageProject::kScriptTab)]->id,
                             /*byUser=*/true);
        m_app->Redraw(/*force=*/true);
        ClickControl(page->codeView);
        PressKey(SDLK_END, {SDLK_LCTRL});
        ASSERT_FALSE(m_app->IsModified());
    }
    // A new line typed at the end of the script, then Alt+F4 and the key that
    // answers the question it brings, all before the program takes any of them;
    // answers the question asked while the window lives, empty for none.
    std::string TypeLineThenAltF4(const char* line, SDL_Keycode answer) {
        if (SGuiBase* question = Control(PQuestion::kTextId)) question->SetText("");
        PushPressOf(SDLK_RETURN);
        PushText(line);
        PushAltF4();
        PushPressOf(answer);
        DispatchWaiting();
        return TextOf(PQuestion::kTextId).GetText();
    }
    // The project file as saved.
    std::string Saved() const { return ReadFile("Games/Demo/Demo.varnok"); }
};

using CloseKeyBoxTest = BoxTestOn<AppTest>;
using CloseQuestionTest = BoxTestOn<CloseKeyTest>;

} // namespace

// The close comes in the key's turn, behind the line typed before it: the project
// is modified by then, so the question to save comes. Cancelled, the program goes
// on with the line; Yes saves it and the program ends.
TEST_F(CloseKeyTest, AltF4AsksToSaveTheLineTypedBeforeIt) {
    EXPECT_EQ(TypeLineThenAltF4("//kept", SDLK_ESCAPE), kSaveAsked);
    ASSERT_NE(m_app->handle, nullptr) << "cancelled: the program goes on";
    EXPECT_NE(std::string(TextOf(PPageProject::kCodeId).GetText()).find("//kept"),
              std::string::npos);
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_EQ(Saved().find("//kept"), std::string::npos);

    // Enter answers Yes: typed into the script, it would save nothing.
    TypeLineThenAltF4("//saved", SDLK_RETURN);
    EXPECT_EQ(m_app->handle, nullptr) << "the program ends";
    const std::string saved = Saved();
    EXPECT_NE(saved.find("//kept"), std::string::npos);
    EXPECT_NE(saved.find("//saved"), std::string::npos);
}

// In a box, Alt+F4 closes the box as its close button does; the main window stays.
TEST_F(CloseKeyBoxTest, AltF4ClosesTheBoxAsItsCloseButtonDoes) {
    ASSERT_TRUE(Build());
    m_app->Show(true);
    DuringRun([](SGui&) {
        PushText("CAVE");
        PushAltF4();
    });
    SString name("HOME");
    EXPECT_FALSE(m_app->ShowInputBox("Name", name, -1, 0)) << "closed as cancelled";
    DispatchWaiting();
    EXPECT_NE(m_app->handle, nullptr) << "the main window stays";
    EXPECT_FALSE(m_app->modalRunning);
}

// The save question is drawn in the main window: an open Replace box, which
// would cover part of it, hides while it is asked, and the question's keys reach
// it. Cancelled, the box comes back with the keyboard.
TEST_F(CloseQuestionTest, AnOpenReplaceBoxHidesWhileTheSaveQuestionShows) {
    // The close request may still be on its way when the look first runs: it
    // waits this many turns of the loop for the question.
    constexpr int kQuestionWaits = 10000;
    m_driver.onWatchdog = [this] { EndWaitingQuestion(); };
    PushPressOf(SDLK_RETURN);
    PushText("//line");
    DispatchWaiting();
    PressKey(SDLK_h, {SDLK_LCTRL});
    SGui* box = FindGuiWindow(platform::GetFocus());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box, m_app.get()) << "Ctrl+H opened the Replace box";
    ASSERT_TRUE(platform::IsWindowVisible(box->handle));

    bool asked = false;
    int waits = 0;
    std::function<void(SGui&)> look = [&](SGui&) {
        if (!m_app->IsMessageShown() && m_app->handle && ++waits < kQuestionWaits)
            return DuringRun(look);
        if (!m_app->IsMessageShown()) return;
        asked = true;
        EXPECT_FALSE(platform::IsWindowVisible(box->handle)) << "the box covers the question";
        EXPECT_EQ(platform::GetFocus(), m_app->handle);
        Picture(*m_app, "save-question-over-replace-box");
        PushPressOf(SDLK_ESCAPE);
    };
    // The look runs inside the question's loop, once the close request was taken.
    m_driver.actions.push_back(look);
    const HWND driver = m_driver.handle;
    LoopInput::Run([this] { PushWindowEvent(m_app->handle, SDL_WINDOWEVENT_CLOSE); },
                   {[driver] { platform::PostMessage(driver, WM_TASK_DONE, 0, 0); }});
    ASSERT_TRUE(asked);
    ASSERT_NE(m_app->handle, nullptr) << "cancelled: the program goes on";
    EXPECT_TRUE(platform::IsWindowVisible(box->handle)) << "the box came back";
    EXPECT_EQ(platform::GetFocus(), box->handle);
}
