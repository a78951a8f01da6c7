/*
 * Exercises the settings sheet inside a built application: its texts, platform ticks, property
 * list, Unity builds and desktop shortcut. The fixture swaps in an application whose Unity bridge
 * only records calls; a test stores any settings it needs, then calls Open, which builds the
 * window and fetches the sheet. Changes reach the sheet as notifications, and the results are read
 * from the stored settings, the recorded platforms and the message queue, where a close request
 * marks a successful build run. Two tests use a plain application and the real bridge instead,
 * holding a lock on the shared project folder.
 */
#include "app/PSheetIde.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/FolderLock.h"
#include "core/disk/SDisk.h"
#include "core/text/SStringArray.h"
#include "graphics/Pictures.h"
#include "graphics/SFont.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "platform/FileSystem.h"
#include "platform/MessageLoop.h"
#include "project/Preferences.h"
#include "shell/PShell.h"
#include "tests/app/AppTest.h"

namespace {

using Names = std::vector<std::string>;

// The application with a Unity bridge that records what it is asked and fails
// the platforms it is told to.
class UnityApp : public TestApp {
public:
    // The platform is recorded before the answer is worked out, so a failed build is listed in
    // built too. Comparing built with imported then shows which builds were tried and which went
    // on to the import.
    bool RunUnityBuild(const char*, const char*, const char* platform) override {
        built.push_back(platform);
        return failing.count(platform) == 0;
    }
    // The import hooks record the same names that RunUnityBuild is given, so both lists can be
    // compared with the same platform strings.
    void ImportUnityWindowsRuntime() override { imported.push_back("windows"); }
    void ImportUnityIosRuntime() override { imported.push_back("ios"); }
    void ImportUnityAndroidRuntime() override { imported.push_back("android"); }
    void ImportUnityWebRuntime() override { imported.push_back("web"); }

    // Platforms that RunUnityBuild answers with false; while the set is empty, each build
    // succeeds.
    std::set<std::string> failing;
    Names built;
    Names imported;
};

// The words of a text, in order, whatever spaces and line breaks part them.
std::vector<std::string> WordsOf(const std::string& text) {
    // Stream extraction splits at any run of white space, so a space and a line break count alike.
    // The braces in the return pick the vector's range constructor, because a stream iterator does
    // not convert to a string.
    std::istringstream stream(text);
    return {std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
}

class SettingsSheetTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // One application at a time: the process's current one is the first made.
        m_app.reset();
        // The raw pointer is taken before the move, since the local owner is empty afterwards. The
        // object itself stays where it is, so m_unity remains valid for as long as m_app owns it.
        auto app = std::make_unique<UnityApp>();
        m_unity = app.get();
        m_app = std::move(app);
    }
    // Builds the window; headless, a message goes to standard error instead of
    // waiting for its answer.
    void Open(bool headless) {
        // ASSERT macros return from the function they stand in and so need a void one. Settings
        // that the sheet shows from the start must be stored before this call.
        ASSERT_TRUE(Build(headless));
        m_sheet = dynamic_cast<PSheetIde*>(m_app->GetSheet(PApp::kSheetSettings));
        ASSERT_NE(m_sheet, nullptr);
        ASSERT_NE(m_sheet->properties, nullptr);
    }
    // Walks the rows and gives the first value cell with the key. Rows without a value cell are
    // passed over, and null means that no row has the key.
    SGuiListSub* ValueOf(const char* key) const {
        const SArray<ID> rows = m_sheet->properties->GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++) {
            SGuiListSub* cell = m_sheet->properties->GetValueCell(rows[i]);
            if (cell && cell->key.Equals(key)) return cell;
        }
        return nullptr;
    }
    // Plays the part of the list after an edit: the new text goes into the cell first, then the
    // list is told of the change, so the handler finds the new value in place.
    void Edit(const char* key, const char* text) {
        SGuiListSub* cell = ValueOf(key);
        ASSERT_NE(cell, nullptr);
        cell->text = text;
        // The changed cell travels as a pointer packed into the WPARAM.
        m_sheet->properties->Notify(SGuiList::kNotifyValueChanged, reinterpret_cast<WPARAM>(cell),
                                    0, nullptr);
    }
    SGuiButton* Button(uint32_t id) const { return dynamic_cast<SGuiButton*>(Control(id)); }
    // Takes every waiting message off the queue; true when one closes the editor.
    bool TakeClose() const {
        // The loop runs on after a close is found, so the queue is empty afterwards and a later
        // call reports only newer messages. A close meant for another window does not count.
        bool close = false;
        MSG msg;
        while (platform::PeekMessage(msg))
            close |= msg.message == WM_CLOSE && msg.hwnd == m_app->handle;
        return close;
    }
    // Reads the stored text as it stands, without unscrambling, which is how a test can tell that
    // the key is not kept in plain form.
    static std::string Setting(const char* name) {
        return GetSetting(name, /*compressed=*/false).GetText();
    }

    // Points into m_app and does not own it. A test that replaces the application must leave this
    // pointer alone.
    UnityApp* m_unity = nullptr;
    // Null until Open has run; the application owns the sheet.
    PSheetIde* m_sheet = nullptr;
};

} // namespace

