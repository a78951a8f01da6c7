#include "editors/library/PSheetLibExporter.h"

#include <gtest/gtest.h>

#include <string>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "project/ProjectPaths.h"
#include "tests/app/RecordingApp.h"

namespace {

// The exporter with the folder dialog answered as told.
class AnsweringExporter : public PSheetLibExporter {
public:
    std::string destination;

protected:
    SString AskDestination() override { return SString(destination.c_str()); }
};

} // namespace

// The exporter opened by its command on a new project with an interface folder.
class PSheetLibExporterTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_app.reset();
        m_app = std::make_unique<RecordingApp>();
        auto made = std::make_unique<AnsweringExporter>();
        sheet = made.get();
        m_app->BindSheet(PSheetLibExporter::kSheetIndex, std::move(made));
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        MakeFolder("Games/Demo/LIBRARY/MENU");
        m_app->RunCommand(PApp::kCommandExportLibrary, nullptr);
    }
    RecordingApp& App() { return static_cast<RecordingApp&>(*m_app); }
    SGuiList* List(uint32_t id) const { return dynamic_cast<SGuiList*>(Control(id)); }
    void Press(uint32_t id) {
        sheet->OnNotify(Control(id), SGuiButton::kNotifyClicked, 0, 0, nullptr);
    }
    // Selects the bundle's row as a click would.
    void SelectRow(ID row) {
        List(PSheetLibExporter::kBundlesId)->currentRow = row;
        sheet->OnNotify(Control(PSheetLibExporter::kBundlesId), SGuiList::kNotifySelection, 0, 0,
                        nullptr);
    }
    ID FirstBundleRow() const {
        const SArray<ID> rows = List(PSheetLibExporter::kBundlesId)->GetAllItems();
        return rows.GetCount() > 0 ? rows[0] : SGuiList::kNone;
    }
    void Check(uint32_t listId, const char* text) {
        SGuiList* list = List(listId);
        const ID row = list->FindItemByText(text, SGuiList::kRoot, SGuiList::kRoot, false, true);
        ASSERT_NE(row, SGuiList::kNone) << text;
        list->SetSubCheck(row, 1, SGuiList::kRoot);
        sheet->OnNotify(list, SGuiList::kNotifyChecked, 0, 0, nullptr);
    }
    SJsonObj& Exporter() {
        return *m_app->GetProject().GetProjectDocument().GetObj("libraryExporter");
    }

    AnsweringExporter* sheet = nullptr;
};

TEST_F(PSheetLibExporterTest, BundlesKeepTheirChecksAndProperties) {
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_STREQ(sheet->GetTitle().GetText(), "LIBRARY \x95 EXPORTER");
    EXPECT_FALSE(Control(PSheetLibExporter::kExportId)->enabled);

    Press(PSheetLibExporter::kNewId);
    SJsonObj* bundle = Exporter().GetArray("bundles")->GetObjAt(0);
    EXPECT_STREQ(bundle->GetObj("id")->GetString("title").GetText(), "Bundle");
    EXPECT_EQ(bundle->Get("items"), nullptr);

    SelectRow(FirstBundleRow());
    EXPECT_TRUE(Control(PSheetLibExporter::kExportId)->enabled);
    Check(PSheetLibExporter::kInterfacesId, "MENU");
    Check(PSheetLibExporter::kScenesId, "S_HOME");
    EXPECT_STREQ(bundle->GetArray("items")->ToString(0).GetText(), "[\"@MENU\",\"S_HOME\"]");

    SGuiListSub prefix;
    prefix.key = "prefix";
    prefix.text = "forest_";
    sheet->ApplyBundleProperty(prefix);
    EXPECT_STREQ(bundle->GetObj("id")->GetString("prefix").GetText(), "forest_");
    EXPECT_EQ(bundle->Get("prefix"), nullptr);

    // Shown again, the bundle comes back with its checks.
    m_app->CloseSheet();
    m_app->RunCommand(PApp::kCommandExportLibrary, nullptr);
    SelectRow(FirstBundleRow());
    SStringArray checked;
    List(PSheetLibExporter::kScenesId)->GetCheckedTexts(&checked, SGuiList::kRoot, SGuiList::kRoot);
    EXPECT_STREQ(checked.Join(",").GetText(), "S_HOME");
}

TEST_F(PSheetLibExporterTest, ExportWithoutAFolderIsRefused) {
    Press(PSheetLibExporter::kExportId);
    EXPECT_EQ(App().log.back(), "message Cannot export the bundle");
    Press(PSheetLibExporter::kNewId);
    SelectRow(FirstBundleRow());
    App().log.clear();
    Press(PSheetLibExporter::kExportId);
    EXPECT_EQ(App().log.back(), "message Cannot export the bundle");

    sheet->destination = Path("out\\");
    App().log.clear();
    Press(PSheetLibExporter::kExportId);
    ASSERT_FALSE(App().log.empty());
    EXPECT_EQ(App().log.front().substr(0, 7), "busy 3 ");
}
