#include "editors/library/PSheetLibFont.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/project/PPageProject.h"
#include "graphics/Pictures.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiThumbnail.h"
#include "platform/MessageLoop.h"
#include "project/FontSettings.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"
#include "tests/app/RecordingApp.h"

namespace {

// The application with its messages written to the log; questions are answered as
// told, or shown when nothing is told.
class FontApp : public RecordingApp {
public:
    bool AskYesNo(const char* text) override {
        return answer ? *answer : RecordingApp::AskYesNo(text);
    }
    std::optional<bool> answer;
};

// Two interface packages in the library folder, "Fancy" with a user font and
// "Plain" with a picture only, and the font library sheet of the real program.
class LibraryFontTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app = UseApp<FontApp>();
        app->runBusyTasks = true;
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        PProjectModel& project = m_app->GetProject();
        const SString library = GetProjectLibraryFolder(project);
        MakeFontPackage(library + "Fancy\\");
        WritePicture(library + "Fancy\\BUTTON.png");
        MakeFolder(OsOf(library + "Plain"));
        WritePicture(library + "Plain\\BUTTON.png");
        SJsonObj bundle;
        bundle.GetObj("id")->SetString("title", "Fonts");
        bundle.GetObj("id")->SetString("prefix", "UI");
        SJsonArray* items = bundle.GetArray("items");
        items->SetStringAt(0, "@Fancy");
        items->SetStringAt(1, "@Plain");
        while (items->GetCount() > 2)
            items->Remove(items->GetItemAt(items->GetCount() - 1));
        const SString out = GetLibraryFolder() + "Interfaces\\";
        ASSERT_TRUE(SDisk().CreateFolder(out.GetText()));
        ASSERT_TRUE(m_app->ExportLibrary(out.GetText(), bundle));
        m_app->LoadLibraries();
        m_app->TakeLibraries();
        sheet = dynamic_cast<PSheetLibFont*>(m_app->GetSheet(PSheetLibFont::kSheetIndex));
        ASSERT_NE(sheet, nullptr);
        items_ = dynamic_cast<SGuiThumbnail*>(Control(PSheetLibFont::kItemId));
        ASSERT_NE(items_, nullptr);
    }

    void MakeFontPackage(const SString& folder) {
        FONT_SETTINGS settings;
        settings.alphabets[1].included = settings.alphabets[2].included = false;
        SImage latin;
        ASSERT_TRUE(RenderAlphabetStrip(latin, settings.alphabets[0], 0));
        SJsonObj description;
        FontPageList pages;
        ASSERT_TRUE(MakeFontPages(settings, {&latin, nullptr, nullptr}, description, pages, true));
        MakeFolder(OsOf(folder));
        ASSERT_TRUE(SaveFontPackage((folder + "FONT.zip").GetText(), description, pages));
        fontPages = int(pages.size());
    }
    void WritePicture(const SString& path) {
        SImage picture;
        ASSERT_TRUE(picture.Create(16, 16, SImage::kKindAlpha));
        SMem png;
        ASSERT_TRUE(picture.SavePng(&png, nullptr, false));
        ASSERT_TRUE(png.SaveFile(path.GetText()));
    }
    // The tree-relative OS path of an internal path below the tree.
    std::string OsOf(const SString& internal) const {
        std::string relative = std::string(internal.GetText()).substr(Path("").size());
        for (char& c : relative)
            if (c == '\\') c = '/';
        return relative;
    }
    void Answer(bool yes) {
        platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(yes ? VK_RETURN : VK_ESCAPE), 0);
    }
    void SelectFirst() {
        items_->SelectItem(items_->items.front()->id, /*byUser=*/true, /*notify=*/false);
        sheet->OnNotify(items_, SGuiThumbnail::kNotifySelected, 1, 0, nullptr);
    }
    bool SheetShown() const {
        return StackIndex(PApp::kMainStackCell) == PApp::kMainSheet &&
               StackIndex(PApp::kSheetStackCell) == PSheetLibFont::kSheetIndex;
    }
    bool OkEnabled() const { return Control(PShell::kSheetOkId)->enabled; }
    std::string UserFont() const { return ReadData(Os("Games/Demo/TEXT/FONT.zip")); }

    FontApp* app = nullptr;
    PSheetLibFont* sheet = nullptr;
    SGuiThumbnail* items_ = nullptr;
    int fontPages = 0;
};

} // namespace

