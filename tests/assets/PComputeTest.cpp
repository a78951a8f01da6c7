/*
 * Checks the compute solidify pass, which gives a fully transparent pixel the colour of a visible
 * neighbour and leaves its alpha at 0. Tests that call Process on a job run Init first, fetch the
 * job by its index with FindSolidifyJob and compare the image, changed in place, with a copy or a
 * reference taken before the call. Tests of SolidifyImage compare with SImage::Solidify instead,
 * as both ways must give the same pixels whether or not a job can do the work. FailingCompute
 * swaps in jobs that cannot start, to check the way out when Init fails.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "assets/PCompute.h"
#include "assets/PComputeEffect.h"
#include "assets/PComputeSolidify.h"
#include "assets/PipelineFixture.h"
#include "common/ImagePixels.h"
#include "graphics/SImage.h"
#include "project/PSwitches.h"

namespace {

// The one pass read from one buffer and written to another.
std::vector<uint32_t> OnePassReference(const SImage& image) {
    // Index i of both tables gives one neighbour: the row above from left to right, then left and
    // right, then the row below. The order decides the result, since the search stops at the first
    // visible one.
    static const int kDx[] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static const int kDy[] = {-1, -1, -1, 0, 0, 1, 1, 1};
    // A separate output keeps the source unchanged during the pass, so a pixel filled a moment ago
    // never serves as a neighbour for the next one.
    std::vector<uint32_t> out;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            uint32_t p = PixelAt(image, x, y);
            if ((p >> 24) == 0)
                for (int i = 0; i < 8; i++) {
                    int nx = x + kDx[i], ny = y + kDy[i];
                    if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
                    uint32_t n = PixelAt(image, nx, ny);
                    if ((n >> 24) == 0) continue;
                    // Only the colour is taken over; the pixel's own alpha of 0 stays. A neighbour
                    // 0xFF123456 gives 0x00123456.
                    p = (n & 0xFFFFFFu) | (p & 0xFF000000u);
                    break;
                }
            out.push_back(p);
        }
    return out;
}

// Lists the pixels row by row, in the same order as OnePassReference, so that the two vectors can
// be compared directly.
std::vector<uint32_t> WordsOf(const SImage& image) {
    std::vector<uint32_t> out;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            out.push_back(PixelAt(image, x, y));
    return out;
}

// Each pixel transparent with the chance given in percent, of a random colour
// and an alpha from 1 to 255 otherwise.
void FillRandom(SImage& image, int w, int h, int transparentPercent, unsigned seed) {
    // A fatal assertion leaves only this helper, not the test that called it, and needs a function
    // returning void.
    ASSERT_TRUE(image.Create(w, h, SImage::kKindAlpha));
    // A fixed seed repeats the same picture in each run, so a failure can be reproduced.
    std::mt19937 random(seed);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t color = random() & 0xFFFFFFu;
            // The draw is 0 to 99, so 100 percent makes every pixel transparent and 0 percent
            // none. Transparent pixels keep their random colour, which lets a test see whether the
            // pass replaced it.
            uint32_t alpha = int(random() % 100) < transparentPercent ? 0 : 1 + random() % 255;
            SetPixel(image, x, y, color | alpha << 24);
        }
}

// The image solidified by the compute context equals its own Solidify's.
void ExpectTheProcessorWay(PCompute& compute, SImage& image, bool useGpu) {
    SImage expected;
    ASSERT_TRUE(expected.Create(image.width, image.height, SImage::kKindAlpha));
    // The copy has to be made before SolidifyImage changes the image in place.
    ASSERT_TRUE(expected.Blit(0, 0, &image, 0, 0, -1, -1));
    compute.SolidifyImage(image, 0, useGpu);
    expected.Solidify();
    EXPECT_EQ(PixelsOf(image), PixelsOf(expected));
}

// A job that reports failure from Init, before it has processed anything.
class FailingJob : public PComputeThread {
public:
    using PComputeThread::PComputeThread;
    bool Init() override { return false; }
    bool Process(SImage*) override { return false; }
};

// Hands out failing jobs through MakeJob, which makes PCompute::Init fail without any change to
// the real jobs.
class FailingCompute : public PCompute {
public:
    using PCompute::PCompute;

protected:
    std::unique_ptr<PComputeThread> MakeJob(PComputeEffect& effect) override {
        return std::make_unique<FailingJob>(effect);
    }
};

// The members are built in this order and destroyed in reverse, so the host and switches given to
// compute outlive it. Each test gets its own fixture and therefore a context on which Init has not
// yet been called.
class ComputeFixture : public testing::Test {
protected:
    PSwitches switches;
    RecordingAssetHost host;
    PCompute compute{host, switches};
};

} // namespace

TEST_F(ComputeFixture, OnePassMatchesTheTwoBufferReference) {
    struct CASE {
        const char* name;
        int w, h, transparentPercent;
    };
    const CASE cases[] = {
        {"sides not multiples of 16", 37, 21, 70},  {"fully transparent", 20, 18, 100},
        {"fully opaque", 17, 33, 0},                {"one pixel", 1, 1, 50},
        {"one row", 41, 1, 60},                     {"one column", 1, 29, 60},
        {"mostly transparent", 64, 48, 95},
    };
    ASSERT_TRUE(compute.Init());
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SImage image;
        // Each case has its own seed made from its sides: 37 x 21 gives 37 * 131 + 21 = 4868.
        FillRandom(image, c.w, c.h, c.transparentPercent, unsigned(c.w * 131 + c.h));
        // Taken before Process, which overwrites the image it reads.
        std::vector<uint32_t> expected = OnePassReference(image);
        ASSERT_TRUE(compute.FindSolidifyJob(0)->Process(&image));
        EXPECT_EQ(WordsOf(image), expected);
    }
}

TEST_F(ComputeFixture, NeighboursAreTakenInTheirFixedOrder) {
    ASSERT_TRUE(compute.Init());
    PComputeSolidify* job = compute.FindSolidifyJob(0);
    ASSERT_NE(job, nullptr);
    // A transparent centre with visible neighbours from the last in the order
    // to the first: each time the first one present wins.
    const int kDx[] = {-1, 0, 1, -1, 1, -1, 0, 1};
    const int kDy[] = {-1, -1, -1, 0, 0, 1, 1, 1};
    // With first = 5, neighbours 5, 6 and 7 are visible with the colours 0x15, 0x16 and 0x17, and
    // the centre must become 0x15.
    for (int first = 7; first >= 0; first--) {
        SCOPED_TRACE(first);
        SImage image;
        ASSERT_TRUE(image.Create(3, 3, SImage::kKindAlpha));
        // A colour that no neighbour has, so a centre left unfilled cannot pass.
        SetPixel(image, 1, 1, 0x00ABCDEFu);
        // Alpha 1 is the smallest that counts as visible. Neighbours before first stay as Create
        // leaves them, and the test relies on their being transparent.
        for (int i = first; i < 8; i++)
            SetPixel(image, 1 + kDx[i], 1 + kDy[i], 0x01000010u + uint32_t(i));
        ASSERT_TRUE(job->Process(&image));
        EXPECT_EQ(PixelAt(image, 1, 1), 0x00000010u + uint32_t(first));
        // The neighbour that gave its colour must itself be unchanged, as only transparent pixels
        // are written.
        EXPECT_EQ(PixelAt(image, 1 + kDx[first], 1 + kDy[first]), 0x01000010u + uint32_t(first));
    }
    // A corner looks only at its three neighbours inside.
    SImage corner;
    ASSERT_TRUE(corner.Create(2, 2, SImage::kKindAlpha));
    // For the pixel (0, 0) the order inside the image is (1, 0), (0, 1), (1, 1). Only the last is
    // visible, so the search has to go past two transparent ones and skip five positions outside.
    SetPixel(corner, 1, 1, 0xFF123456u);
    ASSERT_TRUE(job->Process(&corner));
    EXPECT_EQ(PixelAt(corner, 0, 0), 0x00123456u);
}

TEST_F(ComputeFixture, ImagesWithoutAlphaStayAsTheyAre) {
    SImage image;
    ASSERT_TRUE(image.Create(9, 7, SImage::kKindOpaque));
    // The top byte is 0, so a pass that ignored the image kind would take this pixel for a
    // transparent one.
    SetPixel(image, 3, 3, 0x00112233u);
    std::vector<uint8_t> before = PixelsOf(image);
    ASSERT_TRUE(compute.Init());
    EXPECT_TRUE(compute.FindSolidifyJob(0)->Process(&image));
    EXPECT_EQ(PixelsOf(image), before);
}

TEST_F(ComputeFixture, TooLargeFramesGoTheProcessorWay) {
    SImage image;
    // One column more than 2048 x 2048: 4196352 pixels instead of 4194304.
    FillRandom(image, 2049, 2048, 30, 7);
    ASSERT_TRUE(compute.Init());
    std::vector<uint8_t> before = PixelsOf(image);
    // A refused image must come back untouched, because the processor way then starts from the
    // same pixels.
    EXPECT_FALSE(compute.FindSolidifyJob(0)->Process(&image));
    EXPECT_EQ(PixelsOf(image), before);
    ExpectTheProcessorWay(compute, image, /*useGpu=*/true);
}

