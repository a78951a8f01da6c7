#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppTest.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/GameProject.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/PPageBuild.h"
#include "common/ImagePixels.h"
#include "common/LoopbackClient.h"
#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "core/threads/SThreadMap.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "editors/script/ProcessInterpreter.h"
#include "graph/SGraphBoard.h"
#include "graphics/Pictures.h"
#include "graphics/SFont.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/text/SGuiText.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "roles/PBox.h"
#include "roles/PScenarioView.h"
#include "shell/EditorIcons.h"

namespace {
// Build definitions of each platform, the play builds among them.
constexpr const char* kBuilds =
    R"([{"name":"Win","platform":"WINDOWS"},{"name":"play_windows","platform":"windows"},)"
    R"({"name":"Web","platform":"WEB"},{"name":"PLAY_WEB","platform":"WEB","distribution":"Local"},)"
    R"({"name":"Phone","platform":"IOS"},{"name":"Droid","platform":"Android"}])";
// The play builds as the play commands find them.
constexpr const char* kPlayBuilds =
    R"([{"name":"Win","platform":"WINDOWS"},{"name":"play_windows","platform":"WINDOWS"},)"
    R"({"name":"play_web","platform":"WEB","distribution":"Local"}])";

// The order counts: an index here goes with the same index in PPageBuild::kLogoIds and in
// IsSwitchChecked, where 0 is Windows and 3 is Web.
constexpr uint32_t kSwitchIds[PPageBuild::kPlatformCount] = {
    PPageBuild::kCheckWindowsId, PPageBuild::kCheckIosId, PPageBuild::kCheckAndroidId,
    PPageBuild::kCheckWebId};

// The colours of the pixels of a rectangle of the picture.
std::set<uint32_t> ColoursIn(const SImage& image, const REC2& rect) {
    // Masking with 0xFFFFFF drops the top byte, so two pixels that differ only there count as one
    // colour.
    std::set<uint32_t> colours;
    // Only the right and bottom edges are clipped to the picture, so the rectangle must not start
    // at a negative x or y.
    for (int y = rect.y; y < rect.y + rect.h && y < image.height; y++)
        for (int x = rect.x; x < rect.x + rect.w && x < image.width; x++)
            colours.insert(PixelAt(image, x, y) & 0xFFFFFF);
    return colours;
}

// While it lives, a thread of its own holds the register of threads most of the
// time: a thread that ends waits there between its last message and its end, as a
// busy machine may hold it.
class ThreadEndsHeldUp {
public:
    // The thread may run Hold() at once, before the constructor has returned, so all that Hold()
    // reads must be initialised earlier than m_holder.
    ThreadEndsHeldUp() : m_holder([this] { Hold(); }) {}
    ~ThreadEndsHeldUp() {
        // The flag has to be set before the join, or Hold() would loop on and the join would never
        // return. The wait is short: the thread looks at the flag after each hold and gap.
        m_stop = true;
        m_holder.join();
    }
    // The thread has captured this object's address, so a copy would have no meaning.
    ThreadEndsHeldUp(const ThreadEndsHeldUp&) = delete;
    ThreadEndsHeldUp& operator=(const ThreadEndsHeldUp&) = delete;

private:
    // Ten milliseconds held against one free: the register is taken for about ten elevenths of the
    // time, while the gap still lets other threads get in and make progress.
    static constexpr auto kHold = std::chrono::milliseconds(10);
    static constexpr auto kGap = std::chrono::milliseconds(1);

    void Hold() {
        while (!m_stop) {
            // UpdateAll calls back for each record, but only the first one sleeps. Without the
            // flag the hold would grow with the number of threads: five records would mean 50 ms
            // instead of 10.
            bool held = false;
            // The sleep is done inside the callback on purpose, since the register is held only
            // while UpdateAll runs.
            ThreadMap->UpdateAll([&held](STHREADREC&) {
                if (held) return;
                held = true;
                std::this_thread::sleep_for(kHold);
            });
            std::this_thread::sleep_for(kGap);
        }
    }

