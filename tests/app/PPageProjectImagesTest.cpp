#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "app/RecordingApp.h"
#include "common/ImagePixels.h"
#include "common/PermissionsHold.h"
#include "common/ScopedEnvironment.h"
#include "common/StandInDialog.h"
#include "core/io/SMem.h"
#include "editors/project/PPageProject.h"
#include "graphics/Pictures.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/controls/SGuiThumbnail.h"
#include "platform/FileDialogs.h"
#include "platform/MessageLoop.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"
#include "shell/PQuestion.h"

namespace {

constexpr int kCover = 6;
constexpr int kChoice = 5;

// The project page's Images tab over a project "Game" without an image folder,
// with a stand-in file dialog that answers answer.txt.
class ProjectImagesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app = UseApp<RecordingApp>();
        app->runBusyTasks = true;
        m_display.emplace("DISPLAY", ":97");
        MakeFile("zenity.sh", "#!/bin/sh\n" + RecordDialogArguments(m_os) + "echo run >> '" +
                                  Os("runs.txt") + "'\ncat '" + Os("answer.txt") +
                                  "' 2>/dev/null\n");
        chmod(Os("zenity.sh").c_str(), 0755);
        platform::SetDialogProgram(Path("zenity.sh").c_str());
        ASSERT_TRUE(Build());
        m_app->Show(true);
        MakeFolder("Game");
        MakeFile("Game/Game.varnok", R"({"general":{"version":"15"},"project":{"game":{}}})");
        Open();
    }
    void TearDown() override {
        platform::SetDialogProgram(nullptr);
        m_display.reset();
        AppTest::TearDown();
    }
    void Open() {
        ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Game\\Game.varnok").c_str(), false));
        page = m_app->GetPageProject();
        ASSERT_NE(page, nullptr);
        thumbs = dynamic_cast<SGuiThumbnail*>(Control(PPageProject::kImageThumbId));
        ASSERT_NE(thumbs, nullptr);
    }
    // A PNG of the size and colour in the tree; its bytes.
    std::string MakePng(const std::string& name, int w, int h, uint32_t color) {
        SImage image;
        EXPECT_TRUE(image.Create(w, h, SImage::kKindOpaque));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                SetPixel(image, x, y, color);
        SMem bytes;
        EXPECT_TRUE(image.SavePng(&bytes, nullptr, false));
        std::string text(reinterpret_cast<const char*>(bytes.GetBuffer()), size_t(bytes.GetSize()));
        MakeFile(name, text);
        return text;
    }
    SGuiThumbnail::_SItem* Item(int index) const { return thumbs->items[size_t(index)].get(); }
    // The fitted picture's height in the 128 x 128 cell: the picture's shape.
    int FittedHeight(int index) const { return Item(index)->imageRect.h; }
    int DialogRuns() const {
        const std::string runs = ReadFile("runs.txt");
        int count = 0;
        for (size_t at = runs.find("run"); at != std::string::npos; at = runs.find("run", at + 1))
            count++;
        return count;
    }
    void AnswerNext(bool yes) {
        platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(yes ? VK_RETURN : VK_ESCAPE), 0);
    }
    void Select(int index) {
        thumbs->SelectItem(Item(index)->id, /*byUser=*/true, /*notify=*/true);
    }

    // The Images tab shown and the picture chosen, then its Replace button clicked.
    void ClickReplace(int index) {
        page->tab->SelectTab(page->tab->tabs[2]->id, /*byUser=*/true);
        Select(index);
        m_app->Paint();
        ClickControl(Control(PPageProject::kImageReplaceId));
    }

    RecordingApp* app = nullptr;
    std::optional<ScopedEnvironment> m_display;
    PPageProject* page = nullptr;
    SGuiThumbnail* thumbs = nullptr;
};

} // namespace

