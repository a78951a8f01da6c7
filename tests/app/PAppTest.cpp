#include "app/PApp.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "common/PermissionsHold.h"
#include "gui/controls/SGuiButton.h"
#include "gui/text/SGuiText.h"
#include "platform/Focus.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "project/Preferences.h"
#include "shell/EditorIcons.h"
#include "shell/PSheet.h"
#include "tests/app/AppTest.h"

namespace {

constexpr const char* kBareTitle = "VarnokStudio \x97 2.0.21 PREVIEW";

// A sheet that counts its calls and answers OK and Cancel as told.
class TestSheet : public PSheet {
public:
    SString GetTitle() override { return SString("Test sheet"); }
    void OnShow(WPARAM, LPARAM, XPARAM*) override { shows++; }
    bool OnOk(uint32_t) override { return acceptOk; }
    bool OnCancel(uint32_t) override { return acceptCancel; }
    void OnClosed() override { closes++; }

    bool acceptOk = true;
    bool acceptCancel = true;
    int shows = 0;
    int closes = 0;
};

// A page of a kind that records its refreshes.
class TestPage : public PPage {
public:
    explicit TestPage(int kind) : m_kind(kind) {}
    int GetPageKind() const override { return m_kind; }
    bool IsOpen() const override { return open; }
    void RefreshFromDisk() override { refreshes++; }

    bool open = true;
    int refreshes = 0;

private:
    int m_kind;
};

// Writes its name to a shared log when it goes, and whether the window had gone.
template <class BASE> class Dying : public BASE {
public:
    template <class... ARGS>
    Dying(std::string name, std::vector<std::string>& log, const SGui& window, ARGS... args)
        : BASE(args...), m_name(std::move(name)), m_log(log), m_window(window) {}
    ~Dying() override { m_log.push_back(m_name + (m_window.handle ? " (window alive)" : "")); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    const SGui& m_window;
};

} // namespace

TEST_F(AppTest, TitleNamesTheOpenProjectAfterATab) {
    ASSERT_TRUE(Build());
    EXPECT_STREQ(m_app->caption.GetText(), kBareTitle);
    const std::string project = CopyProject("Minimal.varnok", "Games/Minimal");
    ASSERT_TRUE(m_app->GetProject().OpenProject(project.c_str(), /*addToRecent=*/true));
    // The title shows the path with the system's separators.
    std::string shown = m_app->GetProject().GetProjectFilePath().GetFullPath().GetText();
    std::replace(shown.begin(), shown.end(), '\\', '/');
    const SString expected = SString(kBareTitle) + "\t" + shown.c_str();
    EXPECT_STREQ(m_app->caption.GetText(), expected.GetText());
    EXPECT_STREQ(m_app->recentProjects.GetFirst().GetText(),
                 m_app->GetProject().GetProjectFilePath().GetFullPath().GetText());
    m_app->GetProject().CloseProject();
    EXPECT_STREQ(m_app->caption.GetText(), kBareTitle);
}

TEST_F(AppTest, SaveButtonFollowsTheModifiedFlag) {
    ASSERT_TRUE(Build());
    SGuiButton* save = m_app->FindToolbarButton(PApp::kCommandSave);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save, Control(PApp::kSaveId));
    EXPECT_NE(save->image, nullptr) << "the save icon";
    EXPECT_FALSE(save->enabled);
    m_app->SetModified(true);
    m_app->SetModified(true);
    EXPECT_TRUE(save->enabled);
    EXPECT_TRUE(m_app->SGui::modified);
    m_app->SetModified(false);
    EXPECT_FALSE(save->enabled);
    EXPECT_FALSE(m_app->SGui::modified);
}

TEST_F(AppTest, ModifiedFlagOfAWorkerReachesTheWindowOnTheMainThread) {
    ASSERT_TRUE(Build());
    SGuiButton* save = m_app->FindToolbarButton(PApp::kCommandSave);
    ASSERT_NE(save, nullptr);
    std::thread worker([&] { m_app->SetModified(true); });
    worker.join();
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_FALSE(save->enabled) << "the worker touched the window";
    DispatchWaiting();
    EXPECT_TRUE(save->enabled);
    EXPECT_TRUE(m_app->SGui::modified);
}

