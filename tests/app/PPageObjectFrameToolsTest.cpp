#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/StandInDialog.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "editors/object/PPageObject.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "gui/list/SGuiList.h"
#include "platform/FileDialogs.h"
#include "platform/FileSystem.h"
#include "tests/app/ObjectPageTest.h"
#include "tests/common/ImagePixels.h"
#include "tests/common/ScopedEnvironment.h"

using namespace objectpage;

namespace {

constexpr const char* kJump = "Games/Demo/ASSET/OBJECT/O_HERO/ANIM/JUMP/";
constexpr int kFront = 2;

class FrameToolsTest : public ObjectSubObjectTest {
protected:
    // A PNG of the size and kind whose pixels inside the box are the colour, the
    // others transparent (black on an opaque picture).
    std::string MakePng(int width, int height, int kind, REC2 box, uint32_t color) {
        SImage picture;
        EXPECT_TRUE(picture.Create(width, height, kind));
        for (int y = box.y; y < box.y + box.h; y++)
            for (int x = box.x; x < box.x + box.w; x++)
                SetPixel(picture, x, y, color);
        SMem png;
        EXPECT_TRUE(picture.SavePng(&png, nullptr, false));
        return std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
    }
    void Load(const std::string& relative, SImage& picture) {
        SMem bytes;
        EXPECT_TRUE(bytes.LoadFile(Path(relative).c_str())) << relative;
        EXPECT_TRUE(picture.LoadFromMemory(bytes.GetBuffer(), int(bytes.GetSize()))) << relative;
    }
    // Every frame file of the object with its bytes.
    std::vector<std::string> AllFrames() {
        std::vector<std::string> frames;
        const SStringArray paths = ListFrames();
        for (int i = 0; i < paths.GetCount(); i++) {
            SMem bytes;
            bytes.LoadFile(paths.GetAt(i).GetText());
            frames.push_back(std::string(paths.GetAt(i).GetText()) + " " +
                             std::to_string(bytes.GetSize()));
        }
        return frames;
    }
    SStringArray ListFrames() {
        SStringArray paths;
        SDisk disk;
        disk.ListFiles(&paths, Path(std::string(kJump) + "*.png").c_str(), SDisk::kListFiles);
        return paths;
    }
    SJsonObj* SubRecord() {
        SJsonObj* jump = page->anims->FindObj("name", "JUMP");
        return jump->GetArray("dirs")
            ->FindObj("name", "RIGHT")
            ->GetArray("subs")
            ->GetObjAt(0)
            ->GetArray("frames")
            ->GetObjAt(0);
    }
};

} // namespace

// The crop keeps the top-left corner and fills the rest: transparent, or opaque black
// on an opaque frame; the object takes the new size and is updated.
TEST_F(FrameToolsTest, CropKeepsTheTopLeftCornerOnEveryFrame) {
    MakeFile(std::string(kJump) + "BACK_000.png",
             MakePng(300, 200, SImage::kKindAlpha, {0, 0, 300, 200}, kRed));
    MakeFile(std::string(kJump) + "BACK_001.png",
             MakePng(300, 200, SImage::kKindOpaque, {0, 0, 300, 200}, kBlue));
    ASSERT_TRUE(page->CropFrames(256));
    Finish();
    struct CASE {
        const char* file;
        uint32_t kept, added;
    };
    const CASE cases[] = {{"BACK_000.png", kRed, 0}, {"BACK_001.png", kBlue, 0xFF000000}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        SImage picture;
        Load(std::string(kJump) + c.file, picture);
        EXPECT_EQ(picture.width, 256);
        EXPECT_EQ(picture.height, 256);
        EXPECT_EQ(PixelAt(picture, 255, 199), c.kept);
        EXPECT_EQ(PixelAt(picture, 255, 200), c.added);
    }
    SImage right;
    Load(std::string(kJump) + "RIGHT_000.png", right);
    EXPECT_EQ(right.width, 256);
    EXPECT_EQ(hero->GetObj("object")->GetInt("width"), 256);
    EXPECT_EQ(hero->GetObj("object")->GetInt("height"), 256);
    EXPECT_TRUE(m_app->GetProject().IsModified());
    EXPECT_FALSE(page->CropFrames(0));
    EXPECT_FALSE(page->CropFrames(-5));
}

// One frame that cannot be written leaves every frame and the size as they were.
TEST_F(FrameToolsTest, ACropThatCannotWriteOneFrameChangesNothing) {
    const std::vector<std::string> before = AllFrames();
    const int width = hero->GetObj("object")->GetInt("width");
    ASSERT_TRUE(platform::SetReadOnly(Path(std::string(kJump) + "RIGHT_001.png").c_str(), true));
    EXPECT_FALSE(page->CropFrames(8));
    EXPECT_EQ(AllFrames(), before);
    EXPECT_EQ(hero->GetObj("object")->GetInt("width"), width);
    EXPECT_EQ(OsNames(kJump).size(), 3u) << "no temporary left";
}

