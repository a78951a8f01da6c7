#include "editors/object/PPagePlayer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/StandInDialog.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/Pictures.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "platform/FileDialogs.h"
#include "project/AssetNames.h"
#include "tests/app/AppTest.h"
#include "tests/common/ImagePixels.h"
#include "tests/common/ScopedEnvironment.h"

namespace {

constexpr const char* kHeroIcons = "Games/Demo/ASSET/PLAYER/P_HERO/ICON/";
// The layout's stack of the player page: the background, then the editor.
constexpr int kPlayerStackCell = 6;
constexpr int kStackEmpty = 0;
constexpr int kStackEditor = 1;

// The application whose messages are remembered and whose build of a player gives
// that many bytes, unless it is -1.
class PlayerApp : public TestApp {
public:
    void ShowMessage(const char* text) override { messages.push_back(text); }
    bool BuildPlayer(SJsonObj& asset, SMem& game, SMem& graphics, int flags) override {
        builtFlags = flags;
        if (builtSize < 0) return TestApp::BuildPlayer(asset, game, graphics, flags);
        const std::string bytes(size_t(builtSize), '\0');
        game.Write(bytes.data(), builtSize);
        return true;
    }
    std::vector<std::string> messages;
    int builtSize = -1;
    int builtFlags = 0;
};

// The program's player page on a new project, the hero's "player" member removed
// before it opens.
class PlayerPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_app.reset();
        m_app = std::make_unique<PlayerApp>();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        hero = m_app->GetProject().FindAsset("P_HERO");
        ASSERT_NE(hero, nullptr);
        hero->Remove(hero->Get("player"));
        page = m_app->GetPagePlayer();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(m_app->OpenAsset("P_HERO", nullptr, nullptr, false));
    }
    PlayerApp& App() { return static_cast<PlayerApp&>(*m_app); }
    ID ValueColumn() const { return page->properties->columns[1]->id; }
    // Titles carry their label as key: "Interaction" is a title, "interaction" a row.
    ID FindRow(const char* key) const {
        return page->properties->FindItemByKey(key, ValueColumn(), SGuiList::kRoot,
                                               /*recursive=*/true, /*matchCase=*/true);
    }
    std::string ValueText(const char* key) const {
        const ID row = FindRow(key);
        return row == SGuiList::kNone ? "<no row>"
                                      : page->properties->GetSubText(row, ValueColumn()).GetText();
    }
    // The row's value typed and told to the page as the grid does.
    int64_t Edit(const char* key, const char* value) {
        SGuiListSub* cell = page->properties->GetValueCell(FindRow(key));
        if (!cell) return 1;
        cell->text = value;
        return page->OnNotify(page->properties, SGuiList::kNotifyValueChanged,
                              reinterpret_cast<WPARAM>(cell), 0, nullptr);
    }
    std::string Player() const {
        SString text;
        hero->GetObj("player")->WriteCompact(text, 0);
        return text.GetText();
    }
    void WriteIcon(const std::string& relative, int side, uint32_t color) {
        SImage picture;
        ASSERT_TRUE(picture.Create(side, side, SImage::kKindAlpha));
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++)
                SetPixel(picture, x, y, color);
        SMem png;
        ASSERT_TRUE(picture.SavePng(&png, nullptr, false));
        MakeFile(relative,
                 std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize()));
    }

    SJsonObj* hero = nullptr;
    PPagePlayer* page = nullptr;
};

} // namespace

// A player without settings opens with an empty "player" object and tags, and shows
// the absent values; the tags' group stays collapsed.
TEST_F(PlayerPageTest, ANewPlayerShowsTheAbsentValues) {
    EXPECT_TRUE(page->IsOpen());
    EXPECT_EQ(StackIndex(kPlayerStackCell), kStackEditor);
    EXPECT_EQ(Player(), R"({"tags":[]})");
    struct CASE {
        const char* key;
        const char* text;
    } cases[] = {{"interaction", "False"},  {"scroll", "True"},  {"scrollSmooth", "0"},
                 {"zoom", "True"},          {"zoomSmooth", "0"}, {"showPath", "False"},
                 {"pathColor", "00000000"}, {"tags:0", ""},      {"tags:3", ""}};
    for (const CASE& c : cases)
        EXPECT_EQ(ValueText(c.key), c.text) << c.key;
    EXPECT_FALSE(page->properties->GetItem(FindRow("tags"))->expanded);
    EXPECT_STREQ(TextOf(PPagePlayer::kAssetsId).GetText(), "P L A Y E R S");
    EXPECT_STREQ(TextOf(PPagePlayer::kLabelFileId).GetText(), "P_HERO");
}

