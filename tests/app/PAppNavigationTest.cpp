#include <string>
#include <vector>

#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiMenu.h"
#include "project/AssetNames.h"
#include "tests/app/RecordingApp.h"

namespace {

using Log = std::vector<std::string>;

// The count is what GetChildren returns; the array is there because the call fills one. Without
// recursion, rows nested under other rows are not counted.
int RowCount(const SGuiList& list) {
    SArray<ID> rows;
    return list.GetChildren(&rows, SGuiList::kRoot, /*recursive=*/false);
}

class NavigationTest : public RecordingAppTest {
protected:
    void SetUp() override {
        RecordingAppTest::SetUp();
        BindAssetPages();
        // A failed build returns here before OpenProject, and a fatal failure in SetUp makes the
        // test framework skip the test body.
        ASSERT_TRUE(Build());
        OpenProject();
    }
    // The kind indexes kTabIds directly and the control is cast unchecked, so pass only a page
    // kind that has a tab button.
    bool TabChecked(int kind) const {
        return static_cast<SGuiButton*>(Control(PApp::kTabIds[kind]))->checked;
    }
};

} // namespace

TEST_F(NavigationTest, SelectingTheCurrentPageOnlyChecksTheTabs) {
    m_app->SelectPage(PPage::kDialogPage);
    EXPECT_EQ(m_app->currentPage, PPage::kDialogPage);
    // Puts the tabs out of step with the current page on purpose. Otherwise the second SelectPage
    // would have nothing to repair and the test would pass even if it did nothing.
    static_cast<SGuiButton*>(Control(PApp::kTabIds[PPage::kHelpPage]))->SetChecked(true, false);
    const int previous = m_app->previousPage;
    m_app->SelectPage(PPage::kDialogPage);
    EXPECT_TRUE(TabChecked(PPage::kDialogPage));
    EXPECT_FALSE(TabChecked(PPage::kHelpPage));
    EXPECT_EQ(m_app->previousPage, previous);
    EXPECT_EQ(StackIndex(PApp::kPageStackCell), PPage::kDialogPage);
}

TEST_F(NavigationTest, LeavingTheEffectPageRefreshesThePreviewsEnteringItDoesNot) {
    m_app->SelectPage(PPage::kRolePage);
    m_app->SelectPage(PPage::kEffectPage);
    EXPECT_EQ(App().log, Log{});
    m_app->SelectPage(PPage::kScenarioPage);
    EXPECT_EQ(App().log, Log{"scene previews"});
    EXPECT_EQ(StackIndex(PApp::kScenarioToolbarCell), PApp::kToolbarShown);
    m_app->SelectPage(PPage::kBuildPage);
    EXPECT_EQ(StackIndex(PApp::kScenarioToolbarCell), PApp::kToolbarHidden);
}

TEST_F(NavigationTest, AMissingPageIsNotSelected) {
    m_app->SelectPage(PPage::kRolePage);
    // Unbinding leaves a valid kind without a page, which is a different refusal from kNoPage
    // below.
    m_app->BindPage(PPage::kHelpPage, nullptr);
    m_app->SelectPage(PPage::kHelpPage);
    m_app->SelectPage(PApp::kNoPage);
    EXPECT_EQ(m_app->currentPage, PPage::kRolePage);
    EXPECT_TRUE(TabChecked(PPage::kRolePage));
}

TEST_F(NavigationTest, OpeningTheOpenAssetAgainLoadsOnlyWhenForced) {
    ASSERT_TRUE(m_app->OpenAsset("S_HOME", nullptr, nullptr, /*force=*/false));
    EXPECT_EQ(App().log, (Log{"load S_HOME", "reload S_HOME"}));
    EXPECT_EQ(AssetPage(kAssetScene)->sid, 7);
    // The stack cell of an asset kind is 2 plus the kind; index 1 is its editor and index 0 is
    // what shows once the asset is closed.
    EXPECT_EQ(StackIndex(2 + kAssetScene), 1) << "the editor shows";
    EXPECT_EQ(m_app->currentPage, PPage::kScenePage);

    // Moving away first shows that opening an asset already open still returns to its page,
    // although nothing is loaded.
    m_app->SelectPage(PPage::kRolePage);
    App().log.clear();
    ASSERT_TRUE(m_app->OpenAsset("S_HOME", nullptr, nullptr, /*force=*/false));
    EXPECT_EQ(App().log, Log{});
    EXPECT_EQ(m_app->currentPage, PPage::kScenePage);

    // The modified flag is what brings "save S_HOME" into the log, and it must come before the
    // close.
    m_app->SetModified(true);
    ASSERT_TRUE(m_app->OpenAsset("S_HOME", nullptr, nullptr, /*force=*/true));
    EXPECT_EQ(App().log, (Log{"save S_HOME", "close S_HOME", "load S_HOME", "reload S_HOME"}));

    // A "sid" that is no integer reads as 0; an unmodified project is not saved.
    m_app->SetModified(false);
    App().log.clear();
    ASSERT_TRUE(m_app->OpenAsset("S_YARD", nullptr, nullptr, /*force=*/false));
    EXPECT_EQ(App().log, (Log{"close S_HOME", "load S_YARD", "reload S_YARD"}));
    EXPECT_EQ(AssetPage(kAssetScene)->sid, 0);
}

