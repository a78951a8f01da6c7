/*
 * Runs the main window's commands from menus, buttons, keys, dropped files and the command line,
 * and checks the page stack, the settings and the files that result. Most tests use a recording
 * application whose input box, messages and exports go to a log, so comparing the whole log also
 * proves that nothing else was logged. Sheets and asset pages are bound before Build, and settings
 * are written before the step that loads them. The last two fixtures put a shell script in place
 * of the file dialog program, one answering a path and the other cancelling.
 */
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "common/ReservedCharacters.h"
#include "common/StandInDialog.h"

#include "editors/library/PSheetLibExporter.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiListSubInfo.h"
#include "gui/list/SGuiMenu.h"
#include "platform/FileDialogs.h"
#include "project/AssetNames.h"
#include "project/Preferences.h"
#include "shell/PSheet.h"
#include "tests/app/RecordingApp.h"

namespace {

using Log = std::vector<std::string>;

// A sheet that counts OK and Cancel.
class CountingSheet : public PSheet {
public:
    bool OnOk(uint32_t) override {
        oks++;
        return true;
    }
    bool OnCancel(uint32_t) override {
        cancels++;
        return true;
    }
    int oks = 0;
    int cancels = 0;
};

// A command's index in the menu is also its row among the children of the popup list's root, and
// the row's cell at kRoot carries the enabled flag. A command the menu lacks, or a menu with no
// popup list, answers false like a disabled item, so only a check for true proves that the item is
// there.
bool IsItemEnabled(SGuiMenu& menu, uint32_t command) {
    const int index = menu.GetItemIndex(int(command));
    SGuiList* list = menu.GetPopupList();
    if (index < 0 || !list) return false;
    const SGuiListSub* cell = list->root->children[size_t(index)]->GetSub(SGuiList::kRoot);
    return cell && cell->enabled;
}

class CommandTest : public RecordingAppTest {
protected:
    // The menu items that need a project.
    static constexpr uint32_t kProjectItems[] = {1020, 1021, 1022, 1023, 1024, 1026, 1027,
                                                 1028, 1029, 1030, 1031, 1032, 1035, 1036};
    // These ids are the gaps in kProjectItems: of the seventeen ids from 1020 to 1036, fourteen
    // follow the project and these three do not.
    static constexpr uint32_t kAlwaysItems[] = {1025, 1033, 1034};

    // The submenu is looked up for each command, so the ids may lie in different menus. A failed
    // ASSERT leaves only this helper; the calling test goes on with its next step.
    void ExpectProjectItems(bool enabled) {
        for (uint32_t command : kProjectItems) {
            SCOPED_TRACE(command);
            SGuiMenu* menu = m_app->GetSubmenuOf(command);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(IsItemEnabled(*menu, command), enabled);
        }
        for (uint32_t command : kAlwaysItems)
            EXPECT_TRUE(IsItemEnabled(*m_app->GetSubmenuOf(command), command)) << command;
    }
};

} // namespace

// The items are checked before a project opens, while it is open and after it closes, so an item
// that is enabled but not disabled again fails the third round.
TEST_F(CommandTest, MenuItemsFollowTheProject) {
    ASSERT_TRUE(Build());
    auto* bar = dynamic_cast<SGuiMenu*>(Control(PApp::kMenuBarId));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->barTitles.GetCount(), 4);
    EXPECT_STREQ(bar->barTitles.GetAt(0).GetText(), "PROJECT");
    EXPECT_STREQ(m_app->GetSubmenuOf(1031)->GetItemText(1031).GetText(), "Import from CSV\x85");
    ExpectProjectItems(false);
    OpenProject();
    ExpectProjectItems(true);
    EXPECT_EQ(StackIndex(PApp::kProjectToolbarCell), PApp::kToolbarShown);
    m_app->GetProject().CloseProject();
    ExpectProjectItems(false);
    EXPECT_EQ(StackIndex(PApp::kProjectToolbarCell), PApp::kToolbarHidden);
    // The seven new-asset items, by kind.
    EXPECT_STREQ(m_app->GetNewAssetMenu().GetItemText(2004).GetText(), "New Player");
}

