/*
 * Feeds sound files held in memory to the audio reader and checks the 16-bit stereo samples that
 * come out at 44100 Hz. A test goes through the fixture's Open, which both creates the reader and
 * sets its output format, and then ReadAll, which drains that reader until it reports something
 * other than a sample. Wave files are generated with known contents so that order, level and
 * length can be checked; compressed sounds come from the test data.
 */
#include "platform/AudioReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/MemoryInput.h"
#include "common/TestPaths.h"
#include "common/WaveFile.h"

namespace {

using ReadResult = platform::AudioReader::ReadResult;

// Binary mode keeps the bytes as they are on disk. A missing file yields an empty string, which
// the reader refuses, so the test fails at its Open.
std::string ReadFixture(const char* name) {
    std::ifstream file(TestDataPath(std::string("sound/") + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class AudioReaderTest : public testing::Test {
protected:
    // True only if the bytes are recognised and the output format is accepted. Each call replaces
    // the reader, so reading starts again from the beginning.
    bool Open(std::string bytes, int failAfter = -1) {
        m_reader =
            platform::AudioReader::Open(std::make_unique<MemoryInput>(std::move(bytes), failAfter));
        return m_reader && m_reader->SetPcmOutput(2, 44100);
    }
    // Every sample up to the end, read in pieces of at most capacity bytes.
    std::vector<std::int16_t> ReadAll(int capacity = 65536,
                                      ReadResult expectedEnd = ReadResult::End) {
        std::vector<std::int16_t> samples;
        std::vector<std::uint8_t> buffer(static_cast<size_t>(capacity));
        for (;;) {
            // Starts at -1 so that the check for 0 at the end proves the reader set it.
            int bytes = -1;
            ReadResult result = m_reader->ReadSample(buffer.data(), capacity, &bytes);
            if (result != ReadResult::Sample) {
                EXPECT_EQ(result, expectedEnd);
                EXPECT_EQ(bytes, 0);
                return samples;
            }
            EXPECT_GT(bytes, 0);
            // Two channels of 16 bits make 4 bytes: a read must never split a frame, whatever the
            // capacity.
            EXPECT_EQ(bytes % 4, 0);
            size_t old = samples.size();
            samples.resize(old + size_t(bytes) / 2);
            std::memcpy(samples.data() + old, buffer.data(), size_t(bytes));
        }
    }

    std::unique_ptr<platform::AudioReader> m_reader;
};

TEST_F(AudioReaderTest, StreamInTheOutputFormatPassesUnchanged) {
    const int frames = 100'000;
    ASSERT_TRUE(Open(MakeWaveFile(2, 44100, 16, frames, IndexSample)));
    // Durations count 100-nanosecond units, 10'000'000 to the second, and adding half of 44100
    // rounds to the nearest: 100'000 frames give 22'675'737.
    EXPECT_EQ(m_reader->GetDuration(), (std::int64_t(frames) * 10'000'000 + 22050) / 44100);
    // A capacity of 6 has room for one frame and a half, so each read must return exactly 4 bytes
    // and lose nothing in between.
    for (int capacity : {65536, 6}) {
        SCOPED_TRACE(capacity);
        ASSERT_TRUE(Open(MakeWaveFile(2, 44100, 16, frames, IndexSample)));
        std::vector<std::int16_t> samples = ReadAll(capacity);
        ASSERT_EQ(samples.size(), size_t(frames) * 2);
        for (int frame = 0; frame < frames; frame++)
            ASSERT_EQ(IndexOfFrame(samples[frame * 2], samples[frame * 2 + 1]), frame);
        // ReadAll has already met the end; asking again must report it again.
        int bytes = -1;
        std::uint8_t buffer[4];
        EXPECT_EQ(m_reader->ReadSample(buffer, 4, &bytes), ReadResult::End);
    }
}

TEST_F(AudioReaderTest, OtherFormatsBecomeStereoAt44100) {
    struct CASE {
        int channels, rate, bits;
        // Given at the file's own bit depth and expected at 16 bits: 64 * 256, 0x400000 / 256 and
        // 0x40000000 / 65536 are all 16384.
        std::int32_t value; // every sample of the file
        std::int16_t expected;
    };
    const CASE cases[] = {
        {1, 44100, 16, 12345, 12345}, // mono at full level on both sides
        {1, 22050, 8, 64, 16384},
        {2, 48000, 24, 0x400000, 16384},
        {2, 8000, 32, 0x40000000, 16384},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.channels << " channels, " << c.rate << " Hz, " << c.bits << " bits");
        // Half a second at any rate, hence the duration of 5'000'000 and about 22050 output frames
        // for every case.
        int frames = c.rate / 2;
        ASSERT_TRUE(Open(
            MakeWaveFile(c.channels, c.rate, c.bits, frames, [&c](int, int) { return c.value; })));
        EXPECT_EQ(m_reader->GetDuration(), 5'000'000);
        std::vector<std::int16_t> samples = ReadAll();
        EXPECT_NEAR(double(samples.size()) / 2, 22050, 50);
        // Away from the edges, where a resampler fades in and out.
        for (size_t i = samples.size() / 4; i < samples.size() * 3 / 4; i++)
            ASSERT_NEAR(samples[i], c.expected, 20) << i;
    }
}

TEST_F(AudioReaderTest, DecodesCompressedSounds) {
    struct CASE {
        const char* name;
        std::int64_t duration;
    };
    const CASE cases[] = {{"tone.ogg", 10'000'000}, {"tone.mp3", 10'400'000}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(ReadFixture(c.name)));
        // The tolerance is 30 ms, as compressed formats need not keep the exact length.
        EXPECT_NEAR(double(m_reader->GetDuration()), double(c.duration), 300'000);
        std::vector<std::int16_t> samples = ReadAll();
        // The 1.04 seconds of the mp3 would be 45864 frames, 1764 above the middle and still
        // within the 2500 allowed.
        EXPECT_NEAR(double(samples.size()) / 2, 44100, 2500);
        std::int16_t loudest = *std::max_element(samples.begin(), samples.end());
        EXPECT_GT(loudest, 2000); // the tone is there
    }
}

TEST_F(AudioReaderTest, EmptyOrShortStreamsEnd) {
    ASSERT_TRUE(Open(MakeWaveFile(2, 44100, 16, 0, IndexSample)));
    EXPECT_EQ(m_reader->GetDuration(), -1); // nothing to measure it by
    EXPECT_TRUE(ReadAll().empty());

    // The header promises 1000 frames, the file holds 400.
    std::string cut = MakeWaveFile(2, 44100, 16, 1000, IndexSample);
    // Keeps the 44 header bytes and 400 frames of 4 bytes; the 800 samples expected below are
    // those frames times two channels. Running out of data early counts as the end, not as a
    // failure.
    cut.resize(44 + 400 * 4);
    ASSERT_TRUE(Open(cut));
    EXPECT_EQ(ReadAll().size(), 800u);
}

TEST_F(AudioReaderTest, RefusesWhatIsNoSound) {
    const std::string cases[] = {"", "plain text, not a sound at all\n", std::string(4096, '\0')};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(platform::AudioReader::Open(std::make_unique<MemoryInput>(bytes)), nullptr);
    }
    EXPECT_EQ(platform::AudioReader::Open(nullptr), nullptr);
}

// A wave header can claim any rate or channel count: what no real sound has is
// refused at once, before a converter is made for it.
TEST_F(AudioReaderTest, RatesAndChannelCountsBeyondRealSoundsAreRefused) {
    struct CASE {
        int channels;
        int rate;
        bool accepted;
    } cases[] = {
        {2, 0x40000000, false}, {1, platform::AudioReader::kMaxSampleRate + 1, false},
        {2, 2000000, false},    {300, 44100, false},
        {1, 8000, true},        {2, platform::AudioReader::kMaxSampleRate, true},
    };
    // The limit itself is accepted and one above it refused, which pins the comparison as
    // inclusive.
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Open(MakeWaveFile(c.channels, c.rate, 16, 4, IndexSample)), c.accepted);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

TEST_F(AudioReaderTest, ReadingNeedsAnOutputFormat) {
    // Goes round the fixture's Open, which would already have set an output format.
    m_reader = platform::AudioReader::Open(
        std::make_unique<MemoryInput>(MakeWaveFile(2, 44100, 16, 10, IndexSample)));
    ASSERT_NE(m_reader, nullptr);
    std::uint8_t buffer[64];
    int bytes = -1;
    EXPECT_EQ(m_reader->ReadSample(buffer, 64, &bytes), ReadResult::Failed);
    EXPECT_EQ(bytes, 0);
    // A refused format must not spoil the reader: the valid one that follows still works.
    EXPECT_FALSE(m_reader->SetPcmOutput(3, 44100));
    ASSERT_TRUE(m_reader->SetPcmOutput(2, 44100));
    // The failed read must consume nothing, since the next one still returns all 10 frames, 40
    // bytes.
    EXPECT_EQ(m_reader->ReadSample(buffer, 3, &bytes), ReadResult::Failed); // less than a frame
    EXPECT_EQ(m_reader->ReadSample(buffer, 64, &bytes), ReadResult::Sample);
    EXPECT_EQ(bytes, 40);
}

TEST_F(AudioReaderTest, UnreadableInputFails) {
    const int frames = 50'000;
    // The samples take 200'000 bytes, so the input gives out after the header has been read: Open
    // succeeds and the error surfaces only while reading.
    ASSERT_TRUE(Open(MakeWaveFile(2, 44100, 16, frames, IndexSample), 100'000));
    // A broken input has to end in Failed, not End, or a caller would take the cut sound for a
    // complete one.
    std::vector<std::int16_t> samples = ReadAll(65536, ReadResult::Failed);
    EXPECT_LT(samples.size(), size_t(frames) * 2);
}

} // namespace
