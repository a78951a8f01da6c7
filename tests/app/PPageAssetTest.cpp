#include "shell/PPageAsset.h"

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "editors/object/PPageObject.h"
#include "editors/project/PPageProject.h"
#include "editors/scene/PPageScene.h"
#include "editors/script/PGuiCode.h"
#include "graphics/Pictures.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/text/SGuiText.h"
#include "platform/FileSystem.h"
#include "platform/MessageLoop.h"
#include "project/AssetNames.h"
#include "shell/EditorIcons.h"
#include "tests/app/AppTest.h"
#include "tests/common/ImagePixels.h"
#include "tests/common/LoopInput.h"
#include "tests/editors/script/ProcessInterpreter.h"
#include "tests/gui/boxes/BoxTest.h"
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

class TestAssetPage : public PPageAsset {
public:
    explicit TestAssetPage(int kind) : m_kind(kind) {}
    int GetPageKind() const override { return m_kind; }

private:
    int m_kind;
};

// What the menu enables, as the commands in the order of the menu.
std::string Enabled(int count, int kind, int page) {
    std::string enabled;
    for (const PPageAsset::MENUSTATE& state : PPageAsset::GetMenuStates(count, kind, page))
        if (state.enabled) enabled += std::to_string(state.command) + " ";
    return enabled;
}

} // namespace

TEST(PPageAssetMenu, ItemsFollowTheSelection) {
    struct CASE {
        const char* name;
        int count;
        int kind;
        int page;
        const char* enabled;
    } cases[] = {
        {"one role", 1, kAssetRole, PPage::kRolePage, "2 3 4 7 12 "},
        {"one object", 1, kAssetObject, PPage::kObjectPage, "2 3 4 7 8 10 11 12 13 "},
        {"one scene", 1, kAssetScene, PPage::kScenePage, "2 3 4 7 9 10 11 12 13 "},
        {"two scenes", 2, kAssetScene, PPage::kScenePage, "3 9 10 11 12 "},
        {"two objects", 2, kAssetObject, PPage::kObjectPage, "3 10 11 12 "},
        {"one effect", 1, kAssetEffect, PPage::kEffectPage, "2 3 4 7 12 "},
        {"one dialog", 1, kAssetDialog, PPage::kDialogPage, "2 4 7 12 13 "},
        {"nothing", 0, kAssetScene, PPage::kScenePage, "3 12 "},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Enabled(c.count, c.kind, c.page), c.enabled);
    }
}

class PPageAssetTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        m_list.Create(0);
        m_filter.Create(0);
        m_clear.Create(0);
        for (const char* name : {"S_HOME", "S_Shore", "O_Box", "S_Town", "R_Hero"})
            m_rows.push_back(
                m_list.AddTextItem(name, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot));
        m_page.list = &m_list;
        m_page.filter = &m_filter;
        m_page.clearFilter = &m_clear;
        m_page.Init();
    }
    std::string Shown() const {
        std::string shown;
        for (ID row : m_rows)
            if (m_list.GetItem(row)->visible)
                shown += m_list.GetSubText(row, SGuiList::kRoot).GetText() + std::string(" ");
        return shown;
    }

    SGuiList m_list;
    SGuiText m_filter;
    SGuiButton m_clear;
    std::vector<ID> m_rows;
    TestAssetPage m_page{PPage::kScenePage};
};

TEST_F(PPageAssetTest, InitSetsUpTheNavigator) {
    EXPECT_EQ(m_list.rowHeight, PPageAsset::kRowHeight);
    EXPECT_FALSE(m_clear.enabled);
    const std::pair<int, const char*> labels[] = {
        {PPageAsset::kCommandOpen, "Open"},     {PPageAsset::kCommandFix, "Fix"},
        {PPageAsset::kCommandRename, "Rename"}, {PPageAsset::kCommandCreateRole, "Create role"},
        {PPageAsset::kCommandDelete, "Delete"}, {PPageAsset::kCommandExplore, "Explore folder"},
    };
    for (const auto& [command, label] : labels)
        EXPECT_STREQ(m_page.menu.GetItemText(command).GetText(), label) << command;
}

