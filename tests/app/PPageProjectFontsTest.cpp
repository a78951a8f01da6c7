#include <filesystem>
#include <memory>
#include <string>

#include "common/WritesFail.h"
#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/project/PPageProject.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"
#include "project/GameFont.h"
#include "project/PProjectModel.h"
#include "shell/PQuestion.h"
#include "tests/app/AppTest.h"

namespace {

// The program's Fonts tab over a new project "Demo".
class ProjectFontsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageProject();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->fontAlphabet, nullptr);
        m_app->SetModified(false);
    }

    SJsonObj* FontSection() { return page->projectJson->GetObj("font"); }
    SGuiThumbnail* Textures() {
        return dynamic_cast<SGuiThumbnail*>(Control(PPageProject::kFontTextureId));
    }
    int PageCount() { return int(Textures()->items.size()); }
    void ChooseAlphabet(int index) {
        page->fontAlphabet->SetSelection(index);
        page->OnNotify(page->fontAlphabet, SGuiCombo::kNotifySelection, 1, 0, nullptr);
    }
    // The author types the text into the edit.
    void Type(uint32_t id, const char* text) {
        SGuiBase* edit = Control(id);
        edit->SetText(text);
        page->OnNotify(edit, SGuiText::kNotifyChanged, 0, 0, nullptr);
    }
    void Toggle(uint32_t id) {
        auto* button = dynamic_cast<SGuiButton*>(Control(id));
        button->SetChecked(!button->checked, /*notify=*/false);
        page->OnNotify(button, SGuiButton::kNotifyChecked, 0, 0, nullptr);
    }
    void ChooseFace(const char* face) {
        auto* faces = dynamic_cast<SGuiList*>(Control(PPageProject::kFontFaceId));
        const ID row = faces->FindItemByText(face, SGuiList::kRoot, SGuiList::kRoot, false, false);
        ASSERT_NE(row, SGuiList::kNone) << face;
        faces->SelectItem(row, /*show=*/true, /*user=*/true, /*notify=*/true);
    }
    void ShowFontTab(int index) {
        page->fontTab->SelectTab(page->fontTab->tabs[size_t(index)]->id, /*byUser=*/true);
    }
    void ViewFont(const char* name) {
        auto* list = dynamic_cast<SGuiList*>(Control(PPageProject::kFontListId));
        const ID row = list->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot, false, true);
        ASSERT_NE(row, SGuiList::kNone) << name;
        list->SelectItem(row, /*show=*/true, /*user=*/true, /*notify=*/true);
    }
    void Click(uint32_t id) {
        page->OnNotify(Control(id), SGuiButton::kNotifyClicked, 0, 0, nullptr);
    }
    void Answer(bool yes) {
        platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(yes ? VK_RETURN : VK_ESCAPE), 0);
    }

    PPageProject* page = nullptr;
};

} // namespace

TEST_F(ProjectFontsTest, ANewProjectShowsTheDefaultsAndTheViewerItsFirstFont) {
    EXPECT_STREQ(TextOf(PPageProject::kFontSpaceId).GetText(), "16");
    EXPECT_STREQ(TextOf(PPageProject::kFontSizeId).GetText(), "40");
    EXPECT_STREQ(TextOf(PPageProject::kFontStrokeId).GetText(), "4");
    EXPECT_EQ(page->GetAlphabetIndex(), 0);
    EXPECT_FALSE(Control(PPageProject::kFontActiveId)->enabled) << "Latin is always included";
    // "User" has no FONT.zip yet: nothing to show.
    EXPECT_EQ(PageCount(), 0);
    ViewFont("Cartoon");
    EXPECT_GT(PageCount(), 0);
    EXPECT_EQ(Textures()->GetItemIndex(Textures()->selectedId), 0);
    EXPECT_EQ(page->fontPages.front()->width, 512);
    ViewFont("User");
    EXPECT_EQ(PageCount(), 0);
}

