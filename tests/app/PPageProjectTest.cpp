#include "editors/project/PPageProject.h"

#include <set>
#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graphics/Pictures.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "tests/app/AppTest.h"

namespace {

// The application whose platform list answers with the text given (none cancels).
class ProjectPageApp : public TestApp {
public:
    bool ShowListBox(const char* title, const SStringArray& entries, SString& chosen) override {
        std::string line = std::string("list ") + title;
        for (int i = 0; i < entries.GetCount(); i++)
            line += std::string(" ") + entries.GetAt(i).GetText();
        lists.push_back(line);
        if (answer.empty()) return false;
        chosen = answer.c_str();
        return true;
    }

    std::vector<std::string> lists;
    std::string answer;
};

// The program's project page over a copy of the fixture ProjectPage: configurations
// of four platforms and one unknown, a string among them, credits in English and
// French, a palette with a colour that is text.
class ProjectPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app = UseApp<ProjectPageApp>();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        path = CopyProject("ProjectPage.varnok", "Game");
        ASSERT_TRUE(m_app->GetProject().OpenProject(path.c_str(), false));
        page = m_app->GetPageProject();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->buildConfig, nullptr);
        ASSERT_NE(page->buildProp, nullptr);
        m_app->SetModified(false);
    }

    SJsonArray& Builds() { return *m_app->GetProject().GetBuilds(); }
    SJsonObj* Config(const char* name) { return Builds().FindObj("name", name); }

    std::string ChooserNames() const {
        std::string names;
        SGuiList* list = page->buildConfig->GetList();
        const SArray<ID> rows = list->GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++)
            names += std::string(list->GetSubText(rows[i], SGuiList::kRoot).GetText()) + " ";
        return names;
    }
    std::string Chosen() const {
        SString text;
        page->buildConfig->GetText(text);
        return page->buildConfig->GetSelection() < 0 ? "-" : text.GetText();
    }
    // The author picks the configuration in the chooser's list.
    void Choose(const char* name) {
        SGuiList* list = page->buildConfig->GetList();
        const ID row = list->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot, false, true);
        ASSERT_NE(row, SGuiList::kNone) << name;
        list->SelectItem(row, /*show=*/true, /*user=*/true, /*notify=*/true);
        ASSERT_EQ(Chosen(), name);
    }
    // The grid's rows: "[title]" or "key=value".
    static std::string Grid(const SGuiList* grid) {
        std::string rows;
        const SArray<ID> all = grid->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++) {
            const SGuiListItem* row = grid->GetItem(all[i]);
            const SGuiListSub* value = grid->GetValueCell(all[i]);
            if (grid->IsTitleRow(row))
                rows +=
                    "[" + std::string(grid->GetSubText(all[i], SGuiList::kFirst).GetText()) + "] ";
            else if (value)
                rows += std::string(value->key.GetText()) + "=" + value->text.GetText() + " ";
        }
        return rows;
    }
    SGuiListSub* Row(SGuiList* grid, const char* key) const {
        const SArray<ID> all = grid->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++)
            if (SGuiListSub* value = grid->GetValueCell(all[i]); value && value->key.Equals(key))
                return value;
        return nullptr;
    }
    // The author commits the row's new text: the page's answer.
    int64_t Edit(SGuiList* grid, const char* key, const char* text) {
        SGuiListSub* cell = Row(grid, key);
        EXPECT_NE(cell, nullptr) << key;
        if (!cell) return 0;
        cell->text = text;
        return page->OnNotify(grid, SGuiList::kNotifyValueChanged, WPARAM(cell), 0, nullptr);
    }
    void Click(uint32_t id) {
        page->OnNotify(Control(id), SGuiButton::kNotifyClicked, 0, 0, nullptr);
    }
    // The next question is answered Yes (Enter) or No (Escape).
    void Answer(bool yes) {
        platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(yes ? VK_RETURN : VK_ESCAPE), 0);
    }

    // The window painted with the tab shown; the colours of the control's cell.
    std::set<uint32_t> PaintedColours(int tabIndex, uint32_t id, const char* picture) {
        page->tab->SelectTab(page->tab->tabs[size_t(tabIndex)]->id, /*byUser=*/true);
        m_app->Paint();
        const auto image = ReadAll(m_app->gpu);
        SavePicture(*image, picture);
        std::set<uint32_t> colours;
        const REC2& rect = Control(id)->cell->rect;
        for (int y = rect.y; y < rect.y + rect.h && y < image->height; y++)
            for (int x = rect.x; x < rect.x + rect.w && x < image->width; x++)
                colours.insert(PixelAt(*image, x, y) & 0xFFFFFF);
        return colours;
    }

    ProjectPageApp* app = nullptr;
    PPageProject* page = nullptr;
    std::string path;
};

} // namespace

