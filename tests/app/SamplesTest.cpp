#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/WritesFail.h"
#include "gui/core/SAPPSTATE.h"
#include "platform/MessageLoop.h"
#include "shell/PBusy.h"
#include "shell/PQuestion.h"
#include "tests/app/AppTest.h"

namespace {
constexpr const char* kSamples[] = {"Gadabout", "Fable"};
constexpr auto kSampleFixLimit = std::chrono::seconds(60);

// The files below a folder, relative to it, but those of the project's temporary
// folder (TEMP/: the previews, which every fix draws again).
std::set<std::string> FilesBelow(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), folder).string();
        if (relative.rfind("TEMP/", 0) != 0) files.insert(relative);
    }
    return files;
}
} // namespace

// A fresh copy of each sample, opened in the editor and fixed with Project > Fix project,
// is what was shipped, byte for byte, and the status line says so: a sample has nothing
// to fix.
TEST_F(AppTest, FixingAFreshSampleChangesNothing) {
    ASSERT_TRUE(Build());
    m_app->Show(true);
    PProjectModel& project = m_app->GetProject();
    for (const char* name : kSamples) {
        SCOPED_TRACE(name);
        const std::string shipped = TestDataPath(std::string("../../samples/Demo/") + name);
        const std::string copy = "Games/" + std::string(name);
        MakeFolder("Games");
        std::filesystem::copy(shipped, Os(copy), std::filesystem::copy_options::recursive);
        ASSERT_TRUE(project.OpenProject(
            Path("Games\\" + std::string(name) + "\\" + name + ".varnok").c_str(), false));
        EXPECT_FALSE(project.IsModified()) << "opening changed the sample";
        m_app->SetStatusText("");
        // Yes to "Are you sure to fix the project?".
        platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
        m_app->RunCommand(PApp::kCommandFixProject, nullptr);
        ASSERT_TRUE(WaitForIdleBusy(kSampleFixLimit));
        EXPECT_STREQ(TextOf(PApp::kStatusId).GetText(), "0 asset fixed");
        project.CloseProject();
        const std::set<std::string> files = FilesBelow(shipped);
        EXPECT_EQ(FilesBelow(Os(copy)), files);
        for (const std::string& file : files)
            EXPECT_EQ(ReadData(Os(copy + "/" + file)), ReadData(shipped + "/" + file)) << file;
    }
}

namespace {

// The application whose messages a person reads and answers with Enter.
class EnterAnsweringApp : public TestApp {
public:
    void ShowMessage(const char* text) override {
        platform::PostMessage(handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
        TestApp::ShowMessage(text);
    }
};

// The start page over a program folder of the test's own that holds the point-and-click
// sample as shipped, and a documents folder of the user's.
class StartPageSampleTest : public AppTest {
protected:
    static constexpr const char* kSamples = "home/Documents/VarnokStudio/Samples";
    static constexpr const char* kUsersCursor = "the cursor the user drew";

    void SetUp() override {
        AppTest::SetUp();
        UseApp<EnterAnsweringApp>();
        m_programFolder = AppState->applicationFolder;
        AppState->applicationFolder = Path("program\\").c_str();
        MakeFolder("program/Demo");
        std::filesystem::copy(TestDataPath("../../samples/Demo/Gadabout"),
                              Os("program/Demo/Gadabout"),
                              std::filesystem::copy_options::recursive);
        MakeFolder("home/Documents");
    }
    void TearDown() override {
        AppState->applicationFolder = m_programFolder;
        AppTest::TearDown();
    }
    // POINT & CLICK pressed; the message it showed, empty when none showed.
    std::string PressPointAndClick() {
        Control(PQuestion::kTextId)->SetText("");
        ClickControl(Control(PApp::kExamplePointAndClickId));
        return TextOf(PQuestion::kTextId).GetText();
    }

private:
    SString m_programFolder;
};

} // namespace

// The user's own folder of the sample's name, or a link of that name, is never copied
// over or through, nor is a copy that the disk could not hold left for the next start:
// POINT & CLICK says why and opens nothing.
TEST_F(StartPageSampleTest, TheSamplesCopyNeverTouchesTheUsersFiles) {
    ASSERT_TRUE(Build());
    m_app->Show(true);
    const std::string samples = kSamples;
    const std::string folder = Os(samples + "/Gadabout/");
    struct CASE {
        const char* name;
        std::function<void()> make;
        bool diskFull;
        std::string said;
        const char* cursor; // the user's cursor, where the case has one
    } cases[] = {
        {"a game made of the sample, its project file renamed",
         [&] {
             MakeFolder(samples + "/Gadabout/IMAGE");
             MakeFile(samples + "/Gadabout/Mine.varnok", "the user's game");
             MakeFile(samples + "/Gadabout/IMAGE/CURSOR.png", kUsersCursor);
         },
         false, folder + " is there and holds no Gadabout.varnok, and it is left as it is",
         "/Gadabout/IMAGE/CURSOR.png"},
        {"a link to a folder elsewhere",
         [&] {
             MakeFolder(samples);
             MakeFolder("elsewhere/IMAGE");
             MakeFile("elsewhere/IMAGE/CURSOR.png", kUsersCursor);
             std::filesystem::create_directory_symlink(Os("elsewhere"), Os(samples + "/Gadabout"));
         },
         false,
         folder + " is a link that leads to no Gadabout.varnok, and nothing is written through it",
         "elsewhere/IMAGE/CURSOR.png"},
        {"a disk that fills up", [] {}, true, "cannot write " + folder, nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Os("home/Documents/VarnokStudio"));
        std::filesystem::remove_all(Os("elsewhere"));
        c.make();
        std::optional<WritesFail> full;
        if (c.diskFull) full.emplace();
        const std::string said = PressPointAndClick();
        full.reset();
        EXPECT_EQ(said.rfind("The sample Gadabout cannot be copied: " + c.said, 0), 0u) << said;
        EXPECT_FALSE(m_app->GetProject().IsProjectOpen());
        if (c.cursor) {
            const std::string cursor =
                c.cursor[0] == '/' ? samples + c.cursor : std::string(c.cursor);
            EXPECT_EQ(ReadFile(cursor), kUsersCursor);
            EXPECT_EQ(OsNames(cursor.substr(0, cursor.rfind('/'))),
                      std::vector<std::string>{"CURSOR.png"});
        } else {
            EXPECT_TRUE(OsNames(samples).empty()) << "a part of the copy was left";
        }
    }
    // With the way clear the copy is made whole and opens.
    std::filesystem::remove_all(Os("home/Documents/VarnokStudio"));
    EXPECT_EQ(PressPointAndClick(), "");
    ASSERT_TRUE(m_app->GetProject().IsProjectOpen());
    EXPECT_EQ(Slashed(m_app->GetProject().GetProjectFilePath().GetFullPath().GetText()),
              Os(samples + "/Gadabout/Gadabout.varnok"));
    EXPECT_EQ(FilesBelow(Os(samples + "/Gadabout")),
              FilesBelow(TestDataPath("../../samples/Demo/Gadabout")));
    m_app->GetProject().CloseProject();
}