TEST_F(SettingsSheetTest, TheSettingsButtonOpensItWithOnlyAClose) {
    Open(/*headless=*/false);
    m_app->RunCommand(PApp::kCommandSettings, nullptr);
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_EQ(StackIndex(PApp::kSheetStackCell), PApp::kSheetSettings);
    EXPECT_STREQ(TextOf(PApp::kSheetCaptionId).GetText(), "SETTINGS");
    EXPECT_STREQ(TextOf(PShell::kSheetOkId).GetText(), "Close");
    // Empty lines are kept in the split, so an additional blank line in the about text would fail
    // the count of three.
    SStringArray version;
    TextOf(PSheetIde::kAboutTextId).SplitLines(&version, /*skipEmpty=*/false);
    ASSERT_EQ(version.GetCount(), 3);
    EXPECT_STREQ(version[0]->GetText(), PApp::kVersion);
    EXPECT_FALSE(TextOf(PSheetIde::kUnityHelpId).IsEmpty());
    // The picture is read back from the GPU, so the window has to be painted first.
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "editor-settings-sheet");
    // Accepting the sheet must also leave it: the main stack goes back from the sheet to the
    // pages.
    EXPECT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
}

TEST_F(SettingsSheetTest, TheGuideIsWrappedToItsControl) {
    Open(/*headless=*/false);
    m_app->ShowSheet(PApp::kSheetSettings, 0, 0, nullptr);
    const int columns = m_sheet->unityHelp->GetVisibleColumns();
    // Guards against a control too narrow, or not laid out yet, for the wrap check below to mean
    // anything.
    ASSERT_GT(columns, 20);
    SStringArray lines;
    TextOf(PSheetIde::kUnityHelpId).SplitLines(&lines, /*skipEmpty=*/false);
    ASSERT_GT(lines.GetCount(), 8);
    for (int i = 0; i < lines.GetCount(); i++) {
        SCOPED_TRACE(lines[i]->GetText());
        // The limit is strict: with 80 visible columns a line may hold at most 79 characters.
        EXPECT_LT(lines[i]->GetLength(), columns);
    }
}

// The change log beside the program, wrapped to the About box: every line it shows
// is drawn within the box, and every word of the file is there, in order.
TEST_F(SettingsSheetTest, TheChangeLogIsWrappedToTheAboutBox) {
    Open(/*headless=*/false);
    m_app->ShowSheet(PApp::kSheetSettings, 0, 0, nullptr);
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "editor-settings-about");
    SGuiText& log = *m_sheet->aboutLog;
    ASSERT_NE(log.font, nullptr);
    // The log is wrapped by drawn width, not by a count of characters, so its lines are measured
    // with the control's own font against the width of its view.
    const int room = log.GetViewRect().w;
    auto width = [&](const SString& line) { return log.font->MeasureText(line.GetText(), -1).x; };
    const SString text(
        ReadData(platform::ToOsPath((GetExeFolder() + "changelog.txt").GetText())).c_str());
    SStringArray written, shown;
    text.SplitLines(&written, /*skipEmpty=*/false);
    TextOf(PSheetIde::kAboutLogId).SplitLines(&shown, /*skipEmpty=*/false);
    int widest = 0;
    for (int i = 0; i < written.GetCount(); i++)
        widest = std::max(widest, width(written.GetAt(i)));
    // At least one line of the file must be wider than the box. Otherwise the width check below
    // would pass even if nothing were wrapped.
    ASSERT_GT(widest, room) << "the change log has no line to wrap";
    for (int i = 0; i < shown.GetCount(); i++) {
        SCOPED_TRACE(shown.GetAt(i).GetText());
        EXPECT_LE(width(shown.GetAt(i)), room);
    }
    // Comparing words ignores where the lines break, but finds a word that the wrap lost, repeated
    // or cut in two.
    EXPECT_EQ(WordsOf(TextOf(PSheetIde::kAboutLogId).GetText()), WordsOf(text.GetText()));
}