TEST_F(PPageAssetTest, FilterShowsMatchesInAnyCaseAndKeepsTheirSelection) {
    m_list.SelectItem(m_rows[0], false, false, false);
    m_list.AddToSelection(m_rows[2], false);
    m_filter.SetText("ho");
    m_page.FilterList();
    EXPECT_EQ(Shown(), "S_HOME S_Shore ");
    EXPECT_TRUE(m_list.IsSelected(m_rows[0]));
    EXPECT_FALSE(m_list.IsSelected(m_rows[2])) << "a hidden row stayed selected";
    EXPECT_TRUE(m_clear.enabled);

    m_page.OnNotify(&m_clear, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    SString text;
    m_filter.GetText(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(Shown(), "S_HOME S_Shore O_Box S_Town R_Hero ");
    EXPECT_FALSE(m_clear.enabled);
}

TEST_F(PPageAssetTest, SelectedNamesStartWithTheCurrentRow) {
    EXPECT_EQ(m_page.GetSelectionCount(), 0);
    m_list.SelectItem(m_rows[3], false, false, false);
    m_list.AddToSelection(m_rows[1], false);
    EXPECT_EQ(m_page.GetSelectionCount(), 2);
    const SStringArray names = m_page.GetSelectedNames();
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_STREQ(names.GetAt(0).GetText(), "S_Town");
    EXPECT_STREQ(names.GetAt(1).GetText(), "S_Shore");
}

TEST_F(PPageAssetTest, FactoriesOfTheShownPageGiveTheLayoutsControls) {
    EXPECT_EQ(m_page.MakeButton(PApp::kSaveId), Control(PApp::kSaveId));
    EXPECT_EQ(m_page.MakeList(9999), nullptr);
    TestAssetPage auxiliary(PPage::kScenePage);
    auxiliary.instance = 0;
    SGuiBase* made = auxiliary.MakeButton(PApp::kSaveId);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, Control(PApp::kSaveId));
    EXPECT_NE(dynamic_cast<SGuiButton*>(made), nullptr);
    EXPECT_NE(dynamic_cast<SGuiList*>(auxiliary.MakeList(1)), nullptr);
    EXPECT_NE(dynamic_cast<SGuiText*>(auxiliary.MakeText(1)), nullptr);
}

TEST_F(PPageAssetTest, LoadAndCloseTheOpenAsset) {
    EXPECT_FALSE(m_page.IsOpen());
    EXPECT_FALSE(m_page.Load(nullptr));
    SJsonObj json;
    m_page.openName = "S_HOME";
    m_page.changedOnDisk = true;
    ASSERT_TRUE(m_page.Load(&json));
    EXPECT_TRUE(m_page.IsOpen());
    EXPECT_FALSE(m_page.changedOnDisk);
    EXPECT_STREQ(m_page.GetOpenAssetFolder().GetText(),
                 m_app->GetProject().GetAssetFolder("S_HOME").GetText());
    m_page.Close();
    EXPECT_FALSE(m_page.IsOpen());
    EXPECT_EQ(m_page.openJson, nullptr);
}

TEST_F(PPageAssetTest, CreateRoleNamesTheRoleInTheScene) {
    const std::string project = CopyProject("Minimal.varnok", "Games/Minimal");
    ASSERT_TRUE(m_app->GetProject().OpenProject(project.c_str(), false));
    ASSERT_TRUE(m_app->GetProject().CreateAsset("S_HOME", true, nullptr, nullptr));
    m_list.SelectItem(m_rows[0], false, false, false);
    EXPECT_EQ(m_page.CreateRoles(), 1);
    EXPECT_NE(m_app->GetProject().FindAsset("R_HOME"), nullptr);
    SJsonObj* scene = m_app->GetProject().FindAsset("S_HOME");
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->GetObj("scene")->GetString("role").GetText(), "R_HOME");
}

TEST_F(PPageAssetTest, F3SearchesTheCodeForTheCurrentName) {
    constexpr WPARAM kF3 = 114;
    m_page.OnNotify(&m_list, kNotifyKeyDown, kF3, 0, nullptr);
    EXPECT_TRUE(m_app->searchText.IsEmpty());
    m_list.SelectItem(m_rows[3], false, false, false);
    m_page.OnNotify(&m_list, kNotifyKeyDown, kF3, 0, nullptr);
    EXPECT_STREQ(m_app->searchText.GetText(), "S_Town");
    EXPECT_STREQ(TextOf(PApp::kSearchInputId).GetText(), "S_Town");
    EXPECT_STREQ(TextOf(PApp::kSearchResultId).GetText(), "0");
}

