/*
 * Checks how an object's animation frames come back as pictures: by frame number, as the object's
 * icon, as a cached preview and as a list thumbnail. Each test starts from a new object O_BOX in
 * the fixture's project and, where it needs other frames, writes PNG files below that object's
 * animation folder. Tests that then read those files through a direction entry run UpdateObject
 * first, so that the entry's count reflects the files. Loading depends on both the entry and the
 * disk, and some tests change just one of them to show which decides.
 */
#include "assets/FrameFiles.h"

#include <gtest/gtest.h>

#include "PipelineFixture.h"
#include "common/GraphicsDevice.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "effects/EffectAdjustments.h"

namespace {

// The fatal assertion in SetUp keeps the test body from running when the object could not be
// added, so tests use object without checking it again.
class FrameFiles : public PipelineFixture {
protected:
    void SetUp() override {
        PipelineFixture::SetUp();
        object = AddObject("O_BOX");
        ASSERT_NE(object, nullptr);
    }
    // Finds the animation by name, then the direction within it; null when the object has no such
    // animation. The result is the object's own entry, so a SetInt on it changes what the loaders
    // see. Look it up after UpdateObject, which may add entries.
    SJsonObj* Dir(const char* anim, const char* dir) {
        SJsonObj* entry = object->GetArray("anims")->FindObj("name", anim);
        return entry ? entry->GetArray("dirs")->FindObj("name", dir) : nullptr;
    }

    SJsonObj* object = nullptr;
};

TEST_F(FrameFiles, ANewObjectShowsItsPlaceholder) {
    SJsonObj* right = Dir("STOP", "RIGHT");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetInt("count"), 1);
    EXPECT_TRUE(OsExists(ProjectRelative("ASSET/OBJECT/O_BOX/ANIM/STOP/RIGHT_000.png")));
    SImage image;
    REC2 trim;
    EXPECT_TRUE(LoadObjectIconFrame(project, object, image, false, &trim));
    EXPECT_EQ(image.width, 120);
    EXPECT_EQ(image.height, 100);
    // For the placeholder of 120 x 100, x is half the width and y lies 5 above the height.
    EXPECT_EQ(object->GetObj("object")->GetInt("x"), 60);
    EXPECT_EQ(object->GetObj("object")->GetInt("y"), 95);
}

// The files are numbered 0 and 2, so the update counts two frames while the numbers leave a gap.
// Frame 2 is then refused although its file exists, because 2 is not below the count.
TEST_F(FrameFiles, FramesLoadWithinTheirCount) {
    WriteFrame("O_BOX", "WALK\\RIGHT_000.png", 20, 10, 1);
    WriteFrame("O_BOX", "WALK\\RIGHT_002.png", 20, 10, 1);
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    SJsonObj* right = Dir("WALK", "RIGHT");
    SImage image;
    REC2 trim;
    EXPECT_TRUE(LoadObjectFrame(project, object, right, 0, image, "", false, &trim));
    EXPECT_EQ(trim.w, 20);
    EXPECT_FALSE(LoadObjectFrame(project, object, right, 2, image, "", false, nullptr))
        << "RIGHT_001.png: the count holds two, and frames are read by number";
    EXPECT_FALSE(LoadObjectFrame(project, object, right, -1, image, "", false, nullptr));
    // Only the count changes here, not the files: frame 2 now loads, which shows that the count
    // alone refused it before, and 3 becomes the first number past the end.
    right->SetInt("count", 3);
    EXPECT_TRUE(LoadObjectFrame(project, object, right, 2, image, "", false, nullptr));
    EXPECT_FALSE(LoadObjectFrame(project, object, right, 3, image, "", false, nullptr));
}

// A frame without a trim record shows the whole picture, whatever the record
// held before.
TEST_F(FrameFiles, AFrameWithoutATrimRecordIsTrimmedToTheWholePicture) {
    SJsonObj* right = Dir("STOP", "RIGHT");
    ASSERT_NE(right, nullptr);
    // Both ways of lacking a trim are tried: an empty frames array, and an entry that holds
    // nothing but an md5.
    for (const bool entry : {false, true}) {
        SCOPED_TRACE(entry ? "an entry without a trim" : "no entry");
        SJsonArray* frames = right->GetArray("frames");
        frames->Clear();
        if (entry) frames->AddObj(-1)->SetInt("md5", 0);
        SImage image;
        // Starts with values that match no expected result, so a loader that left the record
        // untouched would fail the comparison below.
        REC2 trim{1, 2, 64, 64};
        ASSERT_TRUE(LoadObjectFrame(project, object, right, 0, image, "", false, &trim));
        EXPECT_EQ(trim, (REC2{0, 0, image.width, image.height}));
        EXPECT_EQ(image.width, 120);
    }
}

// Both bases are constructed before SetUp runs, so the device is there for the whole test, and it
// is destroyed ahead of the fixture.
class AdjustedFrames : public FrameFiles, protected GraphicsDevice {};

// An adjustment needs both its name and the flag: the flag with an empty name and the name without
// the flag give the same pixels. The last load asks for "gray" while the adjustment is called
// "Gray", so letter case does not matter.
TEST_F(AdjustedFrames, FramesTakeTheirAdjustmentOnlyWhenAsked) {
    ASSERT_TRUE(project.GetAdjustments()->Parse(
        R"([{"name": "Gray", "items": [{"name": "GRAYSCALE", "enabled": true}]}])", nullptr));
    WriteFrame("O_BOX", "WALK\\RIGHT_000.png", 20, 10, 3);
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    SJsonObj* right = Dir("WALK", "RIGHT");
    SImage plain;
    ASSERT_TRUE(LoadObjectFrame(project, object, right, 0, plain, "", true, nullptr));
    SImage expected;
    ASSERT_TRUE(LoadObjectFrame(project, object, right, 0, expected, "Gray", false, nullptr));
    EXPECT_EQ(PixelsOf(expected), PixelsOf(plain)) << "not applied without the flag";
    // Changes expected in place to make the reference for the last load. It must differ from
    // plain, or that comparison would pass even if no effect were applied.
    ASSERT_TRUE(ApplyEffectToImage(project, expected, "Gray"));
    EXPECT_NE(PixelsOf(expected), PixelsOf(plain));
    SImage adjusted;
    ASSERT_TRUE(LoadObjectFrame(project, object, right, 0, adjusted, "gray", true, nullptr));
    EXPECT_EQ(PixelsOf(adjusted), PixelsOf(expected));
}