TEST_F(AppTest, SaveQuestionAnswersByKeyAndButton) {
    ASSERT_TRUE(Build());
    struct CASE {
        const char* name;
        int key;         // a key pressed, or 0
        uint32_t button; // else a button clicked
        int expected;
    } cases[] = {
        {"Escape", VK_ESCAPE, 0, -1},
        {"Enter", VK_RETURN, 0, 1},
        {"No button", 0, PQuestion::kNoOfThreeId, 2},
        {"Yes button", 0, PQuestion::kYesOfThreeId, 1},
        {"Cancel button", 0, PQuestion::kCancelId, -1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.key)
            platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(c.key), 0);
        else
            m_app->GetQuestion().OnNotify(Control(c.button), SGuiButton::kNotifyClicked, 0, 0,
                                          nullptr);
        EXPECT_EQ(m_app->AskSaveProject(), c.expected);
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
        EXPECT_TRUE(m_app->closable);
    }
    EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(), "Do you want to save your project?");
}

// The layout leaves captions at their control's top left; the answers centre theirs.
TEST_F(AppTest, QuestionButtonsCentreTheirCaptions) {
    ASSERT_TRUE(Build());
    for (uint32_t id : {PQuestion::kYesId, PQuestion::kNoId, PQuestion::kCancelId, PQuestion::kOkId,
                        PQuestion::kYesOfThreeId, PQuestion::kNoOfThreeId}) {
        SCOPED_TRACE(id);
        ASSERT_NE(Control(id), nullptr);
        EXPECT_EQ(Control(id)->alignment, uint32_t(SFont::kAlignCentre | SFont::kAlignMiddle));
    }
}

TEST_F(AppTest, SheetBarButtonsCentreTheirCaptions) {
    ASSERT_TRUE(Build());
    for (uint32_t id : {PShell::kSheetOkId, PShell::kSheetCancelId}) {
        SCOPED_TRACE(id);
        ASSERT_NE(Control(id), nullptr);
        EXPECT_EQ(Control(id)->alignment, uint32_t(SFont::kAlignCentre | SFont::kAlignMiddle));
    }
}

TEST_F(AppTest, KeysAnswerEachKindOfMessage) {
    ASSERT_TRUE(Build());
    // Escape on a yes/no question is No; Enter on a plain message is OK.
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_ESCAPE), 0);
    EXPECT_FALSE(m_app->AskYesNo("Really?"));
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
    EXPECT_TRUE(m_app->AskYesNo("Really?"));
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
    m_app->ShowMessage("Done.");
    EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(), "Done.");
    m_app->GetQuestion().OnNotify(Control(PQuestion::kYesId), SGuiButton::kNotifyClicked, 0, 0,
                                  nullptr);
    EXPECT_TRUE(m_app->ConfirmDelete("files", " And more."));
    EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(), "Are you sure to delete files? And more.");
}

