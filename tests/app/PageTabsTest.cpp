#include <gtest/gtest.h>

#include <string>

#include "gui/controls/SGuiButton.h"
#include "shell/PPage.h"
#include "tests/app/AppTest.h"

namespace {

// The program's own pages over a new project, its tabs clicked with the mouse.
class PageTabsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        DispatchWaiting();
    }
    SGuiButton* Tab(int kind) const {
        return dynamic_cast<SGuiButton*>(Control(PApp::kTabIds[kind]));
    }
    // The kinds whose tabs are lit, as one text.
    std::string Lit() const {
        std::string lit;
        for (int kind = 0; kind < PPage::kPageKindCount; kind++)
            if (Tab(kind)->checked) lit += std::to_string(kind) + " ";
        return lit;
    }
};

} // namespace

// Every click, on a tab with a page or without one, leaves one tab lit: the shown page's.
TEST_F(PageTabsTest, OnlyTheShownPagesTabIsLit) {
    for (int kind :
         {PPage::kScenarioPage, PPage::kScenePage, PPage::kProjectPage, PPage::kDialogPage,
          PPage::kBuildPage, PPage::kBuildPage, PPage::kEffectPage, PPage::kRolePage}) {
        SCOPED_TRACE(kind);
        const int shownBefore = m_app->currentPage;
        ASSERT_NE(Tab(kind), nullptr);
        ClickControl(Tab(kind));
        const int shown = m_app->GetPageOfKind(kind) ? kind : shownBefore;
        EXPECT_EQ(m_app->currentPage, shown);
        EXPECT_EQ(StackIndex(PApp::kPageStackCell), shown);
        EXPECT_EQ(Lit(), std::to_string(shown) + " ");
    }
}

// A tab whose page is not made yet stays disabled, through a build too, and says why.
TEST_F(PageTabsTest, TabsWithoutAPageAreDisabledWithATip) {
    for (bool building : {false, true, false}) {
        m_app->SetBuilding(building);
        for (int kind = 0; kind < PPage::kPageKindCount; kind++) {
            SCOPED_TRACE(std::to_string(kind) + (building ? " building" : ""));
            const bool page = m_app->GetPageOfKind(kind) != nullptr;
            EXPECT_EQ(Tab(kind)->enabled, page && !building);
            const std::string tip = Tab(kind)->tip.GetText();
            EXPECT_EQ(tip.size() > 15 && tip.substr(tip.size() - 15) == ": not built yet", !page)
                << tip;
        }
    }
    EXPECT_STREQ(Tab(PPage::kCinematicPage)->tip.GetText(), "Cinematic");
}
