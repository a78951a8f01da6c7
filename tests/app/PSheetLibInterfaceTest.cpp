#include "editors/library/PSheetLibInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/RecordingApp.h"
#include "common/ImagePixels.h"
#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "editors/project/PPageProject.h"
#include "graphics/Pictures.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/list/SGuiList.h"
#include "library/LibraryFile.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"

namespace {

constexpr auto kLibraryLoadLimit = std::chrono::seconds(20);

// A picture of the size and colour as PNG bytes at the path.
std::string WritePicture(const SString& path, int w, int h, uint32_t color) {
    SImage image;
    EXPECT_TRUE(image.Create(w, h, SImage::kKindAlpha));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            SetPixel(image, x, y, color);
    SMem png;
    EXPECT_TRUE(image.SavePng(&png, nullptr, false));
    EXPECT_TRUE(png.SaveFile(path.GetText()));
    return std::string(reinterpret_cast<const char*>(png.GetBuffer()), size_t(png.GetSize()));
}

std::vector<std::string> Titles(const SGuiThumbnail& thumbs) {
    std::vector<std::string> titles;
    for (const auto& item : thumbs.items)
        titles.push_back(item->title.GetText());
    return titles;
}

} // namespace

// An interface package of a new project's LIBRARY\UI1\ (three pictures, one of no
// interface name, and a text) in the library folder under Menus\, a scene
// package under Places\, and the real application's interface sheet over them.
class PSheetLibInterfaceTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app = UseApp<RecordingApp>();
        app->runBusyTasks = true;
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        PProjectModel& project = m_app->GetProject();
        const SString source = GetProjectLibraryFolder(project) + "UI1\\";
        ASSERT_TRUE(SDisk().CreateFolder(source.GetText()));
        balloon = WritePicture(source + "BALLOON.png", 40, 30, 0xFF3080E0);
        cover = WritePicture(source + "COVER.png", 20, 40, 0xFF2020C0);
        WritePicture(source + "NOTES.png", 10, 10, 0xFF40C040);
        SMem text;
        text.WriteString("not a picture", -1);
        ASSERT_TRUE(text.SaveFile((source + "README.png").GetText()));
        SMem package;
        ASSERT_TRUE(WriteLibraryFile(package, project, "@UI1", "interface"));
        const SString menus = GetLibraryFolder() + "Menus\\";
        ASSERT_TRUE(SDisk().CreateFolder(menus.GetText()));
        ASSERT_TRUE(package.SaveFile((menus + "UI1.library").GetText()));
        ASSERT_TRUE(project.CreateAsset("S_GARDEN", true, nullptr, nullptr));
        SStringArray scenes;
        scenes.Add("S_GARDEN");
        ASSERT_TRUE(
            m_app->ExportLibraryZip((GetLibraryFolder() + "Places\\").GetText(), scenes, false));
        m_app->LoadLibraries();
        m_app->TakeLibraries();
        sheet = dynamic_cast<PSheetLibInterface*>(m_app->GetSheet(PSheetLibInterface::kSheetIndex));
        ASSERT_NE(sheet, nullptr);
        tree = dynamic_cast<SGuiList*>(Control(PSheetLibInterface::kItemId));
        thumbs = dynamic_cast<SGuiThumbnail*>(Control(PSheetLibInterface::kImageId));
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(thumbs, nullptr);
        imageFolder = GetProjectImageFolder(project);
    }
    // The Images tab's Library button, as the author clicks it. Libraries found stale
    // (a picture the sheet wrote, seen by the folder watch) load in a busy task
    // first, and the sheet shows when it ends.
    void OpenSheet() {
        m_app->GetPageProject()->OnNotify(Control(PPageProject::kImageLibraryId),
                                          SGuiButton::kNotifyClicked, 0, 0, nullptr);
        ASSERT_TRUE(WaitForIdleBusy(kLibraryLoadLimit));
        ASSERT_TRUE(IsSheetShown());
    }
    bool IsSheetShown() const {
        return m_app->GetMainStackIndex() == PApp::kMainSheet &&
               StackIndex(PApp::kSheetStackCell) == PSheetLibInterface::kSheetIndex;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        const SArray<ID> all = tree->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++)
            rows.push_back(tree->GetItemPath(all[i], SGuiList::kRoot).GetText());
        return rows;
    }
    void Choose(const char* path) {
        const SArray<ID> all = tree->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++)
            if (tree->GetItemPath(all[i], SGuiList::kRoot).Equals(path))
                tree->SelectItem(all[i], /*show=*/true, /*user=*/true, /*notify=*/true);
    }
    void Click(uint32_t id) {
        sheet->OnNotify(Control(id), SGuiButton::kNotifyClicked, 0, 0, nullptr);
    }
    void SelectTitles(const std::vector<std::string>& titles) {
        Click(PSheetLibInterface::kDeselectId);
        for (const auto& item : thumbs->items)
            for (const std::string& title : titles)
                if (title == item->title.GetText()) thumbs->AddToSelection(item->id, true);
    }
    std::string ReadProjectImage(const char* name) const {
        SMem bytes;
        if (!bytes.LoadFile((imageFolder + name).GetText())) return {};
        return std::string(reinterpret_cast<const char*>(bytes.GetBuffer()),
                           size_t(bytes.GetSize()));
    }

    RecordingApp* app = nullptr;
    PSheetLibInterface* sheet = nullptr;
    SGuiList* tree = nullptr;
    SGuiThumbnail* thumbs = nullptr;
    SString imageFolder;
    std::string balloon;
    std::string cover;
};