TEST_F(LibraryFontTest, ThePackagesWithAFontAreListedAndOkWaitsForAChoice) {
    EXPECT_STREQ(sheet->GetTitle().GetText(), "LIBRARY \x95 FONT");
    EXPECT_TRUE(Control(PPageProject::kFontLibraryId)->enabled) << "the sheet exists";
    m_app->ShowSheet(PSheetLibFont::kSheetIndex);
    ASSERT_EQ(items_->items.size(), 1u) << "the plain package has no font";
    EXPECT_STREQ(items_->items.front()->title.GetText(), "Uifancy");
    EXPECT_FALSE(OkEnabled());
    SelectFirst();
    EXPECT_TRUE(OkEnabled());
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "LibraryFont");
    // The preview is the font's first page: white glyphs among the dark cells.
    const REC2& cell = items_->cell->rect;
    int light = 0;
    for (int y = cell.y; y < cell.y + std::min(cell.h, 260); y++)
        for (int x = cell.x; x < cell.x + std::min(cell.w, 260); x++)
            light += (PixelAt(*image, m_app->contentOrigin.x + x, m_app->contentOrigin.y + y) &
                      0xFF) > 0xC0;
    EXPECT_GT(light, 100);
    // The list stays until the libraries are loaded again.
    EXPECT_EQ(sheet->ListFonts(), 0);
    m_app->LoadLibraries();
    m_app->TakeLibraries();
    EXPECT_EQ(sheet->ListFonts(), 1);
}

TEST_F(LibraryFontTest, OkAsksThenCopiesTheFontThatTheFontsTabThenShows) {
    m_app->ShowSheet(PSheetLibFont::kSheetIndex);
    EXPECT_FALSE(sheet->OnOk(PShell::kSheetOkId)) << "nothing chosen";
    SelectFirst();
    Answer(false);
    EXPECT_FALSE(sheet->OnOk(PShell::kSheetOkId));
    EXPECT_FALSE(OsExists("Games/Demo/TEXT/FONT.zip"));
    Answer(true);
    EXPECT_TRUE(sheet->OnOk(PShell::kSheetOkId));
    EXPECT_EQ(UserFont(), ReadData(Os("Games/Demo/LIBRARY/Fancy/FONT.zip")));
    PPageProject* page = m_app->GetPageProject();
    EXPECT_EQ(int(page->fontPages.size()), fontPages) << "the Viewer shows the user font";
}

TEST_F(LibraryFontTest, ADoubleClickAsksAsOkDoesAndClosesAfterTheCopy) {
    m_app->ShowSheet(PSheetLibFont::kSheetIndex);
    SelectFirst();
    Answer(false);
    sheet->OnNotify(items_, SGuiThumbnail::kNotifyDoubleClick, 0, 0, nullptr);
    EXPECT_FALSE(OsExists("Games/Demo/TEXT/FONT.zip"));
    EXPECT_TRUE(SheetShown()) << "No keeps the sheet open";
    Answer(true);
    sheet->OnNotify(items_, SGuiThumbnail::kNotifyDoubleClick, 0, 0, nullptr);
    EXPECT_EQ(UserFont(), ReadData(Os("Games/Demo/LIBRARY/Fancy/FONT.zip")));
    EXPECT_FALSE(SheetShown());
}

// OK on a font that cannot be taken says why, leaves the user font and keeps the sheet
// open for another choice.
TEST_F(LibraryFontTest, AFontThatCannotBeTakenIsToldAndTheSheetStays) {
    const std::string userFont = "Games/Demo/TEXT/FONT.zip";
    const std::string packages = OsOf(GetLibraryFolder() + "Interfaces");
    struct CASE {
        const char* what;
        std::function<void()> spoil;
        std::string message;
    };
    const CASE cases[] = {
        {"a folder in the way of the user font", [&] { MakeFolder(userFont); },
         "The user font was not replaced: cannot write " + Os(userFont) +
             ": a folder of that name is in the way; move it"},
        {"the package gone",
         [&] {
             std::filesystem::remove_all(Os(userFont));
             for (const auto& entry : std::filesystem::directory_iterator(Os(packages)))
                 std::filesystem::remove(entry.path());
         },
         "The user font was not replaced: the FONT.zip of the package Uifancy cannot be read; "
         "it may be damaged: take the package again"},
    };
    app->answer = true;
    m_app->ShowSheet(PSheetLibFont::kSheetIndex);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        SelectFirst();
        app->TakeMessages();
        ClickControl(Control(PShell::kSheetOkId));
        EXPECT_EQ(app->TakeMessages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(SheetShown());
        EXPECT_FALSE(std::filesystem::is_regular_file(Os(userFont)));
    }
}