// Each edit writes its member, marks the project modified and shows again after a
// new load.
TEST_F(PlayerPageTest, EditsWriteTheDocument) {
    struct CASE {
        const char* key;
        const char* typed;
        const char* player;
    } cases[] = {
        {"scroll", "False", R"({"tags":[],"noScroll":true})"},
        {"scroll", "True", R"({"tags":[],"noScroll":false})"},
        {"interaction", "True", R"({"tags":[],"noScroll":false,"interaction":true})"},
        {"zoomSmooth", "abc", R"({"tags":[],"noScroll":false,"interaction":true,"zoomSmooth":0})"},
        {"pathColor", "ff000080",
         R"({"tags":[],"noScroll":false,"interaction":true,"zoomSmooth":0,)"
         R"("pathColor":-2147483393})"},
        {"tags:1", "hat",
         R"({"tags":["","hat","",""],"noScroll":false,"interaction":true,"zoomSmooth":0,)"
         R"("pathColor":-2147483393})"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        m_app->SetModified(false);
        EXPECT_EQ(Edit(c.key, c.typed), 0);
        EXPECT_EQ(Player(), c.player);
        EXPECT_TRUE(m_app->IsModified());
    }
    ASSERT_TRUE(m_app->OpenAsset("P_HERO", nullptr, nullptr, /*force=*/true));
    EXPECT_EQ(ValueText("scroll"), "True");
    EXPECT_EQ(ValueText("interaction"), "True");
    EXPECT_EQ(ValueText("tags:1"), "hat");
    EXPECT_TRUE(page->properties->GetItem(FindRow("tags"))->expanded);
}

// The icons show what the ICON folder holds; an imported picture becomes a square
// PNG of a power-of-two side there and shows once written; a change made by another
// program shows when the window is activated again.
TEST_F(PlayerPageTest, IconsFollowTheIconFolder) {
    ASSERT_NE(page->icons[0]->image, nullptr) << "the new player's default icon";
    EXPECT_EQ(page->icons[1]->image, nullptr);
    MakeFolder("in");
    SImage wide;
    ASSERT_TRUE(wide.Create(1024, 768, SImage::kKindAlpha));
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 768; x++)
            SetPixel(wide, x, y, 0xFF00FF00);
    SMem png;
    ASSERT_TRUE(wide.SavePng(&png, nullptr, false));
    MakeFile("in/wide.png",
             std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize()));
    ASSERT_TRUE(page->ImportIconFile(2, Path("in/wide.png").c_str()));
    SMem written;
    ASSERT_TRUE(written.LoadFile(Path(std::string(kHeroIcons) + "2.png").c_str()));
    SImage icon;
    ASSERT_TRUE(icon.LoadFromMemory(written.GetBuffer(), int(written.GetSize())));
    EXPECT_EQ(icon.width, 256);
    EXPECT_EQ(icon.height, 256);
    EXPECT_EQ(PixelAt(icon, 255, 255), 0xFF00FF00u);
    ASSERT_NE(page->icons[2]->image, nullptr);
    EXPECT_EQ(page->icons[2]->image->width, 256);
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "PlayerIcons");

    WriteIcon(std::string(kHeroIcons) + "0.png", 32, 0xFF0000FF);
    m_app->OnMessage(kGuiTaskDone, PApp::kTaskPageFilesChanged, PPage::kPlayerPage, nullptr);
    EXPECT_TRUE(page->changedOnDisk);
    m_app->OnMessage(kGuiFocus, 1, 0, nullptr);
    EXPECT_FALSE(page->changedOnDisk);
    ASSERT_NE(page->icons[0]->image, nullptr);
    EXPECT_EQ(page->icons[0]->image->width, 32);
}