namespace {

// The object navigator of the application's window, its page one of ours.
class AssetPreviewTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto page = std::make_unique<TestAssetPage>(PPage::kObjectPage);
        m_page = page.get();
        m_app->BindPage(PPage::kObjectPage, std::move(page));
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        m_page->list = m_app->GetAssetListControl(kAssetObject);
        m_page->thumbnail = Control(kObjectPreviewId);
        ASSERT_NE(m_page->list, nullptr);
        ASSERT_NE(m_page->thumbnail, nullptr);
        m_page->Init();
        m_app->RefreshAssetList(kAssetObject, false);
    }
    void Select(const std::vector<const char*>& names) {
        SGuiList& list = *m_page->list;
        for (size_t i = 0; i < names.size(); i++) {
            ID row = list.FindItemByText(names[i], SGuiList::kRoot, SGuiList::kRoot, false, true);
            ASSERT_NE(row, SGuiList::kNone) << names[i];
            if (i == 0)
                list.SelectItem(row, false, false, false);
            else
                list.AddToSelection(row, false);
        }
        m_page->ShowSelectedThumbnail();
    }
    const SSurface* Shown() const { return m_page->thumbnail->image; }

    static constexpr uint32_t kObjectPreviewId = 280;
    TestAssetPage* m_page = nullptr;
};

} // namespace

TEST_F(AssetPreviewTest, TheOneSelectedAssetShowsItsThumbnail) {
    PProjectModel& project = m_app->GetProject();
    ASSERT_TRUE(project.CreateAsset("O_LAMP", true, nullptr, nullptr));
    m_app->RefreshAssetList(kAssetObject, false);
    SString file = project.GetProjectTempFolder() + "O_HERO.png";
    DeleteFileForce(file.GetText());
    Select({"O_HERO"});
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(Shown(), GetEditorIcon(PPageAsset::kNoPreviewIcon));
    SMem png;
    int width = 0, height = 0;
    ASSERT_TRUE(png.LoadFile(file.GetText())) << "made on demand";
    ASSERT_TRUE(ProbeImageSize(&png, &width, &height));
    EXPECT_EQ(Shown()->width, width);
    EXPECT_EQ(Shown()->height, height);
    m_app->SelectPage(PPage::kObjectPage);
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "editor-object-preview");

    Select({"O_HERO", "O_LAMP"});
    EXPECT_EQ(Shown(), GetEditorIcon(PPageAsset::kNoPreviewIcon)) << "two assets";
    m_page->list->SelectItem(SGuiList::kNone, false, false, false);
    m_page->ShowSelectedThumbnail();
    EXPECT_EQ(Shown(), GetEditorIcon(PPageAsset::kNoPreviewIcon)) << "nothing selected";
    // A thumbnail that does not read and cannot be made.
    std::filesystem::remove_all(platform::ToOsPath(project.GetAssetFolder("O_LAMP").GetText()));
    DeleteFileForce((project.GetProjectTempFolder() + "O_LAMP.png").GetText());
    Select({"O_LAMP"});
    EXPECT_EQ(Shown(), GetEditorIcon(PPageAsset::kNoPreviewIcon));
}

// Selections in a row, as keys typed ahead down the list make them: none waits for
// a thumbnail to be made, and only the one the loop comes back to gets its own.
TEST_F(AssetPreviewTest, OnlyTheSelectionTheLoopComesBackToMakesItsThumbnail) {
    PProjectModel& project = m_app->GetProject();
    ASSERT_TRUE(project.CreateAsset("O_LAMP", true, nullptr, nullptr));
    m_app->RefreshAssetList(kAssetObject, false);
    DispatchWaiting();
    const SString temp = project.GetProjectTempFolder();
    const auto thumbnail = [&](const char* name) { return temp + name + ".png"; };
    for (const char* name : {"O_HERO", "O_LAMP"})
        DeleteFileForce(thumbnail(name).GetText());
    SGuiList& list = *m_page->list;
    for (const char* name : {"O_HERO", "O_LAMP"})
        list.SelectItem(list.FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot, false, true),
                        /*show=*/false, /*user=*/true, /*notify=*/true);
    EXPECT_EQ(Shown(), GetEditorIcon(PPageAsset::kNoPreviewIcon));
    DispatchWaiting();
    SMem png;
    EXPECT_FALSE(png.LoadFile(thumbnail("O_HERO").GetText())) << "passed over";
    ASSERT_TRUE(png.LoadFile(thumbnail("O_LAMP").GetText()));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(Shown(), GetEditorIcon(PPageAsset::kNoPreviewIcon));
}