TEST_F(ProjectImagesTest, WithoutAnImageFolderEveryPictureIsAPlaceholderAndNoCover) {
    ASSERT_EQ(thumbs->items.size(), 42u);
    EXPECT_STREQ(Item(0)->title.GetText(), "BALLOON");
    EXPECT_STREQ(Item(kCover)->title.GetText(), "COVER");
    EXPECT_STREQ(Item(24)->title.GetText(), "LAYOUT_USER1");
    EXPECT_STREQ(Item(41)->title.GetText(), "WAY");
    for (int i = 0; i < 42; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Item(i)->value, i);
        EXPECT_NE(Item(i)->surface, nullptr) << "the placeholder";
    }
    EXPECT_EQ(Control(PPageProject::kCoverId)->image, nullptr);
    EXPECT_FALSE(Control(PPageProject::kImageReplaceId)->enabled);
    EXPECT_FALSE(Control(PPageProject::kImageRemoveId)->enabled);
}

TEST_F(ProjectImagesTest, PicturesOfTheFolderAreShownAndTheCoverLarge) {
    MakeFolder("Game/IMAGE");
    MakePng("Game/IMAGE/COVER.png", 40, 30, 0xFF0000FF);
    MakeFile("Game/IMAGE/CHOICE.png", "not a picture");
    MakePng("Game/IMAGE/OTHER.png", 40, 30, 0xFF00FF00);
    m_app->GetProject().CloseProject();
    Open();
    EXPECT_EQ(thumbs->items.size(), 42u) << "only the interface's names";
    EXPECT_EQ(FittedHeight(kCover), 30) << "40 x 30 fits as it is";
    EXPECT_EQ(Item(kChoice)->surface, nullptr) << "an unreadable picture shows nothing";
    EXPECT_NE(Control(PPageProject::kCoverId)->image, nullptr);

    page->tab->SelectTab(page->tab->tabs[2]->id, /*byUser=*/true);
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "ProjectImages");
}

TEST_F(ProjectImagesTest, ReplacingWritesTheChosenFileAndShowsItAtOnce) {
    Select(kCover);
    EXPECT_TRUE(Control(PPageProject::kImageReplaceId)->enabled);
    EXPECT_FALSE(Control(PPageProject::kImageRemoveId)->enabled) << "no file yet";
    const std::string chosen = MakePng("chosen.png", 40, 30, 0xFF0000FF);
    MakeFile("answer.txt", Os("chosen.png") + "\n");
    page->OnNotify(Control(PPageProject::kImageReplaceId), SGuiButton::kNotifyClicked, 0, 0,
                   nullptr);
    EXPECT_EQ(ReadFile("Game/IMAGE/COVER.png"), chosen);
    EXPECT_EQ(FittedHeight(kCover), 30);
    EXPECT_TRUE(Control(PPageProject::kImageRemoveId)->enabled) << "now it has one";

    // A replaced read-only picture is replaced all the same.
    chmod(Os("Game/IMAGE/COVER.png").c_str(), 0444);
    const std::string second = MakePng("second.png", 20, 40, 0xFF00FF00);
    MakeFile("answer.txt", Os("second.png") + "\n");
    page->ReplaceImage(Item(kCover)->id);
    EXPECT_EQ(ReadFile("Game/IMAGE/COVER.png"), second);
    EXPECT_EQ(DialogTitleOf(ReadFile("args.txt")), "Replace image");
    EXPECT_EQ(FittedHeight(kCover), 40);
}

TEST_F(ProjectImagesTest, AChoiceThatCannotBeReadOrIsCancelledLeavesThePicture) {
    MakeFolder("Game/IMAGE");
    const std::string cover = MakePng("Game/IMAGE/COVER.png", 40, 30, 0xFF0000FF);
    MakeFolder("folder.png");
    struct CASE {
        const char* what;
        std::string answer;
    } cases[] = {{"a folder", Os("folder.png") + "\n"},
                 {"a missing file", Os("gone.png") + "\n"},
                 {"cancelled", ""}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("answer.txt", c.answer);
        page->ReplaceImage(Item(kCover)->id);
        EXPECT_EQ(ReadFile("Game/IMAGE/COVER.png"), cover);
    }
    const int runs = DialogRuns();
    for (ID id : {ID(0), ID(30), ID(9999)})
        page->ReplaceImage(id);
    EXPECT_EQ(DialogRuns(), runs) << "an id of no item asks nothing";
    EXPECT_FALSE(OsExists("Game/IMAGE/BALLOON.png"));
}