// Stretch scales the frames, the rectangles and the anchor by the entered percentage;
// texts out of range or cancelled change nothing.
TEST_F(FrameToolsTest, StretchScalesFramesRectanglesAndTheAnchor) {
    SJsonObj* object = hero->GetObj("object");
    object->SetInt("width", 120);
    object->SetInt("height", 100);
    object->SetInt("x", 60);
    object->SetInt("y", 95);
    SetRect(SubRecord(), 10, 11, 21, 33);
    const std::vector<std::string> before = AllFrames();
    for (const char* typed : {"0", "101", "abc", "99999999999"}) {
        SCOPED_TRACE(typed);
        App().typed = {typed};
        EXPECT_FALSE(page->StretchFrames(100));
        EXPECT_EQ(AllFrames(), before);
        EXPECT_EQ(object->GetInt("width"), 120);
    }
    App().typed = {};
    EXPECT_FALSE(page->StretchFrames(100)) << "cancelled";
    App().proposals.clear();
    App().typed = {"50"};
    ASSERT_TRUE(page->StretchFrames(250));
    Finish();
    EXPECT_EQ(App().proposals, std::vector<std::string>{"100"});
    EXPECT_EQ(object->GetInt("width"), 60);
    EXPECT_EQ(object->GetInt("height"), 50);
    EXPECT_EQ(object->GetInt("x"), 30);
    EXPECT_EQ(object->GetInt("y"), 47);
    SString rect;
    SubRecord()->WriteCompact(rect, 0);
    EXPECT_STREQ(rect.GetText(), "{\"x\":5,\"y\":5,\"w\":10,\"h\":16}");
    SImage frame;
    Load(std::string(kJump) + "FRONT_000.png", frame);
    EXPECT_EQ(frame.width, 60);
    EXPECT_EQ(frame.height, 50);
}

// Dropped files replace the shown direction's frames: what does not decode is
// skipped, pictures are cut to what they show, an empty one still takes its number,
// and the old frames go to the trash with their backups.
TEST_F(FrameToolsTest, DroppedPicturesReplaceTheDirectionsFrames) {
    Show("JUMP", kFront);
    MakeFile(std::string(kJump) + "FRONT_000.sav", "backup");
    MakeFolder("drop");
    MakeFile("drop/a.txt", "not a picture");
    MakeFile("drop/b.png", MakePng(100, 80, SImage::kKindAlpha, {10, 5, 20, 10}, kRed));
    MakeFile("drop/c.png", MakePng(30, 30, SImage::kKindAlpha, {0, 0, 0, 0}, kRed));
    SStringArray paths;
    for (const char* name : {"drop/a.txt", "drop/b.png", "drop/c.png"})
        paths.Add(Path(name).c_str());
    App().answerYes = false;
    EXPECT_EQ(page->OnNotify(page->preview, kNotifyFilesDropped, WPARAM(&paths), 0, nullptr), -1);
    EXPECT_TRUE(OsExists(std::string(kJump) + "FRONT_000.sav")) << "declined";
    App().answerYes = true;
    EXPECT_EQ(page->OnNotify(page->preview, kNotifyFilesDropped, WPARAM(&paths), 0, nullptr), -1);
    Finish();
    EXPECT_EQ(App().asked.back(),
              "Are you sure to replace frames\nof the following direction?\n\nO_HERO\nJUMP\nFRONT");
    SImage first;
    Load(std::string(kJump) + "FRONT_000.png", first);
    EXPECT_EQ(first.width, 20);
    EXPECT_EQ(first.height, 10);
    EXPECT_EQ(PixelAt(first, 0, 0), kRed);
    SImage empty;
    Load(std::string(kJump) + "FRONT_001.png", empty);
    EXPECT_EQ(empty.width * empty.height, 1);
    EXPECT_FALSE(OsExists(std::string(kJump) + "FRONT_000.sav")) << "the old backup is trashed";
    EXPECT_EQ(page->GetAnimDir("JUMP", kFront)->GetInt("count"), 2);

    SStringArray project;
    project.Add(Path("Games/Demo/Demo.varnok").c_str());
    EXPECT_EQ(page->OnNotify(page->preview, kNotifyFilesDropped, WPARAM(&project), 0, nullptr), 0)
        << "a project is the program's to open";
}

