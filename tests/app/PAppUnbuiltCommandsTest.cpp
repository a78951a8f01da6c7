#include <gtest/gtest.h>

#include <string>

#include "app/PApp.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiMenu.h"
#include "project/AssetNames.h"
#include "shell/PBusy.h"
#include "tests/app/AppTest.h"

namespace {

// The real application; only the boxes and file dialogs that would wait for a
// person are stood in for, counted and answered No.
class PickingApp : public TestApp {
public:
    SStringArray AskOpenFiles(const char*) override {
        asked++;
        return SStringArray();
    }
    SStringArray AskFiles(const char*, const char*) override {
        asked++;
        return SStringArray();
    }
    bool ShowInputBox(const char*, SString&, int, uint32_t) override {
        asked++;
        return false;
    }
    void ShowMessage(const char*) override { asked++; }
    bool AskYesNo(const char*) override {
        asked++;
        return false;
    }
    int asked = 0;
};

bool IsItemEnabled(SGuiMenu& menu, uint32_t command) {
    const int index = menu.GetItemIndex(int(command));
    SGuiList* list = menu.GetPopupList();
    if (index < 0 || !list) return false;
    const SGuiListSub* cell = list->root->children[size_t(index)]->GetSub(SGuiList::kRoot);
    return cell && cell->enabled;
}

class UnbuiltCommandsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // One application object at a time: GetApp answers the first.
        m_picking = UseApp<PickingApp>();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }
    PickingApp* m_picking = nullptr;
};

} // namespace

// The toolbar's buttons act once their sheet exists: a build gives them back when
// it ends. The previews and the animation clock act on the object page's preview.
TEST_F(UnbuiltCommandsTest, ToolbarButtonsWithTheirSheetOrPageAreOn) {
    SGuiButton* library = m_app->FindToolbarButton(PApp::kCommandLibrary);
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->enabled);
    EXPECT_STREQ(library->tip.GetText(), "Library");
    m_app->SetBuilding(true);
    m_app->SetBuilding(false);
    EXPECT_TRUE(m_app->FindToolbarButton(PApp::kCommandLibrary)->enabled);
    EXPECT_TRUE(m_app->FindToolbarButton(PApp::kCommandSettings)->enabled);
    // F8 and Shift+F8 flip the switches.
    EXPECT_TRUE(m_app->FindToolbarButton(PApp::kCommandPreview)->enabled);
    EXPECT_TRUE(m_app->FindToolbarButton(PApp::kCommandRealTime)->enabled);
    EXPECT_TRUE(m_app->RunKey(VK_F1 + 7, 0));
    EXPECT_TRUE(m_app->RunKey(VK_F1 + 7, kModifierShift));
    EXPECT_FALSE(m_app->previewOff);
    EXPECT_TRUE(m_app->animationOn);
}

// Every menu item's sheet or subsystem exists now: with a project open they are on.
TEST_F(UnbuiltCommandsTest, MenuItemsWithTheirSheetAreOnWithAProject) {
    for (uint32_t command :
         {PApp::kCommandFixProject, PApp::kCommandTerminal, PApp::kCommandCheckConnections,
          PApp::kCommandEditScenes, PApp::kCommandImportImages})
        EXPECT_TRUE(IsItemEnabled(*m_app->GetSubmenuOf(command), command)) << command;
}

// Every kind of asset has its page or library sheet: each New item is on.
TEST_F(UnbuiltCommandsTest, NewAssetsOfEveryKindAreOn) {
    for (uint32_t kind = 0; kind < uint32_t(kAssetKindCount); kind++)
        EXPECT_TRUE(IsItemEnabled(m_app->GetNewAssetMenu(), PApp::kCommandNewAsset + kind)) << kind;
}

// Images for the import sheet: the command asks for files (none picked, no
// sheet), dropped ones open the sheet at once.
TEST_F(UnbuiltCommandsTest, ImagesGoToTheImportSheet) {
    m_app->ImportImages(nullptr);
    EXPECT_EQ(m_picking->asked, 1);
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
    SStringArray dropped;
    dropped.Add("yard.png");
    m_app->ImportImages(&dropped);
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_EQ(StackIndex(PApp::kSheetStackCell), 1);
    m_app->CancelSheet();
}
