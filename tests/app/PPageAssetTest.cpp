#include "shell/PPageAsset.h"

#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/text/SGuiText.h"
#include "project/AssetNames.h"
#include "tests/app/AppTest.h"

namespace {

class TestAssetPage : public PPageAsset {
public:
    explicit TestAssetPage(int kind) : m_kind(kind) {}
    int GetPageKind() const override { return m_kind; }

private:
    int m_kind;
};

// What the menu enables, as the commands in the order of the menu.
std::string Enabled(int count, int kind, int page) {
    std::string enabled;
    for (const PPageAsset::MENUSTATE& state : PPageAsset::GetMenuStates(count, kind, page))
        if (state.enabled) enabled += std::to_string(state.command) + " ";
    return enabled;
}

} // namespace

TEST(PPageAssetMenu, ItemsFollowTheSelection) {
    struct CASE {
        const char* name;
        int count;
        int kind;
        int page;
        const char* enabled;
    } cases[] = {
        {"one role", 1, kAssetRole, PPage::kRolePage, "2 3 4 7 12 "},
        {"one object", 1, kAssetObject, PPage::kObjectPage, "2 3 4 7 8 10 11 12 13 "},
        {"one scene", 1, kAssetScene, PPage::kScenePage, "2 3 4 7 9 10 11 12 13 "},
        {"two scenes", 2, kAssetScene, PPage::kScenePage, "3 9 10 11 12 "},
        {"two objects", 2, kAssetObject, PPage::kObjectPage, "3 10 11 12 "},
        {"one effect", 1, kAssetEffect, PPage::kEffectPage, "2 3 4 7 12 "},
        {"one dialog", 1, kAssetDialog, PPage::kDialogPage, "2 4 7 12 13 "},
        {"nothing", 0, kAssetScene, PPage::kScenePage, "3 12 "},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Enabled(c.count, c.kind, c.page), c.enabled);
    }
}

class PPageAssetTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        m_list.Create(0);
        m_filter.Create(0);
        m_clear.Create(0);
        for (const char* name : {"S_HOME", "S_Shore", "O_Box", "S_Town", "R_Hero"})
            m_rows.push_back(
                m_list.AddTextItem(name, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot));
        m_page.list = &m_list;
        m_page.filter = &m_filter;
        m_page.clearFilter = &m_clear;
        m_page.Init();
    }
    std::string Shown() const {
        std::string shown;
        for (ID row : m_rows)
            if (m_list.GetItem(row)->visible)
                shown += m_list.GetSubText(row, SGuiList::kRoot).GetText() + std::string(" ");
        return shown;
    }

    SGuiList m_list;
    SGuiText m_filter;
    SGuiButton m_clear;
    std::vector<ID> m_rows;
    TestAssetPage m_page{PPage::kScenePage};
};

TEST_F(PPageAssetTest, InitSetsUpTheNavigator) {
    EXPECT_EQ(m_list.rowHeight, PPageAsset::kRowHeight);
    EXPECT_FALSE(m_clear.enabled);
    const std::pair<int, const char*> labels[] = {
        {PPageAsset::kCommandOpen, "Open"},     {PPageAsset::kCommandFix, "Fix"},
        {PPageAsset::kCommandRename, "Rename"}, {PPageAsset::kCommandCreateRole, "Create role"},
        {PPageAsset::kCommandDelete, "Delete"}, {PPageAsset::kCommandExplore, "Explore folder"},
    };
    for (const auto& [command, label] : labels)
        EXPECT_STREQ(m_page.menu.GetItemText(command).GetText(), label) << command;
}

