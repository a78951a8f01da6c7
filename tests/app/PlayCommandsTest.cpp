#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/AppTest.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/PPageBuild.h"
#include "builder/PUnity.h"
#include "common/ImagePixels.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "editors/script/ProcessInterpreter.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graphics/Pictures.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"
#include "platform/Shell.h"
#include "roles/PScenarioBoard.h"

namespace {

// start 1 -> #door 5 -> end 3.
constexpr const char* kScenario =
    R"({"board":{"nextid":8,"boxes":[)"
    R"({"type":257,"id":1,"name":"start","plugs":[{"id":2,"type":3,"trgs":[6]}]},)"
    R"({"type":256,"id":5,"name":"#door","x":160,"y":40,"plugs":[{"id":6,"type":2},{"id":7,"type":3,"trgs":[4]}]},)"
    R"({"type":260,"id":3,"name":"end","x":320,"y":40,"plugs":[{"id":4,"type":2}]}]}})";
constexpr const char* kPlayBuilds =
    R"([{"name":"Win","platform":"WINDOWS"},{"name":"Play_Windows","platform":"windows"},)"
    R"({"name":"play_web","platform":"Web","distribution":"local"}])";
constexpr const char* kScenes = R"("scenes":[{"uid":"S_HOME","sid":3},{"uid":"S_BAR","sid":4}])";

// The application with the author's answers and the scene page's open scene given,
// and its messages and the release build's PNG repair recorded.
class PlayApp : public TestApp {
public:
    using TestApp::OpenAsset;
    void ShowMessage(const char* text) override { messages.emplace_back(text); }
    SString GetOpenSceneUid() override { return SString(openScene.c_str()); }
    bool ChooseScene(const SStringArray& scenes, SString& chosen) override {
        for (int i = 0; i < scenes.GetCount(); i++)
            offered.emplace_back(scenes[i]->GetText());
        chosen = choice.c_str();
        return !choice.empty();
    }
    bool OpenAsset(const char* name, const char*, const FINDCODE_RESULT*, bool) override {
        opened.emplace_back(name);
        return opens;
    }
    // Holds the release build until it is asked to stop.
    void SolidifyPngFiles() override {
        solidifying = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (holdsSolidify && !GetBuilder().IsBuildAborted() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        solidified++;
    }

    std::vector<std::string> messages;
    std::string openScene;
    std::vector<std::string> offered;
    std::string choice;
    std::vector<std::string> opened;
    bool opens = true;
    bool holdsSolidify = false;
    std::atomic<bool> solidifying = false;
    std::atomic<int> solidified = 0;
};

class PlayCommandsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ProcessInterpreter::Make();
        m_app.reset();
        m_app = std::make_unique<PlayApp>();
        ASSERT_TRUE(Build(/*headless=*/true));
        // A play build that succeeds starts nothing real.
        platform::SetOpenerProgram("true");
    }
    void TearDown() override {
        platform::SetOpenerProgram(nullptr);
        AppTest::TearDown();
        ProcessInterpreter::Drop();
    }
    PlayApp& App() { return static_cast<PlayApp&>(*m_app); }
    PPageBuild& Page() { return *m_app->GetPageBuild(); }
    void Open(const std::string& folder, const char* builds = kPlayBuilds,
              const std::string& game = "") {
        MakeFolder(folder);
        MakeFile(folder + "/Game.varnok",
                 std::string(R"({"general":{"version":"15"},"project":{"game":{"name":"Tiny",)") +
                     game + R"("builds":)" + builds + "}}," + kScenes + R"(,"scenario":)" +
                     kScenario + "}");
        ASSERT_TRUE(m_app->GetProject().OpenProject(Path(folder + "\\Game.varnok").c_str(), false));
    }
    void WaitForTheBuild() {
        while (Page().IsBuilding())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        DispatchWaiting();
    }
    std::vector<std::string> JobNames() {
        std::vector<std::string> names;
        for (const SJsonObj* job : Page().GetJobs())
            names.emplace_back(job->GetString("name").GetText());
        return names;
    }
    SGraphBoard& Scenario() { return *m_app->GetPageScenario()->GetBoard(); }
    PUnity& Unity() { return *m_app->GetBuilder().GetUnity(); }
    std::string LastLogLine() {
        auto* console = dynamic_cast<SGuiText*>(Control(PPageBuild::kConsoleId));
        const int last = console ? console->GetLineCount() - 2 : -1;
        return last >= 0 ? console->GetLine(last).GetText() : "";
    }
};

} // namespace

