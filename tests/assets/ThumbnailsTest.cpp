/*
 * Makes thumbnails for the different kinds of assets and checks their size, their pixels or their
 * absence. The fixture adds the object O_BOX and uses the project's temporary folder as
 * destination; a test then puts a frame, icon, video or effect in place, calls the pipeline and
 * looks for a PNG named after the asset. Objects need UpdateObject first, as their thumbnail is
 * cropped by the trim it records. A call that returns false must also leave no picture behind, not
 * even an earlier one.
 */
#include "assets/Thumbnails.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PipelineFixture.h"
#include "common/GraphicsDevice.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SResourceModule.h"

namespace {

class Thumbnails : public PipelineFixture {
protected:
    void SetUp() override {
        // The base prepares the project that AddObject and the temporary folder below depend on,
        // so it runs first.
        PipelineFixture::SetUp();
        object = AddObject("O_BOX");
        ASSERT_NE(object, nullptr);
        temp = project.GetProjectTempFolder().GetText();
    }
    // The icon frame: 120 x 100, opaque only inside the rectangle.
    void WriteIconFrame(int x, int y, int w, int h) {
        // A rectangle of 0 x 0 sets no pixel; that is how a test gets a wholly transparent frame.
        SImage image;
        ASSERT_TRUE(image.Create(120, 100, SImage::kKindAlpha));
        for (int row = y; row < y + h; row++)
            for (int column = x; column < x + w; column++)
                SetPixel(image, column, row, Pattern(column, row, 9));
        SavePicture(image, project.GetAssetAnimFolder("O_BOX").GetText() +
                               std::string("STOP\\RIGHT_000.png"));
    }
    bool HasThumbnail(const char* name) const {
        return OsExists(ProjectRelative("TEMP/" + std::string(name) + ".png"));
    }

    SJsonObj* object = nullptr;
    std::string temp;
};

} // namespace