// The guide tells what the program ships as the README does: no players at all.
TEST_F(SettingsSheetTest, TheGuideSaysNoRuntimeComesWithTheProgram) {
    Open(/*headless=*/false);
    m_app->ShowSheet(PApp::kSheetSettings, 0, 0, nullptr);
    std::string guide = TextOf(PSheetIde::kUnityHelpId).GetText();
    // Each line break character becomes a blank, so a carriage return with a line feed leaves two
    // blanks in a row.
    std::replace(guide.begin(), guide.end(), '\r', ' ');
    std::replace(guide.begin(), guide.end(), '\n', ' ');
    for (const char* claim : {"prebuilt", "ships a"})
        EXPECT_EQ(guide.find(claim), std::string::npos) << claim;
    for (const char* words :
         {"No runtime players come with", "Windows build holds the game data only",
          "iOS, Android and web builds stop"}) {
        // Works on a copy in which one blank of a pair is erased until no pair is left: three
        // blanks become two, then one. A phrase split by the wrap can then be found with single
        // blanks.
        std::string spaced = guide;
        // The wrap may break a line anywhere between words.
        for (size_t at = spaced.find("  "); at != std::string::npos; at = spaced.find("  "))
            spaced.erase(at, 1);
        EXPECT_NE(spaced.find(words), std::string::npos) << words;
    }
}

TEST_F(SettingsSheetTest, PlatformsAreRewrittenInTheFixedOrder) {
    // Web stands before win here on purpose: the rewrite below must give the sheet's own order,
    // not keep the stored one.
    SetSetting("unity_project", "+web+win", /*compressed=*/false);
    Open(/*headless=*/true);
    EXPECT_TRUE(Button(PSheetIde::kUseWindowsId)->checked);
    EXPECT_FALSE(Button(PSheetIde::kUseIosId)->checked);
    EXPECT_FALSE(Button(PSheetIde::kUseAndroidId)->checked);
    EXPECT_TRUE(Button(PSheetIde::kUseWebId)->checked);
    // Notifying makes the sheet write the setting. Android was ticked last, yet it lands between
    // win and web.
    Button(PSheetIde::kUseAndroidId)->SetChecked(true, /*notify=*/true);
    EXPECT_EQ(Setting("unity_project"), "+win+android+web");
    for (uint32_t id : {PSheetIde::kUseWindowsId, PSheetIde::kUseAndroidId, PSheetIde::kUseWebId})
        Button(id)->SetChecked(false, /*notify=*/true);
    EXPECT_EQ(Setting("unity_project"), "");
}