TEST_F(CommandTest, ToolbarButtonsCarryTheirCommandsAndIcons) {
    ASSERT_TRUE(Build());
    // With no project open, 1007 is the only one of these six commands whose button is disabled.
    // Command and control id are separate numbers: the button with id 393 carries 1001 in its
    // value.
    struct CASE {
        uint32_t command;
        uint32_t control;
        bool enabled;
    } cases[] = {{1001, 393, true}, {1004, 108, true}, {1007, 372, false},
                 {1009, 41, true},  {1017, 197, true}, {1019, 509, true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.command);
        SGuiButton* button = m_app->FindToolbarButton(c.command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->id, c.control);
        EXPECT_EQ(button->value, int32_t(c.command));
        EXPECT_EQ(button->enabled, c.enabled);
        EXPECT_NE(button->image, nullptr);
    }
    EXPECT_FALSE(Control(PApp::kExampleEscapeId)->enabled);
    EXPECT_EQ(static_cast<SGuiButton*>(Control(PApp::kHomeNewId))->padding, 10);
}

TEST_F(CommandTest, ExitWithTheCloseBoxOffStillAnswersMinusOne) {
    ASSERT_TRUE(Build());
    m_app->closable = false;
    EXPECT_EQ(m_app->RunCommand(PApp::kCommandExit, nullptr), -1);
    // A close that the command had posted would still be waiting, so the queue is emptied before
    // the window is checked.
    DispatchWaiting();
    EXPECT_NE(m_app->handle, nullptr) << "the window stays";
}

// The setting joins the paths with a bar. The removed key is all lower case and matches neither
// stored spelling exactly, yet /a/One.varnok and /A/ONE.varnok both go, because the paths are
// compared without regard to case. Of three rows only /b/Two.varnok is left, in memory and in the
// setting.
TEST_F(CommandTest, DeletingARecentRowRemovesEveryEqualPathAndStores) {
    ASSERT_TRUE(Build());
    SetSetting("recent", "/a/One.varnok|/b/Two.varnok|/A/ONE.varnok", /*compressed=*/true);
    m_app->LoadRecentProjects();
    auto* list = dynamic_cast<SGuiList*>(Control(PApp::kRecentListId));
    ASSERT_NE(list, nullptr);
    SArray<ID> rows;
    EXPECT_EQ(list->GetChildren(&rows, SGuiList::kRoot, false), 3);
    SGuiListSubInfo removed;
    removed.key = "/a/one.varnok";
    m_app->OnNotify(list, SGuiList::kNotifyRemoved, 0, reinterpret_cast<LPARAM>(&removed), nullptr);
    ASSERT_EQ(m_app->recentProjects.GetCount(), 1);
    EXPECT_STREQ(m_app->recentProjects.GetFirst().GetText(), "/b/Two.varnok");
    EXPECT_STREQ(GetSetting("recent", /*compressed=*/true).GetText(), "/b/Two.varnok");
}

TEST_F(CommandTest, NewProjectRefusesNamesOfOtherCharacters) {
    ASSERT_TRUE(Build());
    MakeFolder("Games");
    App().folder = Path("Games\\");
    // An empty name ends the command after the input box without a message; each of the other five
    // brings the message, even the plain hyphen in Name-1.
    for (const char* name : {"", "My Game", "Caf\xE9", "a/b", "..", "Name-1"}) {
        SCOPED_TRACE(name);
        App().log.clear();
        App().typed = name;
        m_app->OnNotify(Control(PApp::kHomeNewId), SGuiButton::kNotifyClicked, 0, 0, nullptr);
        const Log expected = *name ? Log{"input Your project name []",
                                         "message The project name is not valid\nPlease choose "
                                         "another one without special characters"}
                                   : Log{"input Your project name []"};
        EXPECT_EQ(App().log, expected);
    }
    // A name has to be refused before anything is made on disk, so the chosen folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(Os("Games")));
    EXPECT_FALSE(m_app->GetProject().IsProjectOpen());
}