// A picture that cannot be saved (TEMP is a file here) is tried once a selection:
// the window does not go on making it.
TEST_F(AssetPreviewTest, AThumbnailThatCannotBeSavedIsNotMadeForEver) {
    constexpr int kRounds = 100;
    std::string temp = platform::ToOsPath(m_app->GetProject().GetProjectTempFolder().GetText());
    temp.pop_back(); // the separator that ends a folder's path
    std::filesystem::remove_all(temp);
    MakeFile(temp.substr(Os("").size()), "in the way");
    Select({"O_HERO"});
    EXPECT_EQ(Shown(), GetEditorIcon(PPageAsset::kNoPreviewIcon));
    MSG msg;
    for (int round = 0; round < kRounds && platform::PeekMessage(msg); round++)
        platform::DispatchMessage(msg);
    EXPECT_FALSE(platform::PeekMessage(msg)) << "still making the picture";
}

TEST_F(AssetPreviewTest, AThumbnailMadeOnAWorkerIsShownByTheMainThread) {
    Select({"O_HERO"});
    ASSERT_NE(Shown(), nullptr);
    SImage small;
    ASSERT_TRUE(small.Create(10, 12, SImage::kKindAlpha));
    SMem png;
    ASSERT_TRUE(small.SavePng(&png, nullptr, false));
    ASSERT_TRUE(
        png.SaveFile((m_app->GetProject().GetProjectTempFolder() + "O_HERO.png").GetText()));
    std::thread worker([this] { m_app->UpdateSpeakerThumbnail("O_HERO"); });
    worker.join();
    EXPECT_NE(Shown()->width, 10) << "the worker touched the window";
    DispatchWaiting();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->width, 10);
    EXPECT_EQ(Shown()->height, 12);
}

TEST_F(AssetPreviewTest, RolesAndScenesOffTheMainThreadLoseTheirOldPicture) {
    SString temp = m_app->GetProject().GetProjectTempFolder();
    for (const char* name : {"R_HERO", "S_HOME"}) {
        SCOPED_TRACE(name);
        SString file = temp + name + ".png";
        SMem bytes;
        ASSERT_EQ(bytes.Write("old", 3), 3);
        ASSERT_TRUE(bytes.SaveFile(file.GetText()));
        bool made = true;
        made = name[0] == 'R' ? m_app->MakeRoleThumbnail(name, temp.GetText())
                              : m_app->MakeSceneThumbnail(name, temp.GetText());
        // The scene page renders its picture anew on the main thread.
        EXPECT_EQ(made, name[0] == 'S');
        EXPECT_TRUE(SMem().LoadFile(file.GetText())) << "the main thread keeps it";
        std::thread worker([&] {
            made = name[0] == 'R' ? m_app->MakeRoleThumbnail(name, temp.GetText())
                                  : m_app->MakeSceneThumbnail(name, temp.GetText());
        });
        worker.join();
        EXPECT_FALSE(made);
        EXPECT_FALSE(SMem().LoadFile(file.GetText()));
    }
}

namespace {

// A picture much taller than the navigator's preview box: red on top, blue at
// the bottom, green between.
void MakeTallThumbnail(SMem& png) {
    constexpr int kWidth = 60, kHeight = 400, kBand = 20;
    constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000;
    SImage image;
    EXPECT_TRUE(image.Create(kWidth, kHeight, SImage::kKindOpaque));
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
            SetPixel(image, x, y, y < kBand ? kRed : y >= kHeight - kBand ? kBlue : kGreen);
    EXPECT_TRUE(image.SavePng(&png, nullptr, false));
}

bool IsTallTop(uint32_t pixel) {
    return (pixel & 0xFF) > 0xC0 && (pixel >> 8 & 0xFF) < 0x40 && (pixel >> 16 & 0xFF) < 0x40;
}
bool IsTallBottom(uint32_t pixel) {
    return (pixel & 0xFF) < 0x40 && (pixel >> 8 & 0xFF) < 0x40 && (pixel >> 16 & 0xFF) > 0xC0;
}

} // namespace

