/*
 * Checks how atlas pages are named, composed from packed frames, and written to disk. ComposedPage
 * supplies a picture whose red top row reveals its orientation, wraps it in a packed rectangle and
 * lets ComposePage draw it, after which single pixels are compared. The later tests follow a page
 * through its two steps: WritePageFile leaves a temporary only if the visible picture changed, and
 * CommitPageFiles then puts it in place.
 */
#include "assets/AtlasPages.h"

#include <gtest/gtest.h>

#include <string>

#include "PipelineFixture.h"
#include "assets/RECT_PACK.h"
#include "common/BlankPng.h"
#include "common/ScopedEnvironment.h"
#include "core/disk/SDisk.h"
#include "core/geometry/RECT_XYWHR.h"
#include "project/Preferences.h"

namespace {

TEST(AtlasPages, PageFilesCarryAtLeastFourDigits) {
    struct CASE {
        int page;
        const char* name;
    } cases[] = {{0, "0000.png"}, {3, "0003.png"}, {12345, "12345.png"}, {10000, "10000.png"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_STREQ(GetPageFileName(c.page).GetText(), c.name);
    }
}

TEST(AtlasPages, ThePageSideIsThePowerOfTwoThatHoldsTheExtent) {
    // The larger side decides: 700 x 300 needs 1024, and an exact power such as 512 is kept. An
    // empty extent still gives a side of 1. The limit wins over the extent, so 65 with a limit of
    // 64 gives 64 and not 128.
    struct CASE {
        int w, h, limit, side;
    } cases[] = {{700, 300, 2048, 1024},
                 {512, 512, 2048, 512},
                 {256, 10, 256, 256},
                 {0, 0, 2048, 1},
                 {65, 3, 64, 64}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        RECT_PACK page;
        page.w = c.w;
        page.h = c.h;
        SImage image;
        ASSERT_TRUE(ComposePage(page, c.limit, true, image));
        EXPECT_EQ(image.width, c.side);
        EXPECT_EQ(image.height, c.side);
        EXPECT_EQ(PixelAt(image, 0, 0), 0u) << "transparent";
    }
}

class ComposedPage : public PipelineFixture {
protected:
    // A 30 x 50 picture whose top row is red and whose other rows are blue.
    std::string WriteTallPicture() {
        SImage image;
        EXPECT_TRUE(image.Create(30, 50, SImage::kKindAlpha));
        for (int y = 0; y < 50; y++)
            for (int x = 0; x < 30; x++)
                SetPixel(image, x, y, y == 0 ? 0xFF0000FFu : 0xFFFF0000u);
        std::string path = Path("tall.png");
        SavePicture(image, path);
        return path;
    }
    // The packed size w x h includes a border of 2 pixels on each side: a trim of 30 x 50 packs as
    // 34 x 54. With the corner at (10, 20), the picture itself therefore starts at (12, 22), the
    // origin the tests count from.
    RECT_XYWHR Rect(const std::string& path, int w, int h, bool rotated, REC2 trim) {
        RECT_XYWHR rect;
        rect.w = w;
        rect.h = h;
        rect.x = 10;
        rect.y = 20;
        rect.rotated = rotated;
        rect.name = path.c_str();
        rect.trim = trim;
        return rect;
    }
    void Compose(RECT_XYWHR& rect, SImage& image) {
        RECT_PACK page;
        page.w = 128;
        page.h = 128;
        // The page holds a pointer to the caller's rectangle, which must outlive the call.
        page.rects.push_back(&rect);
        EXPECT_TRUE(ComposePage(page, 2048, true, image));
    }
};

TEST_F(ComposedPage, ATurnedFrameLiesOnItsSideWithItsTopRowOnTheRight) {
    // Turned, the packed sides swap to 54 x 34 while the trim keeps the picture's own 30 x 50.
    // Source row y lands in column 12 + 49 - y, so row 0 is column 61 and row 49 is column 12.
    // Each row has one colour, so the test does not tell which way a row runs down its column.
    RECT_XYWHR rect = Rect(WriteTallPicture(), 54, 34, true, REC2{0, 0, 30, 50});
    SImage page;
    Compose(rect, page);
    SavePagePicture(page, "ComposedPage-turned");
    EXPECT_EQ(PixelAt(page, 12 + 49, 22), 0xFF0000FFu) << "the top row is the right column";
    EXPECT_EQ(PixelAt(page, 12 + 49, 22 + 29), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(page, 12, 22), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(page, 12 + 50, 22), 0u) << "nothing past the frame";
    EXPECT_EQ(PixelAt(page, 12, 22 + 30), 0u);
}

TEST_F(ComposedPage, UnusableTrimsAndTinySidesDrawNothing) {
    std::string path = WriteTallPicture();
    // Each case differs from a drawable frame in one respect. The first trim starts at x 40 in a
    // picture 30 wide, and a packed width of 4 leaves nothing between its two borders.
    struct CASE {
        const char* name;
        RECT_XYWHR rect;
    } cases[] = {
        {"trim outside the picture", Rect(path, 34, 54, false, REC2{40, 0, 30, 50})},
        {"no trim", Rect(path, 34, 54, false, REC2{0, 0, 0, 0})},
        {"packed 4 wide", Rect(path, 4, 54, false, REC2{0, 0, 30, 50})},
        {"a missing file", Rect(Path("none.png"), 34, 54, false, REC2{0, 0, 30, 50})},
        {"a shared frame", Rect(path, 34, 54, false, REC2{0, 0, 30, 50})},
    };
    cases[4].rect.index2 = 0;
    for (CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SImage page;
        Compose(c.rect, page);
        bool empty = true;
        // Every byte is tested, not just alpha, so colour left under transparent pixels would fail
        // too.
        for (int i = 0; i < page.byteSize; i++)
            empty = empty && page.pixels[size_t(i)] == 0;
        EXPECT_TRUE(empty);
    }
}

TEST_F(ComposedPage, ATrimPastThePictureLeavesItsRestTransparent) {
    // The trim asks for 40 columns from x 20, but the picture ends at 30. Only 10 columns exist
    // and fill page columns 12 to 21; column 22 on stays clear. Row 23 is source row 1, below the
    // red one.
    RECT_XYWHR rect = Rect(WriteTallPicture(), 44, 54, false, REC2{20, 0, 40, 50});
    SImage page;
    Compose(rect, page);
    EXPECT_EQ(PixelAt(page, 12 + 9, 23), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(page, 12 + 10, 23), 0u);
}

TEST_F(ComposedPage, PicturesClaimingHugeSidesAreNotRead) {
    // The two widths sit on either side of the limit: 16384 is still read, 16385 is refused and
    // leaves the image without pixels.
    MakeFile("huge.png", BlankPng(16385, 2));
    MakeFile("wide.png", BlankPng(16384, 2));
    SImage image;
    EXPECT_FALSE(LoadPictureFile(Path("huge.png").c_str(), image));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_TRUE(LoadPictureFile(Path("wide.png").c_str(), image));
    MakeFile("cut.png", BlankPng(20, 20).substr(0, 60));
    EXPECT_FALSE(LoadPictureFile(Path("cut.png").c_str(), image));
}

TEST_F(ComposedPage, OneWorkerCountsThePagesInOrder) {
    // Set before the preference is written, so that the setting goes to a configuration folder
    // inside the test's tree. The switches are reset afterwards to pick it up.
    ScopedEnvironment config("XDG_CONFIG_HOME", Os("config").c_str());
    SetSetting("no_mt", "1", /*compressed=*/false);
    switches.Reset();
    ASSERT_EQ(switches.GetThreadCount(), 1);
    SJsonObj* object = AddObject("O_BOX");
    SJsonObj frames;
    ASSERT_TRUE(
        frames.Parse(R"({"anims":[{"name":"A","groupType":2,"dirs":[{"name":"RIGHT","count":1}]},
        {"name":"B","groupType":2,"dirs":[{"name":"RIGHT","count":1}]},
        {"name":"C","groupType":2,"dirs":[{"name":"RIGHT","count":1}]}]})",
                     nullptr));
    // The object's own animations are removed first, so that the three copied in are the only ones
    // and give three packs.
    object->RemoveAt(object->FindKey("anims"));
    frames.CopyMemberTo("anims", object);
    ASSERT_TRUE(pipeline.PackTextures(object, 100, false));
    // Other messages may come earlier, so only the last three are compared. With one worker their
    // order is fixed.
    std::vector<std::string> pages(host.texts.end() - 3, host.texts.end());
    EXPECT_EQ(pages,
              (std::vector<std::string>{"Generating packs\x85 1/3", "Generating packs\x85 2/3",
                                        "Generating packs\x85 3/3"}));
    switches.Reset();
}

} // namespace