    // Declared before m_holder, because members are initialised in the order of declaration and
    // the thread reads this flag from its first step.
    std::atomic<bool> m_stop = false;
    std::thread m_holder;
};

// The words of a text with one space between each two.
std::string Flow(const std::string& text) {
    std::istringstream words(text);
    std::string flowed, word;
    // Reading with >> skips any run of blanks and line breaks, so "a  b\n c" becomes "a b c", and
    // a text of blanks alone becomes an empty string.
    while (words >> word)
        flowed += (flowed.empty() ? "" : " ") + word;
    return flowed;
}

// Fixture for the tests that need a project with builds. It keeps no state of its own beyond the
// application it inherits, so a test may open several projects in turn, and settings made on the
// builder carry over from one to the next.
class PPageBuildTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // m_app without checking it.
        ASSERT_TRUE(Build(/*headless=*/true));
    }
    // Opens a project in the folder, of the switches (JSON members of "build") and the
    // builds above, with the scenario when one is given.
    PPageBuild& OpenBuildProject(const std::string& switches, const std::string& folder = "Tiny",
                                 const char* builds = kBuilds, const std::string& scenario = "") {
        // The folder name also names the project file, so "Tiny" gives Tiny/Tiny.varnok. The
        // arguments are pasted in as raw JSON: switches must be members without braces, such as
        // "windows":"1", builds a whole array and scenario a whole object. An empty scenario
        // leaves that member out altogether.
        MakeFolder(folder + "/IMAGE");
        MakeFile(folder + "/" + folder + ".varnok",
                 std::string(R"({"general":{"version":"15"},"project":{"build":{)") + switches +
                     R"(},"game":{"name":"Tiny","font":"Standard","builds":)" + builds + "}}" +
                     (scenario.empty() ? "" : ",\"scenario\":" + scenario) + "}");
        // The two interface pictures a game cannot do without.
        SImage picture;
        SMem png;
        EXPECT_TRUE(picture.Create(16, 16, SImage::kKindAlpha));
        EXPECT_TRUE(picture.SavePng(&png, nullptr, false));
        // The string is built from pointer and size, because PNG data holds zero bytes at which a
        // plain C string would end.
        for (const char* name : {"MENU.png", "CURSOR.png"})
            MakeFile(
                folder + "/IMAGE/" + name,
                std::string(reinterpret_cast<const char*>(png.GetBuffer()), size_t(png.GetSize())));
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference does not allow.
        EXPECT_TRUE(m_app->GetProject().OpenProject(
            Path(folder + "\\" + folder + ".varnok").c_str(), false));
        return *m_app->GetPageBuild();
    }
    // Names come in the order in which AddJobs appended the jobs, so comparing with a list checks
    // the order too. A platform without jobs gives an empty list.
    std::vector<std::string> JobNames(PPageBuild& page, const char* platform) {
        std::vector<SJsonObj*> jobs;
        page.AddJobs(jobs, platform);
        std::vector<std::string> names;
        for (SJsonObj* job : jobs)
            names.emplace_back(job->GetString("name").GetText());
        return names;
    }
    void TearDown() override {
        // The opener is set through a free function and not on the application, so it is cleared
        // here to keep a later test in the same process from using this test's script.
        platform::SetOpenerProgram(nullptr);
        AppTest::TearDown();
    }
    // What the desktop is asked to open goes, one line each, to "opened.txt".
    void UseOpenerStandIn() {
        // The script appends, so openings from several rounds of one test pile up in the same file
        // in the order they happened.
        MakeFile("opener.sh", "#!/bin/sh\necho \"$1\" >> \"" + Os("opened.txt") + "\"\n");
        // A file just written is not executable, and the opener has to be run as a program.
        std::filesystem::permissions(Os("opener.sh"), std::filesystem::perms::owner_all);
        platform::SetOpenerProgram(Path("opener.sh").c_str());
    }
    // The lines opened, once the stand-in has written as many as expected (it runs
    // without being waited for).
    std::vector<std::string> Opened(size_t expected) {
        constexpr int kTries = 500;
        std::vector<std::string> lines;
        for (int i = 0; i < kTries; i++) {
            // The whole file is read again on each try, so the lines of the try before must go or
            // they would be counted twice.
            lines.clear();
            std::istringstream text(OsExists("opened.txt") ? ReadFile("opened.txt") : "");
            for (std::string line; std::getline(text, line);)
                lines.push_back(line);
            if (lines.size() >= expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }
    // Lets the worker end, then takes its messages on this thread.
    void WaitForTheBuild(PPageBuild& page) {
        // No messages are taken in this loop, so IsBuilding must turn false without their help.
        // What the messages change on the page is to be seen only after the dispatch below. If no
        // build is running, the loop is passed over and the waiting messages are still taken.
        while (page.IsBuilding())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        DispatchWaiting();
    }
    // The whole answer of the loopback server to a GET of the path.
    std::string Get(int port, const std::string& path) {
        // Stays empty when the connection is refused, which callers use to tell that no server is
        // there. It is written by the client thread and read only after both joins, so it needs no
        // lock.
        std::string answer;
        std::thread client([&] {
            LoopbackClient connection(port);
            if (!connection.IsConnected()) return;
            // The path goes out exactly as given, with no tidying of dots or escapes as a browser
            // would do, so the server sees the raw form.
            connection.Send("GET " + path + " HTTP/1.0\r\n\r\n");
            answer = connection.ReceiveAll();
        });
        // The server answers on this thread's messages, as on the program's main thread.
        std::atomic<bool> done = false;
        // Joining the client directly would block this thread, which has to dispatch the server's
        // messages, and both sides would wait for each other. The watcher does the blocking join
        // and turns it into a flag that the loop can poll.
        std::thread watcher([&] {
            client.join();
            done = true;
        });
        while (!done) {
            DispatchWaiting();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        watcher.join();
        return answer;
    }
    // Call this before setting another runtime folder, since it overwrites that setting.
    void GiveCompilers() {
        // Each kind of asset gets a compiler that reports success without doing anything, so a
        // build runs through to its end without real tools.
        for (int kind = 0; kind < kAssetKindCount; kind++)
            m_app->GetBuilder().SetCompiler(kind, [](ITEM_COMPILE&) { return true; });
        // The folder is handed over in the program's internal form, with a backslash at the end.
        m_app->GetBuilder().SetRuntimeFolder(
            (platform::ToInternalPath(TestDataPath("builder/RUNTIME").c_str()) + "\\").c_str());
    }
};
} // namespace

TEST(PPageBuildFlags, FlagWordOfEachKindOfBuild) {
    struct CASE {
        bool debug, live, run, fullColour;
        int flags;
    };
    // Read across the rows: a debug build starts from 0x02 and a release build from 0x0C, and run
    // adds 0x80 to either. Live adds 0x01 in debug (0x83) but nothing in release (0x8C). Full
    // colour swaps 0x08 for 0x10 in release, so 0x0C becomes 0x14, and changes nothing in debug
    // (0x82).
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
    // Letter case must not matter, neither in the platform asked for ("web" finds "WEB", "ANDROID"
    // finds "Android") nor in the names of the play builds ("PLAY_WEB" is left out like
    // "play_windows"). A platform without any build gives an empty list, not an error.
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
    // Four different values on purpose: "1" and "2" count as ticked, "0" and the non-number "x" as
    // not ticked.
    PPageBuild& page = OpenBuildProject(R"("windows":"1","ios":"0","android":"x","web":"2")");
    auto* windows = dynamic_cast<SGuiButton*>(Control(PPageBuild::kCheckWindowsId));
    auto* ios = dynamic_cast<SGuiButton*>(Control(PPageBuild::kCheckIosId));
    ASSERT_TRUE(windows && ios);
    EXPECT_TRUE(windows->checked);
    EXPECT_FALSE(ios->checked);
    for (int i = 0; i < PPageBuild::kPlatformCount; i++)
        EXPECT_EQ(page.IsSwitchChecked(i), i == 0 || i == 3) << i;
    // Cleared so that the modified flag checked at the end can only come from the notifications
    // below.
    m_app->SetModified(false);
    page.OnNotify(ios, SGuiButton::kNotifyChecked, 0, 0, nullptr);
    // With notify off the button does not tell the page itself, so the OnNotify call that follows
    // is what carries the tick into the document.
    ios->SetChecked(true, /*notify=*/false);
    page.OnNotify(ios, SGuiButton::kNotifyChecked, 0, 0, nullptr);
    // One notification writes all the switches back, not just the one that changed, and in plain
    // form: "x" has become "0" and "2" has become "1". Ticking must not start a build either.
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
        const char* builds;
        bool compilers;
        bool built;
        const char* line;
    };
    // Each row has a folder of its own, so a Tiny.exe from one row cannot satisfy another. The row
    // without compilers has to stay first, because nothing takes them away again.
    const CASE cases[] = {
        // The compilers stay with the application once given.
        {"Bare", R"("windows":"1")", kBuilds, false, false, "ERROR: R_HOME is not valid"},
        {"None", "", kBuilds, true, false,
         "Nothing to build. No platform is ticked on the build page: tick one and build again."},
        {"Play", R"("windows":"1")", R"([{"name":"play_windows","platform":"WINDOWS"}])", true,
         false,
         "Nothing to build. The chosen platforms have no build but the play builds: add one on "
         "the Configs tab of the project page."},
        {"Built", R"("windows":"1")", kBuilds, true, true, "ALRIGHT!"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.folder);
        PPageBuild& page = OpenBuildProject(c.switches, c.folder, c.builds);
        if (c.compilers) GiveCompilers();
        auto* console = dynamic_cast<SGuiText*>(Control(PPageBuild::kConsoleId));
        ASSERT_NE(console, nullptr);
        // In a headless application the call returns the outcome of the build itself, not just
        // whether it was started.
        EXPECT_EQ(page.StartBuild(), c.built);
        DispatchWaiting();
        EXPECT_FALSE(page.IsBuilding());
        const int last = console->GetLineCount() - 2;
        ASSERT_GE(last, 0);
        EXPECT_STREQ(console->GetLine(last).GetText(), c.line);
        EXPECT_EQ(OsExists(std::string(c.folder) + "/BINARIES/Win/Tiny.exe"), c.built);
    }
}