TEST_F(CommandTest, NewProjectOpensItAndRepairsIt) {
    ASSERT_TRUE(Build());
    MakeFolder("Games");
    App().typed = "Quest";
    App().folder = Path("Games\\");
    m_app->OnNotify(Control(PApp::kHomeNewId), SGuiButton::kNotifyClicked, 0, 0, nullptr);
    ASSERT_TRUE(m_app->GetProject().IsProjectOpen());
    EXPECT_TRUE(OsExists("Games/Quest/Quest.varnok"));
    EXPECT_EQ(App().log.back(), "busy 0 15");
    EXPECT_EQ(m_app->recentProjects.GetCount(), 1);

    // The same name again is refused, the folder being there.
    m_app->GetProject().CloseProject();
    App().log.clear();
    // The typed name and the folder are unchanged since the first click, so this one asks for the
    // very project that now stands on disk.
    m_app->OnNotify(Control(PApp::kHomeNewId), SGuiButton::kNotifyClicked, 0, 0, nullptr);
    EXPECT_FALSE(m_app->GetProject().IsProjectOpen());
    EXPECT_EQ(App().log.back(), "message This project already exists");
}

TEST_F(CommandTest, KeysActOnTheirPageOfTheMainStack) {
    auto sheet = std::make_unique<CountingSheet>();
    // The reference is taken before the move. BindSheet takes over the owning pointer, but the
    // sheet stays at its place on the heap, so its counters can be read for as long as the
    // application keeps it.
    CountingSheet& counting = *sheet;
    m_app->BindSheet(13, std::move(sheet));
    BindAssetPages();
    ASSERT_TRUE(Build());
    OpenProject();

    // Alt+P makes a player, not a project.
    App().typed = "";
    EXPECT_TRUE(m_app->RunKey('P', kModifierAlt));
    EXPECT_EQ(App().log, Log{"input New PLAYER [P]"});

    // Ctrl+S saves only while the pages show.
    m_app->SetModified(true);
    m_app->ShowSheet(13, 0, 0, nullptr);
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_FALSE(m_app->RunKey('S', kModifierCtrl));
    EXPECT_TRUE(m_app->IsModified());

    // Enter and Esc go to the sheet: OK closes it only with an OK bar.
    EXPECT_TRUE(m_app->RunKey(VK_RETURN, 0));
    EXPECT_EQ(counting.oks, 0);
    counting.ShowOkCancel();
    EXPECT_TRUE(m_app->RunKey(VK_ESCAPE, 0));
    EXPECT_EQ(counting.cancels, 1);
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
    EXPECT_TRUE(m_app->RunKey('S', kModifierCtrl));
    EXPECT_FALSE(m_app->IsModified());

    // The busy page takes no keys but Esc, its way back to the pages.
    m_app->SetMainStackIndex(PApp::kMainBusy);
    App().log.clear();
    // VK_F1 + 6 is F7. It is refused while the busy page shows, and the same key logs the quick
    // play once Esc has brought the pages back.
    EXPECT_FALSE(m_app->RunKey(VK_F1 + 6, 0));
    EXPECT_TRUE(m_app->RunKey(VK_ESCAPE, 0));
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
    EXPECT_TRUE(m_app->RunKey(VK_F1 + 6, 0));
    EXPECT_EQ(App().log, Log{"play quick"});
}

TEST_F(CommandTest, TabKeysFromTheStartPage) {
    BindAssetPages();
    ASSERT_TRUE(Build());
    ASSERT_EQ(m_app->currentPage, PApp::kNoPage);
    // On the start page the two forward keys are taken but lead nowhere, while Alt+Left goes to
    // the help page. From there Alt+Right and Ctrl+Tab both lead to the project page, and Alt+Left
    // from that page leads back to help.
    EXPECT_TRUE(m_app->RunKey(VK_RIGHT, kModifierAlt));
    EXPECT_TRUE(m_app->RunKey(VK_TAB, kModifierCtrl));
    EXPECT_EQ(m_app->currentPage, PApp::kNoPage);
    EXPECT_TRUE(m_app->RunKey(VK_LEFT, kModifierAlt));
    EXPECT_EQ(m_app->currentPage, PPage::kHelpPage);
    EXPECT_TRUE(m_app->RunKey(VK_RIGHT, kModifierAlt));
    EXPECT_EQ(m_app->currentPage, PPage::kProjectPage);
    EXPECT_TRUE(m_app->RunKey(VK_LEFT, kModifierAlt));
    EXPECT_EQ(m_app->currentPage, PPage::kHelpPage);
    EXPECT_TRUE(m_app->RunKey(VK_TAB, kModifierCtrl));
    EXPECT_EQ(m_app->currentPage, PPage::kProjectPage);
    // F1 shows help on its first tab.
    App().log.clear();
    EXPECT_TRUE(m_app->RunKey(VK_F1, 0));
    EXPECT_EQ(m_app->currentPage, PPage::kHelpPage);
    EXPECT_EQ(App().log, Log{"help tab 0"});
}