// The navigator's preview box is smaller than a thumbnail: the whole picture is
// fitted into it, so its top and bottom rows both show.
TEST_F(AppTest, TheNavigatorPreviewFitsATallThumbnailIntoItsBox) {
    ASSERT_TRUE(Build());
    ASSERT_TRUE(OpenNewProject());
    PProjectModel& project = m_app->GetProject();
    SMem png;
    MakeTallThumbnail(png);
    struct CASE {
        int kind;
        const char* name;
        uint32_t previewId;
    } cases[] = {{kAssetRole, "R_TALL", 229},      {kAssetScene, "S_TALL", 361},
                 {kAssetObject, "O_TALL", 280},    {kAssetPlayer, "P_TALL", 255},
                 {kAssetCinematic, "C_TALL", 355}, {kAssetEffect, "E_TALL", 359}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(project.CreateAsset(c.name, true, nullptr, nullptr));
        ASSERT_TRUE(png.SaveFile((project.GetProjectTempFolder() + c.name + ".png").GetText()));
        m_app->RefreshAssetList(c.kind, false);
        SGuiList* list = m_app->GetAssetListControl(c.kind);
        ASSERT_NE(list, nullptr);
        const ID row = list->FindItemByText(c.name, SGuiList::kRoot, SGuiList::kRoot, false, true);
        ASSERT_NE(row, SGuiList::kNone);
        list->SelectItem(row, false, /*user=*/true, /*notify=*/true);
        m_app->SelectPage(PPage::kRolePage + c.kind);
        m_app->Paint();
        const auto image = ReadAll(m_app->gpu);
        if (c.kind == kAssetPlayer) SavePicture(*image, "editor-navigator-preview");
        const SGuiBase* preview = Control(c.previewId);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->image, nullptr) << "the thumbnail is shown";
        const REC2& box = preview->cell->rect;
        int red = 0, blue = 0;
        for (int y = box.y; y < box.y + box.h; y++)
            for (int x = box.x; x < box.x + box.w; x++) {
                const uint32_t pixel =
                    PixelAt(*image, m_app->contentOrigin.x + x, m_app->contentOrigin.y + y);
                red += IsTallTop(pixel);
                blue += IsTallBottom(pixel);
            }
        EXPECT_GT(red, 0) << "the top rows";
        EXPECT_GT(blue, 0) << "the bottom rows";
    }
}

namespace {

// The object page's navigator in the shown main window over a new project; the
// author's clicks and keys as the display sends them, and the name box that a
// rename opens typed into once it has the keyboard.
class AssetRenameTest : public BoxTestOn<AppTest> {
protected:
    // Presses a second apart make no double-click.
    static constexpr uint32_t kPressInterval = 1000;
    static constexpr int kInset = 20;