TEST_F(SettingsSheetTest, EditsAreWrittenAtOnce) {
    Open(/*headless=*/true);
    ASSERT_NE(ValueOf("mt"), nullptr);
    // The sheet shows the opposite of what is stored: the row says multi-threading is on, the
    // setting says it is off. The gpu row and no_gpu are related in the same way.
    EXPECT_TRUE(IsSwitchOn(ValueOf("mt")->text)) << "no no_mt: multi-threading on";
    EXPECT_STREQ(ValueOf("openai_model")->text.GetText(), "gpt-4o-mini");
    // Paths show as the desktop writes them.
    EXPECT_EQ(std::string(ValueOf("unity_exe")->text.GetText()),
              Slashed(Path("home\\Unity\\Hub\\Editor\\")));
    ASSERT_NE(ValueOf("runtime_folder"), nullptr);
    EXPECT_EQ(std::string(ValueOf("runtime_folder")->text.GetText()),
              Slashed((GetExeFolder() + "RUNTIME\\").GetText()))
        << "the players beside the program";
    EXPECT_TRUE(m_app->switches.IsGpuAllowed());
    // Called for its effect alone: it fills the cached thread count, so that the check after the
    // edit proves that the sheet dropped the cached value.
    m_app->switches.GetThreadCount();

    Edit("mt", "0");
    EXPECT_EQ(Setting("no_mt"), "1");
    EXPECT_EQ(m_app->switches.GetThreadCount(), 1) << "the cached answer was dropped";
    // Both 0 and False switch a row off. Switching it on again stores 0 in the no_ setting, as the
    // mt row shows below.
    Edit("gpu", "False");
    EXPECT_EQ(Setting("no_gpu"), "1");
    EXPECT_FALSE(m_app->switches.IsGpuAllowed());
    Edit("mt", "True");
    EXPECT_EQ(Setting("no_mt"), "0");
    Edit("openai_model", "small-model");
    EXPECT_EQ(Setting("openai_model"), "small-model");
    Edit("openai_key", "sk-secret");
    EXPECT_STREQ(GetScrambledSetting("openai_key").GetText(), "sk-secret");
    // The key must not be readable with a plain read of the setting; only the scrambled read above
    // gives it back.
    EXPECT_NE(Setting("openai_key"), "sk-secret");
    Edit("unity_exe", "/opt/unity/Editor/Unity");
    EXPECT_EQ(Setting("unity_exe"), "/opt/unity/Editor/Unity");
    Edit("runtime_folder", "/srv/players/");
    EXPECT_EQ(Setting("runtime_folder"), "/srv/players/");
    EXPECT_STREQ(m_app->GetBuilder().GetRuntimeFolder().GetText(), "/srv/players/")
        << "the next build takes its players there";
}

TEST_F(SettingsSheetTest, BuildsCloseTheEditorOnlyWhenEveryOneSucceeded) {
    // One press of a build button: the ticks before it, the platforms whose build fails, and the
    // calls and close request expected after it.
    struct CASE {
        const char* name;
        std::vector<uint32_t> ticked;
        uint32_t pressed;
        std::set<std::string> failing;
        Names built;
        Names imported;
        bool closed;
    };
    // In the case with one failure, the ticks are given as windows, android, ios but built as
    // windows, ios, android. The failed ios build does not stop android; it is just not imported,
    // and the editor stays open. With nothing ticked there is no failure either, yet the editor
    // stays open as well.
    const CASE cases[] = {
        {"nothing ticked", {}, PSheetIde::kBuildAllId, {}, {}, {}, false},
        {"all succeed",
         {PSheetIde::kUseWebId, PSheetIde::kUseWindowsId},
         PSheetIde::kBuildAllId,
         {},
         {"windows", "web"},
         {"windows", "web"},
         true},
        {"one fails",
         {PSheetIde::kUseWindowsId, PSheetIde::kUseAndroidId, PSheetIde::kUseIosId},
         PSheetIde::kBuildAllId,
         {"ios"},
         {"windows", "ios", "android"},
         {"windows", "android"},
         false},
        {"one button", {}, PSheetIde::kBuildAndroidId, {}, {"android"}, {"android"}, true},
        {"one button fails", {}, PSheetIde::kBuildWebId, {"web"}, {"web"}, {}, false},
    };
    // One window serves all the cases, so each pass resets the ticks, the failures and the records
    // first. Headless keeps a message about a failed build from waiting for an answer.
    Open(/*headless=*/true);
    for (const CASE& each : cases) {
        SCOPED_TRACE(each.name);
        // The ticks are set without notifying. The build goes by the state of the buttons, so the
        // stored setting need not follow.
        for (uint32_t id : {PSheetIde::kUseWindowsId, PSheetIde::kUseIosId,
                            PSheetIde::kUseAndroidId, PSheetIde::kUseWebId})
            Button(id)->SetChecked(false, /*notify=*/false);
        for (uint32_t id : each.ticked)
            Button(id)->SetChecked(true, /*notify=*/false);
        m_unity->failing = each.failing;
        m_unity->built.clear();
        m_unity->imported.clear();
        // Throws away what is still queued, so a close request from the case before cannot be
        // counted for this one.
        TakeClose();
        m_sheet->OnNotify(Control(each.pressed), SGuiButton::kNotifyClicked, 0, 0, nullptr);
        EXPECT_EQ(m_unity->built, each.built);
        EXPECT_EQ(m_unity->imported, each.imported);
        EXPECT_EQ(TakeClose(), each.closed);
    }
}

