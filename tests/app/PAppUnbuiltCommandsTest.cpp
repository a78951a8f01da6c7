#include <gtest/gtest.h>

#include <string>

#include "app/PApp.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiMenu.h"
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
    SStringArray AskFiles(const char*) override {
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
        m_app.reset();
        auto made = std::make_unique<PickingApp>();
        m_picking = made.get();
        m_app = std::move(made);
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }
    // Nothing started: the pages show, no task runs, no sheet, no dialog was asked.
    void ExpectNothingStarted() {
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
        EXPECT_EQ(m_app->GetBusy().GetTask(), PBusy::kIdle);
        EXPECT_EQ(m_picking->asked, 0);
    }

    PickingApp* m_picking = nullptr;
};

} // namespace

// The library has no sheet yet: its button is grey, still tells what it is, and
// neither a click nor a key starts anything. The previews and the animation clock
// act on the object page's preview.
TEST_F(UnbuiltCommandsTest, ToolbarButtonsWithoutTheirSheetOrPageAreGrey) {
    struct CASE {
        uint32_t command;
        const char* tip;
    } cases[] = {{PApp::kCommandLibrary, "Library"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.tip);
        SGuiButton* button = m_app->FindToolbarButton(c.command);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->enabled);
        EXPECT_STREQ(button->tip.GetText(), c.tip);
        m_app->RunCommand(c.command, button);
        DispatchWaiting();
        ExpectNothingStarted();
    }
    // A build gives the buttons back when it ends, but not these.
    m_app->SetBuilding(true);
    m_app->SetBuilding(false);
    for (const CASE& c : cases)
        EXPECT_FALSE(m_app->FindToolbarButton(c.command)->enabled) << c.tip;
    EXPECT_TRUE(m_app->FindToolbarButton(PApp::kCommandSettings)->enabled);
    // F8 and Shift+F8 flip the switches.
    EXPECT_TRUE(m_app->FindToolbarButton(PApp::kCommandPreview)->enabled);
    EXPECT_TRUE(m_app->FindToolbarButton(PApp::kCommandRealTime)->enabled);
    EXPECT_TRUE(m_app->RunKey(VK_F1 + 7, 0));
    EXPECT_TRUE(m_app->RunKey(VK_F1 + 7, kModifierShift));
    EXPECT_FALSE(m_app->previewOff);
    EXPECT_TRUE(m_app->animationOn);
}

// The menu items whose sheet or subsystem is missing stay grey with a project open
// and do nothing when run; the others follow the project.
TEST_F(UnbuiltCommandsTest, MenuItemsWithoutTheirSheetStayGreyAndDoNothing) {
    const uint32_t unbuilt[] = {PApp::kCommandEditScenes};
    for (uint32_t command : unbuilt) {
        SCOPED_TRACE(command);
        SGuiMenu* menu = m_app->GetSubmenuOf(command);
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(IsItemEnabled(*menu, command));
        EXPECT_EQ(m_app->RunCommand(command, nullptr), 0);
        ExpectNothingStarted();
    }
    for (uint32_t command : {PApp::kCommandFixProject, PApp::kCommandTerminal,
                             PApp::kCommandCheckConnections, PApp::kCommandImportImages})
        EXPECT_TRUE(IsItemEnabled(*m_app->GetSubmenuOf(command), command)) << command;
}

// A kind whose page is missing has a grey item whose key does nothing; every
// kind has its page now. New scenes and objects come from the library sheets.
TEST_F(UnbuiltCommandsTest, NewAssetsWithoutTheirPageOrLibraryAreGrey) {
    struct CASE {
        int kind;
        char key;
        bool available;
    } cases[] = {{0, 'R', true}, {1, 'S', true}, {2, 'D', true}, {3, 'O', true},
                 {4, 'P', true}, {5, 'C', true}, {6, 'E', true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        const uint32_t command = PApp::kCommandNewAsset + uint32_t(c.kind);
        EXPECT_EQ(IsItemEnabled(m_app->GetNewAssetMenu(), command), c.available);
        if (c.available) continue;
        const SString before = m_app->GetProject().GetProjectDocument().ToText(0);
        EXPECT_FALSE(m_app->RunKey(c.key, kModifierAlt));
        m_app->RunCommand(command, nullptr);
        DispatchWaiting();
        ExpectNothingStarted();
        EXPECT_STREQ(m_app->GetProject().GetProjectDocument().ToText(0).GetText(),
                     before.GetText());
    }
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