    void SetUp() override {
        BoxTestOn<AppTest>::SetUp();
        m_driver.onWatchdog = [this] { EndWaitingQuestion(); };
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        m_app->SelectPage(PPage::kObjectPage);
        page = m_app->GetPageObject();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->list, nullptr);
        DispatchWaiting();
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        BoxTestOn<AppTest>::TearDown();
    }
    // The point of the navigator's first row in the main window.
    VEC2 FirstRow() const {
        const REC2& rect = page->list->cell->rect;
        return {m_app->contentOrigin.x + rect.x + kInset, m_app->contentOrigin.y + rect.y + kInset};
    }
    void Click(HWND window, uint8_t button, VEC2 at) {
        const uint32_t time = m_clock += kPressInterval;
        PushMotion(window, at.x, at.y);
        PushButton(window, button, true, at.x, at.y, time);
        PushButton(window, button, false, at.x, at.y, time + 10);
    }
    // The right button at the point: a press, or the release of the last press.
    void PushRight(VEC2 at, bool down) {
        if (down) {
            m_clock += kPressInterval;
            PushMotion(m_app->handle, at.x, at.y);
        }
        PushButton(m_app->handle, SDL_BUTTON_RIGHT, down, at.x, at.y, down ? m_clock : m_clock + 1);
    }
    // The press that opens the name box pushed and dispatched; the name typed and
    // Enter once the box has the keyboard, as a person types into it.
    static bool Answer(const LoopInput::STEP& press, const std::vector<HWND>& known,
                       const char* typed) {
        return LoopInput::Answer(press, known, [typed] {
            PushText(typed);
            PushPress(SDLK_RETURN);
        });
    }
    // The menu opens on the first row's press; the item is clicked before the
    // release, as a person holding the button chooses, and the name typed into
    // the box it opens. False when no box took the keyboard.
    bool ChooseFromMenu(int command, const char* typed) {
        const VEC2 at = FirstRow();
        PushRight(at, /*down=*/true);
        DispatchWaiting();
        EXPECT_TRUE(page->menu.IsOpen());
        if (!page->menu.IsOpen()) return false;
        HWND popup = page->menu.GetPopupWindow()->handle;
        const int pitch = page->menu.GetPopupList()->GetRowsHeight(1);
        const int row = page->menu.GetItemIndex(command);
        const bool answered = Answer(
            [&] {
                Click(popup, SDL_BUTTON_LEFT, {kInset, 1 + row * pitch + pitch / 2});
            },
            {m_app->handle, popup}, typed);
        PushRight(at, /*down=*/false);
        DispatchWaiting();
        return answered;
    }
    std::string Rows() const {
        std::string rows;
        const SArray<ID> all = page->list->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++)
            rows += std::string(i > 0 ? " " : "") +
                    page->list->GetSubText(all[i], SGuiList::kRoot).GetText();
        return rows;
    }
    std::string SavedProject() const {
        return ReadData(
            platform::ToOsPath(m_app->GetProject().GetProjectFilePath().GetFullPath().GetText()));
    }

    PPageAsset* page = nullptr;

private:
    uint32_t m_clock = SDL_GetTicks();
};

} // namespace

// F2 and the context menu's "Rename" rename the current asset to the name typed:
// the navigator, the folder, the scene that places it and the saved project follow.
TEST_F(AssetRenameTest, F2AndTheMenuRenameTheCurrentAsset) {
    const struct {
        bool menu;
        const char* typed;
        const char* oldName;
        const char* newName;
    } steps[] = {{false, "_MAN", "O_HERO", "O_MAN"}, {true, "_BOY", "O_MAN", "O_BOY"}};
    PProjectModel& project = m_app->GetProject();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.newName);
        Click(m_app->handle, SDL_BUTTON_LEFT, FirstRow());
        DispatchWaiting();
        if (!step.menu) {
            EXPECT_TRUE(Answer(
                [] {
                    PushKey(SDLK_F2, true);
                    PushKey(SDLK_F2, false);
                },
                {m_app->handle}, step.typed))
                << "the name box took the keyboard";
        } else {
            EXPECT_TRUE(ChooseFromMenu(PPageAsset::kCommandRename, step.typed))
                << "the name box took the keyboard";
        }
        EXPECT_EQ(Rows(), step.newName);
        EXPECT_EQ(project.FindAsset(step.oldName), nullptr);
        EXPECT_NE(project.FindAsset(step.newName), nullptr);
        EXPECT_TRUE(SDisk().Exists(project.GetAssetFolder(step.newName).GetText()));
        EXPECT_FALSE(SDisk().Exists(project.GetAssetFolder(step.oldName).GetText()));
        const SJsonObj* placed = project.FindAsset("S_HOME")->GetArray("objects")->GetObjAt(0);
        EXPECT_STREQ(placed->GetString("uid").GetText(), step.newName);
        EXPECT_FALSE(m_app->IsModified()) << "saved";
        const std::string saved = SavedProject();
        EXPECT_NE(saved.find(step.newName), std::string::npos);
        EXPECT_EQ(saved.find(step.oldName), std::string::npos);
    }
}

