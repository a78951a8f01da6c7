#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "common/CoreRecords.h"
#include "common/ImagePixels.h"
#include "common/ScopedEnvironment.h"
#include "common/ServerThread.h"
#include "common/TempTree.h"
#include "core/io/SFile.h"
#include "core/net/SNetwork.h"
#include "editors/help/TUTORIAL.h"
#include "editors/help/TutorialPicture.h"
#include "graphics/SImage.h"
#include "platform/ImageLimits.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kCachedColour = 0xFF3366CC;

// Pictures served from "site", cached in "cache"; each row of a served picture has
// its row number as its red value, so the rows kept can be told.
class TutorialPictureTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        MakeFolder("site");
        MakeFolder("cache");
        m_server = std::make_unique<ServerThread>(Path("site\\"));
        ASSERT_NE(m_server->GetPort(), 0);
    }
    void TearDown() override {
        m_server.reset();
        TempTree::TearDown();
    }
    void Serve(const std::string& name, int width, int height) {
        Save(Path("site\\" + name), width, height,
             [](int y) { return kOpaque | uint32_t(y % 256); });
    }
    void Cache(const std::string& id, int width, int height) {
        Save(Path("cache\\" + id + ".png"), width, height, [](int) { return kCachedColour; });
    }
    // A PNG whose rows have the colours given.
    static void Save(const std::string& path, int width, int height,
                     const std::function<uint32_t(int)>& colourOfRow) {
        SImage image;
        ASSERT_TRUE(image.Create(width, height, SImage::kKindAlpha));
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                image.PlotPixel(x, y, colourOfRow(y), 0, 0);
        SFile file;
        ASSERT_TRUE(file.CreateWithoutFollowing(path.c_str()));
        ASSERT_TRUE(image.SavePng(&file, nullptr, /*grey=*/false));
    }
    TUTORIAL Record(const std::string& id, const std::string& served) const {
        TUTORIAL record;
        record.videoId = id.c_str();
        record.title = id.c_str();
        record.thumbnailAddress =
            ("http://127.0.0.1:" + std::to_string(m_server->GetPort()) + "/" + served).c_str();
        return record;
    }
    void Load(const TUTORIAL& record) {
        LoadTutorialPicture(record, Path("cache\\").c_str(), m_network, m_picture);
    }
    int RedAt(int x, int y) const { return int(PixelAt(m_picture, x, y) & 0xFF); }

    // The server's message window needs the core's records, as without the framework.
    CoreRecords m_records;
    ScopedEnvironment m_noProxy{"no_proxy", "*"}; // the server is local
    std::unique_ptr<ServerThread> m_server;
    SNetwork m_network;
    SImage m_picture;
};

} // namespace

TEST_F(TutorialPictureTest, ScalesToTheWidthAndKeepsRows22To155) {
    Serve("big.png", 480, 360);
    Load(Record("big", "big.png"));
    ASSERT_EQ(m_picture.width, kTutorialPictureWidth);
    ASSERT_EQ(m_picture.height, kTutorialPictureHeight);
    // 480 x 360 becomes 240 x 180: a kept row y shows the source rows near 2 (22 + y).
    for (int y : {0, 60, 133}) {
        SCOPED_TRACE(y);
        EXPECT_NEAR(RedAt(120, y), (2 * (22 + y) + 1) % 256, 2);
    }
    SImage cached;
    SFile file(Path("cache\\big.png").c_str(), /*write=*/false, /*read=*/true);
    ASSERT_TRUE(cached.Load(&file, -1));
    EXPECT_EQ(cached.width, kTutorialPictureWidth);
    EXPECT_EQ(cached.height, kTutorialPictureHeight);
}

TEST_F(TutorialPictureTest, AValidCacheIsUsedWithoutDownload) {
    Cache("warm", kTutorialPictureWidth, kTutorialPictureHeight);
    Load(Record("warm", "missing.png"));
    ASSERT_EQ(m_picture.height, kTutorialPictureHeight);
    EXPECT_EQ(PixelAt(m_picture, 5, 5), kCachedColour);
}

TEST_F(TutorialPictureTest, ACacheOfAnotherSizeIsReplaced) {
    Cache("stale", 100, 100);
    Serve("stale.png", 480, 360);
    Load(Record("stale", "stale.png"));
    EXPECT_EQ(m_picture.height, kTutorialPictureHeight);
    EXPECT_NE(PixelAt(m_picture, 5, 5), kCachedColour);
    SImage cached;
    SFile file(Path("cache\\stale.png").c_str(), /*write=*/false, /*read=*/true);
    ASSERT_TRUE(cached.Load(&file, -1));
    EXPECT_EQ(cached.height, kTutorialPictureHeight);
}

