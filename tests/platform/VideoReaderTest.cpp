/*
 * Checks that the video reader describes a stream, decodes its frames in order, rewinds, and
 * refuses input that is no video or claims too large a frame. One fixture computes raw frames, has
 * the ffmpeg program encode them without loss and keeps the file's bytes in memory; its tests
 * compare decoded frames byte for byte with the computed ones. The limit tests spell out small
 * YUV4MPEG2 streams instead, so they run without that program. A frame can be fetched once
 * StartDecoding and then DecodeFrame have succeeded.
 */
#include "platform/VideoReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/MemoryInput.h"

namespace {

constexpr int kWidth = 16, kHeight = 8, kFrames = 10;
// I420 is a full luma plane and two chroma planes of a quarter of its size: 128 + 2 * 32 = 192
// bytes.
constexpr int kFrameSize = kWidth * kHeight * 3 / 2;

// The raw I420 frame n: luma 16 + 20n over a little pattern, chroma varied too.
std::string RawFrame(int n) {
    std::string frame(kFrameSize, '\0');
    // The first 128 bytes are luma. The step of 20 between frames is larger than the pattern's 0
    // to 6, so luma differs at every pixel from one frame to the next. The highest value is 16 +
    // 20 * 9 + 6 = 202, which still fits a byte.
    for (int i = 0; i < kFrameSize; ++i)
        frame[size_t(i)] = char(i < kWidth * kHeight ? 16 + 20 * n + i % 7 : 64 + i % 13 + n);
    return frame;
}

// A lossless 16 x 8 video of kFrames frames at 10/1, made once.
class VideoReaderTest : public testing::Test {
protected:
    // Each early return leaves s_video empty, and SetUp takes that as the sign to skip the test
    // instead of failing it.
    static void SetUpTestSuite() {
        if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) return;
        char name[] = "/tmp/varnok-videoreader-XXXXXX";
        if (!mkdtemp(name)) return;
        s_folder = name;
        {
            // The inner scope closes the stream, so all frames are written out before ffmpeg reads
            // the file.
            std::ofstream raw(s_folder + "/raw.yuv", std::ios::binary);
            for (int n = 0; n < kFrames; ++n)
                raw << RawFrame(n);
        }
        // Raw video has no header, so pixel format, size and rate must be given ahead of the
        // input. FFV1 is lossless, which is what lets the tests ask for equal bytes.
        std::string command = "ffmpeg -nostdin -loglevel error -f rawvideo -pix_fmt yuv420p "
                              "-s 16x8 -r 10 -i '" +
                              s_folder + "/raw.yuv' -c:v ffv1 '" + s_folder + "/ramp.mkv'";
        if (std::system(command.c_str()) != 0) return;
        std::ifstream file(s_folder + "/ramp.mkv", std::ios::binary);
        s_video.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static void TearDownTestSuite() {
        // The folder stays until the whole suite is done, because NamedFilesAreNotOpened needs
        // ramp.mkv on disk.
        if (!s_folder.empty()) std::filesystem::remove_all(s_folder);
    }
    void SetUp() override {
        if (s_video.empty()) GTEST_SKIP() << "ffmpeg is not installed or failed";
    }

    static std::unique_ptr<platform::VideoReader> Open(std::string bytes, int failAfter = -1) {
        return platform::VideoReader::Open(std::make_unique<MemoryInput>(bytes, failAfter));
    }
    // Returns an empty string when the reader has no frame to give. The buffer is sized for 16 x
    // 8, so this must not be used on a reader of a larger video.
    static std::string Frame(platform::VideoReader& reader) {
        std::string frame(size_t(platform::VideoReader::GetI420Size(kWidth, kHeight)), '\0');
        if (!reader.GetFrameI420(reinterpret_cast<uint8_t*>(frame.data()))) return {};
        return frame;
    }

    static std::string s_folder;
    static std::string s_video;
};

std::string VideoReaderTest::s_folder;
std::string VideoReaderTest::s_video;

} // namespace

TEST(VideoReaderI420, PlanesRoundUpAtOddSizes) {
    EXPECT_EQ(platform::VideoReader::GetI420Size(16, 8), 16 * 8 + 2 * 8 * 4);
    // Each chroma side is halved and rounded up: 15 x 9 has chroma planes of 8 x 5, which makes
    // 135 + 80 = 215 bytes.
    EXPECT_EQ(platform::VideoReader::GetI420Size(15, 9), 15 * 9 + 2 * 8 * 5);
    EXPECT_EQ(platform::VideoReader::GetI420Size(1, 1), 3);
    // An empty side gives -1, and so does a size whose byte count, about 6.4 billion here, does
    // not fit an int.
    EXPECT_EQ(platform::VideoReader::GetI420Size(0, 8), -1);
    EXPECT_EQ(platform::VideoReader::GetI420Size(65536, 65536), -1);
}

TEST_F(VideoReaderTest, DescribesTheStream) {
    auto reader = Open(s_video);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetWidth(), kWidth);
    EXPECT_EQ(reader->GetHeight(), kHeight);
    int numerator = 0, denominator = 0;
    ASSERT_TRUE(reader->GetFrameRate(numerator, denominator));
    // The quotient is compared, not the two numbers, so a rate given as 20/2 would do as well.
    EXPECT_EQ(double(numerator) / denominator, 10.0);
    // Ten frames at 10 a second last one second, so the duration counts units of 100 nanoseconds.
    EXPECT_EQ(reader->GetDuration(), 10000000);
}