// The real bridge empties the builds folders beside the program before it looks for
// the editor: other test processes import from there, so the folder is held and
// left as it was found.
TEST_F(SettingsSheetTest, WithoutAUnityEditorEveryBuildFails) {
    // The old application has to go before the new one is made, as in SetUp. The new one is a
    // plain TestApp, so the build goes through the real bridge.
    m_app.reset();
    m_app = std::make_unique<TestApp>();
    const std::string project = platform::ToOsPath(PBuilder::GetUnityProjectFolder().GetText());
    // Held until the end of the test, which covers both the build and the removal of the folder
    // below.
    const FolderLock lock(project);
    ASSERT_TRUE(Build(/*headless=*/true));
    auto* sheet = dynamic_cast<PSheetIde*>(m_app->GetSheet(PApp::kSheetSettings));
    ASSERT_NE(sheet, nullptr);
    // Both names come back in the order given, so the failure of windows does not keep web from
    // being tried.
    const SStringArray failed = sheet->BuildPlatforms({"windows", "web"});
    // Removed before the checks, because a failed ASSERT leaves the test at once and the folder
    // would stay behind.
    std::filesystem::remove_all(project);
    ASSERT_EQ(failed.GetCount(), 2);
    EXPECT_STREQ(failed.Join(",").GetText(), "windows,web");
}

// The real bridge with the stand-in Unity editor: the ticked platform is built in
// the bridge project beside the program and lands in the runtime folder.
TEST_F(SettingsSheetTest, ATickedPlatformIsBuiltAndImportedThroughTheUnityEditor) {
    m_app.reset();
    m_app = std::make_unique<TestApp>();
    const std::string editor = platform::ToInternalPath(TestDataPath("jobs/Unity").c_str());
    // Both settings are stored before the window is built. The runtime folder lies in the test's
    // own folder, so the imported player does not land beside the program.
    SetSetting("unity_exe", editor.c_str(), /*compressed=*/false);
    SetSetting("runtime_folder", Path("Runtime\\").c_str(), /*compressed=*/false);
    const std::string project = platform::ToOsPath(PBuilder::GetUnityProjectFolder().GetText());
    const FolderLock lock(project);
    Open(/*headless=*/true);
    Button(PSheetIde::kUseWebId)->SetChecked(true, /*notify=*/false);
    // Messages left from building the window are dropped, so the close found below comes from the
    // build.
    TakeClose();
    m_sheet->OnNotify(Control(PSheetIde::kBuildAllId), SGuiButton::kNotifyClicked, 0, 0, nullptr);
    std::filesystem::remove_all(project);
    EXPECT_TRUE(TakeClose());
    EXPECT_EQ(ReadFile("Runtime/WEB/index.html"), "page");
    // A successful import notes the program's version for the platform, and the application then
    // counts its web player as current.
    EXPECT_EQ(Setting("unity_web"), PApp::kVersion);
    EXPECT_TRUE(m_app->webRuntimeCurrent);
}

TEST_F(SettingsSheetTest, TheShortcutIsReplacedOnTheDesktop) {
    MakeFolder("home/Desktop");
    Open(/*headless=*/true);
    // The second press meets the entry made by the first. The folder must still hold that one
    // name, so the shortcut is replaced and not added again.
    for (int press = 0; press < 2; press++) {
        SCOPED_TRACE(press);
        m_sheet->OnNotify(Control(PSheetIde::kShortcutId), SGuiButton::kNotifyClicked, 0, 0,
                          nullptr);
        EXPECT_EQ(OsNames("home/Desktop"), (std::vector<std::string>{"VarnokStudio.desktop"}));
        const std::string entry = ReadFile("home/Desktop/VarnokStudio.desktop");
        EXPECT_NE(entry.find("Exec="), std::string::npos);
        // The running program is the test binary, so its name must appear in the entry.
        EXPECT_NE(entry.find("app_tests"), std::string::npos) << "the program itself";
    }
}

// A date in the form of __DATE__ pads a one-digit day with a blank, which puts two blanks before
// the 9. Two-digit days have one blank and must come through unchanged, as must an empty text.
TEST(BuildDate, DoubleBlanksBecomeSingle) {
    const struct {
        const char* compiler;
        const char* shown;
    } cases[] = {{"Mar  9 2025", "Mar 9 2025"}, {"Mar 29 2025", "Mar 29 2025"}, {"", ""}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.compiler);
        EXPECT_STREQ(FormatBuildDate(each.compiler).GetText(), each.shown);
    }
}