// The pages write into the document on the main thread alone: from a worker their
// flush leaves them be, so a build that saved on its worker would lose the edit.
TEST_F(PPageBuildTest, ThePagesAreWrittenAndSavedOnTheMainThreadBeforeTheWorkerStarts) {
    // The build compiles the edited script with the process's interpreter.
    ProcessInterpreter::Make();
    // A guard, so that the interpreter is dropped on every way out of the test, including the
    // early return of a failed ASSERT.
    struct DROP {
        ~DROP() { ProcessInterpreter::Drop(); }
    } drop;
    PPageBuild& page = OpenBuildProject("", "Tiny", kBuilds, Scenario());
    GiveCompilers();
    PGuiScenario* view = m_app->GetPageScenario()->GetView();
    ASSERT_NE(view, nullptr);
    auto* door = dynamic_cast<PBox*>(view->GetBoard()->FindBoxById(5));
    ASSERT_NE(door, nullptr);
    // The edit is made on the box in the view, past the document, so the document learns of it
    // only when the page is flushed.
    door->enterScript = "jump S_EDITED";
    // Looks at the document in memory. The project file is checked apart from it, since a flush
    // and a save are two steps.
    auto inDocument = [this] {
        const SJsonObj* scenario = m_app->GetProject().GetProjectDocument().GetObj("scenario");
        return std::string(scenario->ToString(0).GetText()).find("S_EDITED") != std::string::npos;
    };
    // Joined before the check, so the document is not read while the worker may still touch it.
    std::thread worker([this] { static_cast<PProjectHost&>(*m_app).FlushPages(); });
    worker.join();
    EXPECT_FALSE(inDocument());

    // Set by hand so that the last check of the test shows the build's own save clearing it.
    m_app->SetModified(true);
    page.OnBuildButton(PPageBuild::kWindowsDebugId);
    WaitForTheBuild(page);
    auto* console = dynamic_cast<SGuiText*>(Control(PPageBuild::kConsoleId));
    ASSERT_NE(console, nullptr);
    ASSERT_GE(console->GetLineCount(), 2);
    EXPECT_STREQ(console->GetLine(console->GetLineCount() - 2).GetText(), "ALRIGHT!");
    // Three separate traces of the work before the build: the page was flushed into the document,
    // the document was saved to the file, and the modified flag was cleared.
    EXPECT_TRUE(inDocument());
    EXPECT_NE(ReadFile("Tiny/Tiny.varnok").find("jump S_EDITED"), std::string::npos);
    EXPECT_FALSE(m_app->IsModified());
}