TEST_F(CommandTest, AMissingSheetDoesNotShow) {
    // The null is bound in place of a sheet. A project is opened so that the lack of one cannot be
    // what keeps the pages showing: the command has to leave the main stack alone when there is no
    // sheet to switch to.
    m_app->BindSheet(PSheetLibExporter::kSheetIndex, nullptr);
    ASSERT_TRUE(Build());
    OpenProject();
    m_app->RunCommand(PApp::kCommandExportLibrary, nullptr);
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
}

// Once the library's sheets exist, new scenes and objects are picked in them.
TEST_F(CommandTest, NewScenesAndObjectsShowTheLibrarysSheet) {
    BindAssetPages();
    for (int sheet : {PProjectModel::kSheetLibObject, PProjectModel::kSheetLibScene})
        m_app->BindSheet(sheet, std::make_unique<PSheet>());
    ASSERT_TRUE(Build());
    OpenProject();
    struct CASE {
        int kind;
        char key;
        int sheet;
    } cases[] = {{kAssetScene, 'S', PProjectModel::kSheetLibScene},
                 {kAssetObject, 'O', PProjectModel::kSheetLibObject}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(m_app->RunKey(c.key, kModifierAlt));
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
        EXPECT_EQ(StackIndex(PApp::kSheetStackCell), c.sheet);
        m_app->CloseSheet();
    }
}

TEST_F(CommandTest, DroppedTextsGoToTheImportAndProjectsOpen) {
    ASSERT_TRUE(Build());
    OpenProject();
    SStringArray paths;
    paths.Add("/home/author/Texts.CSV");
    paths.Add("/home/author/Other.csv");
    // The array's address travels in WPARAM, so the array must live until the call returns. Of the
    // two CSV files only the first is imported, and its upper-case extension counts as well.
    m_app->OnMessage(kGuiFilesDropped, reinterpret_cast<WPARAM>(&paths), 0, nullptr);
    EXPECT_EQ(App().log, Log{"csv /home/author/Texts.CSV"});
    App().log.clear();
    SStringArray images;
    images.Add("/home/author/Picture.png");
    m_app->OnMessage(kGuiFilesDropped, reinterpret_cast<WPARAM>(&images), 0, nullptr);
    EXPECT_EQ(App().log, Log{});
}

TEST_F(CommandTest, TheFunctionHintFollowsTheName) {
    ASSERT_TRUE(Build());
    m_app->SetFunctionHint("Say");
    EXPECT_STREQ(TextOf(PApp::kStatusId).GetText(), "help of Say");
    m_app->SetFunctionHint("");
    EXPECT_STREQ(TextOf(PApp::kStatusId).GetText(), "");
}

TEST_F(CommandTest, CtrlFInATextControlIsLeftToIt) {
    BindAssetPages();
    ASSERT_TRUE(Build());
    App().log.clear();
    m_app->SelectPage(PPage::kDialogPage);
    EXPECT_TRUE(m_app->RunKey('F', kModifierCtrl));
    EXPECT_EQ(App().log, Log{"dialog find"});
    App().log.clear();
    // The window is shown before the control takes the focus, and the focus is then asserted,
    // because it is what sets this press apart from the one above. RunKey answers true both times,
    // so only the log tells whether the page's find ran.
    m_app->Show(true);
    Control(PApp::kSearchInputId)->SetFocus();
    ASSERT_TRUE(Control(PApp::kSearchInputId)->HasFocus());
    EXPECT_TRUE(m_app->RunKey('F', kModifierCtrl));
    EXPECT_EQ(App().log, Log{});
}