// Replace says why the picture stays: the chosen file cannot be read, or the picture
// cannot be written.
TEST_F(ProjectImagesTest, AReplaceThatFailsSaysWhy) {
    MakeFolder("Game/IMAGE/CHOICE.png");
    MakeFolder("folder.png");
    MakePng("chosen.png", 20, 20, 0xFF0000FF);
    struct CASE {
        const char* what;
        int picture;
        std::string answer;
        std::string message;
    } cases[] = {
        {"a folder chosen", kCover, Os("folder.png"),
         "The picture was not replaced: cannot read " + Os("folder.png") +
             ": it is a folder, not a file"},
        {"a missing file chosen", kCover, Os("gone.png"),
         "The picture was not replaced: cannot read " + Os("gone.png") + ": there is no such file"},
        {"a folder in the picture's way", kChoice, Os("chosen.png"),
         "The picture was not replaced: cannot write " + Os("Game/IMAGE/CHOICE.png") +
             ": a folder of that name is in the way; move it"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("answer.txt", c.answer + "\n");
        app->TakeMessages();
        ClickReplace(c.picture);
        EXPECT_EQ(app->TakeMessages(), std::vector<std::string>{c.message});
    }
    EXPECT_FALSE(OsExists("Game/IMAGE/COVER.png"));
}

// Without the dialog program the author is told once what to install; the picture stays.
TEST_F(ProjectImagesTest, AMissingDialogProgramIsToldOnce) {
    platform::SetDialogProgram(Path("missing\\zenity").c_str());
    const std::vector<std::string> told = {
        "Files and folders are chosen with the program zenity, which is missing: install the "
        "Debian package zenity, then choose again."};
    app->TakeMessages();
    ClickReplace(kCover);
    EXPECT_EQ(app->TakeMessages(), told);
    ClickReplace(kCover);
    EXPECT_TRUE(app->TakeMessages().empty()) << "told once";
    EXPECT_FALSE(OsExists("Game/IMAGE/COVER.png"));
    EXPECT_EQ(DialogRuns(), 0);
}

TEST_F(ProjectImagesTest, RemovingAsksThenDeletesEvenAReadOnlyPicture) {
    MakeFolder("Game/IMAGE");
    MakePng("Game/IMAGE/COVER.png", 40, 30, 0xFF0000FF);
    chmod(Os("Game/IMAGE/COVER.png").c_str(), 0444);
    m_app->GetProject().CloseProject();
    Open();
    // Delete without a selection asks nothing.
    page->OnNotify(thumbs, kNotifyKeyDown, VK_DELETE, 0, nullptr);
    EXPECT_FALSE(m_app->IsMessageShown());
    EXPECT_TRUE(OsExists("Game/IMAGE/COVER.png"));

    Select(kCover);
    AnswerNext(false);
    page->OnNotify(thumbs, kNotifyKeyDown, VK_DELETE, 0, nullptr);
    EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(), "Are you sure to delete the PNG file?");
    EXPECT_TRUE(OsExists("Game/IMAGE/COVER.png"));
    AnswerNext(true);
    page->OnNotify(Control(PPageProject::kImageRemoveId), SGuiButton::kNotifyClicked, 0, 0,
                   nullptr);
    EXPECT_FALSE(OsExists("Game/IMAGE/COVER.png"));
    EXPECT_EQ(FittedHeight(kCover), 72) << "the 160 x 90 placeholder";
}

