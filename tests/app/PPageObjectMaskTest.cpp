#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/object/PPageObject.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "platform/FileSystem.h"
#include "project/ObjectAnims.h"
#include "tests/app/ObjectPageTest.h"
#include "tests/common/ImagePixels.h"

using namespace objectpage;

namespace {

constexpr const char* kMaskJump = "Games/Demo/ASSET/OBJECT/O_HERO/ANIM/JUMP/";
constexpr const char* kLampStop = "Games/Demo/ASSET/OBJECT/O_LAMP/ANIM/STOP/";
constexpr int kRight = 1;
constexpr int kLampSide = 10;

// The hero (anchor 20, 20) stands at (100, 100) of S_HOME, so its frames' top-left
// corner is the scene point (80, 80); O_LAMP, a 10 x 10 occluder of alpha 255 but
// for its top-left pixel (alpha 128), anchored at (5, 10) and placed at (90, 95),
// covers frame columns and rows 5 to 14. S_EMPTY holds the lamp alone. JUMP facing
// right is shown, its frame 0 current.
class MaskTest : public ObjectPageTest {
protected:
    void SetUp() override {
        ObjectPageTest::SetUp();
        PProjectModel& project = m_app->GetProject();
        ASSERT_TRUE(project.CreateAsset("O_LAMP", true, nullptr, nullptr));
        ASSERT_TRUE(project.CreateAsset("S_EMPTY", true, nullptr, nullptr));
        SImage lamp;
        ASSERT_TRUE(lamp.Create(kLampSide, kLampSide, SImage::kKindAlpha));
        for (int y = 0; y < kLampSide; y++)
            for (int x = 0; x < kLampSide; x++)
                SetPixel(lamp, x, y, x + y == 0 ? 0x80FFFFFF : 0xFFFFFFFF);
        WritePng(std::string(kLampStop) + "RIGHT_000.png", lamp);
        ASSERT_TRUE(m_app->UpdateObject("O_LAMP"));
        SJsonObj* lampObject = project.FindAsset("O_LAMP")->GetObj("object");
        lampObject->SetInt("x", 5);
        lampObject->SetInt("y", 10);
        hero->GetObj("object")->SetInt("x", 20);
        hero->GetObj("object")->SetInt("y", 20);
        Place("S_HOME", {{"O_HERO", 100, 100}, {"O_LAMP", 90, 95}});
        Place("S_EMPTY", {{"O_LAMP", 0, 0}});
        Show("JUMP", kRight);
        original = ReadFile(Frame("RIGHT_000.png"));
    }
    struct PLACED {
        const char* uid;
        int x, y;
    };
    void Place(const char* scene, std::vector<PLACED> items) {
        SJsonArray* objects = m_app->GetProject().FindAsset(scene)->GetArray("objects");
        objects->Clear();
        for (const PLACED& item : items) {
            SJsonObj* placed = objects->AddObj(-1);
            placed->SetString("uid", item.uid);
            placed->SetInt("x", item.x);
            placed->SetInt("y", item.y);
        }
    }
    void WritePng(const std::string& relative, const SImage& picture) {
        SMem png;
        ASSERT_TRUE(picture.SavePng(&png, nullptr, false));
        MakeFolder(relative.substr(0, relative.rfind('/')));
        MakeFile(relative,
                 std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize()));
    }
    static std::string Frame(const char* file) { return std::string(kMaskJump) + file; }
    void Decode(const std::string& relative, SImage& picture) {
        SMem bytes;
        ASSERT_TRUE(bytes.LoadFile(Path(relative).c_str())) << relative;
        ASSERT_TRUE(picture.LoadFromMemory(bytes.GetBuffer(), int(bytes.GetSize()))) << relative;
    }
    // Clicks a mask button as the page gets it.
    void Click(uint32_t id) {
        SGuiBase* button = page->FindControl(id);
        ASSERT_NE(button, nullptr);
        page->OnNotify(button, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    }
    bool Enabled(uint32_t id) { return page->FindControl(id)->enabled; }

    std::string original;
};

} // namespace