// A right click on a row, pressed and released as a person clicks, leaves the
// list's menu open, and its entry then acts; a left click only selects the row
// and gives the list the keyboard.
TEST_F(AssetRenameTest, TheMenuOfARightClickStaysOpenAfterTheReleaseAndActs) {
    const VEC2 at = FirstRow();
    Click(m_app->handle, SDL_BUTTON_LEFT, at);
    DispatchWaiting();
    EXPECT_FALSE(page->menu.IsOpen());
    EXPECT_TRUE(page->list->HasFocus());
    EXPECT_EQ(page->list->GetSelection().GetCount(), 1);
    EXPECT_FALSE(page->IsOpen());

    PushRight(at, /*down=*/true);
    PushRight(at, /*down=*/false);
    DispatchWaiting();
    ASSERT_TRUE(page->menu.IsOpen());
    SGui& popup = *page->menu.GetPopupWindow();
    popup.Paint();
    const auto image = ReadAll(popup.gpu);
    SavePicture(*image, "asset-list-menu");
    const int pitch = page->menu.GetPopupList()->GetRowsHeight(1);
    EXPECT_GE(image->height, page->menu.GetPopupList()->GetRowsHeight(2)) << "its rows show";
    const int row = page->menu.GetItemIndex(PPageAsset::kCommandOpen);
    Click(popup.handle, SDL_BUTTON_LEFT, {kInset, 1 + row * pitch + pitch / 2});
    DispatchWaiting();
    EXPECT_FALSE(page->menu.IsOpen());
    EXPECT_STREQ(page->openName.GetText(), "O_HERO");
}

// The navigator keeps a selection through what its rows go through: the renamed
// asset stays selected, so a second F2 renames it again with no click; a copy is
// selected once made; a deleted row leaves its place to the next row, or the last.
// The preview shows the selected asset all along.
TEST_F(AssetRenameTest, TheListKeepsASelectionThroughRenameCopyAndDelete) {
    constexpr auto kObjectUpdate = std::chrono::seconds(60);
    const auto selected = [this] {
        return std::string(page->GetSelectedNames().Join(" ").GetText());
    };
    const auto previewed = [this] {
        const SSurface* shown = page->thumbnail ? page->thumbnail->image : nullptr;
        return shown && shown != GetEditorIcon(PPageAsset::kNoPreviewIcon);
    };
    const auto pressF2 = [] {
        PushKey(SDLK_F2, true);
        PushKey(SDLK_F2, false);
    };
    Click(m_app->handle, SDL_BUTTON_LEFT, FirstRow());
    DispatchWaiting();
    ASSERT_EQ(selected(), "O_HERO");

    for (const char* typed : {"_MAN", "_BOY"}) {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(Answer(pressF2, {m_app->handle}, typed)) << "F2 opened no name box";
        EXPECT_EQ(selected(), std::string("O") + typed);
        EXPECT_TRUE(previewed());
    }
    EXPECT_EQ(Rows(), "O_BOY");

    // The copy is an object, made behind the busy page.
    const auto duplicate = [&](const char* typed) {
        EXPECT_TRUE(ChooseFromMenu(PPageAsset::kCommandDuplicate, typed));
        ASSERT_TRUE(WaitForIdleBusy(kObjectUpdate));
    };
    duplicate("_TWO");
    EXPECT_EQ(Rows(), "O_BOY O_TWO");
    EXPECT_EQ(selected(), "O_TWO");
    EXPECT_TRUE(previewed());
    duplicate("_ONE");
    EXPECT_EQ(Rows(), "O_BOY O_ONE O_TWO");
    EXPECT_EQ(selected(), "O_ONE");

    // Del, and a click on the question's Yes once it shows.
    const auto deleteSelected = [this] {
        LoopInput::Run([] { PushPress(SDLK_DELETE); }, {[this] {
                           const VEC2 yes = Middle(Control(PQuestion::kYesId));
                           Click(m_app->handle, SDL_BUTTON_LEFT,
                                 {m_app->contentOrigin.x + yes.x, m_app->contentOrigin.y + yes.y});
                       }});
    };
    deleteSelected();
    EXPECT_EQ(Rows(), "O_BOY O_TWO");
    EXPECT_EQ(selected(), "O_TWO") << "the next row";
    EXPECT_TRUE(previewed());
    deleteSelected();
    EXPECT_EQ(Rows(), "O_BOY");
    EXPECT_EQ(selected(), "O_BOY") << "the last row";
    EXPECT_TRUE(previewed());

    EXPECT_TRUE(Answer(pressF2, {m_app->handle}, "_END"));
    EXPECT_EQ(selected(), "O_END");
}