TEST(DownscaleThumbnail, ShrinksToTheLimitKeepingTheProportions) {
    struct CASE {
        int width, height, limit, expectedWidth, expectedHeight;
    };
    // Heights are rounded down: 1024 * 400 / 1820 is 225.05 and gives 225, and 7 * 300 / 301 is
    // 6.98 and gives 6. A picture within the limit keeps its size. For 1000 x 2 the height comes
    // to 0.6, so nothing is left and both sides become 0.
    const CASE cases[] = {{1200, 600, kThumbnailWidth, 300, 150},
                          {1820, 1024, kSceneThumbnailWidth, 400, 225},
                          {200, 200, kThumbnailWidth, 200, 200},
                          {301, 7, kThumbnailWidth, 300, 6},
                          {1000, 2, kThumbnailWidth, 0, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SImage image;
        ASSERT_TRUE(image.Create(c.width, c.height, SImage::kKindAlpha));
        DownscaleThumbnail(image, c.limit);
        EXPECT_EQ(image.width, c.expectedWidth);
        EXPECT_EQ(image.height, c.expectedHeight);
    }
}

TEST_F(Thumbnails, AnObjectShowsItsIconFrameCroppedToItsTrim) {
    WriteIconFrame(30, 10, 60, 90);
    // Records the trim of the frame just written; the thumbnail then has exactly the 60 x 90 of
    // the opaque rectangle, without a margin.
    ASSERT_TRUE(pipeline.UpdateObject(object, /*force=*/true, /*quiet=*/true));
    ASSERT_TRUE(pipeline.MakeObjectThumbnail("O_BOX", temp.c_str()));
    EXPECT_EQ(PictureSize(temp + "O_BOX.png"), std::make_pair(60, 90));
}

TEST_F(Thumbnails, ATransparentIconFrameLeavesNoFile) {
    // A first thumbnail is made from the object's initial frame, so that the last check proves the
    // old file is deleted rather than merely not written.
    ASSERT_TRUE(pipeline.MakeObjectThumbnail("O_BOX", temp.c_str()));
    ASSERT_TRUE(HasThumbnail("O_BOX"));
    WriteIconFrame(0, 0, 0, 0);
    pipeline.UpdateObject(object, /*force=*/true, /*quiet=*/true);
    EXPECT_FALSE(pipeline.MakeObjectThumbnail("O_BOX", temp.c_str()));
    EXPECT_FALSE(HasThumbnail("O_BOX"));
}

TEST_F(Thumbnails, AssetsWithoutAPictureGiveNone) {
    // Without frames or icons, an object has nothing to show.
    std::filesystem::remove_all(ProjectOs("ASSET/OBJECT/O_BOX/ANIM"));
    std::filesystem::remove_all(ProjectOs("ASSET/OBJECT/O_BOX/ICON"));
    // Clears a picture that may be there already, so that HasThumbnail speaks only of the calls
    // below; removing a missing file is no error.
    std::filesystem::remove(ProjectOs("TEMP/O_BOX.png"));
    // O_BOX exists but was just emptied, and this test adds none of the others. The empty name
    // would show up as a file called ".png".
    const char* names[] = {"O_BOX", "D_NONE", "", "O_MISSING", "C_MISSING"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(pipeline.MakeThumbnail(name, temp.c_str()));
        EXPECT_FALSE(HasThumbnail(name));
    }
}

TEST_F(Thumbnails, APlayerKeepsASmallIcon) {
    SImage icon;
    MakePicture(icon, 200, 200, 4);
    std::string folder = project.GetAssetIconFolder("P_HERO").GetText();
    std::filesystem::create_directories(platform::ToOsPath(folder.c_str()));
    SavePicture(icon, folder + "0.png");
    ASSERT_TRUE(pipeline.MakeThumbnail("P_HERO", temp.c_str()));
    // 200 is below the limit of 300, and a small icon is not enlarged.
    EXPECT_EQ(PictureSize(temp + "P_HERO.png"), std::make_pair(200, 200));
}

TEST_F(Thumbnails, ACinematicShowsAFrameOfItsFirstVideo) {
    ASSERT_NE(AddObject("C_INTRO"), nullptr);
    std::string media = project.GetAssetMediaFolder("C_INTRO").GetText();
    // The new cinematic's own video goes: the cases bring theirs.
    std::filesystem::remove_all(platform::ToOsPath(media.c_str()));
    std::filesystem::create_directories(platform::ToOsPath(media.c_str()));
    SMem video;
    ASSERT_TRUE(video.LoadResource("BINARY", 150, SResourceModule::GetProgram()));
    struct CASE {
        const char* name;
        bool readable;
    };
    // A video named after the native language wins over the first one listed.
    const CASE cases[] = {{"INTRO.mp4", true}, {"AAA.mp4", false}};
    // The cases build on each other: INTRO.mp4 is still in the folder when AAA.mp4 joins it.
    // AAA.mp4 is then listed first, and as it cannot be read the call fails; the readable
    // INTRO.mp4 is not tried instead.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // MakeFile takes a path inside the temporary tree, so the project folder is cut off the
        // front of media and ProjectRelative puts its own prefix there.
        if (c.readable)
            ASSERT_TRUE(video.SaveFile((media + c.name).c_str()));
        else
            MakeFile(ProjectRelative(media.substr(project.GetProjectFolder().GetLength()) + c.name),
                     "not a video");
        // Without this, the picture of one case could be taken for the result of the next.
        std::filesystem::remove(ProjectOs("TEMP/C_INTRO.png"));
        EXPECT_EQ(pipeline.MakeThumbnail("C_INTRO", temp.c_str()), c.readable);
        EXPECT_EQ(HasThumbnail("C_INTRO"), c.readable);
    }
    // The unreadable AAA.mp4 is still there, so success now shows that the name of the native
    // language is looked for before the listing is used.
    ASSERT_TRUE(video.SaveFile(
        (media + project.GetNativeLanguageName().GetText() + ".mp4").c_str()));
    EXPECT_TRUE(pipeline.MakeThumbnail("C_INTRO", temp.c_str()));
    std::pair<int, int> size = PictureSize(temp + "C_INTRO.png");
    EXPECT_GT(size.first, 0);
    EXPECT_LE(size.first, kThumbnailWidth);
}