TEST_F(VideoReaderTest, DecodesEveryFrameInOrderAndKeepsTheLast) {
    auto reader = Open(s_video);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->DecodeFrame()); // not started
    ASSERT_TRUE(reader->StartDecoding());
    EXPECT_EQ(Frame(*reader), ""); // nothing decoded yet
    for (int n = 0; n < kFrames; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(reader->DecodeFrame());
        EXPECT_EQ(Frame(*reader), RawFrame(n));
    }
    EXPECT_FALSE(reader->DecodeFrame());
    EXPECT_FALSE(reader->DecodeFrame());
    EXPECT_EQ(Frame(*reader), RawFrame(kFrames - 1));
}

TEST_F(VideoReaderTest, RewindStartsAgainAtTheFirstFrame) {
    auto reader = Open(s_video);
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(reader->StartDecoding());
    // Rewinds from the middle, from past the end, with nothing decoded and after a single frame.
    // The second case makes 11 calls, the last of which fails, so the rewind also has to undo
    // having reached the end.
    for (int stop : {3, kFrames + 1, 0, 1}) {
        SCOPED_TRACE(stop);
        ASSERT_TRUE(reader->Rewind());
        for (int n = 0; n < stop; ++n)
            reader->DecodeFrame();
        ASSERT_TRUE(reader->Rewind());
        ASSERT_TRUE(reader->DecodeFrame());
        EXPECT_EQ(Frame(*reader), RawFrame(0));
        ASSERT_TRUE(reader->DecodeFrame());
        EXPECT_EQ(Frame(*reader), RawFrame(1));
    }
}

TEST_F(VideoReaderTest, InputThatFailsOrIsNoVideo) {
    EXPECT_EQ(Open(""), nullptr);
    EXPECT_EQ(Open(std::string(4096, 'x')), nullptr);
    EXPECT_EQ(Open(s_video.substr(0, 40)), nullptr);
    EXPECT_EQ(platform::VideoReader::Open(nullptr), nullptr);

    // Reads that fail part-way end the frames early, keeping the last one.
    auto reader = Open(s_video, int(s_video.size()) / 2);
    ASSERT_NE(reader, nullptr);
    {
        ASSERT_TRUE(reader->StartDecoding());
        int frames = 0;
        // How many frames come out before the reads fail is left open, even none. Those that do
        // come must be whole, so the last one is compared with its raw frame.
        while (reader->DecodeFrame())
            ++frames;
        EXPECT_LT(frames, kFrames);
        if (frames > 0) {
            EXPECT_EQ(Frame(*reader), RawFrame(frames - 1));
        }
    }
}

// A header can claim any frame size: what no real video has is refused before
// a frame is allocated for it.
TEST(VideoReaderLimits, FrameSizesBeyondRealVideosAreRefused) {
    struct CASE {
        int width;
        int height;
        bool accepted;
    } cases[] = {
        {12000, 12000, false},
        {platform::VideoReader::kMaxFrameSide + 2, 16, false},
        {64, 48, true},
        {8192, 4320, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // No pixels follow the FRAME line, so Open has to go by the size that the header claims.
        std::string header = "YUV4MPEG2 W" + std::to_string(c.width) + " H" +
                             std::to_string(c.height) + " F25:1 Ip A1:1 C420jpeg\nFRAME\n";
        auto reader = platform::VideoReader::Open(std::make_unique<MemoryInput>(header));
        EXPECT_EQ(reader != nullptr, c.accepted);
    }
}

// The converter writes rows in wide pieces: at any frame size and any pixel
// format the caller's buffer takes the frame and nothing past it.
TEST(VideoReaderLimits, FramesFillTheirBufferAndNothingPastIt) {
    constexpr size_t kGuardBytes = 256;
    // Differs from the 0x80 that fills the input frames, so input bytes copied past the end would
    // show.
    constexpr char kGuard = char(0xA5);
    struct CASE {
        int width;
        int height;
        const char* chroma;
        size_t frameBytes; // the chroma planes' widths round up
    } cases[] = {
        {1, 8, "422", 1 * 8 + 2 * 1 * 8},   {3, 5, "420jpeg", 3 * 5 + 2 * 2 * 3},
        {7, 3, "444", 7 * 3 * 3},           {1, 1, "mono", 1},
        {17, 9, "422", 17 * 9 + 2 * 9 * 9},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " " << c.chroma);
        std::string video = "YUV4MPEG2 W" + std::to_string(c.width) + " H" +
                            std::to_string(c.height) + " F25:1 Ip A1:1 C" + c.chroma + "\n";
        video += "FRAME\n" + std::string(c.frameBytes, char(0x80));
        auto reader = platform::VideoReader::Open(std::make_unique<MemoryInput>(video));
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(reader->StartDecoding());
        ASSERT_TRUE(reader->DecodeFrame());
        // The output is I420 whatever the input's chroma layout. The 17 x 9 frame arrives in 4:2:2
        // as 153 + 2 * 9 * 9 = 315 bytes and leaves as 153 + 2 * 9 * 5 = 243.
        size_t size = size_t(platform::VideoReader::GetI420Size(c.width, c.height));
        std::string frame(size + kGuardBytes, kGuard);
        ASSERT_TRUE(reader->GetFrameI420(reinterpret_cast<uint8_t*>(frame.data())));
        EXPECT_TRUE(frame.substr(size) == std::string(kGuardBytes, kGuard));
    }
}

// A list that names other files: the reader only ever reads its own input.
TEST_F(VideoReaderTest, NamedFilesAreNotOpened) {
    std::filesystem::path folder = std::filesystem::current_path();
    // The list names ramp.mkv without a folder, so the test moves to where that name would be
    // found if the reader followed it. The working directory belongs to the whole process and is
    // put back before the result is checked.
    std::filesystem::current_path(s_folder);
    auto reader = Open("ffconcat version 1.0\nfile ramp.mkv\n");
    std::filesystem::current_path(folder);
    EXPECT_EQ(reader, nullptr);
}