TEST_F(ComputeFixture, WithoutTheGpuTheProcessorWayIsTaken) {
    SImage image;
    FillRandom(image, 40, 30, 97, 3);
    ExpectTheProcessorWay(compute, image, /*useGpu=*/false);
    // Init was not called here, and SolidifyImage must not have set up an effect or logged a line
    // by itself.
    EXPECT_EQ(compute.GetEffectCount(), 0);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(ComputeFixture, ConcurrentInitMakesOneEffectOfAJobPerWorker) {
    std::vector<std::thread> threads;
    // Each char is an object of its own, so the threads can write their answers without a lock. A
    // vector<bool> packs several answers into one byte, and the writes would race.
    std::vector<char> answers(8, 0);
    for (int i = 0; i < 8; i++)
        threads.emplace_back([this, &answers, i] { answers[size_t(i)] = compute.Init(); });
    for (std::thread& thread : threads)
        thread.join();
    for (char answer : answers)
        EXPECT_TRUE(answer);
    ASSERT_EQ(compute.GetEffectCount(), 1);
    // Jobs are numbered from 0 to workers - 1, and an index past the last gives null rather than a
    // job.
    int workers = switches.GetThreadCount();
    EXPECT_EQ(compute.GetEffect(0)->GetJobCount(), workers);
    EXPECT_NE(compute.FindSolidifyJob(workers - 1), nullptr);
    EXPECT_EQ(compute.FindSolidifyJob(workers), nullptr);
    // One line for eight callers shows that the setup ran once. The later call also succeeds and
    // adds no second line.
    EXPECT_EQ(host.lines, std::vector<std::string>{"Compute initialized on the processor."});
    EXPECT_TRUE(compute.Init());
    EXPECT_EQ(host.lines.size(), 1u);
}

TEST(ComputeFailure, AFailedJobFailsInitForGoodWithoutALine) {
    PSwitches switches;
    RecordingAssetHost host;
    FailingCompute compute(host, switches);
    EXPECT_FALSE(compute.Init());
    // Asking again must not turn the failure into success, nor leave a half-made effect whose jobs
    // could be found.
    EXPECT_FALSE(compute.Init());
    EXPECT_EQ(compute.GetEffectCount(), 0);
    EXPECT_EQ(compute.FindSolidifyJob(0), nullptr);
    EXPECT_TRUE(host.lines.empty());
    // Its callers solidify on the processor.
    SImage image;
    FillRandom(image, 20, 20, 95, 5);
    ExpectTheProcessorWay(compute, image, /*useGpu=*/true);
}
