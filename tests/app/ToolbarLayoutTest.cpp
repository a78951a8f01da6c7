#include <algorithm>
#include <string>
#include <vector>

#include "editors/project/PPageProject.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "graphics/Pictures.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "platform/WindowPosition.h"
#include "tests/app/AppTest.h"

namespace {

// The application with what its toolbar's buttons tell written down instead of run.
class ToolbarApp : public TestApp {
public:
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        const bool pushed = code == SGuiButton::kNotifyClicked && wParam != 0;
        if (sender && (pushed || code == SGuiButton::kNotifyChecked)) {
            told.push_back(sender->id);
            return 0;
        }
        return TestApp::OnNotify(sender, code, wParam, lParam, x);
    }

    std::vector<uint32_t> told;
};

// What the toolbar row holds, left to right: the menu bar, the scenario, project
// and editor toolbars with their group labels.
struct TOOL {
    uint32_t id;
    bool button;
};
constexpr TOOL kTools[] = {
    {PApp::kMenuBarId, false},
    {106, true},
    {107, true},
    {108, true},
    {109, true},
    {317, true},
    {PApp::kSaveId, true},
    {373, true},
    {41, true},
    {192, false},
    {370, true},
    {404, true},
    {180, true},
    {184, true},
    {207, false},
    {191, true},
    {366, true},
    {346, true},
    {197, true},
    {149, true},
    {509, true},
};

// Window sizes: a 1024 x 768 screen's, and the widths up to 1280 at its height.
constexpr int kSmallestWidth = 1024;
constexpr int kWidestWidth = 1280;
constexpr int kScreenHeight = 768;
// Every so many widths each button is clicked too.
constexpr int kClickStride = 32;

class ToolbarLayoutTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_toolbar = UseApp<ToolbarApp>();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        // The save button takes clicks while there is something to save.
        m_app->SetModified(true);
    }
    void SizeWindow(int width, int height) {
        ASSERT_TRUE(platform::MoveWindow(m_app->handle, 0, 0, width, height));
        DispatchWaiting();
        m_app->LayoutCells(nullptr, /*recompute=*/true);
        m_app->Paint();
    }
    int ContentWidth() const { return m_app->rootCell.rect.w; }

    ToolbarApp* m_toolbar = nullptr;
};

} // namespace

// At every width from a small screen's to 1280 the toolbar row's controls lie
// side by side inside the window, none drawn under another; a click at the
// middle of each button reaches that button.
TEST_F(ToolbarLayoutTest, EveryButtonFitsAndTakesItsClickFromASmallScreenUp) {
    m_app->SelectPage(PPage::kScenarioPage);
    for (int width = kSmallestWidth; width <= kWidestWidth; width++) {
        SCOPED_TRACE(width);
        SizeWindow(width, kScreenHeight);
        if (width == kSmallestWidth) SavePicture(*ReadAll(m_app->gpu), "editor-toolbar-1024x768");
        int right = 0;
        for (const TOOL& tool : kTools) {
            SCOPED_TRACE(tool.id);
            const SGuiBase* control = Control(tool.id);
            ASSERT_NE(control, nullptr);
            const REC2& at = control->cell->rect;
            EXPECT_GT(at.w, 0);
            EXPECT_GE(at.x, right) << "drawn over the control before it";
            EXPECT_LE(at.x + at.w, ContentWidth());
            right = at.x + at.w;
        }
        if ((width - kSmallestWidth) % kClickStride != 0 && width != kWidestWidth) continue;
        for (const TOOL& tool : kTools) {
            if (!tool.button) continue;
            SCOPED_TRACE(tool.id);
            m_toolbar->told.clear();
            ClickControl(Control(tool.id));
            EXPECT_EQ(m_toolbar->told, std::vector<uint32_t>{tool.id});
        }
    }
}

// On a 1024 x 768 screen the project page's last tab and the build row's Remove
// button lie wholly inside the window.
TEST_F(ToolbarLayoutTest, TheProjectPageFitsASmallScreen) {
    m_app->SelectPage(PPage::kProjectPage);
    SizeWindow(kSmallestWidth, kScreenHeight);
    SavePicture(*ReadAll(m_app->gpu), "editor-project-page-1024x768");
    auto* tabs = dynamic_cast<SGuiTab*>(Control(PPageProject::kTabId));
    ASSERT_NE(tabs, nullptr);
    const auto credits = std::find_if(tabs->tabs.begin(), tabs->tabs.end(),
                                      [](const auto& tab) { return tab->label.Equals("Credits"); });
    ASSERT_NE(credits, tabs->tabs.end());
    const size_t index = size_t(credits - tabs->tabs.begin());
    ASSERT_LT(index, tabs->tabRects.size());
    const REC2& tab = tabs->tabRects[index];
    EXPECT_GT(tab.w, 0) << "the tab is not shown";
    EXPECT_LE(tabs->cell->rect.x + tab.x + tab.w, tabs->cell->rect.x + tabs->cell->rect.w);
    EXPECT_LE(tabs->cell->rect.x + tabs->cell->rect.w, ContentWidth());
    const SGuiBase* remove = Control(PPageProject::kBuildRemoveId);
    ASSERT_NE(remove, nullptr);
    EXPECT_GT(remove->cell->rect.w, 0);
    EXPECT_LE(remove->cell->rect.x + remove->cell->rect.w, ContentWidth());
}

// On a 1024 x 768 screen the window may take the whole screen, and the scene
// page shows its list beside its view: a double click on a row opens the scene,
// whose view keeps its icon strip whole.
TEST_F(ToolbarLayoutTest, TheScenePageOpensASceneFromItsListOnASmallScreen) {
    constexpr int kListWidth = 100;
    const VEC2 least = m_app->GetMinTrackSize();
    EXPECT_LE(least.x, kSmallestWidth);
    EXPECT_LE(least.y, kScreenHeight);
    m_app->SelectPage(PPage::kScenePage);
    SizeWindow(kSmallestWidth, kScreenHeight);
    PPageScene* page = m_app->GetPageScene();
    ASSERT_NE(page, nullptr);
    EXPECT_GE(page->list->cell->rect.w, kListWidth);
    ClickRow(page->list, "S_HOME", /*clicks=*/2);
    ASSERT_STREQ(page->openName.GetText(), "S_HOME");
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "editor-scene-page-1024x768");
    const REC2 list = page->list->cell->rect;
    const REC2 view = page->GetView()->cell->rect;
    EXPECT_GE(list.w, kListWidth);
    EXPECT_GE(view.x, list.x + list.w) << "the view covers the list";
    EXPECT_LE(view.x + view.w, ContentWidth());
    for (SGuiList* panel : {page->scenePanel, page->layerPanel, page->itemPanel, page->zoomPanel}) {
        const REC2 at = panel->cell->rect;
        EXPECT_GT(at.w, 0);
        EXPECT_LE(at.x + at.w, view.x + view.w);
    }
    EXPECT_GT(page->properties->cell->rect.w, 0);
    EXPECT_LE(page->properties->cell->rect.x + page->properties->cell->rect.w, ContentWidth());
}