TEST_F(PPageBuildTest, TheHeadlessBuildSavesTheProjectFirst) {
    PPageBuild& page = OpenBuildProject(R"("windows":"1")");
    GiveCompilers();
    m_app->GetProject().GetGameJson()->SetString("author", "Edited");
    m_app->SetModified(true);
    EXPECT_TRUE(page.StartBuild());
    // Parsed afresh from the disk, because the document in memory holds the edit whether or not it
    // was saved.
    SJsonObj saved;
    ASSERT_TRUE(saved.Parse(ReadFile("Tiny/Tiny.varnok").c_str(), nullptr));
    EXPECT_STREQ(saved.GetObj("project")->GetObj("game")->GetString("author").GetText(), "Edited");
    EXPECT_FALSE(m_app->IsModified());
    EXPECT_TRUE(OsExists("Tiny/BINARIES/Win/Tiny.exe"));
}

// The check's findings reach the build page's log, one line per box, before the
// refusal; the first failing box comes up on the scenario page.
TEST_F(PPageBuildTest, ARefusedScenarioNamesEachFailingBoxInTheLog) {
    // The start box links to plug 4 of the end box but has a broken exit script. Nothing links to
    // #attic, and its enter script breaks on its second line: the \n is a JSON escape inside the
    // raw string, so it becomes a line break only when the document is parsed.
    const std::string scenario =
        R"({"board":{"boxes":[)"
        R"({"type":257,"id":1,"name":"start","exit":"if (","plugs":[{"id":2,"type":3,"trgs":[4]}]},)"
        R"({"type":260,"id":3,"name":"end","plugs":[{"id":4,"type":2}]},)"
        R"({"type":256,"id":7,"name":"#attic","enter":"quit\nend","plugs":[{"id":8,"type":2},{"id":9,"type":3}]}]}})";
    PPageBuild& page = OpenBuildProject(R"("windows":"1")", "Boxes", kBuilds, scenario);
    GiveCompilers();
    auto* console = dynamic_cast<SGuiText*>(Control(PPageBuild::kConsoleId));
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(page.StartBuild());
    DispatchWaiting();
    std::vector<std::string> lines;
    for (int i = 0; i < console->GetLineCount(); i++)
        lines.emplace_back(console->GetLine(i).GetText());
    // Findings are expected in the order of the boxes, and for one box the missing link comes
    // before the script error. The general refusal closes the list.
    const std::vector<std::string> expected = {
        "ERROR: box start: exit script does not compile at line 1",
        "ERROR: box #attic is not linked",
        "ERROR: box #attic: enter script does not compile at line 2",
        "ERROR: scenario has errors",
    };
    // The block is searched for and not expected at a fixed line, as the console may hold other
    // lines before it.
    auto first = std::find(lines.begin(), lines.end(), expected[0]);
    ASSERT_NE(first, lines.end()) << testing::PrintToString(lines);
    // The length is cut to the lines that remain, so a log that stops early fails the comparison
    // instead of being read past its end. With two lines left, two are compared with the four
    // expected.
    EXPECT_EQ(std::vector<std::string>(first, first + std::ptrdiff_t(std::min<size_t>(
                                                          expected.size(), lines.end() - first))),
              expected);
    EXPECT_EQ(m_app->GetBuilder().GetScenarioView().failedBoxId, 7);
}

// Without a Windows player the build says so in one long line: the console shows it
// wrapped, every line drawn within the console and every word of it there.
TEST_F(PPageBuildTest, TheRuntimeLineIsWrappedToTheConsole) {
    PPageBuild& page = OpenBuildProject(R"("windows":"1")");
    GiveCompilers();
    // The folder exists but is empty. It is set after GiveCompilers, which would otherwise put the
    // test data's folder back.
    MakeFolder("NoPlayers");
    m_app->GetBuilder().SetRuntimeFolder(Path("NoPlayers\\").c_str());
    m_app->SelectPage(PPage::kBuildPage);
    auto* console = dynamic_cast<SGuiText*>(Control(PPageBuild::kConsoleId));
    ASSERT_NE(console, nullptr);
    ASSERT_NE(console->font, nullptr);
    // A missing player is only reported: the build still counts as a success.
    EXPECT_TRUE(page.StartBuild());
    DispatchWaiting();
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "build-log-runtime-line");
    // The width of the area where the text is drawn, not of the whole control.
    const int room = console->GetViewRect().w;
    ASSERT_GT(room, 0);
    std::string shown;
    for (int i = 0; i < console->GetLineCount(); i++) {
        const SString& line = console->GetLine(i);
        SCOPED_TRACE(line.GetText());
        EXPECT_LE(console->font->MeasureText(line.GetText(), -1).x, room);
        // Each line is added with a space before it, so a phrase that was broken at the end of a
        // line can be found whole once Flow has made the spaces single.
        shown += std::string(" ") + line.GetText();
    }
    // The line's first and last words, with the lines of the console run together.
    const std::string flowed = Flow(shown);
    // Only the fixed beginning and end of the message are looked for. What stands between them is
    // not compared.
    for (const char* words : {"No Windows runtime player in",
                              "or in the runtime folder of the settings (runtime_folder)"})
        EXPECT_NE(flowed.find(words), std::string::npos) << words;
}

