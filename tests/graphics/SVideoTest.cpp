/*
 * Checks the video reader against tiny videos that the ffmpeg command makes once for the whole
 * suite, in a temporary folder. The sources are computed planes or plain colours, so the tests can
 * work out the expected pixels with the same integer formulas instead of storing pictures. The
 * static folder name and success flag carry the result of that set-up to each test, which is
 * skipped without ffmpeg and fails if the videos could not be made. The tests then go through
 * m_video for a file's info, single frames, reading within an open video, reuse of the image, and
 * cut or damaged files.
 */
#include "graphics/SVideo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/TempTree.h"
#include "graphics/SImage.h"

namespace {

bool HaveFfmpeg() {
    // The shell's own lookup answers: status 0 means the command was found.
    return std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
}

bool Ffmpeg(const std::string& arguments) {
    // The arguments pass through a shell, which is why Os puts its paths in quotes. With -nostdin
    // ffmpeg does not wait on the terminal, and -y lets it overwrite without asking.
    return std::system(("ffmpeg -nostdin -loglevel error -y " + arguments).c_str()) == 0;
}

// The luma of frame n of the ramp video; its chroma is neutral.
int RampLuma(int n) {
    // The ten frames run from 16 to 196, so each fits a byte and differs from its neighbours.
    return 16 + 20 * n;
}

// Chroma planes of the pattern video are 8 x 5 for its 15 x 9 pixels.
constexpr int kPatternWidth = 15, kPatternHeight = 9, kPatternChromaWidth = 8,
              kPatternChromaHeight = 5;

int PatternLuma(int row, int column) {
    // The largest value, at row 8 and column 14, is 16 + 210 + 16 = 242, which still fits a byte.
    return 16 + column * 15 + row * 2;
}
int PatternU(int chromaColumn) {
    // U varies by column alone and V by row alone, so swapped planes or swapped axes would change
    // the colours.
    return 16 + chromaColumn * 16;
}
int PatternV(int chromaRow) {
    return 240 - chromaRow * 16;
}

int Clamp(int value) {
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// Writes raw I420 frames for ffmpeg to encode losslessly.
void WriteRawVideo(const std::string& path) {
    std::ofstream raw(path, std::ios::binary);
    // Each frame is 128 bytes of luma followed by two 8 x 4 chroma planes of 128, the neutral
    // value: 192 bytes in all.
    for (int n = 0; n < 10; ++n) // the ramp: 16 x 8
        for (int i = 0; i < 16 * 8 + 2 * 8 * 4; ++i)
            raw.put(char(i < 16 * 8 ? RampLuma(n) : 128));
    // Planes follow each other as Y, U, V without padding: 135 + 40 + 40 = 215 bytes. The odd
    // sides round up for chroma, as ffmpeg expects of a 15 x 9 yuv420p frame.
    std::ofstream pattern(path + ".pattern", std::ios::binary);
    for (int row = 0; row < kPatternHeight; ++row)
        for (int column = 0; column < kPatternWidth; ++column)
            pattern.put(char(PatternLuma(row, column)));
    for (int row = 0; row < kPatternChromaHeight; ++row)
        for (int column = 0; column < kPatternChromaWidth; ++column)
            pattern.put(char(PatternU(column)));
    for (int row = 0; row < kPatternChromaHeight; ++row)
        for (int column = 0; column < kPatternChromaWidth; ++column)
            pattern.put(char(PatternV(row)));
}

// Tiny videos, made once for the suite:
//   solid.mp4     32 x 24, 25/1, 4 s of the colour 0x3366CC (MPEG-4 part 2)
//   faststart.mp4 the same with its index first, so that a cut copy still plays
//   ramp.mkv      16 x 8, 10 frames at 10/1, lossless, frame n of luma 16 + 20n
//   pattern.mkv   15 x 9, one lossless frame of varied luma and chroma
//   ntsc.mkv      a sound stream, then 16 x 16 video at 30000/1001 for 1 s
//   tone.wav      sound only
class SVideoTest : public TempTree {
protected:
    static void SetUpTestSuite() {
        // Both early returns leave s_made false. SetUp tells them apart by asking for ffmpeg
        // again.
        if (!HaveFfmpeg()) return;
        char name[] = "/tmp/varnok-video-XXXXXX";
        if (!mkdtemp(name)) return;
        s_media = name;
        std::string raw = s_media + "/raw.yuv";
        WriteRawVideo(raw);
        const std::string solid = "-f lavfi -i color=c=0x3366CC:s=32x24:r=25:d=4 -c:v mpeg4 "
                                  "-q:v 2 -pix_fmt yuv420p ";
        // The chain stops at the first command that fails, so s_made is true just when all the
        // videos exist.
        s_made = Ffmpeg(solid + Os("solid.mp4")) &&
                 Ffmpeg(solid + "-movflags +faststart " + Os("faststart.mp4")) &&
                 Ffmpeg("-f rawvideo -pix_fmt yuv420p -s 16x8 -r 10 -i " + raw + " -c:v ffv1 " +
                        Os("ramp.mkv")) &&
                 Ffmpeg("-f rawvideo -pix_fmt yuv420p -s 15x9 -r 10 -i " + raw +
                        ".pattern -c:v ffv1 " + Os("pattern.mkv")) &&
                 Ffmpeg("-f lavfi -i sine=d=1 -f lavfi -i color=c=gray:s=16x16:r=30000/1001:d=1 "
                        "-map 0:a -map 1:v -c:a pcm_s16le -c:v mpeg4 " +
                        Os("ntsc.mkv")) &&
                 Ffmpeg("-f lavfi -i sine=d=0.2 " + Os("tone.wav"));
    }
    static void TearDownTestSuite() {
        // Without a folder there is nothing to remove, and an empty path must not reach
        // remove_all.
        if (!s_media.empty()) std::filesystem::remove_all(s_media);
        s_media.clear();
        s_made = false;
    }
    void SetUp() override {
        TempTree::SetUp();
        // The skip has to come before the assertion, since a missing ffmpeg leaves s_made false as
        // well and would be reported as a failure.
        if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
        ASSERT_TRUE(s_made) << "ffmpeg could not make the test videos";
    }

    // Quoted for the shell. File calls in this suite build the path from s_media without the
    // quotes.
    static std::string Os(const std::string& name) { return "'" + s_media + "/" + name + "'"; }
    // Internal path of a suite video.
    static std::string Media(const std::string& name) {
        return platform::ToInternalPath((s_media + "/" + name).c_str());
    }
    // A copy of a suite video in the test's own folder, cut to length bytes.
    std::string CutCopy(const std::string& name, uintmax_t length) {
        // Cutting a copy keeps the shared video whole for the other tests.
        std::filesystem::copy_file(s_media + "/" + name, m_os + "/" + name);
        std::filesystem::resize_file(m_os + "/" + name, length);
        return Path(name);
    }

    // Walks the pixels as one packed run of four bytes each, red first. Alpha must be exactly 255
    // whatever the tolerance. A failed ASSERT leaves this helper alone, and the calling test goes
    // on.
    static void ExpectSolid(const SImage& image, int red, int green, int blue, int tolerance) {
        ASSERT_NE(image.pixels, nullptr);
        for (int i = 0; i < image.pixelCount; ++i) {
            const uint8_t* pixel = &image.pixels[size_t(i) * 4];
            ASSERT_NEAR(pixel[0], red, tolerance) << "pixel " << i;
            ASSERT_NEAR(pixel[1], green, tolerance) << "pixel " << i;
            ASSERT_NEAR(pixel[2], blue, tolerance) << "pixel " << i;
            ASSERT_EQ(pixel[3], 255) << "pixel " << i;
        }
    }

    static std::string s_media;
    static bool s_made;
    SVideo m_video;
};

std::string SVideoTest::s_media;
bool SVideoTest::s_made = false;

// Grey of a neutral-chroma luma by the integer formulas.
int Grey(int luma) {
    // With u = v = 128 the constants of the three colour formulas all come to -4640; for red, 409
    // * 128 - 56992. Luma 16 gives 128 >> 8 = 0, and luma 196 gives 53768 >> 8 = 210.
    return Clamp((298 * luma - 4640) >> 8);
}

} // namespace

TEST_F(SVideoTest, InfoOfAFourSecondVideo) {
    VIDEO_INFO info;
    ASSERT_TRUE(m_video.GetInfo(Media("solid.mp4").c_str(), info));
    EXPECT_EQ(info.width, 32);
    EXPECT_EQ(info.height, 24);
    EXPECT_EQ(info.framesPerSecond, 25);
    EXPECT_EQ(info.seconds, 4);
    EXPECT_EQ(info.frameCount, 100u);
    // GetInfo takes a path of its own and leaves no video open behind it.
    EXPECT_FALSE(m_video.IsOpen());
}

TEST_F(SVideoTest, RateOfThirtyThousandOverOneThousandAndOneRoundsUp) {
    VIDEO_INFO info;
    ASSERT_TRUE(m_video.GetInfo(Media("ntsc.mkv").c_str(), info));
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 16);
    // 30000 / 1001 is about 29.97, which must not be cut to 29. The sound stream comes first in
    // this file, so the reader also has to look past stream 0 for the video.
    EXPECT_EQ(info.framesPerSecond, 30);
    EXPECT_EQ(info.seconds, 1);
    SImage image;
    ASSERT_TRUE(m_video.LoadFrame(Media("ntsc.mkv").c_str(), 3, &image));
    EXPECT_EQ(image.width, 16);
}