TEST_F(ProjectPageTest, OpensOnConfigsWithTheFirstConfigurationAndTheViewer) {
    EXPECT_EQ(m_app->currentPage, PPage::kProjectPage);
    EXPECT_TRUE(page->IsOpen());
    EXPECT_EQ(page->GetShownTab(), PPageProject::kConfigsTab);
    EXPECT_EQ(StackIndex(PPageProject::kTabPagesCell), 0);
    EXPECT_EQ(StackIndex(PPageProject::kFontPagesCell), 0);
    EXPECT_EQ(ChooserNames(), "console play_web store_android windows ")
        << "the string passed over";
    EXPECT_EQ(Chosen(), "console");
    EXPECT_EQ(Grid(page->buildProp), "[Configuration] platform=SWITCH name=console ");
    EXPECT_FALSE(m_app->IsModified());
}

TEST_F(ProjectPageTest, EachPlatformShowsItsRowsWithTheStoredValues) {
    Choose("store_android");
    // Switches show as the grid writes them; an empty number shows the grid's default.
    EXPECT_EQ(Grid(page->buildProp),
              "[Configuration] platform=ANDROID name=store_android [Application] "
              "package=com.example.store versionCode=7 bundle=True [Signature] "
              "signFile=keys\\release.jks signStore=storepass-7 signAlias=release "
              "signPass=keypass-7 [Menu] storeUrl= rateUrl= [UI] defaultFontSize=0 (default: 1x) "
              "cursorSize=128 userButtonSize= [Media] voice=False song=True video=True [Memory] "
              "forceLowQuality=False forceLowQualityIfLess=0 [Post-build \x97 Release build] "
              "cmd=upload.sh --channel beta ");
    EXPECT_EQ(Config("store_android")->FindKey("cursorSize"), -1) << "showing writes nothing";
    // The secrets are masked rows; the rest are not.
    for (const char* key : {"signStore", "signPass"})
        EXPECT_TRUE(Row(page->buildProp, key)->IsKind(SGuiListSub::kKindPassword)) << key;
    EXPECT_FALSE(Row(page->buildProp, "signAlias")->IsKind(SGuiListSub::kKindPassword));
    EXPECT_TRUE(Row(page->buildProp, "versionCode")->IsKind(SGuiListSub::kKindInteger));

    Choose("play_web");
    const std::string web = Grid(page->buildProp);
    EXPECT_NE(web.find("[Application] distribution=Public url= checkDomain=False domains= "
                       "width=960 height=540 [Menu]"),
              std::string::npos)
        << web;
    EXPECT_STREQ(Config("play_web")->GetString("distribution").GetText(), "Intranet")
        << "shown as Public, stored as it was";
    EXPECT_EQ(Grid(page->buildProp).find("Signature"), std::string::npos);
}

TEST_F(ProjectPageTest, AddMakesUniqueLowerCaseNamesAndSelectsThem) {
    for (const char* platform : {"WINDOWS", "WINDOWS", "WEB", "IOS"}) {
        app->answer = platform;
        Click(PPageProject::kBuildAddId);
    }
    EXPECT_EQ(app->lists.front(), "list Platform WINDOWS IOS ANDROID WEB");
    EXPECT_EQ(ChooserNames(), "console ios play_web store_android web windows windows2 windows3 ");
    EXPECT_EQ(Chosen(), "ios");
    const SJsonObj* made = Config("windows3");
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetCount(), 2);
    EXPECT_STREQ(made->GetKeyAt(0), "platform");
    EXPECT_STREQ(made->GetString("platform").GetText(), "WINDOWS");
    EXPECT_STREQ(made->GetKeyAt(1), "name");
    EXPECT_TRUE(m_app->IsModified());

    app->answer.clear();
    m_app->SetModified(false);
    const int count = Builds().GetCount();
    Click(PPageProject::kBuildAddId);
    EXPECT_EQ(Builds().GetCount(), count) << "cancelled";
    EXPECT_FALSE(m_app->IsModified());
}