namespace {

// The project page's Script tab, which jumps to S_HOME, and the scene page with
// S_HOME open, both left open while assets are renamed from their lists.
class OpenEditorsRenameTest : public AssetRenameTest {
protected:
    static void SetUpTestSuite() { ProcessInterpreter::Make(); }
    static void TearDownTestSuite() { ProcessInterpreter::Drop(); }
    void SetUp() override {
        AssetRenameTest::SetUp();
        m_app->assistedScripting = false;
        m_app->SwitchScriptViews(false);
        project = m_app->GetPageProject();
        ASSERT_NE(project, nullptr);
        TypeScriptLine("jump S_HOME");
        OpenByClicks(PPage::kScenePage, "S_HOME");
    }
    // The project page's Script tab, a click into its text, and a line typed at
    // its end.
    void TypeScriptLine(const char* line) {
        ClickControl(Control(PApp::kTabIds[PPage::kProjectPage]));
        project->tab->SelectTab(project->tab->tabs[size_t(PPageProject::kScriptTab)]->id,
                                /*byUser=*/true);
        m_app->Redraw(/*force=*/true);
        ClickControl(project->codeView);
        PressKey(SDLK_END, {SDLK_LCTRL});
        PressKey(SDLK_RETURN);
        PushText(line);
        DispatchWaiting();
    }
    // The asset's row of the page's navigator clicked, F2, and the name typed.
    void RenameFromList(int pageKind, const char* name, const char* typed) {
        ClickControl(Control(PApp::kTabIds[pageKind]));
        auto* listPage = dynamic_cast<PPageAsset*>(m_app->GetPageOfKind(pageKind));
        ASSERT_NE(listPage, nullptr);
        ClickRow(listPage->list, name);
        EXPECT_TRUE(Answer(
            [] {
                PushKey(SDLK_F2, true);
                PushKey(SDLK_F2, false);
            },
            {m_app->handle}, typed))
            << "F2 opened no name box";
    }
    std::string Script() const { return TextOf(PPageProject::kCodeId).GetText(); }
    // The rows of the scene page's item lists.
    std::string SceneItems() const {
        std::string rows;
        for (const SGuiList* items : m_app->GetPageScene()->itemLists) {
            const SArray<ID> all = items->GetAllItems();
            for (int i = 0; i < all.GetCount(); i++)
                rows += std::string(items->GetSubText(all[i], SGuiList::kFirst).GetText()) + " ";
        }
        return rows;
    }

    PPageProject* project = nullptr;
};

} // namespace

// A rename reaches the pages that stay open: the script shows the new scene name
// and a line typed after it saves the new name, not the old; the scene page shows
// the object under its new name once opened again.
TEST_F(OpenEditorsRenameTest, TheOpenScriptAndScenePageTakeTheNewNames) {
    ASSERT_NE(Script().find("jump S_HOME"), std::string::npos);
    ASSERT_NE(SceneItems().find("O_HERO"), std::string::npos);

    RenameFromList(PPage::kScenePage, "S_HOME", "_HOUSE");
    ASSERT_NE(m_app->GetProject().FindAsset("S_HOUSE"), nullptr);
    EXPECT_NE(Script().find("jump S_HOUSE"), std::string::npos);
    EXPECT_EQ(Script().find("jump S_HOME"), std::string::npos);
    TypeScriptLine("//more");
    PressKey(SDLK_s, {SDLK_LCTRL});
    EXPECT_FALSE(m_app->IsModified()) << "saved";
    std::string saved = SavedProject();
    EXPECT_NE(saved.find("jump S_HOUSE"), std::string::npos);
    EXPECT_NE(saved.find("//more"), std::string::npos);
    EXPECT_EQ(saved.find("jump S_HOME"), std::string::npos);

    OpenByClicks(PPage::kScenePage, "S_HOUSE");
    RenameFromList(PPage::kObjectPage, "O_HERO", "_GATE");
    ASSERT_NE(m_app->GetProject().FindAsset("O_GATE"), nullptr);
    EXPECT_EQ(SceneItems().find("O_HERO"), std::string::npos);
    OpenByClicks(PPage::kScenePage, "S_HOUSE");
    EXPECT_NE(SceneItems().find("O_GATE"), std::string::npos);
    EXPECT_EQ(SceneItems().find("O_HERO"), std::string::npos);
    PressKey(SDLK_s, {SDLK_LCTRL});
    saved = SavedProject();
    EXPECT_NE(saved.find("O_GATE"), std::string::npos);
    EXPECT_EQ(saved.find("O_HERO"), std::string::npos);
}