TEST_F(SVideoTest, WhatIsNoVideoFailsWithTheRecordZeroed) {
    MakeFile("notes.txt", std::string(5000, 'n'));
    MakeFile("empty.mp4", "");
    for (std::string path : {Media("tone.wav"), Path("notes.txt"), Path("empty.mp4"),
                             Path("missing.mp4"), std::string()}) {
        SCOPED_TRACE(path);
        // Filled with sevens so that the zeros below can come from nothing but GetInfo clearing
        // the record on failure.
        VIDEO_INFO info{7, 7, 7, 7, 7};
        EXPECT_FALSE(m_video.GetInfo(path.c_str(), info));
        EXPECT_EQ(info.width, 0);
        EXPECT_EQ(info.height, 0);
        EXPECT_EQ(info.framesPerSecond, 0);
        EXPECT_EQ(info.frameCount, 0u);
        EXPECT_EQ(info.seconds, 0);
        SImage image;
        EXPECT_FALSE(m_video.LoadFrame(path.c_str(), 0, &image));
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST_F(SVideoTest, SolidColourFrame) {
    SImage image;
    ASSERT_TRUE(m_video.LoadFrame(Media("solid.mp4").c_str(), 50, &image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 24);
    EXPECT_EQ(image.kind, SImage::kKindOpaque);
    EXPECT_EQ(image.stride, 128);
    EXPECT_EQ(image.byteSize, 128 * 24);
    EXPECT_EQ(image.pixelCount, 32 * 24);
    // The codec is lossy, so the colour may be off by a few steps; the ramp and pattern videos
    // allow none.
    ExpectSolid(image, 0x33, 0x66, 0xCC, 4);
    // The video is closed again.
    EXPECT_FALSE(m_video.IsOpen());
    EXPECT_TRUE(m_video.GetPath().IsEmpty());
    EXPECT_EQ(m_video.GetWidth(), 0);
}

// Lossless frames check the formulas exactly, and which frame an index reaches.
TEST_F(SVideoTest, IndexReachesItsFrameAndPastTheEndTheLast) {
    struct Case {
        int index;
        int frame;
    };
    SImage image;
    // The last two indices lie past the ten frames and must settle on frame 9.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{4, 4}, Case{9, 9}, Case{10, 9}, Case{5000, 9}}) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(m_video.LoadFrame(Media("ramp.mkv").c_str(), c.index, &image));
        // Neighbouring frames are about 20 * 298 / 256 = 23 greys apart, so a zero tolerance also
        // catches being one frame off.
        int grey = Grey(RampLuma(c.frame));
        ExpectSolid(image, grey, grey, grey, 0);
    }
}

// One open video read forward decodes on, read back starts over; each index
// reaches the same frame as LoadFrame.
TEST_F(SVideoTest, OpenVideoReadsForwardAndBack) {
    ASSERT_TRUE(m_video.Open(Media("ramp.mkv").c_str()));
    EXPECT_EQ(m_video.GetFrameCount(), 10);
    SImage image;
    // The order covers a jump ahead, the next frame, the same frame twice, a step back, then 9 and
    // 11 after the end was already passed, and a return to the start.
    for (int index : {0, 3, 4, 4, 8, 2, 12, 9, 11, 0}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(m_video.ReadFrame(&image, index));
        const int grey = Grey(RampLuma(index < 9 ? index : 9));
        ExpectSolid(image, grey, grey, grey, 0);
    }
    EXPECT_TRUE(m_video.IsOpen());
    // A failed Open must also close the video that was open before, so the read that follows finds
    // nothing.
    EXPECT_FALSE(m_video.Open(Media("tone.wav").c_str()));
    EXPECT_FALSE(m_video.IsOpen());
    EXPECT_FALSE(m_video.ReadFrame(&image, 0));
}

TEST_F(SVideoTest, OddSizedFrameTakesChromaPerTwoByTwoPixels) {
    SImage image;
    ASSERT_TRUE(m_video.LoadFrame(Media("pattern.mkv").c_str(), 0, &image));
    ASSERT_EQ(image.width, kPatternWidth);
    ASSERT_EQ(image.height, kPatternHeight);
    for (int row = 0; row < kPatternHeight; ++row) {
        for (int column = 0; column < kPatternWidth; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            int y = 298 * PatternLuma(row, column);
            // Halving the index shares one chroma sample among two columns and two rows; column 14
            // has sample 7 to itself.
            int u = PatternU(column / 2);
            int v = PatternV(row / 2);
            const uint8_t* pixel = &image.pixels[size_t(row * image.stride + column * 4)];
            // At row 0, column 0 the luma is 16, u is 16 and v is 240. Red is (4768 + 98160 -
            // 56992) >> 8 = 179, while green and blue come out negative and clamp to 0.
            EXPECT_EQ(pixel[0], Clamp((y + 409 * v - 56992) >> 8));
            EXPECT_EQ(pixel[1], Clamp((y - 100 * u - 208 * v + 34784) >> 8));
            EXPECT_EQ(pixel[2], Clamp((y + 516 * u - 70688) >> 8));
            EXPECT_EQ(pixel[3], 255);
        }
    }
}

TEST_F(SVideoTest, ImageOfTheVideosSizeAndKindIsReused) {
    SImage image;
    ASSERT_TRUE(m_video.LoadFrame(Media("ramp.mkv").c_str(), 0, &image));
    // An unchanged address after the next load shows that the pixels were written into the same
    // buffer.
    const uint8_t* buffer = image.pixels.get();
    ASSERT_TRUE(m_video.LoadFrame(Media("ramp.mkv").c_str(), 2, &image));
    EXPECT_EQ(image.pixels.get(), buffer);
    ExpectSolid(image, Grey(RampLuma(2)), Grey(RampLuma(2)), Grey(RampLuma(2)), 0);

    // Another size, another kind, or no pixels at all: a new buffer.
    ASSERT_TRUE(m_video.LoadFrame(Media("solid.mp4").c_str(), 0, &image));
    EXPECT_EQ(image.width, 32);
    ExpectSolid(image, 0x33, 0x66, 0xCC, 4);
    // The size still fits, so the changed kind alone has to make the reader set the image up again
    // as opaque.
    image.kind = SImage::kKindAlpha;
    ASSERT_TRUE(m_video.LoadFrame(Media("solid.mp4").c_str(), 0, &image));
    EXPECT_EQ(image.kind, SImage::kKindOpaque);
    image.Free();
    EXPECT_EQ(image.width, 0);
    ASSERT_TRUE(m_video.LoadFrame(Media("solid.mp4").c_str(), 0, &image));
    ExpectSolid(image, 0x33, 0x66, 0xCC, 4);
}

TEST_F(SVideoTest, RefusesWhatCannotBeRead) {
    SImage image;
    EXPECT_FALSE(m_video.LoadFrame(Media("ramp.mkv").c_str(), -1, &image));
    EXPECT_FALSE(m_video.LoadFrame(Media("ramp.mkv").c_str(), 0, nullptr));
    EXPECT_FALSE(m_video.ReadFrame(&image, 0)); // nothing open
    // None of the refused calls may have allocated pixels.
    EXPECT_EQ(image.pixels, nullptr);
}

// A cut file plays up to the cut when its index comes first, and fails without
// an index; damaged bytes never bring the reader down.
TEST_F(SVideoTest, CutAndDamagedFiles) {
    const uintmax_t size = std::filesystem::file_size(s_media + "/faststart.mp4");
    SImage image;
    std::string cut = CutCopy("faststart.mp4", size * 2 / 3);
    // Frame 99 lies beyond the cut, so the load must fall back to a frame that can still be
    // decoded. All frames have one colour, so the check holds for whichever frame that is.
    ASSERT_TRUE(m_video.LoadFrame(cut.c_str(), 99, &image));
    ExpectSolid(image, 0x33, 0x66, 0xCC, 4);

    VIDEO_INFO info;
    // Without faststart the index sits at the end of the file, so losing the last 200 bytes spoils
    // it.
    std::string noIndex =
        CutCopy("solid.mp4", std::filesystem::file_size(s_media + "/solid.mp4") - 200);
    EXPECT_FALSE(m_video.GetInfo(noIndex.c_str(), info));
    EXPECT_FALSE(m_video.LoadFrame(noIndex.c_str(), 0, &image));

    for (const char* name : {"ramp.mkv", "solid.mp4"}) {
        SCOPED_TRACE(name);
        std::ifstream file(s_media + "/" + name, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // The first 32 bytes stay whole, so the start of the file still looks like a video. After
        // that one byte in 97 is changed, for certain, since the mask is not zero.
        for (size_t at = 32; at < bytes.size(); at += 97)
            bytes[at] = char(bytes[at] ^ 0x5A);
        MakeFile(std::string("damaged-") + name, bytes);
        std::string damaged = Path(std::string("damaged-") + name);
        // Either outcome is accepted, but a load that reports success must deliver an image.
        if (m_video.LoadFrame(damaged.c_str(), 5, &image)) {
            EXPECT_GT(image.width, 0);
            EXPECT_NE(image.pixels, nullptr);
        }
        // The answer does not matter here; the call has to return.
        m_video.GetInfo(damaged.c_str(), info);
    }
}