TEST_F(AppTest, HeadlessQuestionsAnswerAtOnceWithoutWaiting) {
    ASSERT_TRUE(Build(/*headless=*/true));
    testing::internal::CaptureStderr();
    m_app->ShowMessage("This project version is too old");
    EXPECT_FALSE(m_app->AskYesNo("Upgrade?"));
    EXPECT_EQ(m_app->AskSaveProject(), -1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("This project version is too old"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Upgrade?"), std::string::npos) << printed;
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
}

TEST_F(AppTest, SheetOkAndCancelRules) {
    auto owned = std::make_unique<TestSheet>();
    TestSheet& sheet = *owned;
    m_app->BindSheet(3, std::move(owned));
    ASSERT_TRUE(Build());
    EXPECT_FALSE(m_app->OkSheet(false)) << "no sheet shown";
    m_app->ShowSheet(3, 0, 0, nullptr);
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_EQ(StackIndex(PApp::kSheetStackCell), 3);
    EXPECT_STREQ(TextOf(PApp::kSheetCaptionId).GetText(), "Test sheet");
    EXPECT_EQ(sheet.shows, 1);

    // Enter closes only a sheet with an OK bar; its own OK action closes it anyway.
    EXPECT_FALSE(m_app->OkSheet(/*fromKeyboard=*/true));
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
    EXPECT_EQ(sheet.closes, 1);

    m_app->ShowSheet(3, 0, 0, nullptr);
    sheet.ShowOkCancel();
    EXPECT_FALSE(m_app->closable);
    EXPECT_EQ(m_app->OnMessage(kGuiCloseRequest, 0, 0, nullptr), -1);
    sheet.acceptOk = false;
    EXPECT_FALSE(m_app->OkSheet(true)) << "the sheet refused";
    sheet.acceptOk = true;
    EXPECT_TRUE(m_app->OkSheet(true));
    EXPECT_TRUE(m_app->closable);

    m_app->ShowSheet(3, 0, 0, nullptr);
    Control(PApp::kSheetCancelId)->Enable(false);
    EXPECT_FALSE(m_app->CancelSheet()) << "Cancel is off";
    Control(PApp::kSheetCancelId)->Enable(true);
    sheet.acceptCancel = false;
    EXPECT_FALSE(m_app->CancelSheet());
    sheet.acceptCancel = true;
    EXPECT_TRUE(m_app->CancelSheet());
    EXPECT_EQ(sheet.closes, 3);
}

TEST_F(AppTest, ShowCancelFalseRenamesOkAndCollapsesCancelOnce) {
    auto owned = std::make_unique<TestSheet>();
    TestSheet& sheet = *owned;
    m_app->BindSheet(0, std::move(owned));
    ASSERT_TRUE(Build());
    m_app->ShowSheet(0, 0, 0, nullptr);
    sheet.ShowOkCancel();
    SGuiBase* cancel = Control(PApp::kSheetCancelId);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->cell->rect.w, PSheet::kCancelWidth);
    EXPECT_STREQ(TextOf(PApp::kSheetOkId).GetText(), "OK");
    sheet.ShowCancel(false);
    EXPECT_STREQ(TextOf(PApp::kSheetOkId).GetText(), "Close");
    EXPECT_EQ(cancel->cell->rect.w, 0);
    Control(PApp::kSheetOkId)->SetText("Other");
    sheet.ShowCancel(false);
    EXPECT_STREQ(TextOf(PApp::kSheetOkId).GetText(), "Other") << "a second call changes nothing";
    sheet.ShowCancel(true);
    EXPECT_EQ(cancel->cell->rect.w, PSheet::kCancelWidth);
}

TEST_F(AppTest, CloseIsRefusedWhileAnythingButThePagesShows) {
    ASSERT_TRUE(Build());
    for (int index : {PApp::kMainSheet, PApp::kMainBusy, PApp::kMainMessage}) {
        SCOPED_TRACE(index);
        m_app->SetMainStackIndex(index);
        EXPECT_EQ(m_app->OnMessage(kGuiCloseRequest, 0, 0, nullptr), -1);
    }
    m_app->SetMainStackIndex(PApp::kMainPages);
    m_app->buildRunning = true;
    EXPECT_EQ(m_app->OnMessage(kGuiCloseRequest, 0, 0, nullptr), -1);
    m_app->buildRunning = false;
    // A modified project whose save question is cancelled stays open.
    const std::string project = CopyProject("Minimal.varnok", "Games/Minimal");
    ASSERT_TRUE(m_app->GetProject().OpenProject(project.c_str(), false));
    m_app->SetModified(true);
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_ESCAPE), 0);
    EXPECT_EQ(m_app->OnMessage(kGuiCloseRequest, 0, 0, nullptr), -1);
    EXPECT_TRUE(m_app->GetProject().IsProjectOpen());
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_ESCAPE), 0);
    m_app->GetQuestion().OnNotify(Control(PQuestion::kNoOfThreeId), SGuiButton::kNotifyClicked, 0,
                                  0, nullptr);
    EXPECT_EQ(m_app->OnMessage(kGuiCloseRequest, 0, 0, nullptr), 0);
    DispatchWaiting();
    EXPECT_FALSE(m_app->GetProject().IsProjectOpen());
}