// The estimate compiles the object as a release build and tells its size in kilobytes.
TEST_F(FrameToolsTest, EstimateTellsTheReleaseSize) {
    EXPECT_GT(page->EstimateReleaseSize(), 0) << "the real build of the hero";
    EXPECT_EQ(App().builtFlags, 4 | 8);
    App().builtSize = 1536000;
    page->OnNotify(page->panelFiles, SGuiList::kNotifyPart, 0, LPARAM(PPageObject::kEstimateIcon),
                   nullptr);
    const std::string expected = std::string("Size (Release build)\r\n\r\n") +
                                 SString::FromIntGrouped(1500).GetText() + " KB";
    ASSERT_FALSE(App().messages.empty());
    EXPECT_EQ(App().messages.back(), expected);
}

// A left click on an icon asks for a PNG and makes it that icon: its top-left
// square at a power-of-two side, shown once written. An icon that cannot be
// written leaves the view as it was.
TEST_F(FrameToolsTest, AClickedIconTakesTheChosenPicture) {
    MakeFolder("in");
    MakeFile("in/wide.png", MakePng(1024, 768, SImage::kKindAlpha, {0, 0, 768, 768}, kRed));
    MakeFile("dialog.sh",
             "#!/bin/sh\n" + RecordDialogArguments(m_os) + "echo '" + Os("in/wide.png") + "'\n");
    chmod(Os("dialog.sh").c_str(), 0755);
    ScopedEnvironment display("DISPLAY", ":97");
    platform::SetDialogProgram(Path("dialog.sh").c_str());
    GUICLICK click{GUICLICK::kLeft | GUICLICK::kClick, 3, 3, 0, 0};
    page->OnNotify(page->icons[2], kNotifyMouse, WPARAM(&click), 0, nullptr);
    platform::SetDialogProgram(nullptr);
    EXPECT_EQ(DialogTitleOf(ReadFile("args.txt")), "Import icon");
    SImage icon;
    Load("Games/Demo/ASSET/OBJECT/O_HERO/ICON/2.png", icon);
    EXPECT_EQ(icon.width, 256);
    EXPECT_EQ(icon.height, 256);
    EXPECT_EQ(PixelAt(icon, 255, 255), kRed);
    ASSERT_NE(page->icons[2]->image, nullptr);
    EXPECT_EQ(page->icons[2]->image->width, 256);

    // With a file where the ICON folder should be, nothing is written or shown.
    std::filesystem::remove_all(Os("Games/Demo/ASSET/OBJECT/O_HERO/ICON"));
    MakeFile("Games/Demo/ASSET/OBJECT/O_HERO/ICON", "a file");
    SSurface* shown = page->icons[1]->image;
    EXPECT_FALSE(page->ImportIconFile(1, Path("in/wide.png").c_str()));
    EXPECT_EQ(page->icons[1]->image, shown);
    EXPECT_FALSE(page->ImportIconFile(4, Path("in/wide.png").c_str()));
}

// An icon whose file is missing or does not decode shows the built-in 48 x 48 "no"
// sign, drawn in its red; an icon that decodes shows itself.
TEST_F(FrameToolsTest, IconsThatDoNotDecodeShowTheNoSign) {
    constexpr uint32_t kSignRed = 0x343AD8;
    const std::string folder = "Games/Demo/ASSET/OBJECT/O_HERO/ICON/";
    MakeFolder(folder);
    MakeFile(folder + "0.png", MakePng(64, 64, SImage::kKindOpaque, {0, 0, 64, 64}, kGreen));
    MakeFile(folder + "1.png", "not a picture");
    std::filesystem::remove(Os(folder + "2.png"));
    std::filesystem::remove(Os(folder + "3.png"));
    ASSERT_TRUE(m_app->OpenAsset("O_HERO", nullptr, nullptr, /*force=*/true));
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "ObjectIconsNoSign");
    const auto shows = [&](int n, uint32_t color) {
        const REC2& rect = page->icons[size_t(n)]->cell->rect;
        const VEC2 origin = m_app->contentOrigin;
        for (int y = rect.y; y < rect.y + rect.h; y++)
            for (int x = rect.x; x < rect.x + rect.w; x++)
                if ((PixelAt(*image, origin.x + x, origin.y + y) & 0xFFFFFF) == color) return true;
        return false;
    };
    const struct {
        int icon;
        int side;
        bool sign;
    } cases[] = {{0, 64, false}, {1, 48, true}, {2, 48, true}, {3, 48, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        const SSurface* shown = page->icons[size_t(c.icon)]->image;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->width, c.side);
        EXPECT_EQ(shown->height, c.side);
        EXPECT_EQ(shows(c.icon, kSignRed), c.sign);
        EXPECT_EQ(shows(c.icon, kGreen & 0xFFFFFF), !c.sign);
    }
}