namespace {

class EffectThumbnails : public Thumbnails, protected GraphicsDevice {
protected:
    // The thumbnail as decoded; empty when it does not load.
    void LoadThumbnail(const char* name, SImage& image) const {
        SMem file;
        if (file.LoadFile((temp + name + ".png").c_str())) image.Load(&file, -1);
    }
};

} // namespace

TEST_F(EffectThumbnails, TheSamplePictureGoesThroughTheEffectsItems) {
    SJsonObj* effect = AddObject("E_GLOW");
    ASSERT_NE(effect, nullptr);
    // Takes out the whole "effect" member, if there is one, so that the call below has to create
    // it together with its list.
    int member = effect->FindKey("effect");
    if (member >= 0) effect->RemoveAt(member);
    ASSERT_TRUE(pipeline.MakeThumbnail("E_GLOW", temp.c_str()));
    SJsonItem* items = effect->GetObj("effect")->Get("items");
    ASSERT_NE(items, nullptr) << "an effect without items gains an empty list";
    EXPECT_TRUE(items->IsArray());
    EXPECT_EQ(SJsonItem::AsArray(items)->GetCount(), 0);
    SImage plain;
    LoadThumbnail("E_GLOW", plain);
    SImage sample;
    ASSERT_TRUE(sample.LoadResource(520));
    EXPECT_EQ(sample.kind, SImage::kKindOpaque);
    ASSERT_EQ(plain.width, 300);
    ASSERT_EQ(plain.height, 169);
    // Compares about 1500 points, each at the same coordinates in both pictures. The top byte is
    // forced to 0xFF on both sides because only the colours matter: the sample is of the opaque
    // kind.
    for (int y = 0; y < 169; y += 7)
        for (int x = 0; x < 300; x += 5)
            ASSERT_EQ(PixelAt(plain, x, y) | 0xFF000000u, PixelAt(sample, x, y) | 0xFF000000u)
                << x << ", " << y;

    // Parses into the very array the effect holds, so the next thumbnail is made with this item.
    ASSERT_TRUE(SJsonItem::AsArray(items)->Parse(
        R"([{"name": "BCS", "enabled": true, "brightness": 0.25, "contrast": 1.0,
             "saturation": 1.0}])",
        nullptr));
    ASSERT_TRUE(pipeline.MakeThumbnail("E_GLOW", temp.c_str()));
    SImage bright;
    LoadThumbnail("E_GLOW", bright);
    SavePagePicture(bright, "effect-thumbnail-bcs");
    ASSERT_EQ(bright.width, 300);
    int brighter = 0;
    for (int y = 0; y < 169; y++)
        for (int x = 0; x < 300; x++) {
            uint32_t before = PixelAt(plain, x, y);
            uint32_t after = PixelAt(bright, x, y);
            // These shifts reach the three colour bytes; the alpha byte at 24 is left out.
            for (int shift : {0, 8, 16}) {
                int b = int(before >> shift & 0xFF);
                int a = int(after >> shift & 0xFF);
                // Equal is allowed, since a byte already at 255 cannot rise.
                ASSERT_GE(a, b) << x << ", " << y;
                if (a > b) brighter++;
            }
        }
    // The picture has 3 * 50700 colour bytes, so more than a third of them must have risen.
    EXPECT_GT(brighter, 300 * 169);

    // An asset of another kind is refused, and so is an effect that was never added.
    EXPECT_FALSE(pipeline.MakeEffectThumbnail("O_BOX", temp.c_str()));
    EXPECT_FALSE(pipeline.MakeEffectThumbnail("E_NONE", temp.c_str()));
    EXPECT_FALSE(HasThumbnail("E_NONE"));
}