TEST_F(AppTest, ClockStepsAreCappedAt100) {
    struct CASE {
        uint32_t now;
        uint32_t step;
        uint32_t time;
    } cases[] = {
        {5000, 100, 100},       // the first step after a long pause
        {5020, 20, 120},        // a timer period
        {5120, 100, 220},       // exactly 100
        {5221, 100, 320},       // 101
        {5222, 1, 321},         // 1
        {5100, 100, 421},       // a clock that went back
        {0xFFFFFFF0, 100, 521}, // far ahead
        {4, 20, 541},           // across the wrap of the 32-bit clock
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.now);
        m_app->StepClock(c.now);
        EXPECT_EQ(m_app->clockStep, c.step);
        EXPECT_EQ(m_app->clockTime, c.time);
        EXPECT_EQ(m_app->clockTick, c.now);
    }
}

TEST_F(AppTest, FilesChangedOnDiskAreTakenAtTheNextFocusGain) {
    ASSERT_TRUE(Build());
    std::vector<TestPage*> pages;
    for (int kind = 0; kind < 7; kind++) {
        auto page = std::make_unique<TestPage>(kind);
        pages.push_back(page.get());
        m_app->BindPage(kind, std::move(page));
    }
    pages[5]->open = false;
    for (int kind = 0; kind < 7; kind++)
        m_app->OnMessage(kGuiTaskDone, PApp::kTaskPageFilesChanged, kind, nullptr);
    for (TestPage* page : pages) {
        SCOPED_TRACE(page->GetPageKind());
        const int kind = page->GetPageKind();
        EXPECT_EQ(page->changedOnDisk, kind == 0 || kind == 3 || kind == 5 || kind == 6);
    }
    m_app->OnMessage(kGuiFocus, 0, 0, nullptr);
    EXPECT_TRUE(pages[0]->changedOnDisk) << "a focus loss takes nothing";
    m_app->OnMessage(kGuiFocus, 1, 0, nullptr);
    for (TestPage* page : pages) {
        SCOPED_TRACE(page->GetPageKind());
        const int kind = page->GetPageKind();
        EXPECT_FALSE(page->changedOnDisk);
        EXPECT_EQ(page->refreshes, kind == 0 || kind == 3 || kind == 6 ? 1 : 0);
    }
    for (int kind = 0; kind < PPage::kPageKindCount; kind++)
        m_app->BindPage(kind, nullptr);

    m_app->librariesNeedReload = false;
    m_app->OnMessage(kGuiTaskDone, 7, 0, nullptr);
    EXPECT_FALSE(m_app->librariesNeedReload);
    m_app->OnMessage(kGuiTaskDone, PApp::kTaskLibraryChanged, 0, nullptr);
    EXPECT_TRUE(m_app->librariesNeedReload);
}

TEST_F(AppTest, WorkersHandTextsAndLogLinesToTheMainThread) {
    ASSERT_TRUE(Build());
    SGuiText view;
    view.Create(0);
    m_app->Log("dropped: no build runs");
    m_app->SetLogView(&view);
    constexpr int kCount = 1000;
    std::thread worker([&] {
        for (int i = 0; i < kCount; i++) {
            SString text;
            text.Format("step %d", i);
            m_app->SetProgressText(text.GetText());
            m_app->Log(text.GetText());
        }
    });
    // The main thread takes the texts while the worker still sends them.
    while (view.GetLineCount() <= kCount) {
        platform::WaitForEvents(10);
        DispatchWaiting();
    }
    worker.join();
    DispatchWaiting();
    EXPECT_STREQ(TextOf(PApp::kProgressTextId).GetText(), "step 999");
    ASSERT_EQ(view.GetLineCount(), kCount + 1);
    for (int i = 0; i < kCount; i++) {
        SString expected;
        expected.Format("step %d", i);
        ASSERT_STREQ(view.GetLine(i).GetText(), expected.GetText()) << i;
    }
    EXPECT_TRUE(view.GetLine(kCount).IsEmpty());
    m_app->SetLogView(nullptr);
    m_app->Log("after the build");
    DispatchWaiting();
    EXPECT_EQ(view.GetLineCount(), kCount + 1);
}