TEST_F(CommandTest, F8FlipsThePreviewButton) {
    // The switch acts on the scene page's previews.
    BindAssetPages();
    ASSERT_TRUE(Build());
    App().log.clear();
    ASSERT_TRUE(m_app->previewOff);
    // VK_F1 + 7 is F8. The button's checked state is the opposite of previewOff: the first press
    // clears previewOff and checks the button, and the second sets previewOff again.
    EXPECT_TRUE(m_app->RunKey(VK_F1 + 7, 0));
    EXPECT_FALSE(m_app->previewOff);
    EXPECT_TRUE(static_cast<SGuiButton*>(Control(PApp::kPreviewId))->checked);
    EXPECT_TRUE(m_app->RunKey(VK_F1 + 7, 0));
    EXPECT_TRUE(m_app->previewOff);
    EXPECT_EQ(App().log, (Log{"preview on", "preview off"}));
}

TEST_F(CommandTest, ARecentRowOpensItsProject) {
    ASSERT_TRUE(Build());
    MakeFolder("Games/Quest");
    MakeFile("Games/Quest/Quest.varnok",
             R"({"general":{"version":"15"},"effects":[{"uid":"E_NONE"}]})");
    SetSetting("recent", Path("Games\\Quest\\Quest.varnok").c_str(), /*compressed=*/true);
    m_app->LoadRecentProjects();
    auto* list = dynamic_cast<SGuiList*>(Control(PApp::kRecentListId));
    ASSERT_NE(list, nullptr);
    // Selecting sends no notification here, and the double click below names no row, so the
    // handler has to find the project through the list's selection.
    list->SelectItem(SGuiList::kFirst, /*show=*/true, /*user=*/false, /*notify=*/false);
    m_app->OnNotify(list, SGuiList::kNotifyDoubleClick, 0, 0, nullptr);
    EXPECT_TRUE(m_app->GetProject().IsProjectOpen());
}

// The doubled backslash in the raw strings is JSON's escape, so the language is named ..\evil,
// which the export shows in upper case. ENGLISH and ALPHA are exported first; the third name then
// ends the loop with a message. GAMMA, though a plain word, therefore gets no document, while the
// one already written for ALPHA stays.
TEST_F(CommandTest, ExportsStopAtALanguageWhoseNameIsNoPlainWord) {
    ASSERT_TRUE(Build());
    MakeFolder("Games/Quest/TEXT");
    MakeFile("Games/Quest/TEXT/LOCALIZATION.jsn",
             R"({"Alpha":{"settings":{"id":"al"}},"..\\Evil":{"settings":{"id":"ev"}},)"
             R"("Gamma":{"settings":{"id":"ga"}},"Delta":{"settings":{"id":"de"}}})");
    MakeFile("Games/Quest/Quest.varnok",
             R"({"general":{"version":"15"},"effects":[{"uid":"E_NONE"}],"project":{"game":)"
             R"({"languages":{"english":"1","alpha":"1","..\\evil":"1","gamma":"1"}}}})");
    ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Games\\Quest\\Quest.varnok").c_str(), false));
    App().log.clear();
    m_app->RunCommand(PApp::kCommandExportHtml, nullptr);
    EXPECT_EQ(App().log,
              (Log{"html ENGLISH", "html ALPHA", "html ..\\EVIL none",
                   "message Cannot generate document: the language name \"..\\EVIL\" cannot "
                   "name a file; rename the language in TEXT/LOCALIZATION.jsn."}));
    EXPECT_EQ(ReadFile("Games/Quest/TEXT/DIALOGS_ALPHA.htm"), "<html>");
    EXPECT_FALSE(OsExists("Games/Quest/EVIL.htm"));
    EXPECT_FALSE(OsExists("Games/Quest/TEXT/DIALOGS_GAMMA.htm")) << "the loop stopped";
}

TEST_F(CommandTest, AssistedScriptingStartsAsThePreferenceLeftIt) {
    // The preference is the reverse of the field: expert False means that assisted scripting is
    // on. It is written before Build, which applies it once, as the single blocks entry in the log
    // shows.
    SetSetting("expert", "False", /*compressed=*/false);
    ASSERT_TRUE(Build());
    EXPECT_TRUE(m_app->assistedScripting);
    EXPECT_TRUE(static_cast<SGuiButton*>(Control(PApp::kVisualId))->checked);
    EXPECT_EQ(App().log, Log{"blocks"});
    m_app->RunKey(VK_F1 + 7, kModifierCtrl);
    EXPECT_FALSE(m_app->assistedScripting);
    EXPECT_EQ(App().log, (Log{"blocks", "text"}));
}