TEST_F(PSheetLibInterfaceTest, TheTreeHoldsTheInterfacePackagesAndTheirFoldersOnly) {
    EXPECT_TRUE(Control(PPageProject::kImageLibraryId)->enabled);
    OpenSheet();
    ASSERT_TRUE(IsSheetShown());
    EXPECT_STREQ(sheet->GetTitle().GetText(), "LIBRARY \x95 INTERFACE");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Menus", "Menus\\UI1"}))
        << "the folder of a scene package goes";
    Choose("Menus");
    EXPECT_TRUE(thumbs->items.empty()) << "a folder shows nothing";
    EXPECT_FALSE(m_app->OkSheet(false));
    EXPECT_TRUE(IsSheetShown());
}

TEST_F(PSheetLibInterfaceTest, APackageShowsItsPicturesWithTheirPlaces) {
    OpenSheet();
    Choose("Menus\\UI1");
    EXPECT_EQ(Titles(*thumbs), (std::vector<std::string>{"BALLOON", "COVER", "NOTES"}))
        << "what does not decode is left out";
    const SString& data = thumbs->items[0]->dataText;
    EXPECT_NE(data.FindChar(','), -1);
    EXPECT_EQ(std::stoi(data.GetText() + data.FindChar(',') + 1), int(balloon.size()));

    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "LibraryInterface");

    // Shown again, the sheet keeps its tree, row and pictures.
    m_app->CancelSheet();
    OpenSheet();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Menus", "Menus\\UI1"}));
    EXPECT_STREQ(tree->GetItemPath(tree->currentRow, SGuiList::kRoot).GetText(), "Menus\\UI1");
    EXPECT_EQ(thumbs->items.size(), 3u);
}

TEST_F(PSheetLibInterfaceTest, OkImportsTheSelectedPicturesUnderTheirNames) {
    OpenSheet();
    Choose("Menus\\UI1");
    EXPECT_FALSE(m_app->OkSheet(false)) << "nothing selected";
    SelectTitles({"COVER", "BALLOON"});
    ASSERT_TRUE(m_app->OkSheet(false));
    EXPECT_FALSE(IsSheetShown());
    EXPECT_EQ(ReadProjectImage("BALLOON.png"), balloon);
    EXPECT_EQ(ReadProjectImage("COVER.png"), cover);
    auto* pictures = dynamic_cast<SGuiThumbnail*>(Control(PPageProject::kImageThumbId));
    EXPECT_EQ(pictures->items[6]->imageRect.h, 40) << "the Images tab shows the new cover";
}

// OK writes what it can, closes, and names each picture refused with the reason.
TEST_F(PSheetLibInterfaceTest, OkWritesWhatItCanAndNamesThePicturesRefused) {
    SDisk().CreateFolder((imageFolder + "BALLOON.png\\").GetText());
    OpenSheet();
    Choose("Menus\\UI1");
    Click(PSheetLibInterface::kSelectId);
    EXPECT_EQ(thumbs->GetSelection().GetCount(), 3);
    app->TakeMessages();
    ClickControl(Control(PShell::kSheetOkId));
    EXPECT_EQ(
        app->TakeMessages(),
        std::vector<std::string>{"Not every picture was copied: these pictures were refused:\n"
                                 "BALLOON: cannot write " +
                                 Slashed(std::string(imageFolder.GetText())) +
                                 "BALLOON.png: a folder of that name is in the way; move it\n"
                                 "NOTES: no interface picture has that name"});
    EXPECT_FALSE(IsSheetShown()) << "COVER was written";
    EXPECT_EQ(ReadProjectImage("COVER.png"), cover);
    EXPECT_EQ(ReadProjectImage("NOTES.png"), "");

    // When none is written the sheet stays for another choice.
    OpenSheet();
    SelectTitles({"NOTES"});
    ClickControl(Control(PShell::kSheetOkId));
    EXPECT_EQ(app->TakeMessages(),
              std::vector<std::string>{"No picture was copied: these pictures were refused:\n"
                                       "NOTES: no interface picture has that name"});
    EXPECT_TRUE(IsSheetShown());
    Click(PSheetLibInterface::kDeselectId);
    EXPECT_EQ(thumbs->GetSelection().GetCount(), 0);
}

TEST_F(PSheetLibInterfaceTest, ALibraryReloadListsAgainAtTheNextShowing) {
    OpenSheet();
    m_app->CancelSheet();
    SDisk().CreateFolder((GetLibraryFolder() + "More\\").GetText());
    SMem package;
    ASSERT_TRUE(package.LoadFile((GetLibraryFolder() + "Menus\\UI1.library").GetText()));
    ASSERT_TRUE(package.SaveFile((GetLibraryFolder() + "More\\UI2.library").GetText()));
    m_app->LoadLibraries();
    m_app->TakeLibraries();
    EXPECT_TRUE(Rows().empty());
    OpenSheet();
    EXPECT_EQ(Rows().size(), 4u);
}