TEST_F(NavigationTest, OpeningRefusesUnknownNamesAndRefusedLoads) {
    EXPECT_FALSE(m_app->OpenAsset("S_NONE", nullptr, nullptr, false));
    EXPECT_FALSE(m_app->OpenAsset("s_home", nullptr, nullptr, false)) << "names are exact";
    EXPECT_FALSE(m_app->OpenAsset("", nullptr, nullptr, false));
    EXPECT_EQ(App().log, Log{});
    AssetPage(kAssetRole)->acceptLoad = false;
    EXPECT_FALSE(m_app->OpenAsset("R_HOME", nullptr, nullptr, false));
    EXPECT_TRUE(AssetPage(kAssetRole)->openName.IsEmpty());
}

TEST_F(NavigationTest, APlaceReachesOnlyTheDialogPage) {
    ASSERT_TRUE(m_app->OpenAsset("D_TALK", "12", nullptr, false));
    // The role gets the same place as the dialog, yet no second "place 12" follows. There is no
    // "close D_TALK" either, since assets of different kinds stay open side by side.
    ASSERT_TRUE(m_app->OpenAsset("R_HOME", "12", nullptr, false));
    EXPECT_EQ(App().log,
              (Log{"load D_TALK", "reload D_TALK", "place 12", "load R_HOME", "reload R_HOME"}));
}

TEST_F(NavigationTest, CloseAllAssetsClosesInKindOrder) {
    // Opened in an order unlike the expected one, so the closing order cannot come from the order
    // of opening.
    for (const char* name : {"O_KEY", "D_TALK", "S_HOME", "R_DOOR"})
        ASSERT_TRUE(m_app->OpenAsset(name, nullptr, nullptr, false));
    App().log.clear();
    m_app->CloseAllAssets();
    EXPECT_EQ(App().log, (Log{"close R_DOOR", "close S_HOME", "close D_TALK", "close O_KEY"}));
    for (int kind = 0; kind < kAssetKindCount; kind++)
        EXPECT_EQ(StackIndex(2 + kind), 0) << kind;
}