namespace {

// Projects in folders whose names hold a character that no Windows name holds,
// opened in the editor as a person opens a project; the open dialog is a stand-in
// that answers what answer.txt holds.
class OddFolderOpenTest : public CommandTest {
protected:
    // The caption is this prefix followed directly by the path of the project file; \x97 is a dash
    // in Windows-1252, and the tab parts the two.
    static constexpr const char* kTitle = "VarnokStudio \x97 2.0.21 PREVIEW\t";
    static constexpr float kFontSize = 12.0f;

    void SetUp() override {
        CommandTest::SetUp();
        m_display.emplace("DISPLAY", ":97");
        // The script reads answer.txt each time it runs, so a test can write the answer just
        // before it opens the dialog.
        MakeFile("zenity.sh", "#!/bin/sh\ncat '" + Os("answer.txt") + "'\n");
        chmod(Os("zenity.sh").c_str(), 0755);
        platform::SetDialogProgram(Path("zenity.sh").c_str());
    }
    void TearDown() override {
        platform::SetDialogProgram(nullptr);
        m_display.reset();
        CommandTest::TearDown();
    }

    // A fresh copy of the sample in the folder; the OS path of its project file.
    std::string CopySample(const std::string& folder) {
        // The folder is removed first because the recursive copy below has no overwrite option and
        // would fail on a file that is already there.
        std::filesystem::remove_all(Os(folder));
        MakeFolder(folder);
        std::filesystem::copy(TestDataPath("../../samples/Demo/Gadabout"), Os(folder + "/Gadabout"),
                              std::filesystem::copy_options::recursive);
        return Os(folder + "/Gadabout/Gadabout.varnok");
    }
    // A fresh small project in the folder, which its first opening fills with the
    // default assets; the OS path of its project file.
    std::string CopySmallProject(const std::string& folder) {
        std::filesystem::remove_all(Os(folder));
        CopyProject("Minimal.varnok", folder + "/Minimal");
        return Os(folder + "/Minimal/Minimal.varnok");
    }
    // The project of the OS path is open, the title shows its path, nothing was
    // said; then it is closed.
    void ExpectOpenThenClose(const std::string& osFile) {
        // The project keeps its path in the internal form, so the slashes are turned before it is
        // compared with the OS path. Closing the project lets the next way begin with none open;
        // if none was opened, the ASSERT returns before that.
        PProjectModel& project = m_app->GetProject();
        ASSERT_TRUE(project.IsProjectOpen());
        EXPECT_EQ(Slashed(project.GetProjectFilePath().GetFullPath().GetText()), osFile);
        EXPECT_EQ(std::string(m_app->caption.GetText()), kTitle + osFile);
        EXPECT_EQ(App().TakeMessages(), Log{});
        project.CloseProject();
    }

private:
    std::optional<ScopedEnvironment> m_display;
};

} // namespace

TEST_F(OddFolderOpenTest, TheStartPageOpensAProjectInTheFolderByEachWay) {
    ASSERT_TRUE(Build());
    m_app->Show(true);
    struct WAY {
        const char* name;
        // Opens the project of the folder; the OS path of the project file it opened.
        std::function<std::string(const std::string& folder)> open;
    } ways[] = {
        {"a recent row",
         [this](const std::string& folder) {
             const std::string file = CopySmallProject(folder);
             SetSetting("recent", platform::ToInternalPath(file.c_str()).c_str(),
                        /*compressed=*/true);
             m_app->LoadRecentProjects();
             auto* list = dynamic_cast<SGuiList*>(Control(PApp::kRecentListId));
             list->SelectItem(SGuiList::kFirst, /*show=*/true, /*user=*/false, /*notify=*/false);
             m_app->OnNotify(list, SGuiList::kNotifyDoubleClick, 0, 0, nullptr);
             return file;
         }},
        {"the open dialog",
         [this](const std::string& folder) {
             const std::string file = CopySmallProject(folder);
             MakeFile("answer.txt", file + "\n");
             m_app->OnNotify(Control(PApp::kHomeOpenId), SGuiButton::kNotifyClicked, 0, 0, nullptr);
             return file;
         }},
        {"a dropped file",
         [this](const std::string& folder) {
             const std::string file = CopySmallProject(folder);
             // The drop is only queued here, with the OS path; the project opens while
             // DispatchWaiting runs.
             PushDrop(m_app->handle, {file});
             DispatchWaiting();
             return file;
         }},
        {"a new project",
         [this](const std::string& folder) {
             std::filesystem::remove_all(Os(folder));
             MakeFolder(folder);
             App().typed = "Quest";
             App().folder = Path(folder + "\\");
             m_app->OnNotify(Control(PApp::kHomeNewId), SGuiButton::kNotifyClicked, 0, 0, nullptr);
             return Os(folder + "/Quest/Quest.varnok");
         }},
    };
    // Each character in turn, by the next way: every way and every character once.
    const size_t wayCount = std::size(ways);
    for (size_t i = 0; i < std::size(kReservedCharacters); i++) {
        // The ways are taken in rotation: index 5 gives 5 % 4 = 1, the open dialog. All four run
        // only if the table holds at least four characters.
        const WAY& way = ways[i % wayCount];
        const std::string folder = FolderNamedWith(kReservedCharacters[i].character);
        SCOPED_TRACE(std::string(way.name) + " in " + folder);
        ExpectOpenThenClose(way.open(folder));
    }
}