TEST_F(PlayCommandsTest, EachCommandBuildsItsPlayBuildWithItsFlags) {
    struct CASE {
        uint32_t command;
        const char* game;
        const char* job;
        const char* startItem;
        int flags;
    };
    const CASE cases[] = {
        {PApp::kCommandLiveScene, "", "Play_Windows", "S_HOME", 0x83},
        {PApp::kCommandLiveGame, "", "Play_Windows", "", 0x83},
        {PApp::kCommandDebugGame, "", "Play_Windows", "", 0x82},
        {PApp::kCommandReleaseGame, "", "Play_Windows", "", 0x8C},
        {PApp::kCommandReleaseGame, R"("noPng256":"true",)", "Play_Windows", "", 0x94},
        {PApp::kCommandWebGame, "", "play_web", "", 0x8C},
        {PApp::kCommandWebGame, R"("noPng256":"1",)", "play_web", "", 0x94},
    };
    App().openScene = "S_HOME";
    int folder = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.game);
        Open("Game" + std::to_string(folder++), kPlayBuilds, c.game);
        m_app->SelectPage(PPage::kHelpPage);
        m_app->RunCommand(c.command, nullptr);
        EXPECT_EQ(m_app->currentPage, PPage::kBuildPage);
        EXPECT_EQ(JobNames(), std::vector<std::string>{c.job});
        EXPECT_EQ(Page().GetFlagWord(), c.flags);
        EXPECT_STREQ(Page().GetStartItem().GetText(), c.startItem);
        WaitForTheBuild();
        EXPECT_TRUE(App().messages.empty());
        EXPECT_TRUE(App().offered.empty()) << "the open scene is played without asking";
        m_app->GetProject().CloseProject();
    }
}

TEST_F(PlayCommandsTest, LiveSceneAsksForASceneWhenNoneIsOpen) {
    struct CASE {
        const char* name;
        std::string choice;
        bool opens;
        std::vector<std::string> jobs;
    };
    const CASE cases[] = {
        {"cancelled", "", true, {}},
        {"chosen, not opened", "S_BAR", false, {}},
        {"chosen and opened", "S_BAR", true, {"Play_Windows"}},
    };
    int folder = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Open("Game" + std::to_string(folder++));
        App().offered.clear();
        App().opened.clear();
        App().choice = c.choice;
        App().opens = c.opens;
        m_app->RunCommand(PApp::kCommandLiveScene, nullptr);
        EXPECT_EQ(App().offered, (std::vector<std::string>{"S_BAR", "S_HOME"}));
        EXPECT_EQ(App().opened, c.choice.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{c.choice});
        EXPECT_EQ(JobNames(), c.jobs);
        if (!c.jobs.empty()) {
            EXPECT_STREQ(Page().GetStartItem().GetText(), "S_BAR");
            EXPECT_EQ(Page().GetFlagWord(), 0x83);
        }
        WaitForTheBuild();
        m_app->GetProject().CloseProject();
    }
}

TEST_F(PlayCommandsTest, AMissingPlayBuildIsToldAndNothingStarts) {
    const std::string noWindows = PPageBuild::kNoPlayWindows;
    const std::string noWeb = PPageBuild::kNoPlayWeb;
    struct CASE {
        const char* name;
        const char* builds;
        uint32_t command;
        std::string message;
    };
    const CASE cases[] = {
        {"no builds", "[]", PApp::kCommandDebugGame, noWindows},
        {"a play_windows build for the web", R"([{"name":"play_windows","platform":"WEB"}])",
         PApp::kCommandReleaseGame, noWindows},
        {"live", R"([{"name":"play_window","platform":"WINDOWS"}])", PApp::kCommandLiveGame,
         noWindows},
        {"a web play build that is public",
         R"([{"name":"play_web","platform":"WEB","distribution":"Public"}])", PApp::kCommandWebGame,
         noWeb},
        {"a web play build without distribution", R"([{"name":"play_web","platform":"WEB"}])",
         PApp::kCommandWebGame, noWeb},
    };
    int folder = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Open("Game" + std::to_string(folder++), c.builds);
        App().messages.clear();
        m_app->RunCommand(c.command, nullptr);
        EXPECT_EQ(App().messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(Page().IsBuilding());
        EXPECT_TRUE(Page().GetJobs().empty());
        m_app->GetProject().CloseProject();
    }
    // Without a project nothing happens at all.
    App().messages.clear();
    m_app->SelectPage(PPage::kHelpPage);
    for (uint32_t command = PApp::kCommandLiveScene; command <= PApp::kCommandWebGame; command++)
        m_app->RunCommand(command, nullptr);
    EXPECT_TRUE(App().messages.empty());
    EXPECT_EQ(m_app->currentPage, PPage::kHelpPage);
}