TEST_F(NavigationTest, GoToScenarioBoxTakesANameOrAnId) {
    App().boxNames = {{"#door", 12}};
    App().boxIds = {12};
    // Text counts as an id only if all of it is a number and a box has that id: "12abc" must not
    // be read as 12, "13" is well formed but names no box, and the twenty-digit number must not
    // overflow into a valid id.
    struct CASE {
        const char* text;
        Log expected;
    } cases[] = {
        {"#door", {"select box 12", "expand script"}},
        {"12", {"select box 12", "expand script"}},
        {"", {}},
        {"0", {}},
        {"#", {}},
        {"#hall", {}},
        {"13", {}},
        {"12abc", {}},
        {"99999999999999999999", {}},
        {"-12", {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts on another page, so a refused text shows as the page staying put.
        m_app->SelectPage(PPage::kRolePage);
        App().log.clear();
        m_app->GoToScenarioBox(c.text);
        EXPECT_EQ(App().log, c.expected);
        EXPECT_EQ(m_app->currentPage, c.expected.empty() ? PPage::kRolePage : PPage::kScenarioPage);
    }
}

TEST_F(NavigationTest, F9OpensTheSceneOfTheRoleOrTheRoleOfTheScene) {
    struct CASE {
        const char* name;
        int page;
        const char* role;  // open before, or null
        const char* scene; // open before, or null
        const char* opened;
    } cases[] = {
        {"role page", PPage::kRolePage, "R_HOME", "S_YARD", "S_HOME"},
        {"scene page", PPage::kScenePage, "R_DOOR", "S_HOME", "R_HOME"},
        {"the role wins elsewhere", PPage::kBuildPage, "R_HOME", "S_YARD", "S_HOME"},
        {"a scene alone", PPage::kBuildPage, nullptr, "S_HOME", "R_HOME"},
        {"nothing open", PPage::kBuildPage, nullptr, nullptr, nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Assets left open by the previous case would otherwise decide what F9 opens.
        m_app->CloseAllAssets();
        if (c.role) {
            ASSERT_TRUE(m_app->OpenAsset(c.role, nullptr, nullptr, false));
        }
        if (c.scene) {
            ASSERT_TRUE(m_app->OpenAsset(c.scene, nullptr, nullptr, false));
        }
        // Selected after the opens, because opening an asset changes the page itself.
        m_app->SelectPage(c.page);
        App().log.clear();
        EXPECT_EQ(m_app->RunKey(VK_F1 + 8, 0), true);
        // With a null opened this text is built but not compared; the inner choice keeps null out
        // of the string concatenation.
        const Log loaded = {std::string("load ") + (c.opened ? c.opened : "")};
        Log loads;
        // Only lines starting with "load " are kept: replacing S_YARD by S_HOME also logs a close
        // and a "reload S_HOME", which the prefix test leaves out.
        for (const std::string& line : App().log)
            if (line.rfind("load ", 0) == 0) loads.push_back(line);
        EXPECT_EQ(loads, c.opened ? loaded : Log{});
    }
}

TEST_F(NavigationTest, FixProjectRefusesWithoutProjectOrWithAnEmptyList) {
    SStringArray none;
    SStringArray names;
    names.Add("O_KEY");
    // An empty list is refused, while a null list is accepted below, so the two must not be
    // treated alike.
    EXPECT_FALSE(m_app->RunFixProject(22, &none));
    EXPECT_TRUE(m_app->RunFixProject(22, &names));
    EXPECT_TRUE(m_app->RunFixProject(63, nullptr));
    EXPECT_EQ(App().log, (Log{"busy 0 22", "busy 0 63"}));
    m_app->GetProject().CloseProject();
    App().log.clear();
    EXPECT_FALSE(m_app->RunFixProject(63, nullptr));
    EXPECT_EQ(App().log, Log{});
}

TEST_F(NavigationTest, TheNavigatorsListTheirKindAndEmptyWhenTheProjectCloses) {
    SGuiList* scenes = m_app->GetAssetListControl(kAssetScene);
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(RowCount(*scenes), 2);
    EXPECT_STREQ(scenes->GetSubText(SGuiList::kFirst, SGuiList::kRoot).GetText(), "S_HOME");
    // The list follows the new asset without a refresh from the test, and S_ATTIC lands ahead of
    // S_HOME although it was created later.
    EXPECT_TRUE(m_app->GetProject().CreateAsset("S_ATTIC", /*quiet=*/true, nullptr, nullptr));
    EXPECT_EQ(RowCount(*scenes), 3);
    EXPECT_STREQ(scenes->GetSubText(SGuiList::kFirst, SGuiList::kRoot).GetText(), "S_ATTIC");
    m_app->GetProject().CloseProject();
    EXPECT_EQ(RowCount(*scenes), 0);
    EXPECT_FALSE(Control(91)->enabled) << "the filter input";
    EXPECT_EQ(m_app->currentPage, PApp::kNoPage);
    EXPECT_EQ(StackIndex(PApp::kPageStackCell), PApp::kNoPage) << "the start page";
}

TEST_F(NavigationTest, TheAssetMenuOpensAgainAndRepairsTheSelection) {
    RecordingAssetPage* page = AssetPage(kAssetObject);
    page->list = m_app->GetAssetListControl(kAssetObject);
    ASSERT_TRUE(m_app->OpenAsset("O_KEY", nullptr, nullptr, false));
    page->list->SelectItem(SGuiList::kFirst, /*show=*/true, /*user=*/false, /*notify=*/false);
    App().log.clear();
    // O_KEY is already open, so an unforced open would log nothing; the close and load lines prove
    // the command forces it.
    page->OnNotify(&page->menu, SGuiMenu::kNotifyChosen, PPageAsset::kCommandOpen, 0, nullptr);
    EXPECT_EQ(App().log, (Log{"close O_KEY", "load O_KEY", "reload O_KEY"})) << "forced";
    App().log.clear();
    // The open asset is closed before the repair starts, which logs the same "busy 0 22" as
    // RunFixProject with 22.
    page->OnNotify(&page->menu, SGuiMenu::kNotifyChosen, PPageAsset::kCommandFix, 0, nullptr);
    EXPECT_EQ(App().log, (Log{"close O_KEY", "busy 0 22"}));
}

TEST_F(NavigationTest, TaskDoneMessagesShowTheScenarioBoxAndTheProjectPage) {
    App().boxIds = {5};
    m_app->OnMessage(kGuiTaskDone, PApp::kTaskGoToBox, 5, nullptr);
    EXPECT_EQ(m_app->currentPage, PPage::kScenarioPage);
    // Unlike GoToScenarioBox, this path selects the box without "expand script".
    EXPECT_EQ(App().log, Log{"select box 5"});
    m_app->OnMessage(kGuiTaskDone, PApp::kTaskShowScript, 0, nullptr);
    EXPECT_EQ(m_app->currentPage, PPage::kProjectPage);
}

TEST_F(NavigationTest, AssetEditorsCloseInTheirOrderAndTellWhetherASceneWas) {
    for (const char* name : {"R_HOME", "S_HOME", "O_KEY", "D_TALK"})
        ASSERT_TRUE(m_app->OpenAsset(name, nullptr, nullptr, false));
    App().log.clear();
    // Gives the discard something it could save, so the missing "save" line means something. The
    // order also differs from that of CloseAllAssets, which closes the role first.
    m_app->SetModified(true);
    EXPECT_TRUE(m_app->CloseAssetEditors(/*discard=*/true));
    EXPECT_EQ(App().log, (Log{"close D_TALK", "close O_KEY", "close R_HOME", "close S_HOME"}))
        << "nothing saved";
    EXPECT_TRUE(m_app->IsModified());
    // The first call closed every editor, so no scene is left to report.
    EXPECT_FALSE(m_app->CloseAssetEditors(/*discard=*/false));
}