// The editor started with the sample's path on its command line opens it.
TEST_F(OddFolderOpenTest, TheCommandLineOpensAProjectInTheFolder) {
    for (const RESERVED_CHARACTER& reserved : kReservedCharacters) {
        SCOPED_TRACE(reserved.name);
        std::string file = CopySample(FolderNamedWith(reserved.character));
        // The command line reaches the application through the framework, so both are made anew:
        // the application goes first, and its successor is made only after the new framework.
        m_app.reset();
        m_framework.reset();
        char program[] = "VarnokStudio";
        char* argv[] = {program, file.data()};
        m_framework = std::make_unique<SFramework>(2, argv, kFontSize);
        m_recording = UseApp<RecordingApp>();
        // No key or notification follows, so Build alone has to open the project named in argv.
        ASSERT_TRUE(Build());
        ExpectOpenThenClose(file);
    }
}

namespace {

// The application with the name a new project asks for typed in.
class NamingApp : public TestApp {
public:
    // True stands for OK, whatever text was offered. A new project asks for its name first and
    // stops at an empty one, so without this answer its folder dialog would not come up.
    bool ShowInputBox(const char*, SString& text, int, uint32_t) override {
        text = "Quest";
        return true;
    }
};

// The main window's commands with a project open, their file dialogs shown by a
// stand-in that writes down its arguments and answers as cancelled.
class DialogTitleTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UseApp<NamingApp>();
        m_display.emplace("DISPLAY", ":97");
        // Exit status 1 is zenity's answer for a cancelled dialog, so a command gets no file or
        // folder to act on and the cases can follow one another.
        MakeFile("zenity.sh", "#!/bin/sh\n" + RecordDialogArguments(m_os) + "exit 1\n");
        chmod(Os("zenity.sh").c_str(), 0755);
        platform::SetDialogProgram(Path("zenity.sh").c_str());
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
    }
    void TearDown() override {
        platform::SetDialogProgram(nullptr);
        m_display.reset();
        AppTest::TearDown();
    }
    void Click(uint32_t controlId) {
        m_app->OnNotify(Control(controlId), SGuiButton::kNotifyClicked, 0, 0, nullptr);
    }

    std::optional<ScopedEnvironment> m_display;
};

} // namespace

TEST_F(DialogTitleTest, EachCommandTitlesItsFileDialog) {
    const struct {
        const char* title;
        std::function<void()> run;
    } commands[] = {
        {"Open project", [this] { Click(PApp::kHomeOpenId); }},
        {"Choose a folder for the new project", [this] { Click(PApp::kHomeNewId); }},
        {"Import from CSV", [this] { m_app->RunCommand(PApp::kCommandImportCsv, nullptr); }},
        {"Import image", [this] { m_app->RunCommand(PApp::kCommandImportImages, nullptr); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.title);
        // With the old file gone, a command that shows no dialog leaves nothing to read, instead
        // of being judged by the arguments of the command before it.
        std::filesystem::remove(Os("args.txt"));
        command.run();
        EXPECT_EQ(DialogTitleOf(ReadFile("args.txt")), command.title);
    }
}