TEST_F(FrameFiles, TheIconFrameIsTheFirstDirectionThatLoads) {
    // The placeholder goes before the update, which leaves FRONT as the direction with a frame to
    // load.
    std::filesystem::remove(ProjectOs("ASSET/OBJECT/O_BOX/ANIM/STOP/RIGHT_000.png"));
    WriteFrame("O_BOX", "STOP\\FRONT_000.png", 33, 44, 5);
    ASSERT_TRUE(pipeline.UpdateObject(object, true, true));
    SImage image;
    EXPECT_TRUE(LoadObjectIconFrame(project, object, image, false, nullptr));
    EXPECT_EQ(image.width, 33);
    // Unlike the icon, the md5 does not move on to FRONT; it stays empty.
    EXPECT_EQ(GetObjectFirstFrameMd5(project, object).GetLength(), 0) << "RIGHT has no frame";
}

// A false result still fills the outputs: the caller gets a 64 x 64 picture and a matching trim
// width, so it can draw something. The md5, 32 characters long before the clone was set, turns
// empty.
TEST_F(FrameFiles, AnUnknownCloneGivesThePlaceholderIcon) {
    EXPECT_EQ(GetObjectFirstFrameMd5(project, object).GetLength(), 32);
    object->GetObj("object")->SetString("clone", "O_GONE");
    SImage image;
    REC2 trim;
    EXPECT_FALSE(LoadObjectIconFrame(project, object, image, false, &trim));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 64);
    EXPECT_EQ(trim.w, 64);
    EXPECT_TRUE(GetObjectFirstFrameMd5(project, object).IsEmpty());
}

TEST_F(FrameFiles, MirroredPreviewsShareTheCacheFile) {
    WriteFrame("O_BOX", "WALK\\RIGHT_000.png", 30, 10, 4);
    SImage left, right;
    // The mirrored preview is loaded first on purpose: if its flipped pixels went into the cache
    // file, the plain one loaded next would come out flipped too.
    LoadFramePreview(project, &left, "O_BOX", "WALK", "RIGHT", 0, /*mirror=*/true);
    LoadFramePreview(project, &right, "O_BOX", "WALK", "RIGHT", 0, /*mirror=*/false);
    ASSERT_EQ(left.width, 30);
    ASSERT_EQ(right.width, 30);
    // In a picture 30 wide, column 0 of the mirrored one is column 29 of the plain one. The next
    // check makes sure the two edges differ, so that this match means something.
    EXPECT_EQ(PixelAt(left, 0, 3), PixelAt(right, 29, 3));
    EXPECT_NE(PixelAt(left, 0, 3), PixelAt(right, 0, 3));
    EXPECT_EQ(OsNames("games/Demo/TEMP"),
              (std::vector<std::string>{"O_BOX-STOP-RIGHT-0.png", "O_BOX-WALK-RIGHT-0.png",
                                        "O_BOX.png", "O_HERO-STOP-RIGHT-0.png", "O_HERO.png"}));
}

TEST_F(FrameFiles, ListIconsOfObjectsPlayersAndTheVoiceOver) {
    SImage image;
    EXPECT_TRUE(LoadAssetThumbnail(project, "voice-over", image));
    EXPECT_EQ(image.width, 45);
    EXPECT_TRUE(LoadAssetThumbnail(project, "P_HERO", image));
    EXPECT_LE(image.width, 45);
    EXPECT_TRUE(LoadAssetThumbnail(project, "O_BOX", image)) << "its icon frame";
    EXPECT_EQ(std::max(image.width, image.height), 45);
    SImage clear;
    ASSERT_TRUE(clear.Create(50, 50, SImage::kKindAlpha));
    // Replaces the cached icon, not the frames. The next request reads this file, finds no visible
    // pixel and returns false, yet still hands over a picture 32 wide.
    SavePicture(clear, project.GetProjectTempFolder().GetText() + std::string("O_BOX.png"));
    EXPECT_FALSE(LoadAssetThumbnail(project, "O_BOX", image)) << "nothing visible";
    EXPECT_EQ(image.width, 32);
}

TEST_F(FrameFiles, ThumbnailFilesOfDialogsAreNeverMade) {
    SString path;
    EXPECT_FALSE(GetAssetThumbnailFile(pipeline, "D_TALK", &path));
    EXPECT_FALSE(GetAssetThumbnailFile(pipeline, nullptr, &path));
    EXPECT_FALSE(GetAssetThumbnailFile(pipeline, "S_HOME", &path)) << "none made yet";
    SImage picture;
    MakePicture(picture, 8, 8, 1);
    // Asking for the file did not create it; the same call succeeds once the picture lies in the
    // temporary folder. The path returned is relative to the project folder.
    SavePicture(picture, project.GetProjectTempFolder().GetText() + std::string("S_HOME.png"));
    EXPECT_TRUE(GetAssetThumbnailFile(pipeline, "S_HOME", &path));
    EXPECT_STREQ(path.GetText(), "TEMP\\S_HOME.png");
}

} // namespace
