/*
 * Checks the object and player pages inside the whole application: choosing a row in a page's
 * asset list must bring up that asset's thumbnail, and opening the asset must open the page. Both
 * kinds run through the same steps, from refreshing the list to painting the window. A second test
 * checks that the shell's typed getters give the same pages as the lookup by asset kind.
 */
#include "editors/object/PPageObject.h"

#include "editors/object/PPagePlayer.h"
#include "graphics/Pictures.h"
#include "graphics/SSurface.h"
#include "gui/list/SGuiList.h"
#include "project/AssetNames.h"
#include "shell/EditorIcons.h"
#include "tests/app/AppTest.h"

namespace {

// The object and player pages the program makes, on the program's own layout.
class ObjectPagesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        ASSERT_TRUE(m_app->GetProject().CreateAsset("P_GUIDE", true, nullptr, nullptr));
    }
};

} // namespace

TEST_F(ObjectPagesTest, SelectingAnAssetInTheNavigatorShowsItsThumbnail) {
    struct CASE {
        int kind;
        int page;
        const char* name;
        const char* picture;
    } cases[] = {
        {kAssetObject, PPage::kObjectPage, "O_HERO", "editor-object-navigator"},
        {kAssetPlayer, PPage::kPlayerPage, "P_GUIDE", "editor-player-navigator"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        PPageAsset* page = m_app->GetAssetPage(c.kind);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetPageKind(), c.page);
        ASSERT_EQ(page->list, m_app->GetAssetListControl(c.kind));
        ASSERT_NE(page->thumbnail, nullptr);
        // The row is found by its text afterwards, so the list has to be refilled first to include
        // P_GUIDE, which SetUp creates after the project is open.
        m_app->RefreshAssetList(c.kind, false);
        m_app->SelectPage(c.page);
        EXPECT_EQ(m_app->currentPage, c.page);

        ID row = page->list->FindItemByText(c.name, SGuiList::kRoot, SGuiList::kRoot, false, true);
        ASSERT_NE(row, SGuiList::kNone);
        page->list->SelectItem(row, /*show=*/true, /*user=*/true, /*notify=*/true);
        // A thumbnail still to be made comes once the window's loop goes on.
        DispatchWaiting();
        ASSERT_NE(page->thumbnail->image, nullptr);
        // A non-null image is not enough, because the placeholder icon would pass that check too.
        EXPECT_NE(page->thumbnail->image, GetEditorIcon(PPageAsset::kNoPreviewIcon));
        m_app->Paint();
        SavePicture(*ReadAll(m_app->gpu), c.picture);

        EXPECT_TRUE(m_app->OpenAsset(c.name, nullptr, nullptr, false));
        EXPECT_TRUE(page->IsOpen());
    }
}

TEST_F(ObjectPagesTest, TheShellReachesThePagesByTheirType) {
    const PShell& shell = *m_app;
    EXPECT_EQ(shell.GetPageObject(), m_app->GetAssetPage(kAssetObject));
    EXPECT_EQ(shell.GetPagePlayer(), m_app->GetAssetPage(kAssetPlayer));
    // Without these two checks the comparisons above would also hold if both sides were null.
    EXPECT_NE(shell.GetPageObject(), nullptr);
    EXPECT_NE(shell.GetPagePlayer(), nullptr);
}