TEST_F(AppTest, StartupLoadsLanguagesAndDecodesNoIconHeadless) {
    ASSERT_TRUE(Build(/*headless=*/true));
    EXPECT_EQ(GetEditorIconCount(), kEditorIconCount);
    for (int i = 0; i < kEditorIconCount; i++)
        ASSERT_EQ(GetEditorIcon(500 + i), nullptr) << i;
    ASSERT_EQ(m_app->GetProject().GetTerms().size(), 60u);
    EXPECT_TRUE(m_app->IsHeadless());
}

TEST_F(AppTest, StartupDecodesTheShippedIconsAndReadsRuntimeVersions) {
    SetSetting("unity_web", "2.0.21", false);
    SetSetting("unity_android", "2.0.2", false);
    SetSetting("unity_windows", "2.0.21 PREVIEW", false);
    ASSERT_TRUE(Build());
    EXPECT_EQ(GetEditorIconCount(), kEditorIconCount);
    for (int id : {511, 522, 533})
        EXPECT_NE(GetEditorIcon(id), nullptr) << id;
    EXPECT_EQ(GetEditorIcon(500), nullptr);
    EXPECT_TRUE(m_app->webRuntimeCurrent);
    EXPECT_FALSE(m_app->androidRuntimeCurrent);
    EXPECT_FALSE(m_app->windowsRuntimeCurrent);
}

TEST_F(AppTest, RecentListComparesWithoutCaseAndKeepsItsSpelling) {
    ASSERT_TRUE(Build());
    m_app->AddRecentProject("\\Games\\Quest\\Quest.varnok");
    m_app->AddRecentProject("\\Games\\Tower\\Tower.varnok");
    m_app->AddRecentProject("\\GAMES\\QUEST\\quest.VARNOK");
    m_app->AddRecentProject("\\Games\\A|B\\A.varnok");
    m_app->AddRecentProject("");
    ASSERT_EQ(m_app->recentProjects.GetCount(), 2);
    EXPECT_STREQ(m_app->recentProjects.GetAt(0).GetText(), "\\Games\\Quest\\Quest.varnok");
    EXPECT_STREQ(m_app->recentProjects.GetAt(1).GetText(), "\\Games\\Tower\\Tower.varnok");

    // Stored at once, read back in order.
    m_app->recentProjects.DeleteAll();
    m_app->LoadRecentProjects();
    ASSERT_EQ(m_app->recentProjects.GetCount(), 2);
    EXPECT_STREQ(m_app->recentProjects.GetAt(1).GetText(), "\\Games\\Tower\\Tower.varnok");
    m_app->RemoveRecentProject("\\games\\tower\\tower.varnok");
    m_app->LoadRecentProjects();
    EXPECT_EQ(m_app->recentProjects.GetCount(), 1);
}

TEST_F(AppTest, RecentListThatDoesNotInflateReadsEmpty) {
    SRegistry registry;
    SMem junk;
    junk.WriteData("not a zlib stream", 17);
    ASSERT_TRUE(platform::WriteRegistryValue(platform::RegistryRoot::CurrentUser,
                                             GetPreferencesKey().GetText(), "recent",
                                             {platform::kRegistryBinary, "not a zlib stream"}));
    ASSERT_TRUE(Build());
    EXPECT_EQ(m_app->recentProjects.GetCount(), 0);
}

TEST_F(AppTest, ExpertPreferenceReadsJunkAsTheDefault) {
    struct CASE {
        const char* stored;
        bool assisted;
    } cases[] = {{"True", false}, {"true", false}, {"1", false}, {"False", true},
                 {"yes", true},   {"", true},      {"2", true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.stored);
        SetSetting("expert", c.stored, false);
        m_app->OnMessage(kGuiLayoutReady, 0, 0, nullptr);
        EXPECT_EQ(m_app->assistedScripting, c.assisted);
    }
}