namespace {

// A page that shows what the new one shows stays byte for byte: the build's PNG
// repair fills the colour under transparent pixels, and a fix after a build must
// not undo it. Any change that shows replaces it.
TEST_F(ComposedPage, APageShowingTheSamePictureIsKept) {
    struct CASE {
        const char* name;
        int side;
        uint32_t pixel; // 0xAABBGGRR of pixel (0, 0); the others stay transparent black
        bool kept;
        // A temporary of another picture, as an interrupted call leaves it.
        bool leftOver;
    } cases[] = {{"colour under a transparent pixel", 1, 0x00FF8040u, true, false},
                 {"a pixel that shows", 1, 0xFF000000u, false, false},
                 {"another size", 2, 0u, false, false},
                 {"kept beside a temporary left over", 1, 0x00FF8040u, true, true}};
    MakeFolder("pack");
    const SString folder = SString(Path("pack\\").c_str());
    const std::string page = Path("pack\\0000.png");
    const std::string part = Path("pack\\0000.part");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SImage old;
        ASSERT_TRUE(old.Create(c.side, c.side, SImage::kKindAlpha));
        SetPixel(old, 0, 0, c.pixel);
        SavePicture(old, page);
        const std::string before = ReadFile("pack/0000.png");
        if (c.leftOver) {
            // Its side of 3 matches no expected page. If the temporary survived WritePageFile, the
            // commit would put it in place and the checks below would fail.
            SImage other;
            ASSERT_TRUE(other.Create(3, 3, SImage::kKindAlpha));
            SavePicture(other, part);
        }
        // An empty page: one transparent black pixel.
        RECT_PACK empty;
        SImage image;
        ASSERT_TRUE(WritePageFile(empty, 0, folder, 2048, true, image));
        EXPECT_EQ(ShowSamePicture(SString(page.c_str()), image), c.kept);
        // No temporary may remain for a kept page, not even an old one, since the commit takes a
        // temporary as the new page.
        EXPECT_EQ(SDisk().FileExists(part.c_str()), !c.kept);
        ASSERT_TRUE(CommitPageFiles(folder, 1));
        EXPECT_EQ(ReadFile("pack/0000.png") == before, c.kept);
        SImage now;
        ASSERT_TRUE(LoadPictureFile(page.c_str(), now));
        EXPECT_EQ(now.width, c.kept ? c.side : 1);
    }
}

// A page that neither has a file nor was written fails the commit.
TEST_F(ComposedPage, APageWithNeitherFileNorTemporaryFailsTheCommit) {
    MakeFolder("pack");
    // One page is expected, but the folder is empty.
    EXPECT_FALSE(CommitPageFiles(SString(Path("pack\\").c_str()), 1));
}

} // namespace
