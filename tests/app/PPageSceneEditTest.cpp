#include <gtest/gtest.h>

#include <string>

#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "gui/list/SGuiList.h"
#include "scene/PSceneModelItem.h"
#include "tests/app/AppTest.h"

namespace {

constexpr const char* kEditedScene = "S_HOME";

// The scene page of the application with S_HOME open: the view's edits reach
// the page's lists and mode controls and mark the project modified.
class PPageSceneEditTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageScene();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(m_app->OpenAsset(kEditedScene, nullptr, nullptr, false));
        view = page->GetView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }
    static std::string TextOf(const SGuiBase* control) {
        SString text;
        control->GetText(text);
        return text.GetText();
    }
    ID RowOf(int kind, PSceneModel::_PItem* item) {
        return page->itemLists[size_t(kind)]->FindItemByPtr(item, SGuiList::kFirst,
                                                            SGuiList::kRoot);
    }

    PPageScene* page = nullptr;
    PGuiScene* view = nullptr;
};

} // namespace

TEST_F(PPageSceneEditTest, ItemsKeepTheirRowsAndMarks) {
    SGuiList* labels = page->itemLists[PSceneModel::kKindLabel];
    PSceneModel::_PItem* label = view->AddLabel();
    const ID row = RowOf(PSceneModel::kKindLabel, label);
    ASSERT_GE(row, SGuiList::kFirstFree);
    EXPECT_STREQ(labels->GetSubText(row, SGuiList::kFirst).GetText(), "LABEL");
    view->SelectItem(label, /*mark=*/true);
    EXPECT_TRUE(labels->IsSelected(row));
    view->DeselectItem(label, /*unmark=*/true);
    EXPECT_FALSE(labels->IsSelected(row));
    PSceneModel::_PItem* second = view->AddLabel();
    second->name = "OTHER";
    ASSERT_TRUE(view->SwapLabels(label, second));
    EXPECT_EQ(labels->GetSubPtr(row, SGuiList::kFirst), second);
    EXPECT_STREQ(labels->GetSubText(row, SGuiList::kFirst).GetText(), "OTHER");
    view->DeleteItem(label);
    EXPECT_LT(RowOf(PSceneModel::kKindLabel, label), SGuiList::kFirstFree);
    EXPECT_GE(RowOf(PSceneModel::kKindLabel, second), SGuiList::kFirstFree);
    PSceneModel::_PItem* hero = view->FindObject("O_HERO");
    if (!hero) hero = view->AddObject("O_HERO");
    ASSERT_NE(hero, nullptr);
    EXPECT_GE(RowOf(PSceneModel::kKindObject, hero), SGuiList::kFirstFree);
}

TEST_F(PPageSceneEditTest, ModesShowOnThePageAndCellsMarkTheProjectModified) {
    PSceneModel::_PItem* hero = view->FindObject("O_HERO");
    if (!hero) hero = view->AddObject("O_HERO");
    ASSERT_NE(hero, nullptr);
    m_app->SetModified(false);
    view->EnterGridEditing(hero);
    EXPECT_EQ(TextOf(page->modeCaption), "Grid editing");
    EXPECT_EQ(TextOf(page->modeTitle), "O_HERO");
    EXPECT_EQ(TextOf(page->modeNumber), "0");
    EXPECT_FALSE(page->itemLists[0]->enabled);
    ASSERT_NE(view->AddCell(hero, 1, 1), nullptr);
    EXPECT_TRUE(m_app->IsModified());
    view->SelectGrid(3);
    EXPECT_EQ(TextOf(page->modeNumber), "3");
    view->EnterStillEditing();
    EXPECT_EQ(TextOf(page->modeCaption), "Still editing");
    EXPECT_EQ(TextOf(page->modeTitle), "BACK");
    view->EnterSceneEditing();
    EXPECT_EQ(TextOf(page->modeCaption), "Scene editing");
    EXPECT_EQ(TextOf(page->modeNumber), "");
    EXPECT_TRUE(page->itemLists[0]->enabled);
}