TEST_F(PPageBuildTest, APlayBuildRunsItsProgramThenShowsThePageBefore) {
    // The rows share one opened.txt, so the single line expected in the second row also tells that
    // the failed build before it opened nothing.
    UseOpenerStandIn();
    struct CASE {
        const char* folder;
        bool compilers;
        int page;
        std::vector<std::string> opened;
    };
    // The compilers stay with the application once given.
    const CASE cases[] = {
        {"Failing", false, PPage::kBuildPage, {}},
        {"Playing", true, PPage::kHelpPage, {Os("Playing/BINARIES/play_windows/Tiny.exe")}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.folder);
        PPageBuild& page = OpenBuildProject("", c.folder, kPlayBuilds);
        if (c.compilers) GiveCompilers();
        // Visiting the help page first makes it the page before the build page. A finished play
        // build goes back there, while a failed one stays on the build page with its log.
        m_app->SelectPage(PPage::kHelpPage);
        m_app->SelectPage(PPage::kBuildPage);
        ASSERT_TRUE(
            page.StartPlayBuild(m_app->GetProject().GetPlayWindowsBuild(), false, "", true));
        // A second start is refused while the first build is still being followed. No messages
        // have been taken between the two calls.
        EXPECT_FALSE(
            page.StartPlayBuild(m_app->GetProject().GetPlayWindowsBuild(), false, "", true));
        WaitForTheBuild(page);
        EXPECT_EQ(m_app->currentPage, c.page);
        EXPECT_EQ(Opened(c.opened.size()), c.opened);
    }
}

TEST_F(PPageBuildTest, AProgramThatCannotStartIsLoggedAfterTheBuild) {
    UseOpenerStandIn();
    struct CASE {
        const char* folder;
        bool openerFound;
        std::string line;
    };
    const CASE cases[] = {
        {"Started", true, "ALRIGHT!"},
        {"Stuck", false, "ERROR: cannot start " + Os("Stuck/BINARIES/play_windows/Tiny.exe")},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.folder);
        if (!c.openerFound) platform::SetOpenerProgram(Path("missing\\opener").c_str());
        PPageBuild& page = OpenBuildProject("", c.folder, kPlayBuilds);
        GiveCompilers();
        auto* console = dynamic_cast<SGuiText*>(Control(PPageBuild::kConsoleId));
        ASSERT_NE(console, nullptr);
        ASSERT_TRUE(
            page.StartPlayBuild(m_app->GetProject().GetPlayWindowsBuild(), false, "", true));
        WaitForTheBuild(page);
        // The build itself succeeds in both rows, so the failure to start the program has to come
        // after the build's own lines to be the last message.
        const int last = console->GetLineCount() - 2;
        ASSERT_GE(last, 0);
        EXPECT_EQ(console->GetLine(last).GetText(), c.line);
        EXPECT_TRUE(console->GetLine(last + 1).IsEmpty());
    }
}