// A placeholder stands for no file: there is nothing to remove, so Remove is
// greyed and Delete asks nothing, before and after a removal.
TEST_F(ProjectImagesTest, APlaceholderHasNothingToRemove) {
    MakeFolder("Game/IMAGE");
    MakePng("Game/IMAGE/COVER.png", 40, 30, 0xFF0000FF);
    m_app->GetProject().CloseProject();
    Open();
    SGuiBase* remove = Control(PPageProject::kImageRemoveId);
    Select(kChoice);
    EXPECT_TRUE(Control(PPageProject::kImageReplaceId)->enabled);
    EXPECT_FALSE(remove->enabled);
    page->OnNotify(thumbs, kNotifyKeyDown, VK_DELETE, 0, nullptr);
    page->OnNotify(remove, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    EXPECT_FALSE(m_app->IsMessageShown()) << "no question about a file that is not there";
    page->tab->SelectTab(page->tab->tabs[2]->id, /*byUser=*/true);
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "ProjectImagesPlaceholder");

    Select(kCover);
    EXPECT_TRUE(remove->enabled);
    AnswerNext(true);
    page->OnNotify(thumbs, kNotifyKeyDown, VK_DELETE, 0, nullptr);
    ASSERT_FALSE(OsExists("Game/IMAGE/COVER.png"));
    EXPECT_FALSE(remove->enabled) << "the placeholder is back";
    page->OnNotify(thumbs, kNotifyKeyDown, VK_DELETE, 0, nullptr);
    EXPECT_FALSE(m_app->IsMessageShown());
}

// Titles come from library packages: only the interface's own names are written,
// and only whole.
TEST_F(ProjectImagesTest, ImportsWriteOnlyTheInterfaceNamesWhole) {
    const std::string png = MakePng("source.png", 40, 30, 0xFF0000FF);
    SMem source;
    source.Write(png.data(), int(png.size()));
    struct CASE {
        const char* title;
        int count;
        bool written;
    } cases[] = {{"..\\..\\X", int(png.size()), false}, {"cover", int(png.size()), false},
                 {"COVER.png", int(png.size()), false}, {"", int(png.size()), false},
                 {"COVER", int(png.size()) + 1, false}, {"COVER", 0, false},
                 {"COVER", int(png.size()), true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.title);
        source.Seek(0);
        EXPECT_EQ(page->ImportImage(c.title, &source, c.count), c.written);
        EXPECT_EQ(OsExists("Game/IMAGE/COVER.png"), c.written);
    }
    EXPECT_EQ(ReadFile("Game/IMAGE/COVER.png"), png);
    EXPECT_EQ(FittedHeight(kCover), 30) << "the thumbnail of its title";
    EXPECT_FALSE(OsExists("X"));
    EXPECT_FALSE(OsExists("Game/IMAGE/cover.png"));
    EXPECT_FALSE(page->ImportImage("WAY", nullptr, 10));
}

TEST_F(ProjectImagesTest, PicturesChangedOutsideAreTakenWhenTheWindowGainsTheFocus) {
    MakeFolder("Game/IMAGE");
    m_app->GetProject().CloseProject();
    Open();
    // The watcher runs once its thread has armed, which a loaded machine delays.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!page->observer.IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(page->observer.IsRunning());
    // Written again now and then: the watcher may arm after the first write.
    for (int i = 0; i < 400 && !page->changedOnDisk; i++) {
        if (i % 20 == 0) MakePng("Game/IMAGE/WAY.png", 40, 30, 0xFF0000FF);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        DispatchWaiting();
    }
    ASSERT_TRUE(page->changedOnDisk);
    EXPECT_EQ(FittedHeight(41), 72) << "nothing taken before the focus comes back";
    m_app->OnMessage(kGuiFocus, 1, 0, nullptr);
    EXPECT_FALSE(page->changedOnDisk);
    EXPECT_EQ(FittedHeight(41), 30);

    m_app->GetProject().CloseProject();
    EXPECT_FALSE(page->observer.IsRunning());
}

TEST_F(ProjectImagesTest, AnImageFolderThatCannotBeWatchedIsToldOnTheStatusLine) {
    MakeFolder("Game/IMAGE");
    m_app->GetProject().CloseProject();
    chmod(Os("Game/IMAGE").c_str(), 0);
    std::string status;
    {
        PermissionsHold hold;
        Open();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (status.empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            DispatchWaiting();
            status = TextOf(PApp::kStatusId).GetText();
        }
    }
    chmod(Os("Game/IMAGE").c_str(), 0755);
    EXPECT_EQ(status, "Changes made outside the editor will not be seen: the folder " +
                          std::string(GetProjectImageFolder(m_app->GetProject()).GetText()) +
                          " cannot be watched (permission denied); check that the folder can be "
                          "read.");
}
