#include "app/PApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/PUnity.h"
#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "editors/script/PGuiCode.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graphics/SImage.h"
#include "gui/boxes/BoxTest.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"
#include "script/COMPLETION_REQUEST.h"
#include "script/CompletionList.h"
#include "script/ParamKinds.h"
#include "shell/PQuestion.h"
#include "tests/app/AppTest.h"

namespace {

// The main window with the role test project open.
class PAppRoleTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        MakeFolder("Demo");
        MakeFile("Demo/Roles.varnok", ReadData(TestDataPath("editors/Roles.varnok")));
        ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Demo\\Roles.varnok").c_str(), false));
        page = m_app->GetPageRole();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }
    // The value cell of the property sheet's row of the key; null without one.
    SGuiListSub* FindSheetCell(const char* key) const {
        SGuiList* sheet = page->properties;
        for (const auto& heading : sheet->root->children)
            for (const auto& row : heading->children)
                if (SGuiListSub* cell = sheet->GetValueCell(row->id); cell && cell->key.Equals(key))
                    return cell;
        return nullptr;
    }
    bool SheetHasKey(const char* key) const { return FindSheetCell(key) != nullptr; }
    SString ScriptInDocument(const char* role, int node) {
        SJsonObj* asset = m_app->GetProject().FindAsset(role);
        SJsonObj* board = asset ? asset->GetObj("graph")->GetObj("board") : nullptr;
        SJsonObj* box = board ? board->GetArray("boxes")->GetObjAt(node) : nullptr;
        return box ? box->GetString("script") : SString("?");
    }

    PPageRole* page = nullptr;
};

std::pair<int, int> PictureSize(const SString& path) {
    SMem file;
    int w = 0, h = 0;
    if (file.LoadFile(path.GetText())) ProbeImageSize(&file, &w, &h);
    return {w, h};
}

TEST_F(PAppRoleTest, AWideRolesThumbnailIs300Wide) {
    PProjectModel& project = m_app->GetProject();
    const SString before = project.FindAsset("R_WIDE")->ToText(0);
    const SString folder = project.GetProjectTempFolder();
    ASSERT_TRUE(m_app->MakeRoleThumbnail("R_WIDE", folder.GetText()));
    const std::pair<int, int> size = PictureSize(folder + "R_WIDE.png");
    EXPECT_EQ(size.first, 300);
    EXPECT_GT(size.second, 0);
    EXPECT_LT(size.second, 60);
    EXPECT_STREQ(project.FindAsset("R_WIDE")->ToText(0).GetText(), before.GetText());
    EXPECT_FALSE(m_app->MakeRoleThumbnail("R_NONE", folder.GetText()));
}

TEST_F(PAppRoleTest, OpeningSavingAndClosingARole) {
    ASSERT_TRUE(m_app->OpenAsset("R_GUARD", nullptr, nullptr, false));
    EXPECT_TRUE(page->IsOpen());
    EXPECT_STREQ(page->linkedScene.GetText(), "S_YARD");
    ASSERT_NE(page->GetView()->GetBoard(), nullptr);
    EXPECT_EQ(page->GetView()->GetBoard()->GetBoxCount(), 2);
    page->GetView()->AddBox(0x102, nullptr);
    page->Save();
    EXPECT_EQ(m_app->GetProject()
                  .FindAsset("R_GUARD")
                  ->GetObj("graph")
                  ->GetObj("board")
                  ->GetArray("boxes")
                  ->GetCount(),
              3);
    EXPECT_GT(PictureSize(m_app->GetProject().GetProjectTempFolder() + "R_GUARD.png").first, 0);
    // A role whose graph does not load leaves the page closed.
    EXPECT_FALSE(m_app->OpenAsset("R_UNKNOWN", nullptr, nullptr, false));
    EXPECT_FALSE(page->IsOpen());
}