// The worker tells its end just before its thread has quite ended. Builds pressed on
// the page one after another, each followed as the message loop follows it: however
// the end and its message meet, the page is idle again once "ALRIGHT!" shows.
TEST_F(PPageBuildTest, EveryBuildPressedOnThePageLeavesItIdle) {
    constexpr int kRounds = 8;
    constexpr int kWait = 100;
    // The debug and release buttons of each platform and of the ticked selection. A button left
    // out of this list is not checked for being enabled again.
    constexpr uint32_t kBuildButtons[] = {
        PPageBuild::kWindowsDebugId,   PPageBuild::kWindowsReleaseId, PPageBuild::kIosDebugId,
        PPageBuild::kIosReleaseId,     PPageBuild::kAndroidDebugId,   PPageBuild::kAndroidReleaseId,
        PPageBuild::kWebDebugId,       PPageBuild::kWebReleaseId,     PPageBuild::kSelectedDebugId,
        PPageBuild::kSelectedReleaseId};
    PPageBuild& page = OpenBuildProject(R"("windows":"1")");
    GiveCompilers();
    m_app->Show(true);
    m_app->SelectPage(PPage::kBuildPage);
    auto* console = dynamic_cast<SGuiText*>(Control(PPageBuild::kConsoleId));
    ASSERT_NE(console, nullptr);
    // Lives for all the rounds and widens the moment between a worker's last message and the end
    // of its thread. Its destructor also runs on a failed ASSERT and joins the thread before the
    // application is torn down.
    const ThreadEndsHeldUp heldUp;
    for (int round = 0; round < kRounds; round++) {
        SCOPED_TRACE(round);
        m_app->Redraw(/*force=*/true);
        // Emptied, so that only this round's build can write its "ALRIGHT!".
        console->SetText("");
        ClickControl(Control(PPageBuild::kWindowsDebugId));
        // A build can end within the click's own dispatch on a loaded machine.
        ASSERT_TRUE(Control(PPageBuild::kAbortId)->enabled || !page.IsBuilding());
        // As the program's loop: asleep until a message comes, then taking it.
        while (page.IsBuilding()) {
            platform::WaitForEvents(kWait);
            DispatchWaiting();
        }
        // The build can end after the dispatch in the loop and before the loop's test, leaving its
        // last messages waiting. They are taken here, before the console is read.
        DispatchWaiting();
        ASSERT_GE(console->GetLineCount(), 2);
        EXPECT_STREQ(console->GetLine(console->GetLineCount() - 2).GetText(), "ALRIGHT!");
        // Fatal, because the next round has to click a button again and would only produce
        // follow-on failures on a page that is not idle.
        ASSERT_FALSE(Control(PPageBuild::kAbortId)->enabled);
        for (uint32_t id : kBuildButtons)
            ASSERT_TRUE(Control(id)->enabled) << id;
    }
}

// A platform's own buttons build that platform alone, whatever is ticked. A new
// project has no build of its own for iOS, Android or WebGL: pressed with nothing
// ticked and with another platform ticked, each says so of its own platform.
TEST_F(PPageBuildTest, APlatformsOwnButtonSpeaksOfThatPlatform) {
    ASSERT_TRUE(OpenNewProject());
    PPageBuild& page = *m_app->GetPageBuild();
    m_app->Show(true);
    m_app->SelectPage(PPage::kBuildPage);
    auto* console = dynamic_cast<SGuiText*>(Control(PPageBuild::kConsoleId));
    ASSERT_NE(console, nullptr);
    const std::string configs = ": add one on the Configs tab of the project page.";
    struct CASE {
        uint32_t button;
        std::string line;
    };
    // The web rows have a wording of their own, since a new project does hold a play build for the
    // web, while iOS and Android have none at all.
    const CASE cases[] = {
        {PPageBuild::kIosDebugId, "Nothing to build. iOS has no build" + configs},
        {PPageBuild::kIosReleaseId, "Nothing to build. iOS has no build" + configs},
        {PPageBuild::kAndroidDebugId, "Nothing to build. Android has no build" + configs},
        {PPageBuild::kAndroidReleaseId, "Nothing to build. Android has no build" + configs},
        {PPageBuild::kWebDebugId,
         "Nothing to build. WebGL has no build but its play build" + configs},
        {PPageBuild::kWebReleaseId,
         "Nothing to build. WebGL has no build but its play build" + configs},
    };
    // The order matters: the click ticks Windows and nothing unticks it, so the pass with nothing
    // ticked has to come first.
    for (bool ticked : {false, true}) {
        if (ticked) {
            m_app->Redraw(/*force=*/true);
            ClickControl(Control(PPageBuild::kCheckWindowsId));
        }
        ASSERT_EQ(page.IsSwitchChecked(0), ticked);
        for (const CASE& c : cases) {
            SCOPED_TRACE(testing::Message() << "button " << c.button << ", ticked " << ticked);
            m_app->Redraw(/*force=*/true);
            ClickControl(Control(c.button));
            WaitForTheBuild(page);
            // The whole console is compared, with wrapped lines joined again, so a message left
            // over from the button pressed before would fail the test too.
            std::string shown;
            for (int i = 0; i < console->GetLineCount(); i++)
                shown += std::string(" ") + console->GetLine(i).GetText();
            EXPECT_EQ(Flow(shown), c.line);
        }
    }
}