TEST_F(TutorialPictureTest, ACacheOfAnotherSizeStaysShownWhenTheDownloadFails) {
    Cache("offline", 100, 100);
    Load(Record("offline", "missing.png"));
    EXPECT_EQ(m_picture.width, 100);
    EXPECT_EQ(ReadFile("cache/offline.png").empty(), false);
}

TEST_F(TutorialPictureTest, AFlatPictureLeavesAnEmptyFileRetriedNextRun) {
    Serve("flat.png", 480, 44); // scaled height 22
    Load(Record("flat", "flat.png"));
    EXPECT_EQ(m_picture.pixels, nullptr);
    ASSERT_TRUE(OsExists("cache/flat.png"));
    EXPECT_TRUE(ReadFile("cache/flat.png").empty());
    Serve("flat.png", 480, 360);
    Load(Record("flat", "flat.png"));
    EXPECT_EQ(m_picture.height, kTutorialPictureHeight);
}

TEST_F(TutorialPictureTest, BadPicturesAndIdsWriteNothingOutsideTheCache) {
    MakeFile("site/junk.png", "not a picture");
    Load(Record("junk", "junk.png"));
    EXPECT_EQ(m_picture.pixels, nullptr);
    Serve("good.png", 480, 360);
    for (const char* id : {"../escape", "", "a/b", "a\\b"}) {
        SCOPED_TRACE(id);
        Load(Record(id, "good.png"));
        EXPECT_EQ(m_picture.pixels, nullptr);
    }
    EXPECT_FALSE(OsExists("escape.png"));
    EXPECT_EQ(OsNames("cache").size(), 0u);
}

namespace {
// An image of the size whose bytes follow from the seed.
void MakeNoise(SImage& image, int width, int height, int kind, uint32_t seed) {
    ASSERT_TRUE(image.Create(width, height, kind));
    std::mt19937 random(seed);
    for (int i = 0; i < image.byteSize; i++)
        image.pixels[size_t(i)] = uint8_t(random());
}
} // namespace

// Only the rows kept are scaled, and they are the bytes that scaling the whole
// picture and then cropping gives.
TEST(FitTutorialPicture, KeepsTheRowsThatScalingTheWholeThenCroppingGives) {
    struct CASE {
        int width, height, kind;
    } cases[] = {{480, 360, SImage::kKindAlpha},   {100, 300, SImage::kKindAlpha},
                 {1000, 700, SImage::kKindOpaque}, {240, 500, SImage::kKindAlpha},
                 {3, 900, SImage::kKindAlpha},     {240, 134, SImage::kKindOpaque},
                 {600, 70, SImage::kKindAlpha},    {37, 4, SImage::kKindOpaque}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SImage fitted, whole;
        MakeNoise(fitted, c.width, c.height, c.kind, uint32_t(c.width * 7 + c.height));
        MakeNoise(whole, c.width, c.height, c.kind, uint32_t(c.width * 7 + c.height));
        FitTutorialPicture(fitted);
        const int scaledHeight = int(float(c.height) / float(c.width) * 240.0f);
        ASSERT_TRUE(whole.Resize(240, scaledHeight, nullptr, SImage::kFilterBilinear));
        REC2 rows;
        rows.Set(0, 22, kTutorialPictureWidth, kTutorialPictureHeight);
        ASSERT_TRUE(whole.Crop(&rows, nullptr));
        ASSERT_EQ(fitted.width, kTutorialPictureWidth);
        ASSERT_EQ(fitted.height, kTutorialPictureHeight);
        EXPECT_EQ(fitted.kind, c.kind);
        EXPECT_EQ(PixelsOf(fitted), PixelsOf(whole));
    }
}

// A picture of 1 x 8900 is 240 x 2,136,000 once scaled, two gigabytes: its kept
// rows alone are made, at once, and so for the tallest picture the decoders take.
TEST(FitTutorialPicture, ANarrowPictureCostsOnlyItsKeptRows) {
    for (int height : {8900, 1 << 20, int(platform::kMaxImagePixels)}) {
        SCOPED_TRACE(height);
        SImage picture;
        ASSERT_TRUE(picture.Create(1, height, SImage::kKindAlpha));
        const auto start = std::chrono::steady_clock::now();
        FitTutorialPicture(picture);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(picture.width, kTutorialPictureWidth);
        EXPECT_EQ(picture.height, kTutorialPictureHeight);
        // Tens of milliseconds even with the sanitizers; scaled whole, 1 x 8900 took
        // half a minute and two gigabytes.
        EXPECT_LT(took, std::chrono::seconds(3));
    }
}
