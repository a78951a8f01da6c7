#include "app/PStartup.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/MessageLoop.h"
#include "platform/WindowPosition.h"
#include "shell/PQuestion.h"
#include "tests/app/AppTest.h"

namespace {

// The application that notes what a person sees as the project of the command line
// opens or is refused: whether the main window is on the screen, and whether the find
// panel shows under the message.
class WatchedStartApp : public TestApp {
public:
    void OnProjectOpened(SJsonObj& scenario) override {
        shownAtOpening = platform::IsWindowVisible(handle);
        TestApp::OnProjectOpened(scenario);
    }
    // The person reads the message and presses Enter.
    void ShowMessage(const char* text) override {
        const SGuiCell* panel = FindCell(kFindPanelCell);
        findPanelUnderMessage = panel && panel->currentPage == 0 && panel->rect.h > 0;
        platform::PostMessage(handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
        TestApp::ShowMessage(text);
    }

    std::optional<bool> shownAtOpening;
    std::optional<bool> findPanelUnderMessage;
};

// The editor started as a file manager starts it, with a project on its command line.
class StartWithProjectTest : public AppTest {
protected:
    WatchedStartApp& StartWith(const std::string& project) {
        m_app.reset();
        m_framework.reset();
        m_argument = project;
        char program[] = "VarnokStudio";
        char* argv[] = {program, m_argument.data()};
        m_framework = std::make_unique<SFramework>(2, argv, 12.0f);
        return *UseApp<WatchedStartApp>();
    }

private:
    std::string m_argument;
};

} // namespace

// The splash goes only as the main window shows: the project loads with a window on
// the screen.
TEST_F(StartWithProjectTest, TheMainWindowShowsAsTheSplashGoes) {
    CopyProject("Minimal.varnok", "Games/Minimal");
    WatchedStartApp& app = StartWith(Os("Games/Minimal/Minimal.varnok"));
    ASSERT_TRUE(m_startup.Start());
    ASSERT_TRUE(m_startup.IsShowing());
    ASSERT_TRUE(Build());
    EXPECT_FALSE(m_startup.IsShowing());
    ASSERT_TRUE(app.GetProject().IsProjectOpen());
    EXPECT_EQ(app.shownAtOpening, true) << "no window on the screen while the project loaded";
}

// A project refused at start is told over the start page alone: the find panel, whose
// results belong to a project, is closed.
TEST_F(StartWithProjectTest, ARefusalAtStartShowsNoFindPanel) {
    MakeFolder("Games/Broken");
    MakeFile("Games/Broken/Broken.varnok", "not a project");
    WatchedStartApp& app = StartWith(Os("Games/Broken/Broken.varnok"));
    ASSERT_TRUE(Build());
    EXPECT_STREQ(
        TextOf(PQuestion::kTextId).GetText(),
        ("The project file cannot be read:\r\n" + Os("Games/Broken/Broken.varnok")).c_str());
    EXPECT_EQ(app.findPanelUnderMessage, false);
    EXPECT_FALSE(app.GetProject().IsProjectOpen());
}