// A left click on an icon asks for a PNG (the dialog's answer read from a stand-in
// program) and imports it; another button's click asks nothing.
TEST_F(PlayerPageTest, AClickedIconAsksForAPicture) {
    WriteIcon("in.png", 100, 0xFFFF0000);
    MakeFile("dialog.sh", "#!/bin/sh\n" + RecordDialogArguments(m_os) + "echo x >>'" + Os("asked") +
                              "'\necho '" + Os("in.png") + "'\n");
    chmod(Os("dialog.sh").c_str(), 0755);
    ScopedEnvironment display("DISPLAY", ":97");
    platform::SetDialogProgram(Path("dialog.sh").c_str());
    GUICLICK right{GUICLICK::kRight | GUICLICK::kClick, 3, 3, 0, 0};
    page->OnNotify(page->icons[3], kNotifyMouse, WPARAM(&right), 0, nullptr);
    EXPECT_FALSE(OsExists("asked"));
    GUICLICK left{GUICLICK::kLeft | GUICLICK::kClick, 3, 3, 0, 0};
    page->OnNotify(page->icons[3], kNotifyMouse, WPARAM(&left), 0, nullptr);
    platform::SetDialogProgram(nullptr);
    EXPECT_EQ(ReadFile("asked"), "x\n");
    EXPECT_EQ(DialogTitleOf(ReadFile("args.txt")), "Import icon");
    ASSERT_NE(page->icons[3]->image, nullptr);
    EXPECT_EQ(page->icons[3]->image->width, 128);
    EXPECT_TRUE(OsExists(std::string(kHeroIcons) + "3.png"));
}

// An icon whose PNG cannot be written leaves the view as it was.
TEST_F(PlayerPageTest, AnIconThatCannotBeWrittenDoesNotShow) {
    std::filesystem::remove_all(Os(kHeroIcons));
    MakeFile(std::string(kHeroIcons).substr(0, std::string(kHeroIcons).size() - 1), "a file");
    WriteIcon("in.png", 64, 0xFF0000FF);
    SSurface* shown = page->icons[3]->image;
    EXPECT_FALSE(page->ImportIconFile(3, Path("in.png").c_str()));
    EXPECT_EQ(page->icons[3]->image, shown);
}

// The estimate compiles the player as a release build and tells whole kilobytes.
TEST_F(PlayerPageTest, EstimateTellsTheReleaseSize) {
    EXPECT_GT(page->EstimateReleaseSize(), 0) << "the real build of the hero";
    EXPECT_EQ(App().builtFlags, 4 | 8);
    m_app->GetProject().GetProjectDocument().GetObj("project")->GetObj("game")->SetString(
        "noPng256", "true");
    struct CASE {
        int bytes;
        int kilobytes;
    } cases[] = {{2048, 2}, {1023, 0}, {1234567, 1205}};
    for (const CASE& c : cases) {
        App().builtSize = c.bytes;
        App().messages.clear();
        page->OnNotify(page->panel, SGuiList::kNotifyPart, 0, LPARAM(PPagePlayer::kEstimatePart),
                       nullptr);
        ASSERT_EQ(App().messages.size(), 1u);
        EXPECT_EQ(App().messages[0], std::string("Size (Release build)\r\n\r\n") +
                                         SString::FromIntGrouped(c.kilobytes).GetText() + " KB");
        EXPECT_EQ(App().builtFlags, 4 | 16);
    }
}

// Closing forgets the player; Save renews its thumbnail only while one is open.
TEST_F(PlayerPageTest, CloseForgetsThePlayer) {
    page->Save();
    EXPECT_TRUE(OsExists("Games/Demo/TEMP/P_HERO.png"));
    m_app->CloseAsset("P_HERO");
    EXPECT_FALSE(page->IsOpen());
    EXPECT_EQ(page->player, nullptr);
    EXPECT_EQ(StackIndex(kPlayerStackCell), kStackEmpty);
}