TEST_F(PAppRoleTest, TheSheetShowsTheRoleOrTheSelectedNodesRows) {
    ASSERT_TRUE(m_app->OpenAsset("R_GUARD", nullptr, nullptr, false));
    ASSERT_NE(page->properties, nullptr);
    EXPECT_TRUE(SheetHasKey("start"));
    EXPECT_TRUE(SheetHasKey("order"));
    // The script node's own rows replace the role's.
    SGraphBoard* board = page->GetView()->GetBoard();
    board->SelectBox(board->GetBox(1), /*record=*/false);
    EXPECT_TRUE(SheetHasKey("comment"));
    EXPECT_FALSE(SheetHasKey("order"));
    board->SelectBox(nullptr, /*record=*/false);
    EXPECT_TRUE(SheetHasKey("order"));
}

TEST_F(PAppRoleTest, DeletingTheSelectedNodeGivesTheSheetAndPanelBackToTheRole) {
    ASSERT_TRUE(m_app->OpenAsset("R_GUARD", nullptr, nullptr, false));
    SGraphBoard* board = page->GetView()->GetBoard();
    board->SelectBox(board->GetBox(1), /*record=*/false);
    ASSERT_TRUE(SheetHasKey("comment"));
    ASSERT_NE(page->scriptNode, nullptr);
    // The palette's Delete, its question answered yes.
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
    page->OnNotify(page->palettes[2], SGuiList::kNotifyPart, 0, 3, nullptr);
    ASSERT_EQ(board->GetBoxCount(), 1);
    EXPECT_TRUE(SheetHasKey("order"));
    EXPECT_FALSE(SheetHasKey("comment"));
    EXPECT_EQ(page->scriptNode, nullptr);
    // An edit in the script panel goes into no node.
    page->code->SetText("say(#door)");
    page->OnNotify(page->code, SGuiText::kNotifyChanged, 0, 0, nullptr);
    EXPECT_STREQ(static_cast<PRoleBox*>(board->GetBox(0))->script.GetText(), "");
}

using PAppRoleBoxTest = BoxTestOn<PAppRoleTest>;

TEST_F(PAppRoleBoxTest, ARefusedVariableNameIsToldAndChangesNothing) {
    ASSERT_TRUE(m_app->OpenAsset("R_GUARD", nullptr, nullptr, false));
    // A new list condition, selected: its values take variables.
    ASSERT_NE(page->GetView()->AddBox(kRoleConditionList, nullptr), nullptr);
    SGuiListSub* cell = FindSheetCell("value1");
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->IsKind(SGuiListSub::kTypeBrowseButton));
    struct CASE {
        const char* typed;
        bool taken;
    };
    const CASE cases[] = {{"a b", false}, {"level", true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed);
        const SString before = cell->text;
        const SString graph = m_app->GetProject().FindAsset("R_GUARD")->ToText(0);
        Control(PQuestion::kTextId)->SetText("");
        m_app->SetModified(false);
        // The author types the name; a message is answered as it comes.
        DuringRun([this, &c](SGui&) {
            PushText(c.typed);
            PushPress(SDLK_RETURN);
            DispatchWaiting();
            if (!c.taken) platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
        });
        page->OnNotify(page->properties, SGuiList::kNotifyBrowse, WPARAM(cell), 0, nullptr);
        EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(), c.taken ? "" : "The name is not valid");
        EXPECT_STREQ(cell->text.GetText(), c.taken ? "$level" : before.GetText());
        const SString after = m_app->GetProject().FindAsset("R_GUARD")->ToText(0);
        EXPECT_EQ(after.Equals(graph.GetText()), !c.taken);
        EXPECT_EQ(after.Find("$level") >= 0, c.taken);
        EXPECT_EQ(m_app->IsModified(), c.taken);
    }
}

TEST_F(AppTest, TwoSelectedWalksShareRowsAndShowWhereTheyDiffer) {
    ASSERT_TRUE(Build());
    MakeFolder("Demo");
    MakeFile("Demo/Demo.varnok", ReadData(TestDataPath("editors/TwoWalks.varnok")));
    ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
    PPageRole* page = m_app->GetPageRole();
    ASSERT_TRUE(m_app->OpenAsset("R_GUARD", nullptr, nullptr, false));
    SGraphBoard* board = page->GetView()->GetBoard();
    SArray<SGraphBox*> walks;
    walks.Add(board->GetBox(1));
    walks.Add(board->GetBox(2));
    board->SetSelection(walks, board->GetBox(2), /*record=*/false);
    std::vector<std::string> scenes;
    for (const auto& heading : page->properties->root->children)
        for (const auto& row : heading->children)
            if (const SGuiListSub* cell = page->properties->GetValueCell(row->id);
                cell && cell->key.Equals("scene"))
                scenes.push_back(cell->text.GetText());
    EXPECT_EQ(scenes, std::vector<std::string>{"{...}"});
    m_app->GetProject().CloseProject();
}