TEST_F(ProjectFontsTest, SettingsOfTheProjectBeforeNeverReachTheNextOne) {
    ShowFontTab(1);
    ChooseAlphabet(1);
    ChooseFace("DejaVu Serif");
    Type(PPageProject::kFontSizeId, "30");
    SJsonObj* cyrillic = FontSection()->GetArray("alphabets")->GetObjAt(1);
    EXPECT_STREQ(cyrillic->GetString("name").GetText(), "DejaVu Serif");
    EXPECT_EQ(cyrillic->GetInt("size"), 30);
    EXPECT_TRUE(m_app->IsModified());

    m_app->SetModified(false);
    m_app->GetProject().CloseProject();
    const SString second = m_app->GetProject().NewProject(Path("Games\\").c_str(), "Other");
    ASSERT_TRUE(m_app->GetProject().OpenProject(second.GetText(), false))
        << "a second project without \"font\"";
    EXPECT_EQ(page->GetAlphabetIndex(), 0) << "the combo shows Latin again";
    EXPECT_TRUE(page->alphabetFonts[1] == PPageProject::ALPHABET());
    ChooseAlphabet(1);
    EXPECT_STREQ(TextOf(PPageProject::kFontSizeId).GetText(), "40");
    Type(PPageProject::kFontSpacingId, "2");
    SJsonArray* alphabets = FontSection()->GetArray("alphabets");
    ASSERT_EQ(alphabets->GetCount(), 3);
    EXPECT_STREQ(alphabets->GetObjAt(1)->GetString("name").GetText(), "Arial");
    EXPECT_EQ(alphabets->GetObjAt(1)->GetInt("size"), 40);
    EXPECT_EQ(FontSection()->GetInt("spacing"), 2);
}

TEST_F(ProjectFontsTest, EditsRenderTheChosenAlphabetAndLatinStaysIncluded) {
    ShowFontTab(1);
    const int latinOnly = PageCount();
    EXPECT_GT(latinOnly, 0);
    EXPECT_EQ(Textures()->GetItemIndex(Textures()->selectedId), 0) << "the editor selects page 0";
    Toggle(PPageProject::kFontActiveId);
    EXPECT_TRUE(page->alphabetFonts[0].included);
    // Spacing is saved and leaves the pages until the next rendering.
    Type(PPageProject::kFontSpaceId, "40");
    EXPECT_EQ(FontSection()->GetInt("space"), 40);
    EXPECT_EQ(PageCount(), latinOnly);
    ChooseAlphabet(1);
    EXPECT_TRUE(Control(PPageProject::kFontActiveId)->enabled);
    Toggle(PPageProject::kFontActiveId);
    EXPECT_FALSE(page->alphabetFonts[1].included);
    EXPECT_EQ(FontSection()->GetArray("alphabets")->GetObjAt(1)->GetInt("active"), 0);
    Type(PPageProject::kFontSizeId, "big");
    EXPECT_EQ(page->alphabetFonts[1].size, 0) << "not a number";
}

TEST_F(ProjectFontsTest, GenerateWritesTheUserFontThatTheViewerAndTheBuildRead) {
    ShowFontTab(1);
    const int pages = PageCount();
    Answer(false);
    Click(PPageProject::kFontCreateId);
    EXPECT_FALSE(OsExists("Games/Demo/TEXT/FONT.zip"));
    Answer(true);
    Click(PPageProject::kFontCreateId);
    EXPECT_EQ(page->fontTab->GetTabIndex(page->fontTab->selectedId), 0) << "back on the Viewer";
    SArray<SMem*> files;
    ASSERT_TRUE(LoadGameFont(m_app->GetProject().GetProjectFolder(), "User", files));
    EXPECT_EQ(files.GetCount(), 1 + pages);
    for (int i = 0; i < files.GetCount(); i++)
        delete files[i];
    ViewFont("User");
    EXPECT_EQ(PageCount(), pages);
}

// A user font that cannot be written is told; the old font stays whole and the
// Editor stays, so that the author can try again.
TEST_F(ProjectFontsTest, AUserFontThatCannotBeWrittenIsToldAndTheOldOneStays) {
    MakeFolder("Games/Demo/TEXT");
    MakeFile("Games/Demo/TEXT/FONT.zip", "the old font");
    ShowFontTab(1);
    Answer(true);
    Answer(true);
    {
        WritesFail full;
        Click(PPageProject::kFontCreateId);
    }
    EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(),
                 "The user font could not be written to TEXT/FONT.zip; check that the project "
                 "folder can be written and the disk has room. The old font is unchanged.");
    EXPECT_EQ(ReadFile("Games/Demo/TEXT/FONT.zip"), "the old font");
    EXPECT_EQ(page->fontTab->GetTabIndex(page->fontTab->selectedId), 1) << "still on the Editor";
}

// A project that travelled without its empty TEXT folder gets it made.
TEST_F(ProjectFontsTest, GenerateMakesAMissingTextFolder) {
    std::filesystem::remove_all(Os("Games/Demo/TEXT"));
    ShowFontTab(1);
    Answer(true);
    Click(PPageProject::kFontCreateId);
    EXPECT_TRUE(OsExists("Games/Demo/TEXT/FONT.zip"));
}
