#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <thread>

#include "app/AppTest.h"
#include "editors/project/PPageProject.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/ProcessInterpreter.h"
#include "gui/boxes/BoxTest.h"
#include "gui/controls/SGuiTab.h"
#include "gui/text/SGuiText.h"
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

// Questions asked over the script while a box holds the keys.
class CloseQuestionTest : public BoxTestOn<CloseKeyTest> {
protected:
    // Runs the press; once a question shows, the action runs inside its loop to read
    // what shows and push what a person types during it. Answers whether one came.
    bool DuringQuestion(const LoopInput::STEP& press, const std::function<void()>& during) {
        // The question may still be on its way when the look first runs: it waits
        // this many turns of the loop for it.
        constexpr int kQuestionWaits = 10000;
        m_driver.onWatchdog = [this] { EndWaitingQuestion(); };
        bool asked = false;
        int waits = 0;
        std::function<void(SGui&)> look = [&](SGui&) {
            if (!m_app->IsMessageShown() && m_app->handle && ++waits < kQuestionWaits)
                return DuringRun(look);
            if (!m_app->IsMessageShown()) return;
            asked = true;
            during();
        };
        m_driver.actions.push_back(look);
        const HWND driver = m_driver.handle;
        LoopInput::Run(press, {[driver] { platform::PostMessage(driver, WM_TASK_DONE, 0, 0); }});
        return asked;
    }
    // A line typed at the end of the script, then the box of the shortcut opened with
    // the keys; answers the box, null for none.
    SGui* OpenBoxAfterLine(SDL_Keycode shortcut) {
        PushPressOf(SDLK_RETURN);
        PushText("//line");
        DispatchWaiting();
        PressKey(shortcut, {SDLK_LCTRL});
        SGui* box = FindGuiWindow(platform::GetFocus());
        return box != m_app.get() ? box : nullptr;
    }
    // The build's question after a release build, put from a thread of its own while
    // the action runs; answers the build's answer.
    bool AskAsTheBuildDoes(const std::function<void()>& during) {
        bool confirmed = false;
        std::thread builder;
        EXPECT_TRUE(DuringQuestion(
            [&] {
                builder = std::thread([&] { confirmed = m_app->ConfirmAfterBuildCommand("make"); });
            },
            during));
        builder.join();
        return confirmed;
    }
};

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
// it; a letter typed during it reaches no text, neither the script on the page it
// hides nor the box. Cancelled, the box comes back with the keyboard.
TEST_F(CloseQuestionTest, AnOpenReplaceBoxHidesWhileTheSaveQuestionShows) {
    SGui* box = OpenBoxAfterLine(SDLK_h);
    ASSERT_NE(box, nullptr) << "Ctrl+H opened the Replace box";
    ASSERT_TRUE(platform::IsWindowVisible(box->handle));
    const bool asked =
        DuringQuestion([this] { PushWindowEvent(m_app->handle, SDL_WINDOWEVENT_CLOSE); },
                       [&] {
                           EXPECT_FALSE(platform::IsWindowVisible(box->handle))
                               << "the box covers the question";
                           EXPECT_EQ(platform::GetFocus(), m_app->handle);
                           Picture(*m_app, "save-question-over-replace-box");
                           PushText("z");
                           PushPressOf(SDLK_ESCAPE);
                       });
    ASSERT_TRUE(asked);
    ASSERT_NE(m_app->handle, nullptr) << "cancelled: the program goes on";
    EXPECT_TRUE(platform::IsWindowVisible(box->handle)) << "the box came back";
    EXPECT_EQ(platform::GetFocus(), box->handle);
    ASSERT_TRUE(m_app->SaveProject());
    const std::string saved = Saved();
    EXPECT_NE(saved.find("//line"), std::string::npos);
    EXPECT_EQ(saved.find("//linez"), std::string::npos) << "the letter reached the script";
}

// A build's question comes while the find box holds the keys: Enter answers it, and
// the letters typed during it reach no text, neither the script on the page it
// hides nor the box's field; after it the box has the keys again.
TEST_F(CloseQuestionTest, ABuildsQuestionOverTheFindBoxTakesTheKeys) {
    SGui* box = OpenBoxAfterLine(SDLK_f);
    ASSERT_NE(box, nullptr) << "Ctrl+F opened the find box";
    PushText("qq");
    DispatchWaiting();
    EXPECT_TRUE(AskAsTheBuildDoes([] {
        PushText("zz");
        PushPressOf(SDLK_RETURN);
        PushText("ff");
    }));
    DispatchWaiting();
    SString field;
    if (auto* find = dynamic_cast<SGuiBox*>(box); find && find->textControl)
        find->textControl->GetText(field);
    EXPECT_STREQ(field.GetText(), "qqff");
    const std::string script = TextOf(PPageProject::kCodeId).GetText();
    EXPECT_NE(script.find("//line"), std::string::npos);
    EXPECT_EQ(script.find("zz"), std::string::npos) << "the letters reached the script";
}

// A build's question comes while the rename box runs over the main window: the
// question takes the keys there, and after it the box has them again.
TEST_F(CloseQuestionTest, ABuildsQuestionOverTheRenameBoxTakesTheKeys) {
    bool confirmed = false;
    DuringRun([&](SGui&) {
        PushText("AB");
        DispatchWaiting();
        confirmed = AskAsTheBuildDoes([] {
            PushText("zz");
            PushPressOf(SDLK_RETURN);
            PushText("CD");
            PushPressOf(SDLK_RETURN);
        });
    });
    SString name("HOME");
    EXPECT_TRUE(m_app->ShowInputBox("Name", name, -1, 0));
    EXPECT_TRUE(confirmed);
    EXPECT_STREQ(name.GetText(), "HOMEABCD");
    EXPECT_EQ(std::string(TextOf(PPageProject::kCodeId).GetText()).find("zz"), std::string::npos)
        << "the letters reached the script";
}