TEST_F(PlayCommandsTest, APlayWhileBuildingOnlyAborts) {
    Open("Game");
    App().holdsSolidify = true;
    m_app->RunCommand(PApp::kCommandReleaseGame, nullptr);
    while (!App().solidifying)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    m_app->SelectPage(PPage::kHelpPage);
    m_app->RunCommand(PApp::kCommandDebugGame, nullptr);
    EXPECT_EQ(m_app->currentPage, PPage::kBuildPage);
    WaitForTheBuild();
    EXPECT_EQ(App().solidified, 1);
    EXPECT_EQ(Page().GetFlagWord(), 0x8C) << "the release build's settings stay";
    EXPECT_EQ(LastLogLine(), "Aborted by user");
    EXPECT_TRUE(App().messages.empty());
    // Pressed again, it plays.
    m_app->RunCommand(PApp::kCommandDebugGame, nullptr);
    EXPECT_EQ(Page().GetFlagWord(), 0x82);
    WaitForTheBuild();
}

TEST_F(PlayCommandsTest, OnlyALivePlayResetsTheLiveColours) {
    struct CASE {
        uint32_t command;
        bool reset;
    };
    const CASE cases[] = {
        {PApp::kCommandDebugGame, false},
        {PApp::kCommandWebGame, false},
        {PApp::kCommandLiveGame, true},
        {PApp::kCommandLiveScene, true},
    };
    App().openScene = "S_HOME";
    int folder = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.command);
        Open("Game" + std::to_string(folder++));
        constexpr uint64_t kActiveDoor = uint64_t(3) << 56 | uint64_t(5) << 8;
        constexpr uint64_t kLinkOfStart = uint64_t(5) << 56 | uint64_t(1) << 8;
        Unity().HandleMessage(kActiveDoor, 0, false);
        Unity().HandleMessage(kLinkOfStart, 0, false);
        m_app->RunCommand(c.command, nullptr);
        EXPECT_EQ(Scenario().FindBoxById(5)->markerColor,
                  c.reset ? PUnity::kNoColor : PUnity::kActiveColor);
        EXPECT_EQ(Scenario().FindPlug(2)->liveColors[0],
                  c.reset ? PUnity::kNoColor : PUnity::kActiveColor);
        WaitForTheBuild();
        m_app->GetProject().CloseProject();
    }
}

TEST_F(PlayCommandsTest, AGameAsksToOpenAnAssetBySid) {
    Open("Game");
    for (int sid : {4, 99}) {
        SCOPED_TRACE(sid);
        App().opened.clear();
        Unity().HandleMessage(uint64_t(11) << 56 | uint64_t(sid) << 32, 0, false);
        EXPECT_EQ(App().opened,
                  sid == 4 ? std::vector<std::string>{"S_BAR"} : std::vector<std::string>{});
    }
}

class LiveScenarioTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ProcessInterpreter::Make();
        ASSERT_TRUE(Build());
    }
    void TearDown() override {
        AppTest::TearDown();
        ProcessInterpreter::Drop();
    }
};

TEST_F(LiveScenarioTest, TheScenarioPageShowsWhatARunningGameReports) {
    MakeFolder("Shown");
    MakeFile("Shown/Shown.varnok",
             std::string(R"({"general":{"version":"15"},"scenario":)") + kScenario + "}");
    ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Shown\\Shown.varnok").c_str(), false));
    m_app->SelectPage(PPage::kScenarioPage);
    PUnity* unity = m_app->GetBuilder().GetUnity();
    ASSERT_NE(unity, nullptr);
    ASSERT_NE(unity->GetPort(), 0);
    // The door active, the start visited, the link between them active, the end's
    // box inactive: delivered as the game's messages to the live-link window.
    for (uint64_t w : {uint64_t(3) << 56 | 5 << 8, uint64_t(2) << 56 | 1 << 8,
                       uint64_t(5) << 56 | 1 << 8, uint64_t(4) << 56 | 3 << 8})
        platform::SendMessage(unity->GetHandle(), PUnity::kMessage, w, 0);
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "live-scenario");
    std::set<uint32_t> colours;
    const REC2& area = m_app->GetPageScenario()->GetView()->cell->rect;
    for (int y = area.y; y < area.y + area.h; y++)
        for (int x = area.x; x < area.x + area.w; x++)
            colours.insert(PixelAt(*image, x, y) & 0xFFFFFF);
    for (uint32_t colour : {PUnity::kActiveColor, PUnity::kVisitedColor, PUnity::kInactiveColor}) {
        SCOPED_TRACE(colour);
        // Drawn in the context's byte order, whichever way round it reads here.
        const uint32_t swapped = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
        EXPECT_TRUE(colours.count(colour) || colours.count(swapped));
    }
}