TEST_F(AppTest, AFailedSaveOnCloseKeepsTheProjectOpen) {
    ASSERT_TRUE(Build());
    const std::string project = CopyProject("Minimal.varnok", "Games/Minimal");
    ASSERT_TRUE(m_app->GetProject().OpenProject(project.c_str(), false));
    m_app->SetModified(true);
    // The project's folder turns into a file: nothing can be written there.
    std::filesystem::remove_all(Os("Games/Minimal"));
    MakeFile("Games/Minimal", "");
    // Yes to the save question, then OK to the message that it failed.
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
    EXPECT_EQ(m_app->OnMessage(kGuiCloseRequest, 0, 0, nullptr), -1);
    EXPECT_EQ(std::string(TextOf(PQuestion::kTextId).GetText()),
              "The project could not be saved. Cannot write " + Os("Games/Minimal/Minimal.varnok") +
                  ": not a directory; check that its folder exists.");
    EXPECT_TRUE(m_app->GetProject().IsProjectOpen());
    EXPECT_TRUE(m_app->IsModified());
}

// A project in a folder the author may not write: Ctrl+S says why it was not saved
// and what to do, and nothing is lost: the edit stays and the title stays marked.
TEST_F(AppTest, CtrlSInAFolderThatMayNotBeWrittenSaysWhyAndKeepsTheEdit) {
    ASSERT_TRUE(Build());
    m_app->Show(true);
    platform::SetFocus(m_app->handle);
    const std::string project = CopyProject("Minimal.varnok", "Games/Minimal");
    ASSERT_TRUE(m_app->GetProject().OpenProject(project.c_str(), false));
    const std::string before = ReadFile("Games/Minimal/Minimal.varnok");
    m_app->GetProject().GetGameJson()->SetString("author", "Edited");
    m_app->SetModified(true);
    DispatchWaiting();
    ASSERT_EQ(chmod(Os("Games/Minimal").c_str(), 0555), 0);
    {
        const PermissionsHold hold;
        // Ctrl+S, then Enter to close the message it shows.
        PushKey(SDLK_LCTRL, true);
        DispatchWaiting();
        PushKey(SDLK_s, true);
        PushKey(SDLK_s, false);
        PushKey(SDLK_LCTRL, false);
        PushKey(SDLK_RETURN, true);
        PushKey(SDLK_RETURN, false);
        DispatchWaiting();
    }
    ASSERT_EQ(chmod(Os("Games/Minimal").c_str(), 0755), 0);
    EXPECT_EQ(std::string(TextOf(PQuestion::kTextId).GetText()),
              "The project could not be saved. Cannot write " + Os("Games/Minimal/Minimal.varnok") +
                  ": permission denied; make the file and its folder writable for you and "
                  "try again.");
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_TRUE(m_app->SGui::modified);
    EXPECT_TRUE(m_app->FindToolbarButton(PApp::kCommandSave)->enabled);
    EXPECT_STREQ(m_app->GetProject().GetGameJson()->GetString("author").GetText(), "Edited");
    EXPECT_EQ(ReadFile("Games/Minimal/Minimal.varnok"), before);
}

TEST_F(AppTest, AcceptedCloseSavesPlacementAndExpertMode) {
    ASSERT_TRUE(Build());
    m_app->assistedScripting = true;
    EXPECT_EQ(m_app->OnMessage(kGuiCloseRequest, 0, 0, nullptr), 0);
    EXPECT_STREQ(GetSetting("expert", false).GetText(), "False");
    EXPECT_FALSE(GetSetting("gui", false).IsEmpty());
}

