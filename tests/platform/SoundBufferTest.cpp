/*
 * Checks how sound buffers loop, wrap, attenuate and add up by comparing mixed samples with
 * expected numbers. A test gets its buffers from the fixture's device, fills them through Write,
 * starts them with Play and looks at what the next Mix returns. Mixing moves a playing buffer on,
 * so the order of the Mix calls within a test matters. Sizes, offsets and play positions are in
 * bytes, four to a frame of two 16-bit samples, while the helpers count frames.
 */
#include "platform/SoundBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioDevice.h"

namespace {

// Buffers of a device that is never opened: the test plays them with Mix.
class SoundBufferTest : public testing::Test {
protected:
    // The next frames of the mix, as interleaved samples.
    std::vector<std::int16_t> Mix(int frames) {
        // Filled with 7 rather than 0, so that a mix that leaves samples untouched does not pass
        // for silence.
        std::vector<std::int16_t> samples(size_t(frames) * 2, 7);
        m_device.Mix(samples.data(), frames * 4);
        return samples;
    }
    // A ring of frames whose left and right samples are n and -n, n from 1.
    std::unique_ptr<platform::SoundBuffer> MakeCountingRing(int frames) {
        auto buffer = m_device.CreateBuffer(frames * 4);
        std::vector<std::int16_t> samples;
        for (int n = 1; n <= frames; n++) {
            samples.push_back(std::int16_t(n));
            samples.push_back(std::int16_t(-n));
        }
        EXPECT_TRUE(buffer->Write(0, samples.data(), frames * 4));
        return buffer;
    }
    static std::vector<std::int16_t> Lefts(const std::vector<std::int16_t>& samples) {
        std::vector<std::int16_t> lefts;
        for (size_t i = 0; i < samples.size(); i += 2)
            lefts.push_back(samples[i]);
        return lefts;
    }

    platform::AudioDevice m_device;
};

TEST_F(SoundBufferTest, StoppedBufferIsSilentAndKeepsItsPlace) {
    auto buffer = MakeCountingRing(8);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(Mix(5), std::vector<std::int16_t>(10, 0));
    EXPECT_EQ(buffer->GetPlayPosition(), 0);
}

TEST_F(SoundBufferTest, PlaysInALoopFromThePlayPosition) {
    auto buffer = MakeCountingRing(8);
    buffer->Play();
    std::vector<std::int16_t> samples = Mix(20);
    // Twenty frames over a ring of 8 are two full rounds and 4 frames more, which leaves the play
    // position at byte 4 * 4 = 16.
    EXPECT_EQ(Lefts(samples), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2,
                                                         3, 4, 5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(samples[1], -1);
    EXPECT_EQ(buffer->GetPlayPosition(), 16);

    buffer->Stop();
    EXPECT_EQ(Mix(3), std::vector<std::int16_t>(6, 0));
    EXPECT_EQ(buffer->GetPlayPosition(), 16);
    // Play goes on from where Stop left it: byte 16 is the fifth frame, whose left sample is 5.
    buffer->Play();
    EXPECT_EQ(Lefts(Mix(2)), (std::vector<std::int16_t>{5, 6}));
}

TEST_F(SoundBufferTest, WritesWrapAtTheRingsEnd) {
    auto buffer = MakeCountingRing(4);
    const std::int16_t frames[] = {50, -50, 60, -60, 70, -70};
    // Byte 12 is the last of the 4 frames. It takes 50, while 60 and 70 wrap round to the first
    // two frames. The silence then blanks bytes 4 to 7, which held the 70, so frame 3 is the one
    // left from the counting ring.
    EXPECT_TRUE(buffer->Write(12, frames, 12));
    EXPECT_TRUE(buffer->WriteSilence(4, 4));
    buffer->Play();
    EXPECT_EQ(Lefts(Mix(4)), (std::vector<std::int16_t>{60, 0, 3, 50}));

    // Refused are an offset at the ring's size of 16, a negative offset, a length of 20 in a ring
    // of 16 and a negative length.
    EXPECT_FALSE(buffer->Write(16, frames, 4));
    EXPECT_FALSE(buffer->Write(-4, frames, 4));
    EXPECT_FALSE(buffer->WriteSilence(0, 20));
    EXPECT_FALSE(buffer->WriteSilence(0, -1));
}

TEST_F(SoundBufferTest, VolumeIsAnAttenuationInHundredthsOfADecibel) {
    struct CASE {
        int volume;
        int expectedVolume;
        int expectedSample; // for 20000
    };
    // The factor is 10 to the power of volume / 2000: -602 gives about 0.50003, so 20000 becomes
    // 10001, and -2000 gives a tenth. Volumes outside -10000 to 0 are held to the nearer end.
    const CASE cases[] = {
        {0, 0, 20000},       {-602, -602, 10001}, {-2000, -2000, 2000},
        {-10000, -10000, 0}, {-20000, -10000, 0}, {500, 0, 20000},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.volume);
        auto buffer = m_device.CreateBuffer(16);
        const std::int16_t frame[] = {20000, -20000};
        for (int offset = 0; offset < 16; offset += 4)
            buffer->Write(offset, frame, 4);
        buffer->SetVolume(c.volume);
        EXPECT_EQ(buffer->GetVolume(), c.expectedVolume);
        buffer->Play();
        std::vector<std::int16_t> samples = Mix(1);
        EXPECT_NEAR(samples[0], c.expectedSample, 1);
        EXPECT_NEAR(samples[1], -c.expectedSample, 1);
    }
}

TEST_F(SoundBufferTest, PlayingBuffersAreAddedAndClipped) {
    auto first = m_device.CreateBuffer(4);
    auto second = m_device.CreateBuffer(4);
    const std::int16_t loud[] = {30000, -30000};
    first->Write(0, loud, 4);
    second->Write(0, loud, 4);
    first->Play();
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{30000, -30000}));
    second->Play();
    // The sums of 60000 and -60000 are cut to the limits of a 16-bit sample instead of wrapping
    // round.
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{32767, -32768}));
    // Destroying a buffer that still plays takes it out of the mix.
    second.reset();
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{30000, -30000}));
}

TEST_F(SoundBufferTest, BufferOutlivesItsDevice) {
    auto device = std::make_unique<platform::AudioDevice>();
    auto buffer = device->CreateBuffer(64);
    buffer->Play();
    device.reset();
    EXPECT_TRUE(buffer->WriteSilence(0, 64));
    EXPECT_EQ(buffer->GetPlayPosition(), 0);
}

} // namespace
