#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppTest.h"
#include "build/BUILD_PARAMS.h"
#include "build/ITEM_COMPILE.h"
#include "build/PPageBuild.h"
#include "core/formats/SJsonArray.h"
#include "gui/controls/SGuiButton.h"
#include "gui/text/SGuiText.h"
#include "platform/FileSystem.h"

namespace {
// Build definitions of each platform, the play builds among them.
constexpr const char* kBuilds =
    R"([{"name":"Win","platform":"WINDOWS"},{"name":"play_windows","platform":"windows"},)"
    R"({"name":"Web","platform":"WEB"},{"name":"PLAY_WEB","platform":"WEB","distribution":"Local"},)"
    R"({"name":"Phone","platform":"IOS"},{"name":"Droid","platform":"Android"}])";

class PPageBuildTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build(/*headless=*/true));
    }
    // Opens a project in the folder, of the switches (JSON members of "build") and the
    // builds above.
    PPageBuild& OpenBuildProject(const std::string& switches, const std::string& folder = "Tiny") {
        MakeFolder(folder);
        MakeFile(folder + "/" + folder + ".varnok",
                 std::string(R"({"general":{"version":"15"},"project":{"build":{)") + switches +
                     R"(},"game":{"name":"Tiny","builds":)" + kBuilds + "}}}");
        EXPECT_TRUE(m_app->GetProject().OpenProject(
            Path(folder + "\\" + folder + ".varnok").c_str(), false));
        return *m_app->GetPageBuild();
    }
    std::vector<std::string> JobNames(PPageBuild& page, const char* platform) {
        std::vector<SJsonObj*> jobs;
        page.AddJobs(jobs, platform);
        std::vector<std::string> names;
        for (SJsonObj* job : jobs)
            names.emplace_back(job->GetString("name").GetText());
        return names;
    }
    void GiveCompilers() {
        for (int kind = 0; kind < kAssetKindCount; kind++)
            m_app->GetBuilder().SetCompiler(kind, [](ITEM_COMPILE&) { return true; });
        m_app->GetBuilder().SetRuntimeFolder(
            (platform::ToInternalPath(TestDataPath("build/RUNTIME").c_str()) + "\\").c_str());
    }
};
} // namespace

TEST(PPageBuildFlags, FlagWordOfEachKindOfBuild) {
    struct CASE {
        bool debug, live, run, fullColour;
        int flags;
    };
    const CASE cases[] = {
        {true, false, false, false, 0x02}, {true, true, true, false, 0x83},
        {true, false, true, true, 0x82},   {false, false, false, false, 0x0C},
        {false, false, false, true, 0x14}, {false, true, true, false, 0x8C},
        {false, false, true, true, 0x94},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(PPageBuild::ComposeFlagWord(c.debug, c.live, c.run, c.fullColour), c.flags);
    }
}

TEST_F(PPageBuildTest, JobsOfAPlatformLeaveThePlayBuildsOut) {
    PPageBuild& page = OpenBuildProject("");
    struct CASE {
        const char* platform;
        std::vector<std::string> names;
    };
    const CASE cases[] = {{"WINDOWS", {"Win"}},
                          {"web", {"Web"}},
                          {"IOS", {"Phone"}},
                          {"ANDROID", {"Droid"}},
                          {"MAC", {}}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.platform);
        EXPECT_EQ(JobNames(page, c.platform), c.names);
    }
}

TEST_F(PPageBuildTest, SwitchesComeFromTheDocumentAndGoBack) {
    PPageBuild& page = OpenBuildProject(R"("windows":"1","ios":"0","android":"x","web":"2")");
    auto* windows = dynamic_cast<SGuiButton*>(Control(PPageBuild::kCheckWindowsId));
    auto* ios = dynamic_cast<SGuiButton*>(Control(PPageBuild::kCheckIosId));
    ASSERT_TRUE(windows && ios);
    EXPECT_TRUE(windows->checked);
    EXPECT_FALSE(ios->checked);
    for (int i = 0; i < PPageBuild::kPlatformCount; i++)
        EXPECT_EQ(page.IsSwitchChecked(i), i == 0 || i == 3) << i;
    m_app->SetModified(false);
    page.OnNotify(ios, SGuiButton::kNotifyChecked, 0, 0, nullptr);
    ios->SetChecked(true, /*notify=*/false);
    page.OnNotify(ios, SGuiButton::kNotifyChecked, 0, 0, nullptr);
    const SJsonObj* switches =
        m_app->GetProject().GetProjectDocument().GetObj("project")->GetObj("build");
    EXPECT_STREQ(switches->GetString("windows").GetText(), "1");
    EXPECT_STREQ(switches->GetString("ios").GetText(), "1");
    EXPECT_STREQ(switches->GetString("android").GetText(), "0");
    EXPECT_STREQ(switches->GetString("web").GetText(), "1");
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_FALSE(page.IsBuilding());
}

TEST_F(PPageBuildTest, HeadlessBuildSucceedsOnlyWhenTheDriverDoes) {
    struct CASE {
        const char* folder;
        const char* switches;
        bool compilers;
        bool built;
        const char* line;
    };
    const CASE cases[] = {
        // The compilers stay with the application once given.
        {"Bare", R"("windows":"1")", false, false, "ERROR: O_HERO is not valid"},
        {"None", "", true, false, "Nothing to build."},
        {"Built", R"("windows":"1")", true, true, "ALRIGHT!"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.folder);
        PPageBuild& page = OpenBuildProject(c.switches, c.folder);
        if (c.compilers) GiveCompilers();
        auto* console = dynamic_cast<SGuiText*>(Control(PPageBuild::kConsoleId));
        ASSERT_NE(console, nullptr);
        EXPECT_EQ(page.StartBuild(), c.built);
        DispatchWaiting();
        EXPECT_FALSE(page.IsBuilding());
        const int last = console->GetLineCount() - 2;
        ASSERT_GE(last, 0);
        EXPECT_STREQ(console->GetLine(last).GetText(), c.line);
        EXPECT_EQ(OsExists(std::string(c.folder) + "/BINARIES/Win/Tiny.exe"), c.built);
    }
}