// The first mask keeps the untouched frame as its backup and clears what the lamp
// covers (Repeat with nothing remembered asks as Mask does); a later mask starts
// again from the backup, which stays as it was.
TEST_F(MaskTest, MaskKeepsABackupAndClearsTheCoveredPixels) {
    App().picked = {"S_HOME", "O_LAMP"};
    ASSERT_TRUE(page->MaskFrame(/*repeat=*/true));
    Finish();
    EXPECT_EQ(App().lists,
              (std::vector<std::string>{"Scene: S_EMPTY,S_HOME", "Object: O_HERO,O_LAMP"}));
    EXPECT_EQ(ReadFile(Frame("RIGHT_000.sav")), original);
    SImage masked;
    Decode(Frame("RIGHT_000.png"), masked);
    struct CASE {
        int x, y;
        uint32_t color;
    } cases[] = {{5, 5, (kRed & 0xFFFFFF) | 127u << 24},
                 {6, 6, kRed & 0xFFFFFF},
                 {14, 14, kRed & 0xFFFFFF},
                 {4, 5, kRed},
                 {15, 14, kRed},
                 {5, 15, kRed},
                 {30, 10, kBlue}};
    for (const CASE& c : cases)
        EXPECT_EQ(PixelAt(masked, c.x, c.y), c.color) << c.x << ", " << c.y;
    EXPECT_TRUE(m_app->GetProject().IsModified());
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "ObjectMask");

    // Repeat takes the lamp again, now placed elsewhere: the mask is made anew from
    // the backup, which is not changed.
    App().lists.clear();
    Place("S_HOME", {{"O_HERO", 100, 100}, {"O_LAMP", 110, 95}});
    Show("JUMP", kRight);
    ASSERT_TRUE(page->MaskFrame(/*repeat=*/true));
    Finish();
    EXPECT_TRUE(App().lists.empty()) << "Repeat asks nothing";
    EXPECT_EQ(ReadFile(Frame("RIGHT_000.sav")), original);
    Decode(Frame("RIGHT_000.png"), masked);
    EXPECT_EQ(PixelAt(masked, 6, 6), kRed) << "the first mask is gone";
    EXPECT_EQ(PixelAt(masked, 26, 6), kBlue & 0xFFFFFF);
}

// Every failure leaves the frame as it was and tells its message; cancelling a list
// keeps the remembered choice.
TEST_F(MaskTest, FailuresWriteNothing) {
    struct CASE {
        const char* name;
        const char* anim;
        std::vector<std::string> picked;
        size_t lists;
    } cases[] = {
        {"a standard animation", "STOP", {"S_HOME", "O_LAMP"}, 0},
        {"the scene list cancelled", "JUMP", {}, 1},
        {"an empty scene chosen", "JUMP", {""}, 1},
        {"a scene without the hero", "JUMP", {"S_EMPTY"}, 1},
        {"the object list cancelled", "JUMP", {"S_HOME"}, 2},
        {"an object that is no asset", "JUMP", {"S_HOME", "O_GONE"}, 2},
        {"nothing covered", "JUMP", {"S_HOME", "O_HERO"}, 2},
    };
    page->maskScene = "S_OLD";
    page->maskObject = "O_OLD";
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        App().lists.clear();
        App().messages.clear();
        App().picked = c.picked;
        Show(c.anim, kRight);
        Click(PPageObject::kMaskId);
        EXPECT_EQ(App().lists.size(), c.lists);
        EXPECT_EQ(App().messages, std::vector<std::string>{"Cannot create the mask"});
        EXPECT_EQ(ReadFile(Frame("RIGHT_000.png")), original);
        EXPECT_FALSE(OsExists(Frame("RIGHT_000.sav")));
        EXPECT_EQ(m_app->GetBusy().GetTask(), PBusy::kIdle) << "no update";
        if (c.lists < 2) {
            EXPECT_STREQ(page->maskScene.GetText(), "S_OLD");
        }
    }
    App().messages.clear();
    Show("JUMP", kRight);
    Click(PPageObject::kRevertId);
    EXPECT_EQ(App().messages, std::vector<std::string>{"Cannot remove the mask"})
        << "no backup to revert to";
}