TEST_F(PAppRoleTest, RenamingABoxKeepsTheRolesUnsavedScript) {
    ASSERT_TRUE(m_app->OpenAsset("R_GUARD", nullptr, nullptr, false));
    SGraphBoard* board = page->GetView()->GetBoard();
    board->SelectBox(board->GetBox(1), /*record=*/false);
    page->code->SetText("say(#door)");
    page->OnNotify(page->code, SGuiText::kNotifyChanged, 0, 0, nullptr);
    // The scenario page's rename: the pages write what they hold, then the
    // references change in the document.
    PProjectHost& host = *m_app;
    host.FlushPages();
    m_app->GetProject().RenameScenarioReference("#door", "#gate");
    EXPECT_STREQ(ScriptInDocument("R_GUARD", 1).GetText(), "say(#gate)");
    // The page held the old name: it is closed unsaved, so no later flush writes it back.
    EXPECT_FALSE(page->IsOpen());
    host.FlushPages();
    EXPECT_STREQ(ScriptInDocument("R_GUARD", 1).GetText(), "say(#gate)");
}

// On the role page the script aids take the role's linked scene: a scene list
// preselects it. On any other page they take none.
TEST_F(PAppRoleTest, ScriptAidsOnTheRolePageTakeItsLinkedScene) {
    ASSERT_TRUE(m_app->OpenAsset("R_GUARD", nullptr, nullptr, false));
    struct CASE {
        int page;
        const char* selected;
    } cases[] = {{PPage::kRolePage, "S_YARD"}, {PPage::kHelpPage, nullptr}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.page);
        m_app->SelectPage(c.page);
        SStringArray scenes;
        COMPLETION_REQUEST request;
        request.list = &scenes;
        request.kind = kKindScene;
        FillCompletionList(m_app->GetProject(), request);
        if (!c.selected) {
            EXPECT_EQ(request.selection, -1);
            continue;
        }
        ASSERT_GE(request.selection, 0);
        EXPECT_STREQ(scenes.GetAt(request.selection).GetText(), c.selected);
    }
}

// What a running game reported about a role shows when the role is opened later.
TEST_F(PAppRoleTest, ARoleOpenedLaterShowsWhatTheGameReported) {
    PUnity* unity = m_app->GetBuilder().GetUnity();
    ASSERT_NE(unity, nullptr);
    // Command 9 (active) for the role of "sid" 4, box 3.
    constexpr uint64_t kActiveBox = (uint64_t(9) << 56) | (uint64_t(4) << 32) | (uint64_t(3) << 8);
    unity->HandleMessage(kActiveBox, 0, /*replay=*/false);
    ASSERT_TRUE(m_app->OpenAsset("R_GUARD", nullptr, nullptr, false));
    const SGraphBox* box = page->GetView()->GetBoard()->FindBoxById(3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->markerColor, PUnity::kActiveColor);
    EXPECT_EQ(page->GetView()->GetBoard()->FindBoxById(1)->markerColor, PUnity::kNoColor);
}

// A find hit in a role names the type of its box in the box column.
TEST_F(PAppRoleTest, FindResultsNameTheTypeOfARolesBox) {
    m_app->searchText = "#door";
    ASSERT_GT(m_app->FillFindResults(), 0);
    auto* list = static_cast<SGuiList*>(Control(PApp::kSearchListId));
    SArray<ID> rows;
    list->GetChildren(&rows, SGuiList::kRoot, /*recursive=*/false);
    std::vector<std::string> details;
    for (int i = 0; i < rows.GetCount(); i++)
        if (list->GetSubText(rows[i], SGuiList::kFirst).Equals("R_GUARD"))
            details.push_back(list->GetSubText(rows[i], m_app->boxColumn).GetText());
    EXPECT_EQ(details, std::vector<std::string>{"script"});
}

} // namespace