TEST_F(ProjectPageTest, DuplicatesKeepEveryMemberUnderANewName) {
    Choose("play_web");
    Click(PPageProject::kBuildDuplicateId);
    EXPECT_EQ(Chosen(), "play_web_copy");
    Choose("play_web");
    Click(PPageProject::kBuildDuplicateId);
    EXPECT_EQ(Chosen(), "play_web_copy2");
    const SJsonObj* copy = Config("play_web_copy2");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetString("platform").GetText(), "WEB");
    EXPECT_STREQ(copy->GetString("distribution").GetText(), "Intranet");
    EXPECT_STREQ(copy->GetString("width").GetText(), "0");
    EXPECT_STREQ(copy->GetKeyAt(1), "name") << "in the place of the original's name";
    Choose("console");
    Click(PPageProject::kBuildDuplicateId);
    EXPECT_EQ(Config("console_copy")->GetInt("noSong"), 1) << "a member of any type is copied";
    EXPECT_TRUE(m_app->IsModified());
}

TEST_F(ProjectPageTest, RenamesAreCheckedAndMadeUnique) {
    struct CASE {
        const char* typed;
        const char* stored; // null: refused with "Invalid name"
    } cases[] = {
        {"windows", "windows"},
        {"Windows", "Windows"},
        {"play_web", "play_web2"},
        {"my windows", nullptr},
        {"", nullptr},
        {"fen\xEAtre", nullptr},
        {"store_ANDROID", "store_ANDROID2"},
    };
    Choose("windows");
    std::string current = "windows";
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed);
        if (!c.stored) Answer(true);
        const int64_t answer = Edit(page->buildProp, "name", c.typed);
        if (!c.stored) {
            EXPECT_EQ(answer, -1);
            EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(), PPageProject::kInvalidName);
        } else {
            EXPECT_EQ(answer, 0);
            current = c.stored;
        }
        EXPECT_EQ(Chosen(), current);
        EXPECT_NE(Config(current.c_str()), nullptr);
        EXPECT_STREQ(Row(page->buildProp, "name")->text.GetText(), c.stored ? c.stored : c.typed)
            << "a refused text goes back in the grid";
        EXPECT_NE(ChooserNames().find(current + " "), std::string::npos) << ChooserNames();
    }
    EXPECT_EQ(ChooserNames(), "console play_web store_ANDROID2 store_android ");
}

TEST_F(ProjectPageTest, GridEditsAreStoredInTheirForms) {
    Choose("store_android");
    EXPECT_EQ(Edit(page->buildProp, "song", "0"), 0);
    EXPECT_STREQ(Config("store_android")->GetString("noSong").GetText(), "1");
    Edit(page->buildProp, "song", "1");
    EXPECT_STREQ(Config("store_android")->GetString("noSong").GetText(), "0");
    Edit(page->buildProp, "defaultFontSize", "3 (0.9x)");
    EXPECT_STREQ(Config("store_android")->GetString("defaultFontSize").GetText(), "3");
    Edit(page->buildProp, "signPass", "n3w pass");
    EXPECT_STREQ(Config("store_android")->GetString("signPass").GetText(), "n3w pass");
    EXPECT_TRUE(m_app->IsModified());
    Choose("play_web");
    Edit(page->buildProp, "height", "-3");
    EXPECT_STREQ(Config("play_web")->GetString("height").GetText(), "540");
}