TEST_F(PPageAssetTest, FilterShowsMatchesInAnyCaseAndKeepsTheirSelection) {
    m_list.SelectItem(m_rows[0], false, false, false);
    m_list.AddToSelection(m_rows[2], false);
    m_filter.SetText("ho");
    m_page.FilterList();
    EXPECT_EQ(Shown(), "S_HOME S_Shore ");
    EXPECT_TRUE(m_list.IsSelected(m_rows[0]));
    EXPECT_FALSE(m_list.IsSelected(m_rows[2])) << "a hidden row stayed selected";
    EXPECT_TRUE(m_clear.enabled);

    m_page.OnNotify(&m_clear, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    SString text;
    m_filter.GetText(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(Shown(), "S_HOME S_Shore O_Box S_Town R_Hero ");
    EXPECT_FALSE(m_clear.enabled);
}

TEST_F(PPageAssetTest, SelectedNamesStartWithTheCurrentRow) {
    EXPECT_EQ(m_page.GetSelectionCount(), 0);
    m_list.SelectItem(m_rows[3], false, false, false);
    m_list.AddToSelection(m_rows[1], false);
    EXPECT_EQ(m_page.GetSelectionCount(), 2);
    const SStringArray names = m_page.GetSelectedNames();
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_STREQ(names.GetAt(0).GetText(), "S_Town");
    EXPECT_STREQ(names.GetAt(1).GetText(), "S_Shore");
}

TEST_F(PPageAssetTest, FactoriesOfTheShownPageGiveTheLayoutsControls) {
    EXPECT_EQ(m_page.MakeButton(PApp::kSaveId), Control(PApp::kSaveId));
    EXPECT_EQ(m_page.MakeList(9999), nullptr);
    TestAssetPage auxiliary(PPage::kScenePage);
    auxiliary.instance = 0;
    SGuiBase* made = auxiliary.MakeButton(PApp::kSaveId);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, Control(PApp::kSaveId));
    EXPECT_NE(dynamic_cast<SGuiButton*>(made), nullptr);
    EXPECT_NE(dynamic_cast<SGuiList*>(auxiliary.MakeList(1)), nullptr);
    EXPECT_NE(dynamic_cast<SGuiText*>(auxiliary.MakeText(1)), nullptr);
}

TEST_F(PPageAssetTest, LoadAndCloseTheOpenAsset) {
    EXPECT_FALSE(m_page.IsOpen());
    EXPECT_FALSE(m_page.Load(nullptr));
    SJsonObj json;
    m_page.openName = "S_HOME";
    m_page.changedOnDisk = true;
    ASSERT_TRUE(m_page.Load(&json));
    EXPECT_TRUE(m_page.IsOpen());
    EXPECT_FALSE(m_page.changedOnDisk);
    EXPECT_STREQ(m_page.GetOpenAssetFolder().GetText(),
                 m_app->GetProject().GetAssetFolder("S_HOME").GetText());
    m_page.Close();
    EXPECT_FALSE(m_page.IsOpen());
    EXPECT_EQ(m_page.openJson, nullptr);
}

TEST_F(PPageAssetTest, CreateRoleNamesTheRoleInTheScene) {
    const std::string project = CopyProject("Minimal.varnok", "Games/Minimal");
    ASSERT_TRUE(m_app->GetProject().OpenProject(project.c_str(), false));
    ASSERT_TRUE(m_app->GetProject().CreateAsset("S_HOME", true, nullptr, nullptr));
    m_list.SelectItem(m_rows[0], false, false, false);
    EXPECT_EQ(m_page.CreateRoles(), 1);
    EXPECT_NE(m_app->GetProject().FindAsset("R_HOME"), nullptr);
    SJsonObj* scene = m_app->GetProject().FindAsset("S_HOME");
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->GetObj("scene")->GetString("role").GetText(), "R_HOME");
}

TEST_F(PPageAssetTest, F3SearchesTheCodeForTheCurrentName) {
    constexpr WPARAM kF3 = 114;
    m_page.OnNotify(&m_list, kNotifyKeyDown, kF3, 0, nullptr);
    EXPECT_TRUE(m_app->searchText.IsEmpty());
    m_list.SelectItem(m_rows[3], false, false, false);
    m_page.OnNotify(&m_list, kNotifyKeyDown, kF3, 0, nullptr);
    EXPECT_STREQ(m_app->searchText.GetText(), "S_Town");
    EXPECT_STREQ(TextOf(PApp::kSearchInputId).GetText(), "S_Town");
    EXPECT_STREQ(TextOf(PApp::kSearchResultId).GetText(), "0");
}