TEST_F(PPageBuildTest, TheWebPreviewServesTheBuildFolderAlone) {
    UseOpenerStandIn();
    PPageBuild& page = OpenBuildProject("", "Tiny", kPlayBuilds);
    MakeFolder("Tiny/BINARIES/play_web");
    MakeFile("Tiny/BINARIES/play_web/index.html", "<p>game</p>");
    // Lies beside the build's folder, one level above what the preview may serve.
    MakeFile("Tiny/BINARIES/secret.txt", "secret");
    const SJsonObj* build = m_app->GetProject().GetPlayWebBuild();
    ASSERT_NE(build, nullptr);
    // The result is the port the server listens on, or 0 when the build is not served. The call
    // also opens the page's address, so there is nothing else to start.
    const int port = page.ServeWebBuild(*build);
    ASSERT_NE(port, 0);
    EXPECT_EQ(Opened(1),
              std::vector<std::string>{"http://127.0.0.1:" + std::to_string(port) + "/"});

    struct CASE {
        const char* path;
        const char* status;
    };
    // The refused paths all lead out of the build folder, written in different ways: plain, with
    // dots or separators escaped, with backslashes and escaped twice. "/%2E%2E%2Fsecret.txt"
    // decodes to "/../secret.txt", while "%252e" decodes once to "%2e" and must not be decoded
    // into a way out either.
    const CASE cases[] = {
        {"/", "200"},
        {"/index.html", "200"},
        {"/../secret.txt", "404"},
        {"/../../Tiny/Tiny.varnok", "404"},
        {"/%2e%2e/secret.txt", "404"},
        {"/%2E%2E%2Fsecret.txt", "404"},
        {"/..%2fsecret.txt", "404"},
        {"/..%5csecret.txt", "404"},
        {"/..\\secret.txt", "404"},
        {"/%252e%252e/secret.txt", "404"},
        {"/.%2e/secret.txt", "404"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string answer = Get(port, c.path);
        // Twelve characters are "HTTP/1.0 " with its nine and the three digits of the status.
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.0 ") + c.status) << answer;
        // Covers the content of the file and also an error page that repeats the requested path,
        // as both contain this word.
        EXPECT_EQ(answer.find("secret"), std::string::npos);
        if (std::string(c.status) == "200") {
            EXPECT_NE(answer.find("<p>game</p>"), std::string::npos);
        }
    }
}

// Closing the project empties the console and ends the web preview of its build.
TEST_F(PPageBuildTest, ClosingTheProjectEmptiesTheConsoleAndEndsTheWebPreview) {
    UseOpenerStandIn();
    PPageBuild& page = OpenBuildProject("", "Tiny", kPlayBuilds);
    MakeFolder("Tiny/BINARIES/play_web");
    MakeFile("Tiny/BINARIES/play_web/index.html", "<p>game</p>");
    const int port = page.ServeWebBuild(*m_app->GetProject().GetPlayWebBuild());
    ASSERT_NE(port, 0);
    // The preview must be seen to work first, or the empty answer after closing would prove
    // nothing.
    ASSERT_EQ(Get(port, "/").substr(0, 12), "HTTP/1.0 200");
    auto* console = dynamic_cast<SGuiText*>(Control(PPageBuild::kConsoleId));
    ASSERT_NE(console, nullptr);
    // Gives the console something to lose, so that finding it empty later means it was emptied.
    console->SetText("ALRIGHT!");
    m_app->SetModified(false);
    m_app->RunCommand(PApp::kCommandCloseProject, nullptr);
    ASSERT_FALSE(m_app->GetProject().IsProjectOpen());
    // An empty answer is what Get returns when it cannot connect: the port is no longer served.
    EXPECT_EQ(Get(port, "/"), "");
    SString text;
    console->GetText(text);
    EXPECT_STREQ(text.GetText(), "");
}

TEST_F(PPageBuildTest, WebPlayServesTheBuiltPage) {
    UseOpenerStandIn();
    PPageBuild& page = OpenBuildProject("", "WebPlay", kPlayBuilds);
    GiveCompilers();
    // Goes through the application's own command instead of calling the page, so building, serving
    // and opening are tested as one chain.
    m_app->PlayWebBuild();
    WaitForTheBuild(page);
    const std::vector<std::string> opened = Opened(1);
    ASSERT_EQ(opened.size(), 1u);
    const std::string prefix = "http://127.0.0.1:";
    // A search from the back limited to position 0 succeeds only if the text starts with the
    // prefix.
    ASSERT_EQ(opened[0].rfind(prefix, 0), 0u) << opened[0];
    // The conversion stops at the closing slash, so "8080/" gives 8080.
    const int port = std::stoi(opened[0].substr(prefix.size()));
    const std::string answer = Get(port, "/");
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.0 200") << answer;
    // This script is expected in the page that the build has written. The test puts no index.html
    // there itself, so an answer with it shows that the build's own result is served.
    EXPECT_NE(answer.find("<script>function LetsGo(){zelInstance.SendMessage(\"WebForm\", "
                          "\"LetsGo\", \"\");}</script>"),
              std::string::npos)
        << answer;
}

TEST_F(PPageBuildTest, NoPreviewOfAnUnsafeBuildName) {
    PPageBuild& page = OpenBuildProject("");
    // The build's name is used as the name of a folder. An empty name or ".." would lead to a
    // folder other than its own, a separator would lead deeper, and a colon could name a drive, so
    // each must give port 0.
    for (const char* name : {"", "..", "a/b", "a\\b", "c:x"}) {
        SCOPED_TRACE(name);
        SJsonObj build;
        build.SetString("name", name);
        EXPECT_EQ(page.ServeWebBuild(build), 0);
    }
}

TEST_F(AppTest, TheBuildPageShowsItsPlatformLogosWhichTakeNoClicks) {
    // Uses the plain fixture, because PPageBuildTest has already built a headless application in
    // its SetUp.
    ASSERT_TRUE(Build());
    PPageBuild* page = m_app->GetPageBuild();
    ASSERT_NE(page, nullptr);
    // Both states are tried because EnableControls switches the page's controls on and off, and
    // the logos must stay disabled even when the rest is enabled again.
    for (bool building : {true, false}) {
        page->EnableControls(!building);
        for (int i = 0; i < PPageBuild::kPlatformCount; i++) {
            SCOPED_TRACE(i);
            SGuiBase* logo = Control(PPageBuild::kLogoIds[i]);
            ASSERT_NE(logo, nullptr);
            // Checked first, as a missing icon and a logo without an image would otherwise compare
            // as equal null pointers.
            ASSERT_NE(GetEditorIcon(PPageBuild::kLogoIcons[i]), nullptr);
            EXPECT_EQ(logo->image, GetEditorIcon(PPageBuild::kLogoIcons[i]));
            EXPECT_FALSE(logo->enabled);
        }
    }
}

TEST_F(AppTest, TheBuildPageDrawsEachLogoBesideItsSwitch) {
    ASSERT_TRUE(Build());
    MakeFolder("Shown");
    MakeFile("Shown/Shown.varnok",
             std::string(R"({"general":{"version":"15"},"project":{"build":{"windows":"1"},)") +
                 R"("game":{"name":"Shown","builds":)" + kBuilds + "}}}");
    ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Shown\\Shown.varnok").c_str(), false));
    m_app->SelectPage(PPage::kBuildPage);
    PPageBuild* page = m_app->GetPageBuild();
    ASSERT_NE(page, nullptr);
    // The outcome of this build is not checked. No compilers were given here, and the test only
    // waits for the page to be idle again before painting it.
    page->OnBuildButton(PPageBuild::kSelectedReleaseId);
    // The same wait as in WaitForTheBuild, which belongs to the other fixture.
    while (page->IsBuilding())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    DispatchWaiting();
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "editor-build-page");
    for (int i = 0; i < PPageBuild::kPlatformCount; i++) {
        SCOPED_TRACE(i);
        const SGuiBase* logo = Control(PPageBuild::kLogoIds[i]);
        const SGuiBase* check = Control(kSwitchIds[i]);
        // Both cells are checked before use, as the positions below are read through them.
        ASSERT_TRUE(logo && check && logo->cell && check->cell);
        // The same top edge and a smaller x put the logo in its switch's row, to the left of it.
        EXPECT_EQ(logo->cell->rect.y, check->cell->rect.y);
        EXPECT_LT(logo->cell->rect.x, check->cell->rect.x);
        // The tile, its sign and the page around them.
        EXPECT_GT(ColoursIn(*image, logo->cell->rect).size(), 2u);
    }
}