TEST_F(ProjectPageTest, RemovingAsksAndTheLastLeavesNothingSelected) {
    Choose("play_web");
    Answer(false);
    Click(PPageProject::kBuildRemoveId);
    EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(), "Are you sure to delete play_web?");
    EXPECT_NE(Config("play_web"), nullptr);
    EXPECT_FALSE(m_app->IsModified());
    for (const char* name : {"play_web", "console", "store_android", "windows"}) {
        SCOPED_TRACE(name);
        Choose(name);
        Answer(true);
        Click(PPageProject::kBuildRemoveId);
        EXPECT_EQ(Config(name), nullptr);
    }
    EXPECT_EQ(ChooserNames(), "");
    EXPECT_EQ(Chosen(), "-");
    EXPECT_EQ(Grid(page->buildProp), "");
    EXPECT_EQ(Builds().GetCount(), 1) << "the string stays";
    EXPECT_TRUE(m_app->IsModified());
    // With nothing chosen the commands do nothing.
    Click(PPageProject::kBuildDuplicateId);
    Click(PPageProject::kBuildRemoveId);
    EXPECT_EQ(Builds().GetCount(), 1);
}

TEST_F(ProjectPageTest, PaletteEditsRecolourTheProjectAtOnce) {
    EXPECT_EQ(Grid(page->palette).substr(0, 7), "[Game] ");
    const SStringArray& names = m_app->GetProject().GetVocabulary().colorNames;
    ASSERT_EQ(names.GetCount(), 16);
    const SArray<ID> rows = page->palette->GetAllItems();
    EXPECT_EQ(rows.GetCount(), 17);
    EXPECT_TRUE(Row(page->palette, "Gold")->IsKind(SGuiListSub::kKindColor));
    struct CASE {
        const char* name;
        const char* text;
        int stored;
    } cases[] = {{"Red", "FF0000", 255},
                 {"Blue", "0000FF", 16711680},
                 {"Gold", "102030", 0x302010},
                 {"White", "FFFFFFFF", 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        m_app->SetModified(false);
        EXPECT_EQ(Edit(page->palette, c.name, c.text), 0);
        EXPECT_EQ(m_app->GetProject().GetProjectJson()->GetObj("palette")->GetInt(c.name),
                  c.stored);
        EXPECT_EQ(m_app->GetProject().GetPalette()[names.Find(c.name)], c.stored);
        EXPECT_TRUE(m_app->IsModified());
    }
}

TEST_F(ProjectPageTest, CreditsAreShownAndTypedPerLanguage) {
    ASSERT_NE(page->creditsLanguage, nullptr);
    ASSERT_NE(page->creditsText, nullptr);
    EXPECT_EQ(page->creditsLanguage->GetSelection(), 0);
    EXPECT_STREQ(TextOf(PPageProject::kCreditsLangId).GetText(), "English");
    EXPECT_STREQ(TextOf(PPageProject::kCreditsTextId).GetText(), "Made by Ann");

    SGuiList* languages = page->creditsLanguage->GetList();
    const ID french =
        languages->FindItemByText("French", SGuiList::kRoot, SGuiList::kRoot, false, true);
    ASSERT_NE(french, SGuiList::kNone);
    languages->SelectItem(french, /*show=*/true, /*user=*/true, /*notify=*/true);
    EXPECT_STREQ(TextOf(PPageProject::kCreditsTextId).GetText(), "R\xE9"
                                                                 "alis\xE9 par Ann");

    page->creditsText->SetText("Fait par Ann");
    page->OnNotify(page->creditsText, SGuiText::kNotifyChanged, 0, 0, nullptr);
    const SJsonObj* credits = m_app->GetProject().GetCreditsJson();
    EXPECT_STREQ(credits->GetString("fr").GetText(), "Fait par Ann");
    EXPECT_STREQ(credits->GetString("en").GetText(), "Made by Ann");
    EXPECT_TRUE(m_app->IsModified());
}

TEST_F(ProjectPageTest, ClosingEmptiesThePageAndOpeningShowsConfigsAgain) {
    page->tab->SelectTab(page->tab->tabs.back()->id, /*byUser=*/true);
    EXPECT_EQ(page->GetShownTab(), 7);
    EXPECT_EQ(StackIndex(PPageProject::kTabPagesCell), 7);
    m_app->GetProject().CloseProject();
    EXPECT_FALSE(page->IsOpen());
    EXPECT_EQ(page->GetShownTab(), PPageProject::kConfigsTab);
    EXPECT_EQ(StackIndex(PPageProject::kTabPagesCell), 0);
    EXPECT_STREQ(TextOf(PPageProject::kCreditsTextId).GetText(), "");
    EXPECT_STREQ(TextOf(PPageProject::kCodeId).GetText(), "");
    EXPECT_EQ(Grid(page->buildProp), "");
    EXPECT_EQ(ChooserNames(), "");

    ASSERT_TRUE(m_app->GetProject().OpenProject(path.c_str(), false));
    EXPECT_EQ(StackIndex(PPageProject::kTabPagesCell), 0);
    EXPECT_EQ(Chosen(), "console");
    EXPECT_STREQ(TextOf(PPageProject::kCreditsTextId).GetText(), "Made by Ann");
    EXPECT_EQ(Grid(page->palette).substr(0, 7), "[Game] ");
}

TEST_F(ProjectPageTest, TheGeneralScriptTaskShowsTheScriptTab) {
    m_app->SelectPage(PPage::kScenarioPage);
    m_app->OnMessage(kGuiTaskDone, PApp::kTaskShowScript, 0, nullptr);
    EXPECT_EQ(m_app->currentPage, PPage::kProjectPage);
    EXPECT_EQ(page->GetShownTab(), PPageProject::kScriptTab);
    EXPECT_EQ(StackIndex(PPageProject::kTabPagesCell), PPageProject::kScriptTab);
}

TEST_F(ProjectPageTest, ThePaletteShowsEachColourAndAnEditAtOnce) {
    const int red = m_app->GetProject()
                        .GetPalette()[m_app->GetProject().GetVocabulary().colorNames.Find("Red")];
    std::set<uint32_t> colours =
        PaintedColours(PPageProject::kPaletteTab, PPageProject::kPaletteId, "ProjectPaletteBefore");
    EXPECT_EQ(StackIndex(PPageProject::kTabPagesCell), PPageProject::kPaletteTab);
    EXPECT_EQ(colours.count(uint32_t(red)), 1u) << "the red swatch";
    EXPECT_EQ(colours.count(0x0000FFu), 0u);
    Edit(page->palette, "Red", "FF0000");
    colours = PaintedColours(PPageProject::kPaletteTab, PPageProject::kPaletteId, "ProjectPalette");
    EXPECT_EQ(colours.count(0x0000FFu), 1u) << "pure red, red in the lowest byte";
    EXPECT_EQ(colours.count(uint32_t(red)), 0u);
}

TEST_F(ProjectPageTest, TheConfigsTabDrawsTheChosenConfiguration) {
    Choose("store_android");
    const std::set<uint32_t> colours =
        PaintedColours(PPageProject::kConfigsTab, PPageProject::kBuildPropId, "ProjectConfigs");
    EXPECT_GT(colours.size(), 4u) << "titles, labels and values";
    EXPECT_GT(
        PaintedColours(PPageProject::kConfigsTab, PPageProject::kBuildConfigId, "ProjectConfigs")
            .size(),
        2u)
        << "the chosen name";
}

TEST_F(ProjectPageTest, LibraryButtonsLoadStaleLibrariesBehindTheBusyPageFirst) {
    struct CASE {
        uint32_t button;
        int sheet;
        bool built; // the program has the sheet
    } cases[] = {{PPageProject::kFontLibraryId, PPageProject::kSheetFontLibrary, true},
                 {PPageProject::kImageLibraryId, PPageProject::kSheetInterfaceLibrary, true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(Control(c.button)->enabled, c.built);
        m_app->librariesNeedReload = true;
        Click(c.button);
        EXPECT_EQ(m_app->GetBusy().GetTask(), PBusy::kTaskLoadLibraries);
        ASSERT_TRUE(WaitForIdleBusy(std::chrono::seconds(30)));
        EXPECT_FALSE(m_app->AreLibrariesStale());
        if (c.built) {
            EXPECT_EQ(StackIndex(PApp::kSheetStackCell), c.sheet) << "shown after the load";
            m_app->CancelSheet();
        }
        // Fresh lists: the sheet at once, when the program has it.
        Click(c.button);
        EXPECT_EQ(m_app->GetBusy().GetTask(), PBusy::kIdle);
        EXPECT_EQ(m_app->GetSheet(c.sheet) != nullptr, c.built);
        if (c.built) {
            EXPECT_EQ(StackIndex(PApp::kSheetStackCell), c.sheet);
            m_app->CancelSheet();
        }
    }
}