// Revert puts the backup back whole and trashes it; the frame is the untouched one.
TEST_F(MaskTest, RevertPutsTheBackupBack) {
    App().picked = {"S_HOME", "O_LAMP"};
    Click(PPageObject::kMaskId);
    Finish();
    ASSERT_NE(ReadFile(Frame("RIGHT_000.png")), original);
    Show("JUMP", kRight);
    App().messages.clear();
    Click(PPageObject::kRevertId);
    Finish();
    EXPECT_TRUE(App().messages.empty());
    EXPECT_EQ(ReadFile(Frame("RIGHT_000.png")), original);
    EXPECT_FALSE(OsExists(Frame("RIGHT_000.sav")));
    EXPECT_TRUE(OsExists("data/Trash/files/RIGHT_000.sav"));
}

// A frame without alpha counts its covered pixels and is written, unchanged in
// its pixels; a read-only frame is made writable and masked.
TEST_F(MaskTest, OpaqueAndReadOnlyFramesAreMasked) {
    SImage opaque;
    ASSERT_TRUE(opaque.Create(kFrameWidth, kFrameHeight, SImage::kKindOpaque));
    WritePng(Frame("RIGHT_001.png"), opaque);
    ASSERT_TRUE(m_app->UpdateObject("O_HERO"));
    Show("JUMP", kRight);
    page->ShowFrameAt(1);
    App().picked = {"S_HOME", "O_LAMP"};
    ASSERT_TRUE(page->MaskFrame(false));
    Finish();
    EXPECT_TRUE(OsExists(Frame("RIGHT_001.sav")));
    SImage masked;
    Decode(Frame("RIGHT_001.png"), masked);
    EXPECT_EQ(PixelsOf(masked), PixelsOf(opaque));

    Show("JUMP", kRight);
    ASSERT_TRUE(platform::SetReadOnly(Path(Frame("RIGHT_000.png")).c_str(), true));
    ASSERT_TRUE(page->MaskFrame(/*repeat=*/true));
    Finish();
    EXPECT_NE(ReadFile(Frame("RIGHT_000.png")), original);
}

// A backup that cannot be made leaves the frame unmasked.
TEST_F(MaskTest, ABackupThatCannotBeMadeLeavesTheFrame) {
    MakeFolder(Frame("RIGHT_000.sav"));
    App().picked = {"S_HOME", "O_LAMP"};
    EXPECT_FALSE(page->MaskFrame(false));
    EXPECT_EQ(ReadFile(Frame("RIGHT_000.png")), original);
}

// New frames dropped on the direction take their old backups with the old frames,
// so the next mask starts from the new picture.
TEST_F(MaskTest, AMaskAfterADropStartsFromTheNewPicture) {
    App().picked = {"S_HOME", "O_LAMP"};
    ASSERT_TRUE(page->MaskFrame(false));
    Finish();
    Show("JUMP", kRight);
    SImage green;
    ASSERT_TRUE(green.Create(kFrameWidth, kFrameHeight, SImage::kKindAlpha));
    for (int y = 0; y < kFrameHeight; y++)
        for (int x = 0; x < kFrameWidth; x++)
            SetPixel(green, x, y, kGreen);
    WritePng("drop/new.png", green);
    SStringArray paths;
    paths.Add(Path("drop/new.png").c_str());
    page->ReplaceDirectionFrames(paths);
    Finish();
    EXPECT_FALSE(OsExists(Frame("RIGHT_000.sav")));
    Show("JUMP", kRight);
    ASSERT_TRUE(page->MaskFrame(/*repeat=*/true));
    Finish();
    SImage masked;
    Decode(Frame("RIGHT_000.png"), masked);
    EXPECT_EQ(PixelAt(masked, 20, 2), kGreen);
    EXPECT_EQ(PixelAt(masked, 6, 6), kGreen & 0xFFFFFF);
}

// The mask buttons work only while a frame shows.
TEST_F(MaskTest, MaskButtonsFollowTheShownFrame) {
    for (uint32_t id : {PPageObject::kMaskId, PPageObject::kRepeatId, PPageObject::kRevertId})
        EXPECT_TRUE(Enabled(id)) << id;
    page->ShowFrame("", 0, 0, true, true);
    for (uint32_t id : {PPageObject::kMaskId, PPageObject::kRepeatId, PPageObject::kRevertId})
        EXPECT_FALSE(Enabled(id)) << id;
}