// Quitting with a project open, by the window's close box or the Exit entry of the
// menu, closes the project before the window goes; a close of the project after
// that (as the application's owner does on its way out) touches nothing of it.
TEST_F(AppTest, QuittingClosesTheOpenProjectBeforeTheWindowGoes) {
    const struct {
        const char* way;
        const char* folder;
        bool menu;
    } ways[] = {{"close box", "Games/Box", false}, {"Exit entry", "Games/Menu", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        m_app.reset();
        m_app = std::make_unique<TestApp>();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        const std::string project = CopyProject("Minimal.varnok", way.folder);
        ASSERT_TRUE(m_app->GetProject().OpenProject(project.c_str(), false));
        SetSetting("gui", "", /*compressed=*/false);
        DispatchWaiting();
        if (way.menu) {
            ChooseMenu(PApp::kCommandExit);
        } else {
            PushWindowEvent(m_app->handle, SDL_WINDOWEVENT_CLOSE);
            DispatchWaiting();
        }
        EXPECT_EQ(m_app->handle, nullptr) << "the window closed";
        EXPECT_FALSE(m_app->GetProject().IsProjectOpen());
        EXPECT_FALSE(GetSetting("gui", false).IsEmpty()) << "the placement saved";
        m_app->GetProject().CloseProject();
        EXPECT_FALSE(m_app->GetProject().IsProjectOpen());
    }
}

TEST_F(AppTest, DroppedProjectFileOpensWhateverTheCaseOfItsExtension) {
    ASSERT_TRUE(Build());
    MakeFolder("Games/Quest");
    MakeFile("Games/Quest/Quest.VARNOK", ReadData(TestDataPath("project/Minimal.varnok")));
    const std::string csv = Path("Games\\texts.csv");
    SStringArray dropped;
    dropped.Add(csv.c_str());
    m_app->OnMessage(kGuiFilesDropped, reinterpret_cast<WPARAM>(&dropped), 0, nullptr);
    EXPECT_FALSE(m_app->GetProject().IsProjectOpen());
    dropped.DeleteAll();
    dropped.Add(Path("Games\\Quest\\Quest.VARNOK").c_str());
    dropped.Add(csv.c_str());
    m_app->SetMainStackIndex(PApp::kMainSheet);
    m_app->OnMessage(kGuiFilesDropped, reinterpret_cast<WPARAM>(&dropped), 0, nullptr);
    EXPECT_FALSE(m_app->GetProject().IsProjectOpen()) << "a drop while a sheet shows";
    m_app->SetMainStackIndex(PApp::kMainPages);
    m_app->OnMessage(kGuiFilesDropped, reinterpret_cast<WPARAM>(&dropped), 0, nullptr);
    EXPECT_TRUE(m_app->GetProject().IsProjectOpen());
    EXPECT_EQ(m_app->recentProjects.GetCount(), 1);
    dropped.DeleteAll();
}

TEST_F(AppTest, SheetsThenPagesGoAfterTheWindowInTheReverseOfTheirMaking) {
    std::vector<std::string> log;
    std::vector<std::string> expected;
    for (int sheet = 0; sheet < PApp::kSheetCount; sheet++) {
        std::string name = "sheet " + std::to_string(sheet);
        m_app->BindSheet(sheet, std::make_unique<Dying<TestSheet>>(name, log, *m_app));
        expected.insert(expected.begin(), name);
    }
    ASSERT_TRUE(Build());
    const int madeOrder[] = {PPage::kProjectPage, PPage::kScenarioPage,  PPage::kRolePage,
                             PPage::kScenePage,   PPage::kPlayerPage,    PPage::kDialogPage,
                             PPage::kObjectPage,  PPage::kCinematicPage, PPage::kEffectPage,
                             PPage::kBuildPage,   PPage::kHelpPage};
    std::vector<std::string> pages;
    for (int kind : madeOrder) {
        std::string name = "page " + std::to_string(kind);
        m_app->BindPage(kind, std::make_unique<Dying<TestPage>>(name, log, *m_app, kind));
        pages.insert(pages.begin(), name);
    }
    expected.insert(expected.end(), pages.begin(), pages.end());
    m_app.reset();
    EXPECT_EQ(log, expected);
}
